#include "Chart/GraficoMotorMesh.h"

#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"
#include "Render2D/TextureRenderTarget2D.h"

#include <cmath>

namespace
{
	int32 Entero(double Valor)
	{
		if (!std::isfinite(Valor))
		{
			return 0;
		}
		return Valor >= 2147483647.0 ? INT32_MAX : (Valor <= -2147483648.0 ? INT32_MIN : static_cast<int32>(Valor));
	}
}

FVector2D FGraficoMotorMesh::PosicionTexto(float X0, float Y0, const FString& Texto, int32 Estilo)
{
	double X = Entero(X0);
	double Y = Entero(Y0);
	if (Texto.Contains(TEXT(":")))
	{
		X -= 10.0;
	}
	if (Estilo == 4 && Texto.Len() > 2)
	{
		X -= 20.0;
	}
	if (Estilo == 2)
	{
		X -= 10.0;
	}
	if (!Texto.Contains(TEXT("%")))
	{
		Y -= 20.0;
	}
	if (Estilo == 4 || Estilo == 2)
	{
		Y += 20.0;
	}
	return FVector2D(X, Y);
}

FName FGraficoMotorMesh::CaraEstilo(int32 Estilo) const
{
	// The regular typeface is asked for by this name, spelled so.
	return FName(Estilo == 3 || Estilo == 4 ? TEXT("Bold") : TEXT("Reguglar"));
}

float FGraficoMotorMesh::TamanoEstilo(int32 Estilo) const
{
	switch (Estilo)
	{
	case 1:
	case 10: return 20.0f;
	case 2: return static_cast<float>(TamanoFuente + 6);
	case 3:
	case 4: return static_cast<float>(TamanoFuente + 8);
	default: return 24.0f;
	}
}

int32 FGraficoMotorMesh::PintaTexto(int32 X, int32 Y, FString Texto, int32 Estilo, uint32 Color)
{
	const FString T = std::move(Texto);
	const FVector2D P = PosicionTexto(static_cast<float>(X) + OrigenX, static_cast<float>(Y) + OrigenY, T, Estilo);
	if (Canvas && !T.IsEmpty())
	{
		FCanvasTextItem Item(P, FText::FromString(T), FSlateFontInfo(UFont::GetLargeFont(), TamanoEstilo(Estilo), CaraEstilo(Estilo)),
		    FLinearColor(FColor(Color)));
		Item.bOutlined = false;
		Canvas->DrawItem(Item);
	}
	return 0;
}

void FGraficoMotorMesh::PintaCabecera()
{
	if (MargenSuperior == 0 || !Datos)
	{
		return;
	}
	const uint32 Texto = ColorTexto.ToPackedARGB();
	PintaTexto(4, 17, TituloCabecera, 1, Texto);
	PintaTexto(210, 17, Datos->Historico != 0 ? TEXT("- Historico  Rent:") : TEXT("- Intradia  Rent:"), 1, Texto);
	const float C = CambioPorCiento(Datos->Ultimo, PrecioReferencia);
	PintaTexto(
	    420, -3, CambiaSeparadores(FString::Printf(TEXT("%.2f%%"), static_cast<double>(C)), 0), 1, ColorCambio(C, 0.0f).ToPackedARGB());
}

void FGraficoMotorMesh::Redibuja(int32, int32)
{
	if (RenderTarget)
	{
		RenderTarget->UpdateResource();
	}
}
