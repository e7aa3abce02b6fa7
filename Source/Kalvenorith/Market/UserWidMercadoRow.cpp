/*
 * Drives one quote row: it paints a value's record into named text blocks and images, then routes
 * clicks on the row or its buttons. The first Inicia stores the record, binds the buttons and lays
 * the row out; later calls compare the new quote with Datos, start a timed flash for fields that
 * moved and merge the day's range. TerminaFlashes has to be called with the world time for those
 * flashes to go out. PonValor switches the row to another value. Button actions reach the HUD,
 * game instance or owning list and do nothing when that object is gone.
 */
#include "Market/UserWidMercadoRow.h"

#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "CoreUObject/AssetRegistry.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMalla.h"
#include "Market/UserWidMercado.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidMercadoRow)
{
	KPROP(Datos);
	// The controls below are bound to these handlers by text name, so renaming a handler means
	// changing its string in the binding too.
	KFUNC(ButCerrar);
	KFUNC(ButQuitarFila);
	KFUNC(ButGrafico);
	KFUNC(ButMundo);
	KFUNC(ButTicks);
	KFUNC(ButChat);
	KFUNC(ButFavoritos);
	KFUNC(ButAlarma);
	KFUNC(ButCarteras);
	KFUNC(ButBorrar);
	KFUNC(ButtonPrin);
	KFUNC(MouseDow);
	KFUNC(MouseUp);
	KFUNC(OnMouseEnterBlu);
	KFUNC(OnMouseLeaveBlu);
	KFUNC(OnMouseDowRow);
}

namespace
{
	const FColor Sube(0, 150, 0);
	const FColor Baja(235, 20, 20);

	FString Numero(const TCHAR* Formato, double Valor, int32 Corte)
	{
		return UZendavoGameInstance::FormateaNumero(FString::Printf(Formato, Valor), Corte);
	}

	FString Entero(int64 Valor) { return UZendavoGameInstance::FormateaNumero(FString::FormatAsNumber(Valor), 0); }

	// Percent of A over B; a zero reference is no change.
	double Porcentaje(double A, double B) { return UZendavoGameInstance::CalculaDiferencia(float(A), float(B)); }

	UTexture2D* Textura(const TCHAR* Ruta)
	{
		// Looked up first: a value without its own texture asks for no missing asset.
		return Ruta && FAssetRegistry::Exists(Ruta) ? LoadObject<UTexture2D>(nullptr, Ruta) : nullptr;
	}

}

// Returns the flag asset for a market code, or null for a code not listed here. For example "67"
// matches in the loop and gives the same flag as "145".
const TCHAR* UUserWidMercadoRow::RutaBandera(const FString& Plaza)
{
	if (Plaza == TEXT("55"))
	{
		return TEXT("/Game/Geometry/Grafico/espana.espana");
	}
	if (Plaza == TEXT("22"))
	{
		return TEXT("/Game/Geometry/Grafico/alemania.alemania");
	}
	for (const TCHAR* Americana : {TEXT("145"), TEXT("67"), TEXT("65"), TEXT("3801")})
	{
		if (Plaza == Americana)
		{
			return TEXT("/Game/Geometry/Grafico/estados-unidos256.estados-unidos256");
		}
	}
	return nullptr;
}

void UUserWidMercadoRow::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	// Built before the first Hijo call below, so that lookup already goes through it. Until then
	// Hijo falls back to a direct search of the widget.
	Hijos = std::make_unique<ShellUtil::FHijos>(this);
	ButQuitar = Hijo<UButton>(TEXT("ButQuitar"));
	if (ButQuitar)
	{
		// The remove button starts collapsed, so it takes no space in the row until something
		// shows it.
		ButQuitar->SetVisibility(ESlateVisibility::Collapsed);
		ShellUtil::EnlazaBoton(this, TEXT("ButQuitar"), this, TEXT("ButQuitarFila"));
	}
}

