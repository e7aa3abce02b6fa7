// The 3D chart: the geometry of its pieces, the materials by colour kind and theme, the header
// texts and the chart body built from a series.
#include "Chart/GraficoStockActor.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/TextRenderComponent.h"
#include "GraficoTestSupport.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"

#include <functional>
#include <vector>

using namespace PruebaGrafico;

namespace
{
	// Copies the triangle indices into a standard vector, so that a whole list can be compared
	// with the expected one in a single check.
	std::vector<int32> Indices(const FPiezaGrafico3D& P) { return std::vector<int32>(P.Triangulos.begin(), P.Triangulos.end()); }

	// A monitor outside any world, showing its 3D chart, with the materials of a theme.
	struct FMonitor
	{
		AGraficoStockActor* A = NewObject<AGraficoStockActor>();
		// M and D are references into the actor, bound in declaration order after A. D stays tied
		// to the data object that Datos pointed to at construction, so pointing Datos elsewhere
		// later would leave D behind.
		FGraficoMotorStock& M = A->Motor;
		FDatosGrafico& D = *A->Motor.Datos;

		explicit FMonitor(int32 Tema = 1)
		{
			// Rooting keeps garbage collection from freeing the actor while only this plain struct
			// holds it; the destructor undoes it.
			A->AddToRoot();
			// The header is made only in this view: with Tipo at 1, PintaCabecera creates no texts
			// at all.
			A->Tipo = 9;
			// The theme must be in place before AplicaTema, which picks the materials and the text
			// colour from it.
			M.FormatoDark = Tema;
			M.MargenSuperior = 0;
			A->AplicaTema();
		}
		~FMonitor() { A->RemoveFromRoot(); }

		// Meshes and texts shown (the reused ones put aside are hidden).
		TArray<UProceduralMeshComponent*> Mallas() const
		{
			TArray<UProceduralMeshComponent*> Todas;
			A->GetComponents(Todas);
			// Components put aside for reuse are hidden rather than destroyed, so visibility is
			// what separates the current chart from leftovers. The component with this fixed name
			// is left out of the counts as well.
			return Todas.FilterByPredicate(
			    [this](UProceduralMeshComponent* C) { return C->IsVisible() && C->GetFName() != FName(TEXT("MeshComponentLine1X")); });
		}
		int32 Vertices() const
		{
			int32 N = 0;
			for (const UProceduralMeshComponent* C : Mallas())
			{
				// A mesh that was never given geometry has no section 0, so the section count is
				// checked before it is read.
				N += C->GetNumSections() > 0 ? C->GetSectionVertices(0).Num() : 0;
			}
			return N;
		}
		int32 Triangulos() const
		{
			int32 N = 0;
			for (const UProceduralMeshComponent* C : Mallas())
			{
				N += C->GetNumSections() > 0 ? C->GetSectionTriangles(0).Num() / 3 : 0;
			}
			return N;
		}
		// The index must exist in Componentes, and the cast gives null for a component that is not
		// a text; Cadena dereferences the result without a check.
		UTextRenderComponent* Texto(int32 I) const { return Cast<UTextRenderComponent>(M.Componentes[I].Get()); }
		FString Cadena(int32 I) const { return Texto(I)->Text.ToString(); }

		// Weekday bars with these opens and closes and a volume each, in a historic view.
		void Diarias(const std::vector<std::pair<float, float>>& AperturaCierre)
		{
			FDateTime Dia = Fecha(2024, 6, 3);
			for (const auto& [Apertura, Cierre] : AperturaCierre)
			{
				Laborable(Dia);
				// The high is one above the larger of open and close and the low one below the
				// smaller: a bar from 10 to 11 reaches from 9 to 12.
				FBarraGrafico B = Barra(Dia, Cierre, 1000, std::max(Apertura, Cierre) + 1.0f, std::min(Apertura, Cierre) - 1.0f);
				B.Apertura = Apertura;
				D.Diarias.Add(B);
				Dia += FTimespan::FromDays(1);
			}
			D.Plaza = TEXT("55");
			// The view begins a week before the first bar, which leaves the bars inside the
			// visible range.
			VistaHistorica(D, Fecha(2024, 5, 27, 9), 3);
			// The day's high and low come from the last bar; with Velas these are 12.5 + 1 = 13.5
			// and 12 - 1 = 11.
			D.Maximo = D.Diarias.Last().Maximo;
			D.Minimo = D.Diarias.Last().Minimo;
			M.Recalcula(0);
		}
	};

