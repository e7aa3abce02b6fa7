/*
 * Shows the news of one value as a scrolling list that is fetched page by page from the server. A
 * request for a value resets the list if the value changed, then goes through PidePagina and
 * EnviaPeticion; the reply comes back later to RespuestaNoticias, and LeePagina turns it into item
 * widgets and asks for their pictures. ClaveBuscar carries the position from one page to the next,
 * and Pidiendo keeps scrolling from asking again while a page is awaited. Each page read ends in
 * AplicaTema, which recolours the items and goes on to AplicaTamano and Dimensiona for text and
 * picture sizes.
 */
#include "Market/UserWidNoticias.h"

#include "Chart/GraficoStockActor.h"
#include "Engine/GameFramework/World.h"
#include "Render2D/Texture2D.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidMenPrivado.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidNoticias)
{
	KPROP(Valor);
	KPROP(Oscuro);
	KPROP(Grande);
	KPROP(ClaveBuscar);
	KPROP(Pidiendo);
	KFUNC(OnClickMasMensajes);
	KFUNC(MyOnUserScrolledCallback);
	KFUNC(ButtonSubir);
	KFUNC(ButDark);
	KFUNC(ButLarge);
	KFUNC(ButCerrar);
}

namespace
{
	const TCHAR* const ClaseItem = TEXT("/Game/Geometry/Meshes/WidgetMenNoticia.WidgetMenNoticia_C");
	// A reply that announces exactly this many items is taken as a full page, with more to ask
	// for.
	constexpr int32 ItemsPorPagina = 10;

	void ColorTexto(const UUserWidget* W, const TCHAR* Nombre, const FLinearColor& Color)
	{
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(W, Nombre))
		{
			T->SetColorAndOpacity(FSlateColor(Color));
		}
	}
}

void UUserWidNoticias::NativeConstruct()
{
	Super::NativeConstruct();
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// The game instance's HTTP module goes first and the engine's shared one is the fallback; page
	// and picture requests both use the module stored here.
	ModuloRed = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
	ShellUtil::EnlazaPulsado(this, TEXT("ButDark"), this, TEXT("ButDark"));
	ShellUtil::EnlazaPulsado(this, TEXT("ButLarge"), this, TEXT("ButLarge"));
	ShellUtil::EnlazaBoton(this, TEXT("ButtonMasMensajes"), this, TEXT("OnClickMasMensajes"));
	ShellUtil::EnlazaBoton(this, TEXT("ButtonSubir1"), this, TEXT("ButtonSubir"));
	if (UScrollBox* Caja = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajes")))
	{
		FOnUserScrolledEvent::FDelegate Enlace;
		// The handler is looked up by its name as text, so renaming the method means changing this
		// string too.
		Enlace.BindUFunction(this, TEXT("MyOnUserScrolledCallback"));
		// NativeConstruct can run more than once for the same widget; AddUnique keeps a scroll
		// from calling the handler twice.
		Caja->OnUserScrolled.AddUnique(Enlace);
		if (J && J->Mobile)
		{
			Caja->SetScrollBarVisibility(ESlateVisibility::Collapsed);
		}
	}
}

void UUserWidNoticias::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

// Prepares the list for a value. For the value already shown it leaves items and ClaveBuscar
// alone, so the next request continues after the last item instead of starting again.
void UUserWidNoticias::Empieza(const FString& ISIN, const FString& Plaza)
{
	if (Valor.ISIN.Equals(ISIN, ESearchCase::IgnoreCase) && Valor.Plaza == Plaza)
	{
		return;
	}
	// Another value's news would mix under the old ones and skip its first page.
	ListaNoticias.Empty();
	// Position 0 asks for the first page of the new value.
	ClaveBuscar = 0;
	// A reply still on its way for the old value will be dropped before it can reset Pidiendo, so
	// it has to be released here or scrolling would stay blocked for the new value.
	Pidiendo = 0;
	if (UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(this, TEXT("VerticalBoxMensajes")))
	{
		Caja->ClearChildren();
	}
}

void UUserWidNoticias::PideNoticias(FString ValorISIN, FString ValorPlaza)
{
	Llamadas.Add(TEXT("PideNoticias ") + ValorISIN + TEXT(" ") + ValorPlaza);
	// Must come before the two assignments: Empieza compares the new value with the old one still
	// held in Valor, and the strings are moved away right after.
	Empieza(ValorISIN, ValorPlaza);
	Valor.ISIN = std::move(ValorISIN);
	Valor.Plaza = std::move(ValorPlaza);
	PidePagina(false);
}

void UUserWidNoticias::PideNoticiasValor(FDatosGrafico Datos)
{
	Llamadas.Add(TEXT("PideNoticiasValor ") + Datos.ISIN + TEXT(" ") + Datos.Plaza);
	// Compares with the old Valor, so it has to run before the record is moved in.
	Empieza(Datos.ISIN, Datos.Plaza);
	Valor = std::move(Datos);
	PidePagina(false);
}

void UUserWidNoticias::OnClickMasMensajes()
{
	// Set before the request leaves, so the scroll events that follow don't ask for the same page
	// again. Only the scroll handler checks it; a click on the button always asks.
	Pidiendo = 1;
	PidePagina(true);
}

void UUserWidNoticias::PidePagina(bool bSiguiente)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const bool bMovil = J && J->Mobile;
	// "3Pc" is used only for a value's request on desktop. Mobile, and every following page, use
	// "3".
	const TCHAR* Tipo = bSiguiente || bMovil ? TEXT("3") : TEXT("3Pc");
	// ClaveBuscar goes out as "Buscar": 0 for a fresh list, later the key of the last item read.
	EnviaPeticion(FString(TEXT("/ValoresPidoUnreal?Tipo=")) + Tipo + TEXT("&ISIN=") + Valor.ISIN + TEXT("&Plaza=") + Valor.Plaza +
	                  TEXT("&Buscar=") + FString::FromInt(ClaveBuscar),
	    0);
}

