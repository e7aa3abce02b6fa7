// The quote screen's renderer: where its texts stand, their faces and sizes, and its title line.
#include "Chart/GraficoMotorMesh.h"
#include "GraficoTestSupport.h"

TEST(GraficoMotorMesh, PosicionDeCadaTexto)
{
	struct FCaso
	{
		const TCHAR* Texto;
		int32 Estilo;
		FVector2D Esperada;
	};
	// From (100, 100): a colon moves a text 10 left, a text without "%" 20 up; styles 2 and 4 move it down again.
	const FCaso Casos[] = {
	    {TEXT("12,34%"), 1, FVector2D(100, 100)},
	    {TEXT("12,34"), 1, FVector2D(100, 80)},
	    {TEXT("Rent:"), 1, FVector2D(90, 80)},
	    {TEXT("9:30"), 4, FVector2D(70, 100)},
	    {TEXT("Ene"), 4, FVector2D(80, 100)},
	    {TEXT("12"), 4, FVector2D(100, 100)},
	    {TEXT("4,52"), 2, FVector2D(90, 100)},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(FGraficoMotorMesh::PosicionTexto(100.7f, 100.2f, C.Texto, C.Estilo), C.Esperada)
		    << FString(C.Texto).ToUtf8() << " " << C.Estilo;
	}
	FGraficoMotorMesh M;
	M.TamanoFuente = 12;
	const std::pair<int32, float> Tamanos[] = {{1, 20.0f}, {10, 20.0f}, {2, 18.0f}, {3, 20.0f}, {4, 20.0f}, {0, 24.0f}, {9, 24.0f}};
	for (const auto& [Estilo, Tamano] : Tamanos)
	{
		EXPECT_EQ(M.TamanoEstilo(Estilo), Tamano) << Estilo;
		EXPECT_EQ(M.CaraEstilo(Estilo), FName(Estilo == 3 || Estilo == 4 ? TEXT("Bold") : TEXT("Reguglar"))) << Estilo;
	}
}

namespace
{
	// Records the texts instead of drawing them.
	class FMeshTextos : public FGraficoMotorMesh
	{
	public:
		std::vector<std::string> Textos;
		int32 PintaTexto(int32 X, int32 Y, FString Texto, int32 Estilo, uint32 Color) override
		{
			Textos.push_back(Texto.ToUtf8() + "@" + std::to_string(X) + "," + std::to_string(Y));
			return FGraficoMotorMesh::PintaTexto(X, Y, Texto, Estilo, Color);
		}
	};
}

TEST(GraficoMotorMesh, LineaDeTitulo)
{
	FMeshTextos M;
	M.Datos = &M.DatosPropios;
	M.DatosPropios.Ultimo = 11.0f;
	M.PrecioReferencia = 10.0f;
	M.MargenSuperior = 25;
	M.DatosPropios.Historico = 1;
	M.PintaCabecera();
	EXPECT_EQ(M.Textos, (std::vector<std::string>{"ZENDAVO@4,17", "- Historico  Rent:@210,17", "10,00%@420,-3"}));
	// A screen without a top margin has no title line; its text operation advances nothing.
	M.Textos.clear();
	M.MargenSuperior = 0;
	M.PintaCabecera();
	EXPECT_TRUE(M.Textos.empty());
	EXPECT_EQ(M.PintaTexto(0, 0, TEXT("x"), 1, 0xffffffffu), 0);
}
