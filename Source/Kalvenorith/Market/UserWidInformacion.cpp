/*
 * Shows the company data of one value in sections: general figures, profile, dividends and
 * recommendations, with links to outside pages. A request sends the ISIN and market, the reply is
 * read into a copy of the record, and only a complete reading replaces Valor and repaints the
 * header. Each section button empties the row list, fills it from Valor, stores its number in
 * Seccion and ends in AplicaTema, which goes on to sizes and fonts. Those steps choose the names
 * inside each row by Seccion, so the number and the rows must always change together. Live quotes
 * enter through PonValor, which keeps the company data and the section shown.
 */
#include "Market/UserWidInformacion.h"

#include "Chart/GraficoStockActor.h"
#include "Engine/GameFramework/World.h"
#include "Render2D/Texture2D.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/OpenUrlIOS.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

#include <cmath>

IMPLEMENT_KALV_CLASS(UUserWidInformacion)
{
	KPROP(Valor);
	KPROP(Oscuro);
	KPROP(Grande);
	KPROP(Seccion);
	KFUNC(ButGeneral);
	KFUNC(ButPerfil);
	KFUNC(ButDividendos);
	KFUNC(ButRemenda);
	KFUNC(ButCortas);
	KFUNC(ButFinanciera);
	KFUNC(ButPrivi);
	KFUNC(ButRelevante);
	KFUNC(ButCerrar);
	KFUNC(ButNombre);
	KFUNC(ButValor);
	KFUNC(ButDark);
	KFUNC(ButLarge);
}

namespace
{
	const TCHAR* const ClaseGeneral = TEXT("/Game/Geometry/Meshes/WidInfoGeneral.WidInfoGeneral_C");
	const TCHAR* const ClasePerfil = TEXT("/Game/Geometry/Meshes/WidInfoPerfil.WidInfoPerfil_C");
	const TCHAR* const ClaseRecomen = TEXT("/Game/Geometry/Meshes/WidInfoRecomen.WidInfoRecomen_C");
	const TCHAR* const AvisoTitulo = TEXT("Error en Servidor");
	const TCHAR* const AvisoTexto = TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo.");
	// More recommendations than this are read but not kept.
	constexpr int32 MaximoRecomendaciones = 19;
	// The reply gives no count for the dividends, so this bounds the reading when no end mark
	// comes.
	constexpr int32 MaximoDividendos = 100;
	// The buttons that LimpiaBotones returns to white; the link buttons are never shown as chosen.
	const TCHAR* const BotonesSeccion[] = {TEXT("ButGeneral"), TEXT("ButPerfil"), TEXT("ButDividendos"), TEXT("ButRemenda")};
	const FLinearColor TintaElegido(0.027f, 0.346f, 0.577f, 1.0f);
	const FLinearColor TintaElegidoEncima(0.027f, 0.28f, 0.477f, 1.0f);

	// Each link has two forms: a path of the regulator's site, or an anchor within the value's
	// page on the growth market's site.
	struct FEnlaceExterno
	{
		const TCHAR* RutaRegulador;
		const TCHAR* Ancla;
	};
	// The order is the button number that ButCortas, ButFinanciera, ButPrivi and ButRelevante
	// pass, from 0 to 3; moving an entry sends a button to another page.
	const FEnlaceExterno Enlaces[] = {{TEXT("/Portal/Consultas/EE/PosicionesCortas.aspx?NIF="), TEXT("#ss_valor")},
	    {TEXT("/Portal/Consultas/IFI/ListaIFI.aspx?nif="), TEXT("#ss_infoFinanciera")},
	    {TEXT("/Portal/Informacion-Privilegiada/Resultado-IP.aspx?nif="), TEXT("#ss_infPriv")},
	    {TEXT("/Portal/Otra-Informacion-Relevante/Resultado-OIR.aspx?nif="), TEXT("#ss_otraInfRelev")}};

	// A hex colour taken channel by channel, without the sRGB decoding.
	FLinearColor HexLineal(const TCHAR* Hex)
	{
		// For instance, a red channel of 53 hexadecimal is 83, and 83 / 255 gives 0.325; with the
		// sRGB decoding it would be about 0.087 and look much darker.
		const FColor C = FColor::FromHex(Hex);
		return FLinearColor(C.R / 255.f, C.G / 255.f, C.B / 255.f, C.A / 255.f);
	}