UWidget* UUserWidMercadoRow::Hijo(const TCHAR* Nombre) const { return Hijos ? Hijos->Busca(Nombre) : ShellUtil::Hijo(this, Nombre); }

// Inicia also calls this directly, so it can run more than once for one row. Binding the border
// again is harmless because each of its mouse events holds a single handler, which is replaced.
void UUserWidMercadoRow::NativeConstruct()
{
	Super::NativeConstruct();
	SetCursor(EMouseCursor::Hand);
	if (Iniciada == 0)
	{
		if (UWidget* Prin = Hijo(TEXT("BorderPrin")))
		{
			Prin->SetCursor(EMouseCursor::Hand);
		}
	}
	if (UBorder* Prin = Hijo<UBorder>(TEXT("BorderPrin")))
	{
		Prin->OnMouseButtonDownEvent.BindUFunction(this, TEXT("MouseDow"));
		Prin->OnMouseButtonUpEvent.BindUFunction(this, TEXT("MouseUp"));
	}
}

void UUserWidMercadoRow::NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento)
{
	Super::NativeOnMouseEnter(Geometria, Evento);
	OnMouseEnterBlu();
}

void UUserWidMercadoRow::NativeOnMouseLeave(const FPointerEvent& Evento)
{
	Super::NativeOnMouseLeave(Evento);
	OnMouseLeaveBlu();
}

// World time in seconds, the clock the flash ends are measured on; 0 when the row has no world.
float UUserWidMercadoRow::Ahora() const
{
	const UWorld* Mundo = GetWorld();
	return Mundo ? static_cast<float>(Mundo->GetTimeSeconds()) : 0.0f;
}

void UUserWidMercadoRow::PonTexto(const TCHAR* Nombre, const FString& Texto)
{
	if (UTextBlock* Bloque = Hijo<UTextBlock>(Nombre))
	{
		// Quotes arrive often and mostly repeat the same figures, so an unchanged text is left
		// alone and causes no new layout. The comparison respects case, so a change of case alone
		// is still written.
		if (!Bloque->GetText().ToString().Equals(Texto, ESearchCase::CaseSensitive))
		{
			Bloque->SetText(FText::FromString(Texto));
		}
	}
}