	// Pairs of open and close. The closes run 11, 13, 12, 14, 14, 9, 12, 12.5, so two bars close
	// below the one before, and one closes level with it although it fell from its own open.
	const std::vector<std::pair<float, float>> Velas = {
	    {10.0f, 11.0f}, {11.0f, 13.0f}, {13.0f, 12.0f}, {12.0f, 14.0f}, {14.5f, 14.0f}, {14.0f, 9.0f}, {9.0f, 12.0f}, {12.0f, 12.5f}};
}

TEST(Grafico3D, GeometriaDeLasPiezas)
{
	struct FCaso
	{
		const char* Nombre;
		int32 Activa;
		std::function<void(FPiezaGrafico3D&)> Construye;
		int32 Vertices;
		std::vector<int32> Indices;
		int32 Bloques;
	};
	// A rectangle or segment adds four vertices and one block, and its indices start at four times
	// the blocks already there: the second rectangle uses 4 to 7. A strip shares two vertices
	// between neighbours, so its step is 2 and the second pair of triangles begins at 2. The
	// segment repeats its triangles in reverse order to be seen from behind. AnadeTriangulo takes
	// the block as its last argument: block 2 turns 0, 1, 2 into 8, 9, 10.
	const FCaso Casos[] = {
	    {"rectangle", 1, [](FPiezaGrafico3D& P) { P.AnadeRectangulo(0, 0, 10, 20, 1); }, 4, {0, 2, 3, 3, 1, 0}, 1},
	    {"two rectangles", 1,
	        [](FPiezaGrafico3D& P)
	        {
		        P.AnadeRectangulo(0, 0, 10, 20, 1);
		        P.AnadeRectangulo(5, 5, 6, 6, 1);
	        },
	        8, {0, 2, 3, 3, 1, 0, 4, 6, 7, 7, 5, 4}, 2},
	    {"segment, both faces", 1, [](FPiezaGrafico3D& P) { P.AnadeSegmento(0, 0, 10, 5, 10, 15, 1); }, 4,
	        {0, 2, 3, 3, 1, 0, 3, 2, 0, 0, 1, 3}, 1},
	    {"strip of three points", 1,
	        [](FPiezaGrafico3D& P)
	        {
		        for (int32 I = 0; I < 3; ++I)
		        {
			        P.Vertices.Add(P.Punto(I * 10.0f, 0, 1));
			        P.Vertices.Add(P.Punto(I * 10.0f, 5, 1));
			        if (I > 0)
			        {
				        P.AnadeTrianguloTira(0, 2, 3, I - 1);
				        P.AnadeTrianguloTira(3, 1, 0, I - 1);
			        }
		        }
	        },
	        6, {0, 2, 3, 3, 1, 0, 2, 4, 5, 5, 3, 2}, 0},
	    {"inactive rectangle", 0, [](FPiezaGrafico3D& P) { P.AnadeRectangulo(0, 0, 10, 20, 1); }, 0, {}, 0},
	    {"inactive segment", 2, [](FPiezaGrafico3D& P) { P.AnadeSegmento(0, 0, 10, 5, 10, 15, 1); }, 0, {}, 0},
	    // Triangles are added whatever Activa holds.
	    {"inactive triangle", 0, [](FPiezaGrafico3D& P) { P.AnadeTriangulo(0, 1, 2, 2); }, 0, {8, 9, 10}, 0},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		FPiezaGrafico3D P;
		// Set before the building step, since rectangles and segments look at it when they are
		// added; both 0 and 2 make them add nothing.
		P.Activa = C.Activa;
		C.Construye(P);
		EXPECT_EQ(P.Vertices.Num(), C.Vertices);
		EXPECT_EQ(Indices(P), C.Indices);
		EXPECT_EQ(P.NumBloques, C.Bloques);
	}

	// Ten chart pixels make a unit; the offsets go after the scale, depth is the scene's y.
	FPiezaGrafico3D P;
	P.DesplazaX = 2.0f;
	P.DesplazaZ = -1.0f;
	// The offsets are subtracted: x = 10 gives 10 / 10 - 2 = -1 and x = 30 gives 1, while y = 20
	// gives 20 / 10 + 1 = 3 and y = 50 gives 6. The depth, 11.5, is neither scaled nor shifted.
	P.AnadeRectangulo(10, 20, 30, 50, 11.5f);
	ASSERT_EQ(P.Vertices.Num(), 4);
	EXPECT_EQ(P.Vertices[0], FVector(-1.0, 11.5, 3.0));
	EXPECT_EQ(P.Vertices[1], FVector(-1.0, 11.5, 6.0));
	EXPECT_EQ(P.Vertices[2], FVector(1.0, 11.5, 3.0));
	EXPECT_EQ(P.Vertices[3], FVector(1.0, 11.5, 6.0));
}