	// "%.4f" in the decimal-comma form, cut to seven characters.
	FString Precio(float Valor) { return UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.4f"), double(Valor)), 1); }

	FString Extremo(float Valor, float Anterior)
	{
		// With a previous close of 10, a maximum of 10.5 gives 10.5 * 100 / 10 - 100 = 5, shown in
		// brackets after the price. A value without a previous close shows zero change instead of
		// dividing by it.
		const float Cambio = Anterior != 0.f ? Valor * 100.f / Anterior - 100.f : 0.f;
		return Precio(Valor) + TEXT(" (") + UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.2f%%"), double(Cambio)), 0) +
		       TEXT(")");
	}

	FString Dia(const FDateTime& Fecha)
	{
		return FString::Printf(TEXT("%02d/%02d/%04d"), Fecha.GetDay(), Fecha.GetMonth(), Fecha.GetYear());
	}

	void Pinta(const UUserWidget* Fila, const TCHAR* Borde, const FLinearColor& Fondo, const FLinearColor& Texto)
	{
		if (UBorder* B = ShellUtil::Hijo<UBorder>(Fila, Borde))
		{
			B->SetBrushColor(Fondo);
			// The content colour tints the texts inside the border, so the rows need no call for
			// each text.
			B->SetContentColorAndOpacity(Texto);
		}
	}

	void Letra(const UUserWidget* Fila, const TCHAR* Nombre, const FSlateFontInfo& Fuente)
	{
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(Fila, Nombre))
		{
			T->SetFont(Fuente);
		}
	}

	void ColorTexto(const UUserWidget* W, const TCHAR* Nombre, const FLinearColor& Color)
	{
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(W, Nombre))
		{
			T->SetColorAndOpacity(FSlateColor(Color));
		}
	}

	// The listing codes of the growth market.
	bool EsCrecimiento(const FString& Codigo)
	{
		return Codigo.Equals(TEXT("5386"), ESearchCase::IgnoreCase) || Codigo.Equals(TEXT("7024"), ESearchCase::IgnoreCase);
	}
}

void UUserWidInformacion::NativeConstruct()
{
	Super::NativeConstruct();
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Remembered for later requests; EnviaPeticion makes the same choice itself when it is called
	// before the widget is constructed.
	ModuloRed = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
	// "ButCerrar" stays unbound: its host decides what closing means.
	ShellUtil::EnlazaPulsado(this, TEXT("ButNombreValor"), this, TEXT("ButNombre"));
	// These buttons have the same name as their handler, so one string serves for both.
	// ButNombreValor is bound apart because its handler has another name.
	for (const TCHAR* Boton : {TEXT("ButRelevante"), TEXT("ButFinanciera"), TEXT("ButPrivi"), TEXT("ButCortas"), TEXT("ButGeneral"),
	         TEXT("ButPerfil"), TEXT("ButDividendos"), TEXT("ButRemenda"), TEXT("ButDark"), TEXT("ButLarge")})
	{
		ShellUtil::EnlazaPulsado(this, Boton, this, Boton);
	}
}

void UUserWidInformacion::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidInformacion::PideGeneral(FString ValorISIN, FString ValorPlaza)
{
	Llamadas.Add(TEXT("PideGeneral ") + ValorISIN + TEXT(" ") + ValorPlaza);
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// The scene of one value brings its company data with the level.
	if (J && J->Modo == 5)
	{
		return;
	}
	// Identity goes in before the request is sent, since the reply is accepted only if it matches.
	// The other fields stay those of the earlier value until the reply arrives.
	Valor.ISIN = std::move(ValorISIN);
	Valor.Plaza = std::move(ValorPlaza);
	EnviaPeticion(TEXT("/ValoresPidoUnreal?Tipo=1&ISIN=") + Valor.ISIN + TEXT("&Plaza=") + Valor.Plaza, 0);
}

void UUserWidInformacion::PideDividendos(FDatosGrafico Datos)
{
	// The whole record is taken here, not just its identity, but nothing is repainted until the
	// reply has been read.
	Valor = std::move(Datos);
	Llamadas.Add(TEXT("PideDividendos ") + Valor.ISIN + TEXT(" ") + Valor.Plaza);
	EnviaPeticion(TEXT("/ValoresPidoUnreal?Tipo=2&ISIN=") + Valor.ISIN + TEXT("&Plaza=") + Valor.Plaza, 0);
}

bool UUserWidInformacion::MismoValor(const FDatosGrafico& A, const FString& ISIN, const FString& Plaza)
{
	// The same ISIN on another market is another value, with prices of its own.
	return A.ISIN.Equals(ISIN, ESearchCase::IgnoreCase) && A.Plaza == Plaza;
}