void UUserWidMercadoRow::Visible(const TCHAR* Nombre, bool bVisible)
{
	if (UWidget* W = Hijo(Nombre))
	{
		W->SetVisibility(bVisible ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
}

void UUserWidMercadoRow::EnlazaControles()
{
	// Keeps the buttons from being bound twice if the method runs again.
	if (bEnlazada)
	{
		return;
	}
	bEnlazada = true;
	struct FEnlace
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
	};
	// Control and handler names are not always equal: ButTicks1 calls ButTicks, and both ButChat1
	// and ButChat2 call ButChat.
	for (const FEnlace& E : {FEnlace{TEXT("ButCerrar"), TEXT("ButCerrar")}, FEnlace{TEXT("ButGrafico"), TEXT("ButGrafico")},
	         FEnlace{TEXT("ButMundo"), TEXT("ButMundo")}, FEnlace{TEXT("ButTicks1"), TEXT("ButTicks")},
	         FEnlace{TEXT("ButChat1"), TEXT("ButChat")}, FEnlace{TEXT("ButChat2"), TEXT("ButChat")},
	         FEnlace{TEXT("ButFavoritos1"), TEXT("ButFavoritos")}, FEnlace{TEXT("ButAlarma1"), TEXT("ButAlarma")},
	         FEnlace{TEXT("ButBorrar"), TEXT("ButBorrar")}, FEnlace{TEXT("ButCarteras1"), TEXT("ButCarteras")}})
	{
		ShellUtil::EnlazaBoton(this, E.Boton, this, E.Funcion);
	}
}

void UUserWidMercadoRow::PonImagenes()
{
	UTexture2D* Bandera = Textura(RutaBandera(Datos.Plaza));
	for (const TCHAR* Nombre : {TEXT("ImageBandera"), TEXT("ImageBandera1")})
	{
		if (UImage* Imagen = Hijo<UImage>(Nombre))
		{
			// Set even when the flag is null, so a row given another value through PonValor does
			// not keep the previous flag.
			Imagen->SetBrushFromTexture(Bandera);
		}
	}
	UTexture2D* Logo = nullptr;
	// In an index row these three ISINs show a flag instead of a logo: DE0008469008 maps to market
	// "22" and so to the alemania texture. In any other row type the same ISIN goes through the
	// logo path below.
	if (TipoFila == FilaIndice &&
	    (Datos.ISIN == TEXT("ES0SI0000005") || Datos.ISIN == TEXT("DE0008469008") || Datos.ISIN == TEXT("US2605661048")))
	{
		Logo = Textura(RutaBandera(Datos.ISIN == TEXT("ES0SI0000005")   ? TEXT("55")
		                           : Datos.ISIN == TEXT("DE0008469008") ? TEXT("22")
		                                                                : TEXT("145")));
	}
	else
	{
		// A code from the server goes into no other folder.
		const FString Codigo = ShellUtil::CodigoDeRuta(Datos.ISIN);
		if (!Codigo.IsEmpty())
		{
			// Package and object carry the same name, so a code ABC gives
			// /Game/Geometry/Logos/M_ABC.M_ABC. If that asset does not exist, Logo stays null.
			const FString Ruta = TEXT("/Game/Geometry/Logos/M_") + Codigo + TEXT(".M_") + Codigo;
			Logo = Textura(*Ruta);
		}
	}
	if (UImage* Imagen = Hijo<UImage>(TEXT("ImageValor")))
	{
		Imagen->SetBrushFromTexture(Logo);
		const float Lado = Grande == 1 ? 62.0f : 50.0f;
		Imagen->SetBrushSize(FVector2D(Lado, Lado));
	}
}

// Takes the record by value because it is corrected on the way: reference price, difference and
// day range are adjusted in R before they are shown or stored.
void UUserWidMercadoRow::Inicia(FDatosGrafico R)
{
	Llamadas.Add(TEXT("Inicia ") + R.ISIN);
	if (Iniciada)
	{
		// A later quote keeps the reference price stored with the first one, so every percentage
		// in the row stays measured against the same base.
		R.Anterior = Datos.Anterior;
	}
	else
	{
		// Stored before the calls below because PonImagenes and the turnover test read Datos, not
		// R.
		Datos = R;
		NativeConstruct();
		if (TipoFila == FilaCorta || TipoFila == FilaCorta3D)
		{
			PonTexto(TEXT("TextValor"), R.Nombre);
		}
		// Names are written on the first call only; a row that changes value must go through
		// PonValor, which rewrites them.
		PonTexto(TEXT("TextNombreLargo"), R.NombreLargo);
		EnlazaControles();
		// A row inside a chart pane takes its size and theme from the pane. This has to come
		// before PonImagenes, which picks the logo side, 62 or 50, from Grande.
		if (const UUserWidGrafico* G = Grafico.Get())
		{
			Visible(TEXT("Separator"), false);
			Visible(TEXT("BorderBotones"), false);
			Grande = G->FormatoGrande;
			Oscuro = G->FormatoOscuro;
			AplicaDisposicion(Disposicion, 0);
		}
		PonImagenes();
	}
	PonTexto(TEXT("TextFecha"),
	    FString::Printf(TEXT("%.2d:%.2d:%.2d"), R.FechaHora.GetHour() % 24, R.FechaHora.GetMinute(), R.FechaHora.GetSecond()));
	PonTexto(TEXT("TextUltimo"), UZendavoGameInstance::FormateaPrecio(R.Ultimo, 4));
	R.Diferencia = float(Porcentaje(R.Ultimo, R.Anterior));
	PonTexto(TEXT("TextDif"), Numero(TEXT("%.2f%%"), R.Diferencia, 0));
	PonTexto(TEXT("TextDifEur"), Numero(TEXT("%.4f"), double(R.Ultimo) - double(R.Anterior), 0));
	PonTexto(TEXT("TextMaximo"),
	    UZendavoGameInstance::FormateaPrecio(R.Maximo, 4) + Numero(TEXT(" (%.2f%%)"), Porcentaje(R.Maximo, R.Anterior), 0));
	PonTexto(TEXT("TextMinimo"),
	    UZendavoGameInstance::FormateaPrecio(R.Minimo, 4) + Numero(TEXT(" (%.2f%%)"), Porcentaje(R.Minimo, R.Anterior), 0));
	// Volumes stay 64-bit up to the text.
	const FString Volumen = Entero(R.Volumen);
	for (const TCHAR* Nombre : {TEXT("TextVolumen"), TEXT("TextVolumen2"), TEXT("TextVolumenAbajo")})
	{
		PonTexto(Nombre, Volumen);
	}
	// A quote without a message count leaves the number already shown.
	if (R.Mensajes != 0)
	{
		PonTexto(TEXT("TextMensajes"), Entero(R.Mensajes));
	}
	FString Efectivo = TEXT("0");
	// Turnover is worked out for this type of value only; the others show "0".
	if (Datos.TipoValor == TEXT("101"))
	{
		// Turnover in double, whole; above a thousand million it keeps the ",000" form of the thousands.
		const double Importe = std::trunc(double(R.Volumen) * double(R.Ultimo));
		// Converting a double beyond the int64 range is undefined, so the amount is capped first.
		// Example of the long form: 2,000,000 shares at 750.5 make 1,501,000,000; divided by 1000
		// and formatted that is "1,501,000", and the added ",000" restores the scale.
		const int64 Entera = Importe >= 9.2e18 ? INT64_MAX : int64(Importe);
		Efectivo = Entera > 1000000000 ? UZendavoGameInstance::FormateaNumero(FString::FormatAsNumber(Entera / 1000) + TEXT(",000"), 0)
		                               : Entero(Entera);
	}
	PonTexto(TEXT("TextVolumenEur"), Efectivo);
	const float Fin = Ahora() + DuracionFlash;
	if (Iniciada)
	{
		// Prices are compared as printed with four decimals, so noise below that does not flash:
		// 10.12341 and 10.12344 both print 10.1234, and the stored price stays as it was.
		if (FString::Printf(TEXT("%.4f"), Datos.Ultimo) != FString::Printf(TEXT("%.4f"), R.Ultimo))
		{
			// The colour is chosen while Datos still holds the old price; storing the new one
			// first would lose the direction.
			ColorFlashUltimo = Datos.Ultimo > R.Ultimo ? Baja : Sube;
			FinFlashUltimo = Fin;
			Datos.Ultimo = R.Ultimo;
		}
		if (R.FechaHora != Datos.FechaHora)
		{
			FinFlashHora = Fin;
			Datos.FechaHora = R.FechaHora;
		}
		if (R.Volumen != Datos.Volumen)
		{
			FinFlashVolumen = Fin;
			Datos.Volumen = R.Volumen;
		}
		if (Datos.Maximo < R.Ultimo)
		{
			Datos.Maximo = R.Maximo;
		}
		// The last price counts for the low too: with 9.50 stored, a quote with last 9.40 and low
		// 9.45 leaves 9.40.
		Datos.Minimo = FMath::Min(Datos.Minimo, FMath::Min(R.Ultimo, R.Minimo));
		Datos.Maximo = FMath::Max(Datos.Maximo, R.Maximo);
		// Copied back so that TextMax, TextMin and their percentages below show the merged range
		// rather than the quote's own.
		R.Maximo = Datos.Maximo;
		R.Minimo = Datos.Minimo;
	}
	// Rows of type 501 skip the buy and sell columns: their texts are not written and their
	// changes start no flash.
	if (R.TipoValor != TEXT("501"))
	{
		if (Iniciada)
		{
			if (R.VentaVolumen != Datos.VentaVolumen)
			{
				FinFlashVolVenta = Fin;
				Datos.VentaVolumen = R.VentaVolumen;
			}
			if (R.Venta != Datos.Venta)
			{
				FinFlashVenta = Fin;
				ColorFlashVenta = R.Venta < Datos.Venta ? Baja : Sube;
				Datos.Venta = R.Venta;
			}
			if (R.CompraVolumen != Datos.CompraVolumen)
			{
				FinFlashVolCompra = Fin;
				Datos.CompraVolumen = R.CompraVolumen;
			}
			if (R.Compra != Datos.Compra)
			{
				FinFlashCompra = Fin;
				ColorFlashCompra = R.Compra < Datos.Compra ? Baja : Sube;
				Datos.Compra = R.Compra;
			}
		}
		PonTexto(TEXT("TextVentaVol"), Entero(R.VentaVolumen));
		PonTexto(TEXT("TextVentaUlt"), Numero(TEXT("%.4f"), R.Venta, 1));
		// The sell and buy percentages are taken against the last price, unlike the day's high and
		// low, which use the reference price.
		PonTexto(TEXT("TextVentaDif"), Numero(TEXT("%.2f%%"), Porcentaje(R.Venta, R.Ultimo), 0));
		PonTexto(TEXT("TextCompraVol"), Entero(R.CompraVolumen));
		PonTexto(TEXT("TextCompraUlt"), Numero(TEXT("%.4f"), R.Compra, 1));
		PonTexto(TEXT("TextCompraDif"), Numero(TEXT("%.2f%%"), Porcentaje(R.Compra, R.Ultimo), 0));
	}
	PonTexto(TEXT("TextMax"), Numero(TEXT("%.4f"), R.Maximo, 1));
	PonTexto(TEXT("TextMaxDif"), Numero(TEXT("%.2f%%"), Porcentaje(R.Maximo, R.Anterior), 0));
	PonTexto(TEXT("TextMin"), Numero(TEXT("%.4f"), R.Minimo, 1));
	PonTexto(TEXT("TextMinDif"), Numero(TEXT("%.2f%%"), Porcentaje(R.Minimo, R.Anterior), 0));
	// Iniciada is raised only after the comparison blocks, so the first record lights no flash.
	// Storing R again keeps the difference computed above.
	if (!Iniciada)
	{
		Datos = R;
		Iniciada = 1;
		AplicaDisposicion(Disposicion, 1);
		if (TipoFila == FilaIndice)
		{
			Visible(TEXT("BorderLado"), false);
		}
		AplicaTamano();
	}
	// Runs after the flash ends and colours are set, as TerminaFlashes does once they expire, so
	// both changes reach the screen through the same call.
	AplicaTema(Oscuro);
	if (UWidget* Nombre = Hijo(TEXT("HorizontalBoxNombre")))
	{
		Nombre->SetToolTipText(FText::FromString(R.NombreLargo));
	}
}

// Datos and Iniciada are set before Inicia, which then takes its update path and compares the
// record with itself. The new value therefore appears without flashes, and the old value's
// reference price and day range are not carried over.
void UUserWidMercadoRow::PonValor(const FDatosGrafico& R)
{
	PonTexto(TEXT("TextValor"), R.Nombre);
	PonTexto(TEXT("TextNombreLargo"), R.NombreLargo);
	Datos = R;
	Iniciada = 1;
	PonImagenes();
	Inicia(R);
}

void UUserWidMercadoRow::PonFondo(int32 NuevaParidad)
{
	Paridad = NuevaParidad;
	PintaColores(ColorFondo);
}

// An end time of 0 means that field has no flash running.
bool UUserWidMercadoRow::HayFlash() const
{
	return FinFlashUltimo != 0.0f || FinFlashHora != 0.0f || FinFlashVolumen != 0.0f || FinFlashVolVenta != 0.0f || FinFlashVenta != 0.0f ||
	       FinFlashVolCompra != 0.0f || FinFlashCompra != 0.0f;
}

// Puts out the flashes whose end has passed and returns whether one is still running. The test is
// strict: an end of 12.5 survives a call at 12.5 and is cleared at 12.6. The theme is applied once
// however many end together.
bool UUserWidMercadoRow::TerminaFlashes(float AhoraMundo)
{
	bool bTerminado = false;
	for (float* Fin :
	    {&FinFlashUltimo, &FinFlashHora, &FinFlashVolumen, &FinFlashVolVenta, &FinFlashVenta, &FinFlashVolCompra, &FinFlashCompra})
	{
		if (*Fin != 0.0f && *Fin < AhoraMundo)
		{
			*Fin = 0.0f;
			bTerminado = true;
		}
	}
	if (bTerminado)
	{
		AplicaTema(Oscuro);
	}
	return HayFlash();
}

void UUserWidMercadoRow::ButCerrar() { Visible(TEXT("BorderBotones"), false); }

void UUserWidMercadoRow::ButQuitarFila()
{
	Llamadas.Add(TEXT("ButQuitar"));
	UUserWidGrafico* G = Grafico.Get();
	// The row can be removed this way only when its chart sits in a grid; otherwise Malla is null
	// and the click does nothing.
	UUserWidMalla* Malla = G && G->ModoMalla ? G->MallaPadre.Get() : nullptr;
	if (Malla)
	{
		Malla->QuitarGrafico(G, 0);
	}
}

namespace
{
	// Null when the game instance or its HUD is missing, which every caller checks before opening
	// a window.
	AHUDZendavo* HudDe(const UObject* Fila)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(Fila);
		return J ? J->HUD.Get() : nullptr;
	}
}