void UUserWidNoticias::EnviaPeticion(FString Ruta, int32 Canal)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// The stored module is empty until NativeConstruct has run, so a request made earlier looks
	// for one by the same rule.
	FHttpModule& Modulo = ModuloRed ? *ModuloRed : (J && J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	UZendavoGameInstance::PreparaPeticion(*Peticion, (J ? J->UrlServidor : FString()) + Ruta);
	Peticion->SetVerb(TEXT("GET"));
	// Only channel 0 gets a reply handler; with another channel the request is sent and its answer
	// ignored.
	if (Canal == 0)
	{
		// The widget may be gone or show another value when the reply arrives. The weak pointer
		// covers the first case, and the copies of ISIN and Plaza allow the comparison in the
		// second.
		const TWeakObjectPtr<UUserWidNoticias> Yo(this);
		const FString ISIN = Valor.ISIN;
		const FString Plaza = Valor.Plaza;
		Peticion->OnProcessRequestComplete().BindLambda(
		    [Yo, ISIN, Plaza](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
		    {
			    UUserWidNoticias* W = Yo.Get();
			    // A page of a value no longer shown changes nothing.
			    if (W && (!bConectado || !R.IsValid() || (W->Valor.ISIN.Equals(ISIN, ESearchCase::IgnoreCase) && W->Valor.Plaza == Plaza)))
			    {
				    W->RespuestaNoticias(P, R, bConectado);
			    }
		    });
	}
	Llamadas.Add(TEXT("EnviaPeticion ") + Ruta);
	Peticion->ProcessRequest();
}

void UUserWidNoticias::RespuestaNoticias(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
		{
			J->MuestraAviso(
			    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		}
		return;
	}
	// Another status adds no items, but Pidiendo is still released below, so a later scroll can
	// ask again.
	if (Respuesta->GetResponseCode() == 200)
	{
		LeePagina(Respuesta->GetContentAsString());
	}
	Pidiendo = 0;
}

// Returns a fixed asset path, or null for a number without a logo, which makes LeePagina hide the
// item's logo.
const TCHAR* UUserWidNoticias::LogoDeMedio(int32 Medio)
{
	switch (Medio)
	{
	case 0: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio0.LogoMedio0");
	case 1: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio1.LogoMedio1");
	case 6: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio6.LogoMedio6");
	case 9: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio9.LogoMedio9");
	case 13: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio13.LogoMedio13");
	case 21: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio21.LogoMedio21");
	case 22: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio22.LogoMedio22");
	case 23: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio23.LogoMedio23");
	case 29: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio29.LogoMedio29");
	case 35: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio35.LogoMedio35");
	case 36: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio36.LogoMedio36");
	default: return nullptr;
	}
}

// Reads one page: a header with the item count, then nine fields per item in a fixed order. Items
// are added below those already listed, so pages follow one another.
void UUserWidNoticias::LeePagina(const FString& Cuerpo)
{
	FLectorCampos L(Cuerpo);
	int64 Cuenta = 0;
	// An unreadable count becomes 0: no item is read, but the code after the loop still updates
	// the button and the note about missing data.
	if (!FLectorCampos::TextoAEntero(L.Cabecera(), Cuenta))
	{
		Cuenta = 0;
	}
	UClass* Clase = LoadClass<UUserWidget>(nullptr, ClaseItem);
	UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(this, TEXT("VerticalBoxMensajes"));
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// The end of the text stops the loop as well as the count, so a count larger than the content
	// can't keep it running.
	for (int64 I = 0; I < Cuenta && !L.Agotado(); ++I)
	{
		FFilaNoticia Fila;
		// The reader goes forward field by field, so the order of these calls is the format
		// itself; leaving one out would shift all the fields after it.
		Fila.Titular = L.LeeTexto();
		Fila.Resumen = L.LeeTexto();
		Fila.Foto = L.LeeTexto();
		Fila.Enlace = L.LeeTexto();
		Fila.Fecha = L.LeeTexto();
		Fila.Nombre = L.LeeTexto();
		Fila.Valor = L.LeeTexto();
		// Starts from the current position, and bClave tells whether a key was really read. Medio
		// starts at -1, which has no logo, for the same case.
		int32 Clave = ClaveBuscar;
		const bool bClave = L.LeeEntero(Clave);
		int32 Medio = -1;
		L.LeeEntero(Medio);
		// An item cut short is no item.
		if (L.Agotado())
		{
			break;
		}
		// The position moves only for a complete item, and before the widget is made, so an item
		// that can't be shown is still not asked for again.
		if (bClave)
		{
			ClaveBuscar = Clave;
		}
		UUserWidMenPrivado* Item =
		    Clase && Caja && GetWorld() ? Cast<UUserWidMenPrivado>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
		// Without the item class, the box or a world the item is skipped, but its fields are
		// already consumed and the next one is read correctly.
		if (Item == nullptr)
		{
			continue;
		}
		Item->Tipo = 2;
		Item->Inicia();
		Item->Propietario = this;
		Fila.Widget = Item;
		Fila.Imagen = ShellUtil::Hijo<UImage>(Item, TEXT("ImageUser"));
		// "Sin" in place of an address means no picture: the image is collapsed and no download
		// starts.
		const bool bSin = Fila.Foto.Equals(TEXT("Sin"), ESearchCase::IgnoreCase);
		if (bSin && Fila.Imagen)
		{
			Fila.Imagen->SetVisibility(ESlateVisibility::Collapsed);
		}
		Item->PonMensaje(Fila.Titular);
		Item->PonDescripcion(Fila.Resumen);
		ShellUtil::PonTexto(Item, TEXT("TextNombre"), Fila.Nombre);
		ShellUtil::PonTexto(Item, TEXT("TextValor"), Fila.Valor);
		ShellUtil::PonTexto(Item, TEXT("TextFecha"), Fila.Fecha);
		Item->Link = Fila.Enlace;
		if (UImage* Logo = ShellUtil::Hijo<UImage>(Item, TEXT("Logo")))
		{
			const TCHAR* Ruta = LogoDeMedio(Medio);
			UTexture2D* Textura = Ruta ? LoadObject<UTexture2D>(nullptr, Ruta) : nullptr;
			// Visibility depends on the number having a logo, not on the texture loading. If a
			// known logo fails to load, the one for number 1 is shown instead.
			Logo->SetVisibility(Ruta ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
			Logo->SetBrushFromTexture(Textura ? Textura : LoadObject<UTexture2D>(nullptr, LogoDeMedio(1)), false);
		}
		// Copied because the next line moves Fila into the list, and the address is still needed
		// for the download.
		const FString Foto = Fila.Foto;
		ListaNoticias.Add(std::move(Fila));
		if (UVerticalBoxSlot* Ranura = Cast<UVerticalBoxSlot>(Caja->AddChild(Item)))
		{
			Ranura->SetPadding(FMargin(4, 2, 4, 2));
		}
		// Pictures come over the web only; the reply names them.
		if (!Foto.IsEmpty() && !bSin && UZendavoGameInstance::EsDireccionAbsoluta(Foto))
		{
			FHttpModule& Modulo = ModuloRed ? *ModuloRed : (J && J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
			const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
			// The weak binding skips the call if the widget is gone by then. The handler finds its
			// items by address and not by position, so the list may have changed in the meantime.
			Peticion->OnProcessRequestComplete().BindWeakLambda(
			    this, [this](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado) { RespuestaImagen(P, R, bConectado); });
			Peticion->SetURL(Foto);
			Peticion->SetVerb(TEXT("GET"));
			Peticion->ProcessRequest();
		}
	}
	ShellUtil::Visibilidad(this, TEXT("VerticalBoxInfo"), ESlateVisibility::Visible);
	// Uses the announced count, not the items actually added. With 10 the button for more is
	// shown; with 7 it is hidden and "BorderNoDatos" appears under the items.
	const bool bLlena = Cuenta == ItemsPorPagina;
	ShellUtil::Visibilidad(this, TEXT("ButtonMasMensajes"), bLlena ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	if (!bLlena)
	{
		ShellUtil::Visibilidad(this, TEXT("BorderNoDatos"), ESlateVisibility::Visible);
	}
	// All items are recoloured, not just the new ones, because the alternation is counted from the
	// end of the list and new items can shift it.
	AplicaTema();
}

void UUserWidNoticias::RespuestaImagen(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	FString Url;
	UTexture2D* Textura = nullptr;
	// When the helper returns false nothing changes and the items keep the picture they had.
	if (!ShellUtil::ImagenDescargada(this, Peticion, Respuesta, bConectado, MaxBytesImagen, Url, Textura))
	{
		return;
	}
	const bool bVacia = Respuesta->GetContent().IsEmpty();
	// Goes through the whole list, since several news items may share one picture address. An
	// empty body hides their images; a body that gave no texture leaves them unchanged.
	for (const FFilaNoticia& N : ListaNoticias)
	{
		if (N.Imagen == nullptr || !N.Foto.Equals(Url, ESearchCase::IgnoreCase))
		{
			continue;
		}
		if (bVacia)
		{
			N.Imagen->SetVisibility(ESlateVisibility::Collapsed);
		}
		else if (Textura)
		{
			N.Imagen->SetBrushFromTexture(Textura, false);
		}
	}
}

void UUserWidNoticias::MyOnUserScrolledCallback(float scrollValue)
{
	ShellUtil::Visibilidad(this, TEXT("SizeBoxBoton"), scrollValue > 60.f ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	const UWidget* Caja = ShellUtil::Hijo(this, TEXT("VerticalBoxMensajes"));
	const float AltoLista = Caja ? float(Caja->GetDesiredSize().Y) : 0.f;
	// Asks for the next page 200 units before the end. With a list 3000 high and an Alto of 800,
	// scrolling past 2000 does it, provided no page is awaited.
	if (scrollValue > AltoLista - float(Alto) - 200.f && Pidiendo == 0)
	{
		OnClickMasMensajes();
	}
}

void UUserWidNoticias::ButtonSubir()
{
	if (UScrollBox* Caja = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajes")))
	{
		Caja->ScrollToStart();
	}
	// Hidden directly, because the scroll event reports the user's own scrolling and can't be
	// relied on after a jump made by code.
	ShellUtil::Visibilidad(this, TEXT("SizeBoxBoton"), ESlateVisibility::Collapsed);
}

void UUserWidNoticias::ButDark()
{
	// Turns 1 into 0 and any other value into 1.
	Oscuro = Oscuro == 1 ? 0 : 1;
	AplicaTema();
}

void UUserWidNoticias::ButLarge()
{
	Grande = Grande == 0 ? 1 : 0;
	AplicaTema();
}

void UUserWidNoticias::ButCerrar() {}

void UUserWidNoticias::AplicaTema()
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro));
	const bool bOscuro = Oscuro != 0;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Without a game instance the class's default object supplies the colour tables, so the widget
	// can still be themed.
	const UZendavoGameInstance* Colores = J ? J : GetDefault<UZendavoGameInstance>();
	// Entries 0 and 1 are the alternating item backgrounds and 2 is the text colour, so both
	// tables need at least three entries.
	const TArray<FColor>& Tabla = bOscuro ? Colores->ColoresFilaOscuro : Colores->ColoresFilaClaro;
	ShellUtil::PonTexto(this, TEXT("TextDark"), bOscuro ? TEXT("Light") : TEXT("Dark"));
	if (UBorder* B = ShellUtil::Hijo<UBorder>(this, TEXT("Border3d")))
	{
		B->SetBrushColor(bOscuro ? FLinearColor(FColor(0, 0, 0, 255)) : FLinearColor(FColor::FromHex(TEXT("FFFFFFFF"))));
		// The bar's buttons and the list's notes take the theme's text colour.
		B->SetContentColorAndOpacity(FLinearColor(Tabla[2]));
	}
	for (const TCHAR* Nombre :
	    {TEXT("TextCabecera3d"), TEXT("TextDark"), TEXT("TextButLarge"), TEXT("TextCerrarNoticias"), TEXT("TextSubir")})
	{
		ColorTexto(this, Nombre, FLinearColor(Tabla[2]));
	}
	const FLinearColor Fecha = bOscuro ? FLinearColor(244.f / 255.f, 240.f / 255.f, 240.f / 255.f, 1.f)
	                                   : FLinearColor(20.f / 255.f, 20.f / 255.f, 20.f / 255.f, 1.f);
	const FLinearColor Texto = bOscuro ? FLinearColor(244.f / 255.f, 244.f / 255.f, 244.f / 255.f, 1.f)
	                                   : FLinearColor(20.f / 255.f, 20.f / 255.f, 20.f / 255.f, 1.f);
	AlternaFila = 0;
	// Runs from the last item to the first, so the bottom one always gets Tabla[0]. With three
	// items the backgrounds from top to bottom are 0, 1, 0; with four they are 1, 0, 1, 0.
	for (int32 I = ListaNoticias.Num() - 1; I >= 0; --I)
	{
		UUserWidMenPrivado* Item = ListaNoticias[I].Widget.Get();
		const FColor Fondo = AlternaFila == 0 ? Tabla[0] : Tabla[1];
		// Switched before the check below, so an item whose widget is gone still takes its turn
		// and its neighbours keep their colours.
		AlternaFila = AlternaFila == 0 ? 1 : 0;
		if (Item == nullptr)
		{
			continue;
		}
		if (UBorder* B = ShellUtil::Hijo<UBorder>(Item, TEXT("Border")))
		{
			B->SetBrushColor(FLinearColor(Fondo));
		}
		ColorTexto(Item, TEXT("TextFecha"), Fecha);
		ColorTexto(Item, TEXT("TextNombre"), Texto);
		ColorTexto(Item, TEXT("TextValor"), Texto);
		Item->Dark = bOscuro ? 1 : 0;
		Item->TextoGrande = Grande == 1 ? 1 : 0;
		Item->AplicaEstiloTexto();
	}
	AplicaTamano();
}

void UUserWidNoticias::AplicaTamano()
{
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), Grande == 1 ? TEXT("Small") : TEXT("Large"));
	for (const FFilaNoticia& N : ListaNoticias)
	{
		if (UUserWidMenPrivado* Item = N.Widget.Get())
		{
			Item->TextoGrande = Grande == 1 ? 1 : 0;
			Item->AplicaEstiloTexto();
		}
	}
	// Passes the stored size back in. As W then equals Ancho, Dimensiona doesn't take off the
	// margin a second time and only lays out again.
	Dimensiona(Ancho, Alto);
}

int32 UUserWidNoticias::AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca)
{
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(NuevoAncho), double(NuevoAlto), Marca));
	Dimensiona(FMath::RoundToInt(NuevoAncho), FMath::RoundToInt(NuevoAlto));
	return 0;
}