void UUserWidInformacion::PonValor(FDatosGrafico Datos)
{
	Llamadas.Add(TEXT("PonValor ") + Datos.ISIN);
	// Any text, recommendation or dividend marks the data as a full record; a plain price update
	// has none of them.
	bool bConEmpresa = !Datos.Recomendaciones.IsEmpty() || !Datos.Dividendos.IsEmpty();
	for (const FString& T : Datos.Textos)
	{
		bConEmpresa = bConEmpresa || !T.IsEmpty();
	}
	// Another value, or a full record of the same one, replaces everything and returns to the
	// general section through PintaCabecera. Only a price update of the value shown goes on to the
	// field by field copy below.
	if (!MismoValor(Valor, Datos.ISIN, Datos.Plaza) || bConEmpresa)
	{
		Valor = std::move(Datos);
		PintaCabecera();
		return;
	}
	// A live quote: its figures change, the company texts, both lists and the section shown stay.
	FDatosGrafico& V = Valor;
	V.Ultimo = Datos.Ultimo;
	V.Volumen = Datos.Volumen;
	V.FechaHora = Datos.FechaHora;
	V.Maximo = Datos.Maximo;
	V.Minimo = Datos.Minimo;
	V.Compra = Datos.Compra;
	V.Venta = Datos.Venta;
	V.CompraVolumen = Datos.CompraVolumen;
	V.VentaVolumen = Datos.VentaVolumen;
	// What a price update does not carry is kept.
	V.Anterior = Datos.Anterior != 0.f ? Datos.Anterior : V.Anterior;
	// Zero stands for a figure that did not come: an update with an opening of 0 leaves an earlier
	// 12.5 in place.
	V.Apertura = Datos.Apertura != 0.f ? Datos.Apertura : V.Apertura;
	V.Acciones = Datos.Acciones != 0 ? Datos.Acciones : V.Acciones;
	if (!Datos.NombreLargo.IsEmpty())
	{
		V.NombreLargo = std::move(Datos.NombreLargo);
	}
	ShellUtil::PonTexto(this, TEXT("TextValorNombre"), V.NombreLargo);
	ShellUtil::PonTexto(this, TEXT("TextCabecera3d"), V.NombreLargo);
	// The current section is rebuilt with the new figures. PintaCabecera would load the logo again
	// and throw the user back to the general section at every quote.
	PintaSeccion();
}