void UUserWidMercadoRow::ButGrafico()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		// The pointer leads into this row's own record, so it is valid only while the row lives.
		Hud->AbrirGrafico(nullptr, &Datos, -1, 0);
	}
}

void UUserWidMercadoRow::ButMundo()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirBolsaMadrid(Datos.ISIN, Datos.Plaza);
	}
}

void UUserWidMercadoRow::ButTicks()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirTicks(nullptr, &Datos, -1, 0);
	}
}

void UUserWidMercadoRow::ButChat()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirForo(nullptr, &Datos, -1);
	}
}

void UUserWidMercadoRow::ButFavoritos()
{
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		// Goes to the game instance directly, so it works without a HUD.
		J->AnadirFavorito(Datos.ISIN, Datos.Plaza);
	}
}

void UUserWidMercadoRow::ButAlarma()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirDialogoAlarma(&Datos);
	}
}

void UUserWidMercadoRow::ButCarteras()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirDialogoComprar(&Datos);
	}
}

void UUserWidMercadoRow::ButBorrar()
{
	if (UUserWidMercado* L = Lista.Get())
	{
		// The list identifies the entry by position, so Indice must match the row's current place
		// in it.
		L->BorraFavorito(Indice);
	}
}

// The order of the tests decides what a click means: home row, then panel or selection list, index
// row, compact row, chart pane, and last the plain list row. Each of the earlier cases returns, so
// only a plain row reaches the toggle at the end.
void UUserWidMercadoRow::ButtonPrin()
{
	AHUDZendavo* Hud = HudDe(this);
	if (FilaInicio)
	{
		if (Datos.TipoValor == TEXT("501"))
		{
			if (UUserWidContenido* Inicio = Hud ? Cast<UUserWidContenido>(Hud->Contenido.Get()) : nullptr)
			{
				Inicio->PonValor(Datos);
			}
		}
		else if (Hud)
		{
			Hud->AbrirGrafico(nullptr, &Datos, -1, 0);
		}
		return;
	}
	if (TipoFila == FilaPanel || ModoLista == 1)
	{
		if (UUserWidMercado* L = Lista.Get())
		{
			L->SeleccionaEnPanel(Datos);
		}
		return;
	}
	if (TipoFila == FilaIndice)
	{
		if (Hud && Datos.TipoValor == TEXT("501"))
		{
			Hud->AbrirMercado(Datos.ISIN, Datos.Plaza, Datos.NombreLargo, -1);
		}
		else if (Hud)
		{
			Hud->AbrirGrafico(nullptr, &Datos, -1, 0);
		}
		return;
	}
	if (Compacta)
	{
		// A compact row skips layout 1 and alternates between 0 and 2.
		AplicaDisposicion(Disposicion == 0 ? 2 : 0, 1);
		return;
	}
	if (UUserWidGrafico* G = Grafico.Get())
	{
		// The pane keeps the layout as its own setting and lays the row out with it.
		AplicaDisposicion(Disposicion == 0 ? 1 : Disposicion == 1 ? 2 : 0, 1);
		if (UGraficoCanvas* Canvas = G->GrafCanvas.Get())
		{
			// Read after AplicaDisposicion, and handed to the canvas before GuardarDefecto, so
			// that the saved settings include the new layout. Successive clicks go 0, 1, 2 and
			// back to 0.
			Canvas->Motor.VeoCotizacion = Disposicion;
		}
		G->GuardarDefecto();
		return;
	}
	if (BotonesOcultos)
	{
		BotonesOcultos = 0;
		AplicaDisposicion(Disposicion, 0);
		if (ModoLista == 2)
		{
			if (UUserWidContenido* Inicio = Hud ? Cast<UUserWidContenido>(Hud->Contenido.Get()) : nullptr)
			{
				Inicio->PonValor(Datos);
			}
		}
	}
	else
	{
		BotonesOcultos = 1;
		AplicaDisposicion(Disposicion, 1);
	}
	if (UUserWidMercado* L = Lista.Get())
	{
		// The list is told after the row has switched its own state, on opening and on closing
		// alike.
		L->FilaPulsada(Indice);
	}
}

