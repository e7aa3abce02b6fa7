// UMeshCotizacion's quote panel: the row layout with its flashes and the screen layout with its
// background pictures and the ask and bid boxes.

#include "Engine/GameFramework/World.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"
#include "Render2D/Texture.h"
#include "Render2D/Texture2D.h"
#include "Scene/MeshCotizacion.h"
#include "Session/ZendavoGameInstance.h"

namespace
{
	// Doubles as a marker: PintaFila compares ColorFlash with this value to light only the band
	// behind the time, while a flash of another colour fills the whole row.
	constexpr uint32 FlashHora = 0xff464646u;

	// The engine's large font in a typeface and size.
	FSlateFontInfo Fuente(const TCHAR* Cara, float Tamano) { return FSlateFontInfo(UFont::GetLargeFont(), Tamano, FName(Cara)); }

	// Texts of the panel: from their top-left corner, or right-aligned at an edge by their measured width.
	struct FTextos
	{
		UCanvas* Canvas;

		void Pon(double X, double Y, const FString& Texto, const TCHAR* Cara, float Tamano, const FLinearColor& Color) const
		{
			if (Texto.IsEmpty())
			{
				return;
			}
			FCanvasTextItem Item(FVector2D(X, Y), FText::FromString(Texto), Fuente(Cara, Tamano), Color);
			Item.BlendMode = SE_BLEND_Translucent;
			Canvas->DrawItem(Item);
		}

		// Builds an item that is never drawn, just to measure it. Face and size must be the ones
		// later passed to Pon, or right-aligned texts miss their edge.
		static double Ancho(const FString& Texto, const TCHAR* Cara, float Tamano)
		{
			return FCanvasTextItem(FVector2D(0, 0), FText::FromString(Texto), Fuente(Cara, Tamano), FLinearColor::White).MeasureText().X;
		}

		void Derecha(double Borde, double Y, const FString& Texto, const TCHAR* Cara, float Tamano, const FLinearColor& Color) const
		{
			Pon(Borde - Ancho(Texto, Cara, Tamano), Y, Texto, Cara, Tamano, Color);
		}

		// A name too long for its room is cut and marked, so it never runs into the next text.
		static FString Cabe(const FString& Texto, const TCHAR* Cara, float Tamano, double Sitio)
		{
			if (Ancho(Texto, Cara, Tamano) <= Sitio)
			{
				return Texto;
			}
			// Drops one character at a time from the end and measures again with the two dots
			// included; TrimEnd keeps a space from standing before them. When not even one
			// character fits, the result is empty and Pon then draws nothing.
			for (int32 N = Texto.Len() - 1; N > 0; --N)
			{
				const FString Corto = Texto.Left(N).TrimEnd() + TEXT("..");
				if (Ancho(Corto, Cara, Tamano) <= Sitio)
				{
					return Corto;
				}
			}
			return FString();
		}
	};

	void Rectangulo(UCanvas* Canvas, double X, double Y, double W, double H, const FLinearColor& Color)
	{
		FCanvasTileItem Item(FVector2D(X, Y), GWhiteTexture, FVector2D(W, H), Color);
		Canvas->DrawItem(Item);
	}

	void Dibujo(UCanvas* Canvas, UTexture2D* Textura, double X, double Y, double W, double H, EBlendMode Mezcla)
	{
		if (Textura)
		{
			Canvas->K2_DrawTexture(Textura, FVector2D(X, Y), FVector2D(W, H), FVector2D(0, 0), FVector2D(1, 1), FLinearColor::White, Mezcla,
			    0.0f, FVector2D(0.5, 0.5));
		}
	}

	FString Porcentaje(float Valor)
	{
		return UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.2f%%"), static_cast<double>(Valor)), 0);
	}

	FString Precio(float Valor) { return UZendavoGameInstance::FormateaPrecio(Valor, 4); }

	FString Hora(const FDateTime& T) { return FString::Printf(TEXT("%.2d:%.2d:%.2d"), T.GetHour() % 24, T.GetMinute(), T.GetSecond()); }