void UUserWidInformacion::EnviaPeticion(FString Ruta, int32 Canal)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	FHttpModule& Modulo = ModuloRed ? *ModuloRed : (J && J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	UZendavoGameInstance::PreparaPeticion(*Peticion, (J ? J->UrlServidor : FString()) + Ruta);
	Peticion->SetVerb(TEXT("GET"));
	// Only channel 0 has its reply read; a request on another channel is sent and its answer
	// ignored.
	if (Canal == 0)
	{
		// The reply may come after the panel is gone, so the handler holds it weakly and does not
		// keep it alive.
		const TWeakObjectPtr<UUserWidInformacion> Yo(this);
		// Copies of what was asked for, because Valor may already be another value when the reply
		// comes.
		const FString ISIN = Valor.ISIN;
		const FString Plaza = Valor.Plaza;
		Peticion->OnProcessRequestComplete().BindLambda(
		    [Yo, ISIN, Plaza](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
		    {
			    // A failed connection passes whatever value is shown now, so that the user gets
			    // the notice; the identity is compared only when there is a response.
			    UUserWidInformacion* W = Yo.Get();
			    // A reply for a value no longer shown changes nothing.
			    if (W && (!bConectado || !R.IsValid() || MismoValor(W->Valor, ISIN, Plaza)))
			    {
				    W->RespuestaDatos(P, R, bConectado);
			    }
		    });
	}
	Llamadas.Add(TEXT("EnviaPeticion ") + Ruta);
	Peticion->ProcessRequest();
}

void UUserWidInformacion::RespuestaDatos(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
		{
			J->MuestraAviso(0, AvisoTitulo, AvisoTexto, FString());
		}
		return;
	}
	// Any other status leaves the panel as it was, without a notice.
	if (Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	// The reading works on a copy, so a reply broken halfway leaves the value on screen untouched.
	// The copy also carries the ISIN and market that the reply's records are compared with.
	FDatosGrafico Leido = Valor;
	if (!LeeRespuesta(Respuesta->GetContentAsString(), Leido))
	{
		return;
	}
	Valor = std::move(Leido);
	PintaCabecera();
}

// The body is read in a fixed order: a count, that many value records, eight texts, a count of
// recommendations with their records, and dividends up to an end mark. Each part starts where the
// previous one ended, so none can be skipped without reading it. Datos may be partly written when
// the result is false, as long as the caller passes a copy.
bool UUserWidInformacion::LeeRespuesta(const FString& Cuerpo, FDatosGrafico& Datos)
{
	FLectorCampos Lector(Cuerpo);
	int64 Cuenta = 0;
	// A header that is no number, is negative or has nothing after it rejects the reply before
	// anything is changed.
	if (!FLectorCampos::TextoAEntero(Lector.Cabecera(), Cuenta) || Lector.Agotado() || Cuenta < 0)
	{
		return false;
	}
	int32 P = Lector.Posicion();
	// The value's record, of the value and those of its sector that may follow it; none of
	// them: the reply is another value's.
	bool bPropio = Cuenta == 0;
	FDatosGrafico Propio;
	for (int64 I = 0; I < Cuenta; ++I)
	{
		// The count comes from the reply and may promise more records than the body holds.
		if (P + 1 >= Cuerpo.Len())
		{
			return false;
		}
		FDatosGrafico Registro = UZendavoGameInstance::ParseaDatosGrafico(Cuerpo, P + 1, P);
		// A record that does not move the position forward could not be read; going on would parse
		// the same place again for the rest of the count.
		if (Registro.PosicionFin <= P)
		{
			return false;
		}
		P = Registro.PosicionFin;
		// The loop continues after a match because the texts start only behind the last record; if
		// the value came twice, the later record would stay.
		if (MismoValor(Registro, Datos.ISIN, Datos.Plaza))
		{
			Propio = std::move(Registro);
			bPropio = true;
		}
	}
	if (!bPropio)
	{
		return false;
	}
	if (Cuenta > 0)
	{
		// Replaced before the texts and lists are read, so that they are stored in the new record.
		// With a count of zero the figures passed in remain.
		Datos = std::move(Propio);
	}
	FLectorCampos L(Cuerpo, P);
	// Text 1, the listing code (text 8), then texts 2 to 7.
	static constexpr int32 Orden[8] = {0, 7, 1, 2, 3, 4, 5, 6};
	for (const int32 I : Orden)
	{
		Datos.Textos[I] = L.LeeTexto();
	}
	// The line breaks of the description become plain ones here, before ButPerfil escapes its
	// angle brackets; left as they are, they would be shown as text.
	Datos.Textos[6].ReplaceInline(TEXT("<br>"), TEXT("\r\n"));
	int64 Recomendaciones = 0;
	FLectorCampos::TextoAEntero(L.Siguiente(), Recomendaciones);
	// A longer list is read whole so that the dividends start after it; its first records are kept.
	for (int64 I = 0; I < Recomendaciones && !L.Agotado(); ++I)
	{
		// The bar structure is reused: Etiqueta holds the broker, Cierre the target price and
		// Apertura the previous one, which is how ButRemenda shows them.
		FBarraGrafico Barra;
		Barra.Etiqueta = L.LeeTexto();
		Barra.Cierre = FLectorCampos::TextoAFloat(L.Siguiente());
		Barra.Apertura = FLectorCampos::TextoAFloat(L.Siguiente());
		Barra.Fecha = FLectorCampos::TextoAFecha(L.Siguiente(), 12);
		// A record during which the text ran out is incomplete and is not added.
		if (L.Agotado())
		{
			break;
		}
		if (I < MaximoRecomendaciones)
		{
			Datos.Recomendaciones.Add(std::move(Barra));
		}
	}
	for (int32 I = 0; I < MaximoDividendos && !L.Agotado(); ++I)
	{
		const std::u16string_view Fecha = L.Siguiente();
		// An empty date or a closing brace ends the list, as does the end of the body.
		if (L.Agotado() || Fecha.empty() || Fecha == u"}")
		{
			break;
		}
		const std::u16string_view Importe = L.Siguiente();
		// A field follows the amount that is not used; it must be passed over or the next date
		// would be read from it.
		L.Salta();
		if (L.Agotado())
		{
			break;
		}
		FBarraGrafico Barra;
		Barra.Fecha = FLectorCampos::TextoAFecha(Fecha, 12);
		Barra.Cierre = FLectorCampos::TextoAFloat(Importe);
		Datos.Dividendos.Add(std::move(Barra));
	}
	return true;
}

void UUserWidInformacion::PintaCabecera()
{
	ShellUtil::PonTexto(this, TEXT("TextValorNombre"), Valor.NombreLargo);
	ShellUtil::PonTexto(this, TEXT("TextCabecera3d"), Valor.NombreLargo);
	if (UImage* Logo = ShellUtil::Hijo<UImage>(this, TEXT("ImageValor")))
	{
		const FString Codigo = ShellUtil::CodigoDeRuta(Valor.ISIN);
		UTexture2D* Textura = Codigo.IsEmpty()
		                          ? nullptr
		                          : LoadObject<UTexture2D>(nullptr, *(TEXT("/Game/Geometry/Logos/M_") + Codigo + TEXT(".M_") + Codigo));
		// Set even when no texture was found, so that the logo of the previous value does not stay
		// beside the new name.
		Logo->SetBrushFromTexture(Textura, false);
	}
	// Every full repaint ends in the general section, which also fills the rows and applies the
	// theme.
	ButGeneral();
}

void UUserWidInformacion::LimpiaBotones()
{
	for (const TCHAR* Nombre : BotonesSeccion)
	{
		if (UButton* B = ShellUtil::Hijo<UButton>(this, Nombre))
		{
			FButtonStyle Estilo = B->GetStyle();
			Estilo.Normal.TintColor = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f));
			B->SetStyle(Estilo);
		}
	}
	// Both column headings are hidden here, and the dividends or recommendations section shows its
	// own afterwards; this method therefore has to run first in each section.
	ShellUtil::Visibilidad(this, TEXT("GridPanelTicks"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("GridPanelReco"), ESlateVisibility::Collapsed);
}