FEventReply UUserWidMercadoRow::MouseDow(FGeometry, const FPointerEvent&)
{
	Pulsado = true;
	return FEventReply(true);
}

FEventReply UUserWidMercadoRow::MouseUp(FGeometry, const FPointerEvent&)
{
	// A release counts as a click only if the press began on this row. The release is reported as
	// unhandled, so parent widgets still receive it.
	if (Pulsado)
	{
		ButtonPrin();
	}
	Pulsado = false;
	return FEventReply(false);
}

FEventReply UUserWidMercadoRow::OnMouseDowRow(FGeometry, const FPointerEvent&) { return FEventReply(false); }

void UUserWidMercadoRow::OnMouseEnterBlu()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Touch has no hover, so the row keeps its background there.
	if (J && J->Mobile)
	{
		return;
	}
	// Painted without assigning ColorFondo here, so leaving the row can restore the normal
	// background from it.
	PintaColores(Oscuro == 1 ? FColor(50, 50, 50) : FColor(230, 230, 230));
	const AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	const UUserWidContenido* Inicio = Hud ? Cast<UUserWidContenido>(Hud->Contenido.Get()) : nullptr;
	if (Inicio && Hud->EscritorioMontado)
	{
		if (UScrollBox* Caja = ShellUtil::Hijo<UScrollBox>(Inicio, TEXT("ScrollBoxInicio")))
		{
			// Lets the home scroll box pass on wheel movement it cannot use itself, instead of
			// swallowing it.
			Caja->SetConsumeMouseWheel(EConsumeMouseWheel::WhenScrollingPossible);
		}
	}
}

void UUserWidMercadoRow::OnMouseLeaveBlu()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J && J->Mobile)
	{
		// On a touch screen, a finger that slides off the row cancels the press, so a drag does
		// not end as a click.
		Pulsado = false;
		return;
	}
	PintaColores(ColorFondo);
}