TEST(Grafico3D, LaMallaYLosTextosDeUnaPieza)
{
	AGraficoStockActor* A = NewObject<AGraficoStockActor>();
	A->AddToRoot();
	UProceduralMeshComponent* Malla = NewObject<UProceduralMeshComponent>(A);
	UTextRenderComponent* Texto = NewObject<UTextRenderComponent>(A);
	FPiezaGrafico3D P;
	// Without a mesh nothing is sent and nothing breaks.
	P.AnadeRectangulo(0, 0, 10, 10, 1);
	P.ActualizaMalla();
	// The rectangle added while there was no mesh is still in the arrays, so the next update sends
	// it.
	P.Malla = Malla;
	P.ActualizaMalla();
	ASSERT_EQ(Malla->GetNumSections(), 1);
	EXPECT_EQ(Malla->GetSectionVertices(0).Num(), 4);
	EXPECT_EQ(Malla->GetSectionTriangles(0).Num(), 6);
	// The arrays stay: a later call sends the whole geometry again.
	P.AnadeRectangulo(20, 0, 30, 10, 1);
	P.ActualizaMalla();
	EXPECT_EQ(Malla->GetSectionVertices(0).Num(), 8);

	P.Texto2 = Texto;
	P.ProfundidadTexto = 11.0f;
	// The position is scaled like the geometry, 50 and 30 becoming 5 and 3, and the last argument
	// is added to the piece's text depth: 11.0 + 0.3 = 11.3. The 1 before it picks Texto2; a 0
	// picks Texto1.
	P.PonTexto(TEXT("4,52"), 50, 30, 0.05f, 0xff00ff00u, 1, 0.3f);
	EXPECT_EQ(Texto->Text.ToString(), TEXT("4,52"));
	EXPECT_EQ(Texto->TextRenderColor, FColor(0, 255, 0));
	EXPECT_TRUE(Texto->GetRelativeLocation().Equals(FVector(5.0, 11.3, 3.0), 1e-4));
	EXPECT_NEAR(Texto->GetRelativeRotation().Yaw, 90.0, 1e-4);
	EXPECT_TRUE(Texto->GetRelativeScale3D().Equals(FVector(0.05), 1e-6));
	// The first text is not set, and an inactive piece sets none.
	P.PonTexto(TEXT("otro"), 0, 0, 1, 0xffffffffu, 0, 0);
	P.Activa = 0;
	P.PonTexto(TEXT("nada"), 0, 0, 1, 0xffffffffu, 1, 0);
	// One check covers both calls above: neither the one aimed at the other text nor the one on an
	// inactive piece may reach this component.
	EXPECT_EQ(Texto->Text.ToString(), TEXT("4,52"));
	A->RemoveFromRoot();
}