void UUserWidInformacion::Selecciona(const TCHAR* Boton)
{
	if (UButton* B = ShellUtil::Hijo<UButton>(this, Boton))
	{
		FButtonStyle Estilo = B->GetStyle();
		Estilo.Normal.TintColor = FSlateColor(TintaElegido);
		Estilo.Hovered.TintColor = FSlateColor(TintaElegidoEncima);
		B->SetStyle(Estilo);
	}
}

void UUserWidInformacion::VaciaFilas()
{
	// The list and the panel are emptied together, because the row positions in Filas are what the
	// theme and fonts go by.
	Filas.Empty();
	if (UPanelWidget* Lista = ShellUtil::Hijo<UPanelWidget>(this, TEXT("ScrollMensajes")))
	{
		Lista->ClearChildren();
	}
}

UUserWidget* UUserWidInformacion::AnadeFila(const TCHAR* Clase)
{
	UClass* C = LoadClass<UUserWidget>(nullptr, Clase);
	UPanelWidget* Lista = ShellUtil::Hijo<UPanelWidget>(this, TEXT("ScrollMensajes"));
	// Without the class, the panel or a world no row is made, and Filas gets no entry for it.
	UUserWidget* Fila = C && Lista && GetWorld() ? CreateWidget<UUserWidget>(GetWorld(), C) : nullptr;
	if (Fila)
	{
		Lista->AddChild(Fila);
		Filas.Add(Fila);
	}
	return Fila;
}

UUserWidget* UUserWidInformacion::FilaGeneral(const FString& Nombre, const FString& Dato)
{
	UUserWidget* Fila = AnadeFila(ClaseGeneral);
	ShellUtil::PonTexto(Fila, TEXT("TextNombre"), Nombre);
	ShellUtil::PonTexto(Fila, TEXT("TextDato"), Dato);
	return Fila;
}

void UUserWidInformacion::PintaGeneral()
{
	VaciaFilas();
	const FDatosGrafico& D = Valor;
	// Capitalisation and turnover in double precision (a float loses their last digits), as whole
	// amounts: the thousands format keeps any fraction's digits.
	FilaGeneral(TEXT("Acciones:"), UZendavoGameInstance::FormateaMiles(double(D.Acciones)));
	// Rounding goes to the nearest whole amount: 3 shares at 2.5 make 7.5, shown as 8.
	FilaGeneral(TEXT("Capitalizacion:"), UZendavoGameInstance::FormateaMiles(std::round(double(D.Acciones) * double(D.Ultimo))));
	FilaGeneral(TEXT("Maximo hoy:"), Extremo(D.Maximo, D.Anterior));
	FilaGeneral(TEXT("Minimo hoy:"), Extremo(D.Minimo, D.Anterior));
	FilaGeneral(TEXT("Volumen:"), UZendavoGameInstance::FormateaMiles(double(D.Volumen)));
	FilaGeneral(TEXT("Volumen EUR:"), UZendavoGameInstance::FormateaMiles(std::round(double(D.Volumen) * double(D.Ultimo))));
	FilaGeneral(TEXT("Ayer:"), Precio(D.Anterior));
	FilaGeneral(TEXT("Open:"), Precio(D.Apertura));
	FilaGeneral(TEXT("ISIN:"), D.ISIN);
}

void UUserWidInformacion::PintaSeccion()
{
	// The section is redrawn by running its button's handler again, so there is one way to build
	// each; any unknown number falls back to the general one.
	switch (Seccion)
	{
	case 1: ButPerfil(); break;
	case 2: ButDividendos(); break;
	case 3: ButRemenda(); break;
	default: ButGeneral(); break;
	}
}