	// Two prices are one while they print alike.
	bool MismoPrecio(float A, float B)
	{
		// Compares at the four decimals the panel shows: 10.12341 and 10.12344 both print 10.1234,
		// so a difference nobody could see neither flashes nor counts as a price change.
		return FString::Printf(TEXT("%.4f"), static_cast<double>(A)) == FString::Printf(TEXT("%.4f"), static_cast<double>(B));
	}
}

// Merges the incoming quote into Datos first and then paints from Datos, so each comparison has to
// run before its field is overwritten. The previous close is not taken from the quote:
// Datos.Anterior stays as it was.
bool UMeshCotizacion::PintaCotizacion(FDatosGrafico Valor, int32 X, int32 Y, UCanvas* Canvas, int32 Forzar)
{
	if (Datos.Ultimo == 0.0f || !Canvas)
	{
		return false;
	}
	Valor.Anterior = Datos.Anterior;
	bool bCambio = false;
	// While Iniciado is 0 nothing is merged or flashed, and Datos is painted as it stands.
	if (Iniciado == 1)
	{
		const double Ahora = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
		// A price change outshines a volume change, and that a new time.
		if (Valor.FechaHora != Datos.FechaHora)
		{
			ColorFlash = FlashHora;
			TiempoFlash = static_cast<float>(Ahora + 0.3);
			Datos.FechaHora = Valor.FechaHora;
		}
		// Stands after the time check so that its one-second flash overwrites the 0.3-second one;
		// the price check below overwrites both in the same way. Reordering these blocks changes
		// which flash wins.
		if (Valor.Volumen != Datos.Volumen)
		{
			ColorFlash = 0xff1e1ebeu;
			TiempoFlash = static_cast<float>(Ahora + 1.0);
			Datos.Volumen = Valor.Volumen;
		}
		if (!MismoPrecio(Datos.Ultimo, Valor.Ultimo))
		{
			bCambio = true;
			// Needs the old price still in Datos: a move from 10.50 to 10.40 picks the red, one
			// from 10.40 to 10.50 the green.
			ColorFlash = Datos.Ultimo > Valor.Ultimo ? 0xff870a0au : 0xff005000u;
			TiempoFlash = static_cast<float>(Ahora + 1.0);
			Datos.Ultimo = Valor.Ultimo;
		}
		Datos.Compra = Valor.Compra;
		Datos.Venta = Valor.Venta;
		// The kept range only widens: the high never drops and the low never rises. With a low of
		// 9.80 kept, 9.75 reported and a last price of 9.70, the low becomes 9.70.
		Datos.Maximo = std::max(Datos.Maximo, Valor.Maximo);
		Datos.Minimo = std::min(Datos.Minimo, std::min(Valor.Ultimo, Valor.Minimo));
		Valor.Maximo = Datos.Maximo;
		Valor.Minimo = Datos.Minimo;
	}
	// A row is filled again at every paint. A screen is filled only on a price change or when
	// forced, because the fill covers the whole texture, the chart's area included.
	const bool bFila = Tipo == 4;
	if (bFila && Encima)
	{
		Rectangulo(Canvas, 0, 0, TamaX + 5, TamaY, FLinearColor(FColor::FromHex(TEXT("303030FF"))));
	}
	else if (bFila || bCambio || Forzar == 1)
	{
		Rectangulo(Canvas, 0, 0, TamaX + 5, TamaY, ColorFondo);
	}
	if (bFila)
	{
		PintaFila(Canvas, X, Y);
		// A row reports false even when its price changed; only the screen layout passes the
		// change on.
		return false;
	}
	PintaPantalla(Canvas, X, Y);
	return bCambio;
}

FLinearColor UMeshCotizacion::Cambio(float Valor, float Referencia) const
{
	const UZendavoGameInstance* J = Juego();
	// Without a game instance the class's default object supplies the colours, so painting still
	// works.
	return FLinearColor((J ? J : GetDefault<UZendavoGameInstance>())->ColorCambio(Valor, Referencia, 2));
}