void UUserWidNoticias::Dimensiona(int32 W, int32 H)
{
	// A W different from Ancho is taken as a new outer width, and 10 units are removed from it:
	// 400 is stored as 390. A later call with 390 leaves the stored size alone.
	if (W != Ancho)
	{
		Alto = H;
		Ancho = W - 10;
	}
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxInfo")))
	{
		// A negative height or width removes the override, and the box then takes its size from
		// its content. A W under 10 also leads there, since 5 gives an Ancho of -5.
		H < 0 ? Caja->ClearHeightOverride() : Caja->SetHeightOverride(float(H));
		Ancho < 0 ? Caja->ClearWidthOverride() : Caja->SetWidthOverride(float(Ancho));
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const float Escala = J && J->EscalaActual > 0.f ? J->EscalaActual : 1.f;
	// The scale is divided out because the 700 limit and the picture sizes are in layout units.
	const float S = float(Ancho) / Escala;
	for (const FFilaNoticia& N : ListaNoticias)
	{
		// Items without an image, or whose image isn't in a vertical box, have no slot padding to
		// set and are skipped.
		UVerticalBoxSlot* Ranura = N.Imagen ? Cast<UVerticalBoxSlot>(N.Imagen->Slot) : nullptr;
		if (Ranura == nullptr)
		{
			continue;
		}
		if (S > 700.f)
		{
			// Half of the space beside the 300-wide picture is shared between its two sides. At
			// 900 units Lado is (900 - 300) / 4 = 150. At 700 or less there is no side padding and
			// the picture is 240 high instead of 360.
			const float Lado = (S - 300.f) / 4.f;
			Ranura->SetPadding(FMargin(Lado, 10, Lado, 10));
			N.Imagen->SetDesiredSizeOverride(FVector2D(300, 360));
		}
		else
		{
			Ranura->SetPadding(FMargin(0, 10, 0, 10));
			N.Imagen->SetDesiredSizeOverride(FVector2D(300, 240));
		}
	}
}