void UUserWidInformacion::ButGeneral()
{
	LimpiaBotones();
	Selecciona(TEXT("ButGeneral"));
	ShellUtil::PonTexto(this, TEXT("TextBlockInfo"), TEXT("DATOS GENERALES"));
	// Stored before AplicaTema, which looks for the general, profile or recommendation borders
	// according to this number.
	Seccion = 0;
	PintaGeneral();
	AplicaTema();
}

void UUserWidInformacion::ButPerfil()
{
	LimpiaBotones();
	Seccion = 1;
	Selecciona(TEXT("ButPerfil"));
	VaciaFilas();
	FilaGeneral(TEXT("WEB:"), Valor.Textos[3]);
	FilaGeneral(TEXT("Sector:"), Valor.Textos[1]);
	FilaGeneral(TEXT("Director:"), Valor.Textos[5]);
	// The description must be the fourth row, index 3: AplicaTema and AplicaFuentes recognise it
	// by that position, so a row added before it needs a change in both.
	if (UUserWidget* Perfil = AnadeFila(ClasePerfil))
	{
		// The description is plain text: a "<" of the reply is no markup.
		FString Texto = Valor.Textos[6];
		// Ampersands go first. Done after the angle brackets, this would escape the ampersands of
		// their replacements again and the codes would appear in the text.
		Texto.ReplaceInline(TEXT("&"), TEXT("&amp;"), ESearchCase::CaseSensitive);
		Texto.ReplaceInline(TEXT("<"), TEXT("&lt;"), ESearchCase::CaseSensitive);
		Texto.ReplaceInline(TEXT(">"), TEXT("&gt;"), ESearchCase::CaseSensitive);
		Texto.ReplaceInline(TEXT("\r\n"), TEXT("\n"), ESearchCase::CaseSensitive);
		ShellUtil::PonTexto(Perfil, TEXT("RichTexMensa"), Texto);
	}
	ShellUtil::PonTexto(this, TEXT("TextBlockInfo"), TEXT("PERFIL"));
	AplicaTema();
}

void UUserWidInformacion::ButDividendos()
{
	LimpiaBotones();
	Seccion = 2;
	Selecciona(TEXT("ButDividendos"));
	VaciaFilas();
	ShellUtil::Visibilidad(this, TEXT("GridPanelTicks"), ESlateVisibility::Visible);
	for (const FBarraGrafico& D : Valor.Dividendos)
	{
		// Dividends use the general row, with the date as its name and the amount, kept in Cierre,
		// as its figure.
		FilaGeneral(Dia(D.Fecha), FString::Printf(TEXT("%.4f"), double(D.Cierre)));
	}
	AplicaTema();
}

void UUserWidInformacion::ButRemenda()
{
	LimpiaBotones();
	Seccion = 3;
	Selecciona(TEXT("ButRemenda"));
	VaciaFilas();
	ShellUtil::Visibilidad(this, TEXT("GridPanelReco"), ESlateVisibility::Visible);
	for (const FBarraGrafico& R : Valor.Recomendaciones)
	{
		UUserWidget* Fila = AnadeFila(ClaseRecomen);
		ShellUtil::PonTexto(Fila, TEXT("TextBroker"), R.Etiqueta);
		ShellUtil::PonTexto(Fila, TEXT("TextFecha"), Dia(R.Fecha));
		ShellUtil::PonTexto(Fila, TEXT("TextAnterior"), FString::Printf(TEXT("%.4f"), double(R.Apertura)));
		ShellUtil::PonTexto(Fila, TEXT("TextObjetivo"), FString::Printf(TEXT("%.4f"), double(R.Cierre)));
	}
	AplicaTema();
}