void UMeshCotizacion::PintaFila(UCanvas* Canvas, int32 X, int32 Y)
{
	const FTextos T{Canvas};
	const FLinearColor Flash{FColor(ColorFlash)};
	// Only a non-zero TiempoFlash is tested, not the clock: the flash is painted again until
	// something sets TiempoFlash back to 0. It goes under the texts, which are drawn afterwards.
	if (TiempoFlash != 0.0f && ColorFlash == FlashHora)
	{
		Rectangulo(Canvas, X + 780, Y, 180, TamaY, Flash);
	}
	else if (TiempoFlash != 0.0f)
	{
		Rectangulo(Canvas, 0, 0, TamaX + 5, TamaY, Flash);
	}
	const FLinearColor ColorPrecio = Cambio(Datos.Ultimo, Datos.Anterior);
	const FString TextoPrecio = Precio(Datos.Ultimo);
	// The name starts at 20 and the price ends at 520, which leaves 500 for both, less a gap of
	// 10. A price 120 wide starts at 400, so the name gets 370 and ends by 390.
	const double Sitio = 500.0 - FTextos::Ancho(TextoPrecio, TEXT("Normal"), 33.0f) - 10.0;
	T.Pon(X + 20, Y + 6, FTextos::Cabe(Datos.NombreLargo, TEXT("Normal"), 29.0f, Sitio), TEXT("Normal"), 29.0f, ColorTexto);
	T.Derecha(X + 520, Y + 4, TextoPrecio, TEXT("Normal"), 33.0f, ColorPrecio);
	// Painting also refreshes the stored difference, so Datos agrees with the percentage on show.
	Datos.Diferencia = UZendavoGameInstance::CalculaDiferencia(Datos.Ultimo, Datos.Anterior);
	T.Derecha(X + 720, Y + 4, Porcentaje(Datos.Diferencia), TEXT("Normal"), 33.0f, ColorPrecio);
	T.Derecha(X + 940, Y + 10, Hora(Datos.FechaHora), TEXT("Normal"), 27.0f, ColorTexto);
	if (VerCompra == 0)
	{
		T.Derecha(X + 1180, Y + 10, UZendavoGameInstance::FormateaPrecio(static_cast<float>(Datos.Volumen), 0), TEXT("Normal"), 27.0f,
		    ColorTexto);
	}
	else if (Datos.TipoValor == TEXT("101"))
	{
		const FLinearColor ColorCompra = Cambio(Datos.Compra, Datos.Ultimo);
		Datos.DiferenciaCompra = UZendavoGameInstance::CalculaDiferencia(Datos.Compra, Datos.Ultimo);
		T.Derecha(X + 1080, Y + 12, Precio(Datos.Compra), TEXT("Normal"), 24.0f, ColorCompra);
		T.Derecha(X + 1192, Y + 12, Porcentaje(Datos.DiferenciaCompra), TEXT("Normal"), 24.0f, ColorCompra);
	}
	FCanvasLineItem Raya(FVector2D(10, TamaY - 1), FVector2D(TamaX, TamaY - 1));
	Raya.LineThickness = 2.0f;
	Raya.SetColor(FLinearColor(FColor(50, 50, 50)));
	Canvas->DrawItem(Raya);
	// Drawn last so that both edge bars stay visible over the flash and the end of the line.
	Rectangulo(Canvas, 0, 0, 10, TamaY, ColorPrecio);
	Rectangulo(Canvas, TamaX - 4, 0, 4, TamaY, ColorPrecio);
}