// The colour kind and the theme together pick the material. Some kinds keep one material in the
// tested theme, while 0 and 6 change with it, and kind 7 in the light theme takes the material
// that kind 6 takes in the dark one.
TEST(Grafico3D, MaterialPorTipoDeColorYTema)
{
	using FMiembro = UMaterialInterface* (*)(const AGraficoStockActor&);
	struct FCaso
	{
		int32 Tema;
		int32 Tipo;
		const char* Nombre;
		FMiembro Esperado;
	};
	const FCaso Casos[] = {
	    {1, 0, "MatReflexNegro", [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MatReflexNegro.Get(); }},
	    {0, 0, "MatFondoBlanco", [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MatFondoBlanco.Get(); }},
	    {1, 1, "MaterialVerde", [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MaterialVerde.Get(); }},
	    {0, 3, "MaterialRojo", [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MaterialRojo.Get(); }},
	    {1, 4, "MatFondoLineas", [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MatFondoLineas.Get(); }},
	    {0, 10, "MatFondoLineas", [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MatFondoLineas.Get(); }},
	    {1, 6, "MatIndiBolNegro", [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MatIndiBolNegro.Get(); }},
	    {0, 6, "MatIndiBol", [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MatIndiBol.Get(); }},
	    {0, 7, "MatIndiBolNegro", [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MatIndiBolNegro.Get(); }},
	    {1, 8, "MatVelaVerdeTrans", [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MatVelaVerdeTrans.Get(); }},
	    {1, 9, "MatVelaRojaTrans", [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MatVelaRojaTrans.Get(); }},
	    // The neutral material is never loaded: the default one shows.
	    {1, 2, "none (MatNeutro)", [](const AGraficoStockActor&) -> UMaterialInterface* { return nullptr; }},
	    {1, 5, "unchanged", [](const AGraficoStockActor&) -> UMaterialInterface* { return nullptr; }},
	    {2, 1, "unchanged in theme 2", [](const AGraficoStockActor&) -> UMaterialInterface* { return nullptr; }},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(testing::Message() << "theme " << C.Tema << " kind " << C.Tipo << " " << C.Nombre);
		// A new monitor for each row, since the theme is applied in its constructor and materials
		// of an earlier row must not carry over.
		FMonitor Mon(C.Tema);
		FPiezaGrafico3D P;
		Mon.M.CreaPieza(&P, C.Tipo);
		ASSERT_TRUE(P.Malla.IsValid());
		// Where null is expected, the mesh must have been created but given no material of its
		// own.
		EXPECT_EQ(P.Malla->GetMaterial(0), C.Esperado(*Mon.A));
	}
	// The dynamic materials of each theme carry their colours.
	FMonitor Claro(0);
	FMonitor Oscuro(1);
	FLinearColor Color;
	ASSERT_TRUE(Claro.A->MatFondo->GetVectorParameterValue(FName(TEXT("Color")), Color));
	EXPECT_EQ(Color, FLinearColor(0.47f, 0.47f, 0.47f, 1.0f));
	ASSERT_TRUE(Oscuro.A->MatFondo->GetVectorParameterValue(FName(TEXT("Color")), Color));
	EXPECT_EQ(Color, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	// The dark background sets no roughness of its own; the light one sets 0.
	EXPECT_EQ(Oscuro.A->MatFondo->ScalarParameters.Find(FName(TEXT("Roughness"))), nullptr);
	ASSERT_NE(Claro.A->MatFondo->ScalarParameters.Find(FName(TEXT("Roughness"))), nullptr);
	EXPECT_EQ(*Claro.A->MatFondo->ScalarParameters.Find(FName(TEXT("Roughness"))), 0.0f);
	// FromHex reads the alpha last, so these are opaque black and opaque white; the FColor built
	// from a number elsewhere in these tests has its alpha first.
	EXPECT_EQ(Claro.M.ColorTexto, FColor::FromHex(TEXT("000000FF")));
	EXPECT_EQ(Oscuro.M.ColorTexto, FColor::FromHex(TEXT("FFFFFFFF")));
	// Theme 2 makes no materials and changes no colours.
	FMonitor Otro(2);
	EXPECT_EQ(Otro.A->MatFondo.Get(), nullptr);
}

TEST(Grafico3D, CabeceraDeVeinticincoTextosConCambiosEnGris)
{
	struct FCaso
	{
		const char* Nombre;
		// A pointer to the change flag to raise, or null for none, which lets one loop drive flags
		// that are separate fields.
		int32 FGraficoMotor::*Bandera;
		// Positions in Componentes of the texts that must turn grey for that flag. They are fixed
		// places in the header, so moving or inserting a header text shifts these lists and the
		// text checks below.
		std::vector<int32> Grises;
	};
	const FCaso Casos[] = {
	    {"no change", nullptr, {}},
	    {"last price", &FGraficoMotor::CambioUltimo, {2, 3, 8}},
	    {"time", &FGraficoMotor::CambioHora, {4}},
	    {"ask", &FGraficoMotor::CambioVenta, {19, 20}},
	    {"ask volume", &FGraficoMotor::CambioVolumenVenta, {18}},
	    {"bid", &FGraficoMotor::CambioCompra, {22, 23}},
	    {"bid volume", &FGraficoMotor::CambioVolumenCompra, {21}},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		FMonitor Mon;
		Mon.D.NombreLargo = TEXT("BANCO EJEMPLO SA");
		Mon.D.Nombre = TEXT("EJEMPLO");
		Mon.D.Ultimo = 4.52f;
		Mon.D.Anterior = 4.40f;
		Mon.D.Venta = 4.53f;
		Mon.D.Compra = 4.51f;
		Mon.D.VentaVolumen = 1500;
		Mon.D.CompraVolumen = 2500;
		Mon.D.Volumen = 1000;
		Mon.D.FechaHora = Fecha(2024, 3, 5, 17, 35, 9);
		Mon.D.TipoValor = TEXT("101");
		if (C.Bandera)
		{
			Mon.M.*C.Bandera = 1;
		}
		Mon.M.PintaCabecera();
		ASSERT_EQ(Mon.M.Componentes.Num(), 25);
		EXPECT_EQ(Mon.Cadena(1), TEXT("BANCO EJEMPLO SA"));
		EXPECT_EQ(Mon.Cadena(5), TEXT("EJEMPLO"));
		EXPECT_EQ(Mon.Cadena(2), TEXT("4,5200"));
		// (4.52 - 4.40) / 4.40 is 2.727 per cent, shown with two decimals and a decimal comma.
		EXPECT_EQ(Mon.Cadena(3), TEXT("2,73%"));
		EXPECT_EQ(Mon.Cadena(4), TEXT("17:35:09"));
		EXPECT_EQ(Mon.Cadena(16), TEXT("Venta"));
		EXPECT_EQ(Mon.Cadena(17), TEXT("Compra"));
		for (int32 I = 0; I < 25; ++I)
		{
			const bool bGris = std::find(C.Grises.begin(), C.Grises.end(), I) != C.Grises.end();
			// Comparing the two truths checks both directions: a listed text must be grey and a
			// text not listed must not be.
			EXPECT_EQ(Mon.Texto(I)->TextRenderColor == FColor(0xff787878u), bGris) << "text " << I;
		}
		// The header paints into the same 25 texts every time.
		Mon.M.PintaCabecera();
		EXPECT_EQ(Mon.M.Componentes.Num(), 25);
	}

	// An index shows neither turnover nor the order book.
	FMonitor Indice;
	Indice.D.TipoValor = TEXT("501");
	Indice.D.Ultimo = 10.0f;
	Indice.D.Anterior = 10.0f;
	Indice.M.PintaCabecera();
	// These nine texts still exist in the header and are only left empty, so the positions of the
	// other texts do not change.
	for (const int32 I : {9, 16, 17, 18, 19, 20, 21, 22, 23})
	{
		EXPECT_TRUE(Indice.Cadena(I).IsEmpty()) << "text " << I;
	}
	// Outside the 3D chart view nothing is made.
	FMonitor Ventana;
	// Changed after construction, so the materials are ready and only the view type keeps the
	// header from being made.
	Ventana.A->Tipo = 1;
	Ventana.M.PintaCabecera();
	EXPECT_TRUE(Ventana.M.Componentes.IsEmpty());
}

TEST(Grafico3D, CabeceraDeSalaSinBarrasVisiblesNoLeeNinguna)
{
	FMonitor Mon;
	// This tag switches the header to the variant that shows a three-month return where the other
	// one shows the time.
	Mon.A->Tags.Add(FName(TEXT("graficohisto1")));
	Mon.D.Ultimo = 5.0f;
	// -1 means that no bar is visible. It must not be used as an index into Barras, which is empty
	// here as well.
	Mon.M.PrimeraBarraVisible = -1;
	Mon.M.PintaCabecera();
	ASSERT_EQ(Mon.M.Componentes.Num(), 25);
	EXPECT_EQ(Mon.Cadena(4), TEXT("Rent. 3 Meses:"));
	EXPECT_TRUE(Mon.Cadena(9).IsEmpty());
	// With bars the return is measured from the first visible one.
	Mon.Diarias(Velas);
	ASSERT_NE(Mon.M.PrimeraBarraVisible, -1);
	// Twice the first visible close gives (2c - c) / c = 100 per cent whatever that close is, so
	// the check does not depend on which bar comes first in view.
	Mon.D.Ultimo = 2.0f * Mon.M.Barras[Mon.M.PrimeraBarraVisible].Cierre;
	Mon.M.PintaCabecera();
	EXPECT_EQ(Mon.Cadena(3), TEXT("100,00%"));
}

TEST(Grafico3D, CuerpoDelGraficoPorTipo)
{
	const int32 N = static_cast<int32>(Velas.size());
	struct FCaso
	{
		const char* Nombre;
		int32 Tipo;
		int32 Escala;
		// Vertices of the chart body alone (volume apart), by bar count.
		std::function<int32(int32)> Cuerpo;
	};
	const FCaso Casos[] = {
	    {"line", 0, 0, [](int32 B) { return 4 * B; }},
	    {"area", 4, 0, [](int32 B) { return 4 * B + 2 * B; }},
	    {"candles", 2, 0, [](int32 B) { return 8 * B; }},
	    {"Heikin-Ashi", 5, 0, [](int32 B) { return 8 * B; }},
	    {"candles, logarithmic", 2, 2, [](int32) { return 0; }},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		FMonitor Mon;
		// These options precede Diarias because that call already builds the chart.
		Mon.M.TipoGrafico = C.Tipo;
		Mon.M.Escala = C.Escala;
		Mon.M.CheckTiempo = 0;
		Mon.Diarias(Velas);
		ASSERT_EQ(Mon.M.Barras.Num(), N);
		int32 Cuerpo = 0;
		// The sum takes in each piece of the list and must equal the body count exactly, which
		// leaves no room for volume vertices. The block after this loop does not touch CheckTiempo
		// and finds volume bars in pieces 2 and 3.
		for (const FPiezaGrafico3D& P : Mon.M.PiezasGrafico)
		{
			Cuerpo += P.Malla.IsValid() && P.Malla->GetNumSections() > 0 ? P.Malla->GetSectionVertices(0).Num() : 0;
		}
		EXPECT_EQ(Cuerpo, C.Cuerpo(N));
		// The grid and the time axis were built too, and 25 header texts.
		EXPECT_FALSE(Mon.M.PiezasLineas.IsEmpty());
		EXPECT_FALSE(Mon.M.PiezasEje.IsEmpty());
		EXPECT_EQ(Mon.M.Componentes.Num(), 25);
	}

	// The first bar never gets a volume bar; a bar that closed lower than the one before is falling.
	FMonitor Mon(0);
	Mon.M.TipoGrafico = 2;
	Mon.Diarias(Velas);
	// Pieces 2 and 3 are read by position below, so the list must have at least four. The
	// references hold only until the list is rebuilt.
	ASSERT_GE(Mon.M.PiezasGrafico.Num(), 4);
	const FPiezaGrafico3D& Sube = Mon.M.PiezasGrafico[2];
	const FPiezaGrafico3D& Baja = Mon.M.PiezasGrafico[3];
	int32 Bajan = 0;
	// Counts by the close before, not by the bar's own open. Velas gives two falling bars, 13 to
	// 12 and 14 to 9, so the falling piece has 4 x 2 = 8 vertices and the rising one 4 x (8 - 1 -
	// 2) = 20. An equal close counts as rising.
	for (int32 I = 1; I < N; ++I)
	{
		Bajan += Velas[I - 1].second > Velas[I].second ? 1 : 0;
	}
	EXPECT_EQ(Baja.Vertices.Num(), 4 * Bajan);
	EXPECT_EQ(Sube.Vertices.Num(), 4 * (N - 1 - Bajan));
	// Light theme: the plain rising and falling materials.
	EXPECT_EQ(Sube.Malla->GetMaterial(0), Mon.A->MaterialVerde.Get());
	EXPECT_EQ(Baja.Malla->GetMaterial(0), Mon.A->MaterialRojo.Get());
}

// Two monitors draw the same bars, one reusing components and one making new ones, and must end
// with the same picture after the same number of redraws.
TEST(Grafico3D, UnRedibujadoReutilizaLosComponentesConLaMismaGeometria)
{
	const auto Geometria = [](const FMonitor& Mon)
	{
		std::vector<std::vector<float>> Todas;
		for (const UProceduralMeshComponent* C : Mon.Mallas())
		{
			std::vector<float> Una;
			for (const FVector& V : C->GetNumSections() > 0 ? C->GetSectionVertices(0) : TArray<FVector>())
			{
				Una.insert(Una.end(), {static_cast<float>(V.X), static_cast<float>(V.Y), static_cast<float>(V.Z)});
			}
			Todas.push_back(Una);
		}
		// Reuse can hand the meshes out in another order, so the lists are sorted and only the set
		// of shapes is compared.
		std::sort(Todas.begin(), Todas.end());
		return Todas;
	};
	FMonitor Nuevo;
	// Turned off before the first build, so that this monitor never takes a component back.
	Nuevo.M.ReutilizaComponentes = false;
	Nuevo.M.TipoGrafico = 2;
	Nuevo.Diarias(Velas);
	FMonitor Reusa;
	Reusa.M.TipoGrafico = 2;
	Reusa.Diarias(Velas);
	// Taken after the first build, when nothing was there to reuse; it is the number of components
	// one full chart needs.
	const int32 Creados = Reusa.M.ComponentesCreados;
	// More than the 25 header texts, otherwise the lower bound used further down would be zero or
	// less and prove nothing.
	ASSERT_GT(Creados, 25);
	for (int32 I = 0; I < 3; ++I)
	{
		Nuevo.M.Recalcula(1);
		Reusa.M.Recalcula(1);
	}
	EXPECT_EQ(Reusa.M.ComponentesCreados, Creados) << "every redraw took the components of the last one";
	// Without reuse, each of the three redraws makes at least the components outside the header
	// again. If a chart needed 60, the bound would be 3 x 35 = 105, and the 60 of the first build
	// come on top.
	EXPECT_GT(Nuevo.M.ComponentesCreados, 3 * (Creados - 25));
	EXPECT_EQ(Geometria(Reusa), Geometria(Nuevo));
	EXPECT_EQ(Reusa.Vertices(), Nuevo.Vertices());
	EXPECT_EQ(Reusa.Triangulos(), Nuevo.Triangulos());

	// Taking the chart down destroys every component, the reused ones too.
	Reusa.M.BorraPiezas();
	EXPECT_TRUE(Reusa.Mallas().IsEmpty());
	// The texts are fetched straight from the actor, without the visibility filter of Mallas, so
	// hidden ones put aside would be found too.
	TArray<UTextRenderComponent*> Textos;
	Reusa.A->GetComponents(Textos);
	EXPECT_TRUE(Textos.IsEmpty());
}

TEST(Grafico3D, NivelesDePrecioEnTresDimensiones)
{
	struct FCaso
	{
		const char* Nombre;
		int32 Clase;
		uint32 Color;
		const TCHAR* Texto;
		// -1: no mesh component; otherwise the list the piece lands in (0 lines, 1 levels).
		int32 Lista;
		// Null in the rows without a mesh, where there is nothing to ask for a material. A
		// function that returns null is different: the mesh exists and has no material set.
		UMaterialInterface* (*Material)(const AGraficoStockActor&);
		const TCHAR* Etiqueta;
	};
	const FCaso Casos[] = {
	    {"scale bound", 0, 0xff000000u, TEXT(""), 0,
	        [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MatFondoLineas.Get(); }, TEXT("12,0000")},
	    {"reference", 8, 0xff969696u, TEXT(""), 0, [](const AGraficoStockActor&) -> UMaterialInterface* { return nullptr; },
	        TEXT("12,0000")},
	    {"resistance", 5, 0xffff0000u, TEXT("R2"), 1,
	        [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MaterialRojo.Get(); }, TEXT("R2")},
	    {"support", 5, 0xff00ff00u, TEXT("S1"), 1, [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MaterialVerde.Get(); },
	        TEXT("S1")},
	    {"pivot", 5, 0xff2580e0u, TEXT("Pivot"), 1,
	        [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MatIndiBolNegro.Get(); }, TEXT("Pivot")},
	    // Another text makes no mesh component, only the text one.
	    {"other label", 5, 0xffff0000u, TEXT("X9"), -1, nullptr, TEXT("X9")},
	    // Order-book levels show their own price whatever the text says.
	    {"best ask", 6, 0xffff0000u, TEXT("3,6400"), 1,
	        [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MaterialRojo.Get(); }, TEXT("12,0000")},
	    {"bid level", 7, 0xff00ff00u, TEXT("1,6400"), 1,
	        [](const AGraficoStockActor& A) -> UMaterialInterface* { return A.MaterialVerde.Get(); }, TEXT("12,0000")},
	    {"order book, other colour", 7, 0xff123456u, TEXT(""), -1, nullptr, TEXT("12,0000")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		FMonitor Mon;
		// Height and price range are set by hand, so a level can be drawn without bars and without
		// building the whole chart.
		Mon.M.Alto = 210.0f;
		Mon.M.PrecioArriba = 20.0f;
		Mon.M.PrecioAbajo = 10.0f;
		Mon.D.Anterior = 10.0f;
		Mon.D.Ultimo = 10.0f;
		const float Y = Mon.M.PintaLineaPrecio(12.0f, C.Clase, C.Color, C.Texto, 0);
		// The height is measured upward from the lower price: (12 - 10) / (20 - 10) x 210 = 42.
		EXPECT_NEAR(Y, 42.0f, 1e-3);
		const TArray<FPiezaGrafico3D>& Lista = C.Lista == 0 ? Mon.M.PiezasLineas : Mon.M.PiezasNiveles;
		// A row without a mesh still adds one piece for its text; this takes it from whichever
		// list received it.
		const TArray<FPiezaGrafico3D>& Donde =
		    C.Lista == -1 ? (Mon.M.PiezasNiveles.IsEmpty() ? Mon.M.PiezasLineas : Mon.M.PiezasNiveles) : Lista;
		ASSERT_EQ(Donde.Num(), 1);
		const FPiezaGrafico3D& P = Donde[0];
		EXPECT_EQ(P.Malla.IsValid(), C.Lista != -1);
		if (C.Material)
		{
			EXPECT_EQ(P.Malla->GetMaterial(0), C.Material(*Mon.A));
		}
		ASSERT_TRUE(P.Texto1.IsValid());
		EXPECT_EQ(P.Texto1->Text.ToString(), C.Etiqueta);
	}
	// Outside the pane nothing is built and the result is 0.
	FMonitor Mon;
	Mon.M.Alto = 210.0f;
	Mon.M.PrecioArriba = 20.0f;
	Mon.M.PrecioAbajo = 10.0f;
	// One price above the range and one below it, with different classes, so both limits are
	// tried.
	EXPECT_EQ(Mon.M.PintaLineaPrecio(25.0f, 1, 0xff000000u, FString(), 0), 0.0f);
	EXPECT_EQ(Mon.M.PintaLineaPrecio(5.0f, 6, 0xffff0000u, FString(), 0), 0.0f);
	EXPECT_TRUE(Mon.M.PiezasLineas.IsEmpty() && Mon.M.PiezasNiveles.IsEmpty());
}

TEST(Grafico3D, ElTickPintaLaCabeceraSoloTrasUnCambio)
{
	FMonitor Mon;
	Mon.D.Ultimo = 4.52f;
	Mon.D.Anterior = 4.40f;
	Mon.M.PintaCabecera();
	// The flags are raised by hand and painted once, which leaves the grey that the tick then has
	// to remove.
	Mon.M.CambioUltimo = 1;
	Mon.M.CambioAuxiliar1 = 1;
	Mon.M.PintaCabecera();
	ASSERT_EQ(Mon.Texto(2)->TextRenderColor, FColor(0xff787878u));
	Mon.A->Tick(0.4f);
	EXPECT_EQ(Mon.M.CambioUltimo, 0);
	EXPECT_EQ(Mon.M.CambioAuxiliar1, 0);
	// The colour can only have changed if the tick cleared CambioUltimo before it painted the
	// header; the other order would have left the price grey.
	EXPECT_NE(Mon.Texto(2)->TextRenderColor, FColor(0xff787878u)) << "the header was painted again without the grey";
	// Without a flag set the tick paints nothing.
	Mon.Texto(2)->SetText(FString(TEXT("sin tocar")));
	Mon.A->Tick(0.4f);
	EXPECT_EQ(Mon.Cadena(2), TEXT("sin tocar"));
	EXPECT_FLOAT_EQ(Mon.A->GetActorTickInterval(), 0.4f);
}