FString UUserWidInformacion::EnlaceExterno(int32 Boton) const
{
	// A number outside the table gives an empty address instead of reading beyond it.
	if (Boton < 0 || Boton >= int32(std::size(Enlaces)))
	{
		return FString();
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// The texts come from a reply: encoded, they cannot change the page or the site asked for.
	if (EsCrecimiento(Valor.Textos[7]))
	{
		// The anchor is added after the encoding, because an encoded hash sign would become part
		// of the page name instead of choosing a place in the page.
		return (J ? J->UrlCrecimiento : FString()) + TEXT("/esp/Ficha/") + FGenericPlatformHttp::UrlEncode(Valor.NombreLargo) + TEXT("__") +
		       FGenericPlatformHttp::UrlEncode(Valor.ISIN) + TEXT(".aspx") + Enlaces[Boton].Ancla;
	}
	return (J ? J->UrlRegulador : FString()) + Enlaces[Boton].RutaRegulador + FGenericPlatformHttp::UrlEncode(Valor.Textos[0]);
}

void UUserWidInformacion::AbreEnlace(int32 Boton)
{
	const FString Url = EnlaceExterno(Boton);
	Llamadas.Add(TEXT("AbreEnlace ") + Url);
	UOpenUrlIOS::LaunchURLForIos(Url);
}

void UUserWidInformacion::ButCortas() { AbreEnlace(0); }
void UUserWidInformacion::ButFinanciera() { AbreEnlace(1); }
void UUserWidInformacion::ButPrivi() { AbreEnlace(2); }
void UUserWidInformacion::ButRelevante() { AbreEnlace(3); }
void UUserWidInformacion::ButCerrar() {}
void UUserWidInformacion::ButNombre() {}
void UUserWidInformacion::ButValor() {}

void UUserWidInformacion::ButDark()
{
	Oscuro = Oscuro == 1 ? 0 : 1;
	// The rows stay and are only painted again, so the scroll list is not rebuilt for a change of
	// theme.
	AplicaTema();
}

void UUserWidInformacion::ButLarge()
{
	Grande = Grande == 0 ? 1 : 0;
	// The whole theme is applied and not just the size, since the style table of the profile text
	// depends on Grande as well.
	AplicaTema();
}

void UUserWidInformacion::AplicaTema()
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro));
	const bool bOscuro = Oscuro != 0;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Without a game instance the colours come from the class defaults, so the panel can still be
	// painted. The first three entries are read below, so both tables need at least that many.
	const UZendavoGameInstance* Colores = J ? J : GetDefault<UZendavoGameInstance>();
	const TArray<FColor>& Tabla = bOscuro ? Colores->ColoresFilaOscuro : Colores->ColoresFilaClaro;
	const FLinearColor Fondo1(Tabla[0]);
	const FLinearColor Fondo2(Tabla[1]);
	const FLinearColor Texto(Tabla[2]);
	ShellUtil::PonTexto(this, TEXT("TextDark"), bOscuro ? TEXT("Light") : TEXT("Dark"));
	if (UBorder* B = ShellUtil::Hijo<UBorder>(this, TEXT("Border3d")))
	{
		B->SetBrushColor(bOscuro ? FLinearColor(FColor(0, 0, 0, 255)) : FLinearColor(FColor(255, 255, 255, 255)));
		// The captions and buttons that follow the theme take its text colour.
		B->SetContentColorAndOpacity(Texto);
	}
	if (UBorder* B = ShellUtil::Hijo<UBorder>(this, TEXT("BorderDatosUser")))
	{
		B->SetBrushColor(bOscuro ? FLinearColor(Colores->ColoresFilaOscuro[1]) : FLinearColor(Colores->ColoresFilaClaro[0]));
		B->SetContentColorAndOpacity(Texto);
	}
	ColorTexto(this, TEXT("TextValorNombre"), HexLineal(bOscuro ? TEXT("FFFFFFFF") : TEXT("010101ff")));
	ColorTexto(this, TEXT("TextCabecera3d"), HexLineal(bOscuro ? TEXT("FFFFFFFF") : TEXT("010101ff")));
	for (const TCHAR* Nombre : {TEXT("TextDark"), TEXT("TextButLarge"), TEXT("TextCerrarInfo")})
	{
		ColorTexto(this, Nombre, Texto);
	}
	const FLinearColor Info = bOscuro ? FLinearColor(0.f, 200.f / 255.f, 240.f / 255.f, 1.f) : HexLineal(TEXT("5346CEFF"));
	for (const TCHAR* Nombre : {TEXT("TextInfo1"), TEXT("TextInfo2"), TEXT("TextInfo3"), TEXT("TextInfo4")})
	{
		ColorTexto(this, Nombre, Info);
	}
	AlternaFila = 0;
	// Colours alternate from the last row upwards, so the last one always has the first
	// background: with four rows, index 3 takes Fondo1, 2 takes Fondo2, 1 takes Fondo1 and 0 takes
	// Fondo2.
	for (int32 I = Filas.Num() - 1; I >= 0; --I)
	{
		const UUserWidget* Fila = Filas[I].Get();
		const FLinearColor& Fondo = AlternaFila == 0 ? Fondo1 : Fondo2;
		// Switched before the check for a missing row, so that the rows around a gap keep their
		// colours.
		AlternaFila = AlternaFila == 0 ? 1 : 0;
		if (Fila == nullptr)
		{
			continue;
		}
		if (Seccion == 3)
		{
			for (const TCHAR* Borde : {TEXT("BorderBroker"), TEXT("BorderFecha"), TEXT("BorderAnterior"), TEXT("BorderObjetivo")})
			{
				Pinta(Fila, Borde, Fondo, Texto);
			}
		}
		else if (Seccion == 1 && I == 3)
		{
			if (URichTextBlock* Rico = ShellUtil::Hijo<URichTextBlock>(Fila, TEXT("RichTexMensa")))
			{
				// Size and theme together make the table's name: large and dark gives
				// RichTextStylePre14W, normal and light gives RichTextStyleIta.
				const FString Tabla =
				    FString(Grande == 1 ? TEXT("RichTextStylePre14") : TEXT("RichTextStyleIta")) + (bOscuro ? TEXT("W") : TEXT(""));
				const AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
				const TObjectPtr<UDataTable>* Estilos = Hud ? Hud->EstilosTexto.Find(Tabla) : nullptr;
				// The table held by the HUD is preferred; the asset is loaded by path only when
				// there is no HUD or it has no such table.
				UDataTable* Estilo =
				    Estilos && *Estilos ? Estilos->Get() : LoadObject<UDataTable>(nullptr, *(TEXT("/Game/Geometry/Meshes/") + Tabla));
				if (Estilo)
				{
					Rico->SetTextStyleSet(Estilo);
				}
			}
			Pinta(Fila, TEXT("BorderMen"), Fondo, Texto);
		}
		else
		{
			Pinta(Fila, TEXT("BorderNombre"), Fondo, Texto);
			Pinta(Fila, TEXT("BorderDato"), Fondo, Texto);
		}
	}
	// Rows made by the section just shown get their fonts only through this call.
	AplicaTamano();
}