void UMeshCotizacion::PintaPantalla(UCanvas* Canvas, int32 X, int32 Y)
{
	const FTextos T{Canvas};
	const bool bCompacto = Tipo == 3 || Tipo == 5 || Tipo == 6 || Tipo == 7;
	// Top of the panel below the optional header; with Y at 0 and a header it is 90.
	const int32 B = Y + (Cabecera == 1 ? 90 : 0);
	const float U = Datos.Ultimo;
	const float A = Datos.Anterior;
	UTexture2D* Fondo = U > A ? FondoVerde.Get() : (U < A ? FondoRojo.Get() : FondoAzul.Get());
	// Compact kinds lift the picture by 100. With B at 0 its 320 pixels end at 220, just above the
	// ask and bid boxes, which start at 228.
	Dibujo(Canvas, Fondo, X + 2, bCompacto ? B - 100 : B, 1200, 320, BLEND_Translucent);
	Rectangulo(Canvas, 0, 0, 20, TamaY, FLinearColor(U > A ? FColor(0, 200, 0) : (U < A ? FColor(200, 0, 0) : FColor(0, 100, 200))));
	if (!bCompacto)
	{
		Dibujo(Canvas, Imagen.Get(), X + 25, B + 10, 300, 300, BLEND_Opaque);
	}
	if (IconoSi == 1)
	{
		Dibujo(Canvas, Imagen.Get(), X + 45, B - 2, 100, 100, BLEND_Translucent);
	}
	// Comes after the background because a lifted compact picture reaches above B and would
	// otherwise show through the band.
	if (Cabecera == 1)
	{
		Rectangulo(Canvas, 0, 0, TamaX, 90, FLinearColor::Black);
		T.Pon(X + 360, B - 80, TEXT("BOLSA de MADRID"), TEXT("Bold"), 45.0f, ColorTexto);
	}
	// The name ends before the change beside it on a compact screen, and at the texture's edge.
	const int32 XNombre = X + (bCompacto ? 50 : 440) + (IconoSi == 1 ? 115 : 0);
	// The 860 and 890 must match the start of the percentage drawn below. On a rising compact
	// screen with an icon and X at 0, the name runs from 165 to 880, a room of 715.
	const double FinNombre = bCompacto ? X + (U < A ? 860 : 890) - 10 : TamaX - 10;
	T.Pon(XNombre, B - 2, FTextos::Cabe(Datos.NombreLargo, TEXT("Normal"), 65.0f, FinNombre - XNombre), TEXT("Normal"), 65.0f, ColorTexto);
	T.Pon(X + (bCompacto ? 45 : 360), B + 112, Precio(U), TEXT("Normal"), 60.0f, ColorTexto);
	T.Pon(X + (U < A ? 860 : 890), bCompacto ? B + 4 : B + 112, Porcentaje(UZendavoGameInstance::CalculaDiferencia(U, A)), TEXT("Normal"),
	    70.0f, ColorTexto);
	T.Derecha(X + (bCompacto ? 750 : 630), bCompacto ? B + 140 : B + 240, UZendavoGameInstance::FormateaEntero(Datos.Volumen),
	    TEXT("normal"), 35.0f, ColorTexto);
	T.Pon(X + 960, bCompacto ? B + 140 : B + 240, Hora(Datos.FechaHora), TEXT("normal"), 35.0f, ColorTexto);
	if (Tipo != 6 && Tipo != 7)
	{
		return;
	}
	// The best ask and bid, each in its box with its size, price and distance from the last price.
	const float S = Tipo == 6 ? 34.0f : 30.0f;
	const FLinearColor Caja{FColor(0, 0, 80)};
	// Desplaza moves the three right-hand edges along with the box: 230, 410 and 570 become 830,
	// 1010 and 1170 for the bid, inside its box from 640 to 1190.
	const auto Lado = [&](double Izquierda, const TCHAR* Nombre, double XNombre, int64 Volumen, float Mejor, double Desplaza)
	{
		Rectangulo(Canvas, Izquierda, 228, 550, 85, Caja);
		T.Pon(XNombre, 222, Nombre, TEXT("Normal"), S, ColorTexto);
		T.Derecha(230 + Desplaza, 270, UZendavoGameInstance::FormateaPrecio(static_cast<float>(Volumen), 0), TEXT("Normal"), S, ColorTexto);
		const FLinearColor Color = Cambio(Mejor, U);
		T.Derecha(410 + Desplaza, 270, Precio(Mejor), TEXT("Bold"), S, Color);
		// A side whose price is 0 shows a zero percentage instead of a distance worked out from 0.
		T.Derecha(570 + Desplaza, 270, Porcentaje(Mejor == 0.0f ? 0.0f : UZendavoGameInstance::CalculaDiferencia(Mejor, U)), TEXT("Normal"),
		    S, Color);
	};
	Lado(40, TEXT("Venta"), 275, Datos.VentaVolumen, Datos.Venta, 0);
	Lado(640, TEXT("Compra"), 865, Datos.CompraVolumen, Datos.Compra, 600);
}
