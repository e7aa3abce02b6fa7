/*
 * Renders the chart engine's text, header line and refresh requests through the engine's canvas.
 * Every text goes through one routine that draws it and returns a horizontal advance, which the
 * header adds up to place the next piece. The header shows either the title with the overall
 * return or, while the pointer is on a bar, that bar's prices, changes and volume. Redraw requests
 * go to Lienzo when there is one.
 */
#include "Chart/GraficoMotorCanvas.h"

#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"

#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"

#include <cmath>

namespace
{
	// Truncates toward zero and saturates, because casting an out-of-range double to int32 is
	// undefined in C++: 7.9 gives 7, 3e9 gives INT32_MAX, and NaN or an infinity gives 0.
	int32 EnteroSeguro(double Valor)
	{
		if (!std::isfinite(Valor))
		{
			return 0;
		}
		return Valor >= 2147483647.0 ? INT32_MAX : (Valor <= -2147483648.0 ? INT32_MIN : static_cast<int32>(Valor));
	}
}

int32 FGraficoMotorCanvas::PintaTexto(int32 X, int32 Y, FString Texto, int32 Estilo, uint32 Color)
{
	if (!Canvas)
	{
		return 0;
	}
	float Base = FormatoLarge == 1 ? 10.0f : 8.0f;
	if (MargenSuperior == 0 && Estilo == 0)
	{
		Base = 7.0f;
	}
	UFont* Grande = UFont::GetLargeFont();
	const UObject* Fuente = Grande;
	FName Cara(TEXT("Bold"));
	float Tamano = (Base + 1.0f) * EscalaTexto;
	switch (Estilo)
	{
	case 1:
	case 2:
		Cara = FName(TEXT("Regular"));
		Tamano = Base * EscalaTexto;
		break;
	case 3: Tamano = Base * EscalaTexto; break;
	case 4: break;
	case 5:
		Fuente = UFont::GetMediumFont();
		Cara = FName(TEXT("Regular"));
		Tamano = Base * EscalaTexto;
		break;
	default:
		// From 8 up, Estilo is itself the font size and EscalaTexto does not apply; the other
		// values that land here keep the bold Base + 1 size.
		if (Estilo >= 8)
		{
			Tamano = static_cast<float>(Estilo);
		}
		break;
	}
	FCanvasTextItem Item(FVector2D(X, Y), FText::FromString(Texto), FSlateFontInfo(Fuente, Tamano, Cara), FLinearColor(FColor(Color)));
	Item.BlendMode = SE_BLEND_Translucent;
	Canvas->DrawItem(Item);
	// Set before measuring. The advance is taken in the large font at this size, whatever font
	// Estilo drew with, plus a gap of 4.
	Grande->LegacyFontSize = EnteroSeguro(EscalaTexto * (FormatoLarge != 0 ? 10.0f : 8.0f));
	return EnteroSeguro(Canvas->K2_TextSize(Grande, Texto).X) + 4;
}

void FGraficoMotorCanvas::Redibuja(int32, int32)
{
	if (Lienzo)
	{
		Lienzo->Refresca();
	}
}

void FGraficoMotorCanvas::ActualizaBorde(int32, int32)
{
	if (Lienzo && Lienzo->CanvasRenderBorderTop)
	{
		Lienzo->CanvasRenderBorderTop->UpdateResource();
	}
}

namespace
{
	// A price with as many decimals as its size leaves room for.
	FString PrecioCabecera(float Valor)
	{
		// 99.5 prints as 99.5000, 250.5 as 250.50 and 1234.5 as 1234.5, before the separators are
		// changed.
		const TCHAR* Formato = Valor < 100.0f ? TEXT("%.4f") : (Valor < 1000.0f ? TEXT("%.2f") : TEXT("%.1f"));
		return FGraficoMotor::CambiaSeparadores(FString::Printf(Formato, Valor), 0);
	}
}

void FGraficoMotorCanvas::PintaCabecera()
{
	if (PanelIndicador == 1)
	{
		if (!Indicadores.IsEmpty() && Indicadores[0])
		{
			Indicadores[0]->TextoValor(Canvas);
		}
		return;
	}
	if (MargenSuperior == 0 || !Datos)
	{
		return;
	}
	const uint32 Texto = ColorTexto.ToPackedARGB();
	if (!Barras.IsValidIndex(BarraRaton))
	{
		const FString Titulo = TituloCabecera + (Datos->Historico == 0 ? TEXT(" - Intradia  Rent: ") : TEXT(" - Historico  Rent: "));
		const int32 Avance = PintaTexto(5, 2, Titulo, 3, Texto);
		// Nothing painted yet: no reference, and no return to show.
		const float R = CambioPorCiento(Datos->Ultimo, PrecioReferencia);
		PintaTexto(Avance + 9, 2, CambiaSeparadores(FString::Printf(TEXT(" %.2f%%"), R), 0), 3, ColorCambio(R, 0.0f).ToPackedARGB());
		return;
	}
	const int32 I = BarraRaton;
	const FBarraGrafico& B = Barras[I];
	// Reference for the high and low too: after a close of 50, a high of 51 shows 2.00%. Bar 0 has
	// no predecessor to index, so it takes the last price.
	const float Q = I == 0 ? Datos->Ultimo : Barras[I - 1].Cierre;
	// Tested between groups, so a text already begun is not cut: with Ancho 600 and AnchoEscala
	// 60, X 540 continues and 541 stops.
	const auto Lleno = [&](int32 X) { return X + AnchoEscala > Ancho; };
	const float C = I <= 1 ? 0.0f : CambioPorCiento(B.Cierre, Q);
	const uint32 ColorC = ColorCambio(C, 0.0f).ToPackedARGB();
	int32 X = 0;
	X += PintaTexto(X, 2, TEXT("ULTI: "), 3, Texto);
	X += PintaTexto(X, 2, PrecioCabecera(B.Cierre), 3, ColorC);
	X += PintaTexto(X, 2, CambiaSeparadores(FString::Printf(TEXT(" %.2f%%"), C), 0), 3, ColorC);
	if (Lleno(X))
	{
		return;
	}
	const float CH = CambioPorCiento(B.Maximo, Q);
	const uint32 ColorH = ColorCambio(CH, 0.0f).ToPackedARGB();
	X += PintaTexto(X, 2, TEXT(" MAX: "), 3, Texto);
	X += PintaTexto(X, 2, PrecioCabecera(B.Maximo), 3, ColorH);
	X += PintaTexto(X, 2, CambiaSeparadores(FString::Printf(TEXT(" %.2f%%"), CH), 0), 3, ColorH);
	if (Lleno(X))
	{
		return;
	}
	const float CL = CambioPorCiento(B.Minimo, Q);
	const uint32 ColorL = ColorCambio(CL, 0.0f).ToPackedARGB();
	X += PintaTexto(X, 2, TEXT(" MIN: "), 3, Texto);
	X += PintaTexto(X, 2, PrecioCabecera(B.Minimo), 3, ColorL);
	if (Lleno(X))
	{
		return;
	}
	X += PintaTexto(X, 2, CambiaSeparadores(FString::Printf(TEXT(" %.2f%%"), CL), 0), 3, ColorL);
	if (Lleno(X))
	{
		return;
	}
	X += PintaTexto(X, 2, TEXT(" VOL: "), 3, Texto);
	PintaTexto(X, 2, TextoValor(static_cast<float>(B.Volumen), 0), 3, Texto);
}