void UUserWidInformacion::AplicaTamano()
{
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), Grande == 1 ? TEXT("Small") : TEXT("Large"));
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxInfo")))
	{
		// -1 until the first size: no override.
		Alto < 0 ? Caja->ClearHeightOverride() : Caja->SetHeightOverride(float(Alto));
		Ancho < 0 ? Caja->ClearWidthOverride() : Caja->SetWidthOverride(float(Ancho));
	}
	AplicaFuentes();
}

void UUserWidInformacion::AplicaFuentes()
{
	const bool bMonitor = Monitor.IsValid();
	const bool bGrande = Grande == 1;
	// A panel with a Monitor has larger letters: header 20 and body 14 when large, against 18 and
	// 11 without one.
	const int32 Cabecera = bMonitor ? (bGrande ? 20 : 18) : (bGrande ? 18 : 16);
	const int32 Cuerpo = bMonitor ? (bGrande ? 14 : 12) : (bGrande ? 11 : 10);
	const FSlateFontInfo FuenteCabecera(TEXT("Slate/Fonts/Roboto-Bold.ttf"), float(Cabecera));
	const FSlateFontInfo FuenteInfo(TEXT("Slate/Fonts/Roboto-Bold.ttf"), float(Cuerpo));
	const FSlateFontInfo FuenteDato(TEXT("Slate/Fonts/Roboto-Regular.ttf"), float(Cuerpo));
	Letra(this, TEXT("TextValorNombre"), FuenteCabecera);
	for (const TCHAR* Nombre : {TEXT("TextInfo1"), TEXT("TextInfo2"), TEXT("TextInfo3"), TEXT("TextInfo4")})
	{
		Letra(this, Nombre, FuenteInfo);
	}
	for (int32 I = Filas.Num() - 1; I >= 0; --I)
	{
		const UUserWidget* Fila = Filas[I].Get();
		// The profile description has its letters from the style table set in AplicaTema, so it is
		// passed over here.
		if (Fila == nullptr || (Seccion == 1 && I == 3))
		{
			continue;
		}
		if (Seccion == 3)
		{
			Letra(Fila, TEXT("TextBroker"), FuenteInfo);
			Letra(Fila, TEXT("TextFecha"), FuenteDato);
			Letra(Fila, TEXT("TextAnterior"), FuenteDato);
			Letra(Fila, TEXT("TextObjetivo"), FuenteDato);
		}
		else
		{
			Letra(Fila, TEXT("TextNombre"), FuenteInfo);
			Letra(Fila, TEXT("TextDato"), FuenteDato);
		}
	}
}

void UUserWidInformacion::AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca)
{
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(NuevoAncho), double(NuevoAlto), Marca));
	const int32 W = FMath::RoundToInt(NuevoAncho);
	const int32 H = FMath::RoundToInt(NuevoAlto);
	if (W != Ancho)
	{
		Alto = H;
		// Ten less than the width given: 499.6 is rounded to 500 and stored as 490.
		Ancho = W - 10;
	}
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxInfo")))
	{
		// Applied at once, without waiting for the next theme change, when AplicaTamano sets the
		// box again from Alto and Ancho.
		Caja->SetHeightOverride(float(H));
		Caja->SetWidthOverride(float(Ancho));
	}
}
