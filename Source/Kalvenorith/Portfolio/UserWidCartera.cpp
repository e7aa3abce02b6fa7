/*
 * Loads the user's portfolios, open positions and closed results from the server, lists them as
 * rows and opens the dialogs that change them. PideCarteras empties the three lists and sends the
 * request, RespuestaCarteras filters the reply, and ParseaCarteras refills the lists, attaches the
 * quotes and hands the positions to the game instance. RehacerLista makes one widget per record
 * and gives it the record's index, with which the delete, modify and sell methods find the record
 * again. The lists must therefore not be reordered or shortened without rebuilding the rows.
 */
#include "Portfolio/UserWidCartera.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Portfolio/USerWidCarteraRow.h"
#include "Portfolio/UserWidCarteraResRow.h"
#include "Portfolio/UserWidCarteraValorRow.h"
#include "Portfolio/UserWidDialogoBorrarModi.h"
#include "Portfolio/UserWidDialogoComprar.h"
#include "Session/ZendavoGameInstance.h"
#include "Session/ZendavoGameInstanceComun.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidCartera)
{
	// NativeConstruct binds controls to functions by these names written as text, so a renamed
	// function has to change there as well.
	KFUNC(PideCarteras);
	KFUNC(RehacerLista);
	KFUNC(ButNuevaCartera);
	KFUNC(ButModoLista);
	KFUNC(OcultarCartera);
	KFUNC(ButCerrar);
	KFUNC(ButValores);
	KFUNC(ButResumen);
	KFUNC(ButCheck);
	KFUNC(ButValor);
	KFUNC(ButPlus);
	KFUNC(ButFechaCompra);
	KFUNC(ButDif);
	KFUNC(ButEuros);
	KFUNC(ButTitulos);
	KFUNC(ButDifAyer);
	KFUNC(ButRenta);
	KFUNC(ButValorRes);
	KFUNC(ButPlusRes);
	KFUNC(ButRentaRes);
	KFUNC(ButDark);
	KFUNC(ButLarge);
	KFUNC(AplicaTema);
	KFUNC(AplicaTamano);
}

namespace
{

	// A widget of the layout class at that path, in its owner's world; null when the class does not
	// load or is of another kind.
	template <typename T>
	T* CreaDeRuta(UObject* Dueno, const TCHAR* Ruta)
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
		return Clase ? CreateWidget<T>(Dueno, Clase) : nullptr;
	}

	// Dialogs belong to the level, as they outlive the window that opened them.
	UObject* DuenoDialogo(const UUserWidget* Ventana)
	{
		UWorld* Mundo = Ventana->GetWorld();
		// A window without a world owns the dialog itself. The cast drops const because the owner
		// is passed as a plain object pointer, while the methods that create dialogs are const.
		return Mundo ? static_cast<UObject*>(Mundo) : const_cast<UUserWidget*>(Ventana);
	}

	template <typename TRegistro>
	bool EnLista(const TArray<TRegistro>& Lista, int32 Indice)
	{
		// Rows can still be pressed after the lists were emptied for a new load, so an index is
		// checked before use. With three records 0 to 2 pass, and -1 and 3 are refused.
		return Indice >= 0 && Indice < Lista.Num();
	}

	// The portfolio reply: counted lists of fields, then the quote records of their values.
	struct FLectorCarteras : JuegoComun::FLectorRespuesta
	{
		using FLectorRespuesta::FLectorRespuesta;

		// Dates travel as text and take one field, like the other values, so reading one moves the
		// reader on by a single field.
		FDateTime Fecha() { return UZendavoGameInstance::TextoAFecha(Cadena()); }
		// A record that ran past the end of the text is not kept.
		bool Completo() const { return Sigue(); }
	};

}

UZendavoGameInstance* UUserWidCartera::Juego() const { return ShellUtil::GetJuego(this); }

UWidget* UUserWidCartera::Hijo(const TCHAR* Nombre) const
{
	// The finder is made at the first search and kept, so later searches reuse it. This const
	// method fills it, which is why the member has to be mutable.
	if (!Hijos)
	{
		Hijos = MakeUnique<ShellUtil::FHijos>(this);
	}
	return Hijos->Busca(Nombre);
}

UUserWidget* UUserWidCartera::PanelInicio() const
{
	// Null unless the window is embedded, and also when there is no HUD or its content is of
	// another class; callers have to check.
	if (!Incrustado)
	{
		return nullptr;
	}
	const UZendavoGameInstance* J = Juego();
	const AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	return Hud ? Cast<UUserWidContenido>(Hud->Contenido.Get()) : nullptr;
}

void UUserWidCartera::NativeConstruct()
{
	Super::NativeConstruct();
	// The engine constructs a widget again when it is put back on screen. The flag keeps the
	// controls from being bound a second time, while the base class still runs each time.
	if (Construido != 0)
	{
		return;
	}
	const UZendavoGameInstance* J = Juego();
	// The game instance's HTTP module is preferred, with the global one as fallback.
	Http = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
	struct FEnlace
	{
		const TCHAR* Control;
		const TCHAR* Funcion;
	};
	const FEnlace Antes[] = {{TEXT("ButOcultarCartera"), TEXT("OcultarCartera")}, {TEXT("ButCerrar"), TEXT("ButCerrar")}};
	for (const FEnlace& E : Antes)
	{
		ShellUtil::EnlazaPulsado(this, E.Control, this, E.Funcion);
	}
	ShellUtil::EnlazaCasilla(this, TEXT("CheckValor"), this, TEXT("ButCheck"));
	// Control and function names need not match. ButValor and ButValor_1 both call ButValor, so
	// two controls can share one function, and the control spelled ButLArge calls ButLarge.
	const FEnlace Despues[] = {{TEXT("ButNuevaCartera"), TEXT("ButNuevaCartera")}, {TEXT("ButValores"), TEXT("ButValores")},
	    {TEXT("ButModoLista"), TEXT("ButModoLista")}, {TEXT("ButResumen"), TEXT("ButResumen")}, {TEXT("ButValor"), TEXT("ButValor")},
	    {TEXT("ButValor_1"), TEXT("ButValor")}, {TEXT("ButPlus"), TEXT("ButPlus")}, {TEXT("ButPlus_1"), TEXT("ButPlus")},
	    {TEXT("ButFechaCompra"), TEXT("ButFechaCompra")}, {TEXT("ButFechaCompra_1"), TEXT("ButFechaCompra")},
	    {TEXT("ButDif"), TEXT("ButDif")}, {TEXT("ButDif_1"), TEXT("ButDif")}, {TEXT("ButEuros"), TEXT("ButEuros")},
	    {TEXT("ButEuros_1"), TEXT("ButEuros")}, {TEXT("ButTitulos"), TEXT("ButTitulos")}, {TEXT("ButTitulos_1"), TEXT("ButTitulos")},
	    {TEXT("ButDifAyer"), TEXT("ButDifAyer")}, {TEXT("ButDifAyer_1"), TEXT("ButDifAyer")}, {TEXT("ButRenta"), TEXT("ButRenta")},
	    {TEXT("ButRenta_1"), TEXT("ButRenta")}, {TEXT("ButValorRes"), TEXT("ButValorRes")}, {TEXT("ButPlusRes"), TEXT("ButPlusRes")},
	    {TEXT("ButRentaRes"), TEXT("ButRentaRes")}, {TEXT("ButDark"), TEXT("ButDark")}, {TEXT("ButLArge"), TEXT("ButLarge")}};
	for (const FEnlace& E : Despues)
	{
		ShellUtil::EnlazaPulsado(this, E.Control, this, E.Funcion);
	}
	Construido = 1;
}

void UUserWidCartera::PideCarteras()
{
	// The records go at once, but the row widgets stay on screen until RehacerLista clears their
	// boxes. A press in between finds an empty list and does nothing. Without a game instance no
	// request is sent and the lists stay empty.
	Carteras.Empty();
	Valores.Empty();
	Resultados.Empty();
	const UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	EnviarPeticion(TEXT("/CarterasUnreal?Tipo=0&Uk=") + J->IkUser + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser), 0);
}

void UUserWidCartera::EnviarPeticion(FString Ruta, int32 Canal)
{
	const UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// Http is set by NativeConstruct; a request sent before that makes the same choice here.
	FHttpModule& Modulo = Http ? *Http : (J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// Canal decides who reads the reply: 0 and 1 reload the lists, 2 reports a failed connection
	// and nothing more, and any other value is sent without a handler. The handler is bound before
	// the request starts, and the engine holds the window weakly, so a reply that arrives after
	// its destruction is dropped.
	if (Canal == 0 || Canal == 1)
	{
		Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidCartera::RespuestaCarteras);
	}
	else if (Canal == 2)
	{
		Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidCartera::RespuestaSimple);
	}
	UZendavoGameInstance::PreparaPeticion(*Peticion, J->UrlServidor + Ruta);
	Peticion->ProcessRequest();
}

void UUserWidCartera::RespuestaCarteras(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = Juego();
	// With no reply the user gets a notice and the lists stay as they are, which after
	// PideCarteras means empty.
	if (!bConectado || !Respuesta)
	{
		if (J)
		{
			J->MuestraAviso(0, JuegoComun::TituloErrorServidor, JuegoComun::MensajeErrorEnvio, FString());
		}
		return;
	}
	// A refusal ("0") and other short bodies leave everything as it is.
	const FString Cuerpo = Respuesta->GetContentAsString();
	if (Respuesta->GetResponseCode() == 200 && Cuerpo.Len() > 10)
	{
		ParseaCarteras(Cuerpo);
	}
}

void UUserWidCartera::RespuestaSimple(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = Juego();
	// For requests whose result is not shown here: neither status nor body is read, just whether
	// an answer came.
	if ((!bConectado || !Respuesta) && J)
	{
		J->MuestraAviso(0, JuegoComun::TituloErrorServidor, JuegoComun::MensajeErrorEnvio, FString());
	}
}

void UUserWidCartera::ParseaCarteras(const FString& Texto)
{
	// Emptied here as well as in PideCarteras: when two loads overlap, the second reply would
	// otherwise add its records after those of the first.
	Carteras.Empty();
	Valores.Empty();
	Resultados.Empty();
	// The text is read strictly forward: portfolios, positions, results, quotes, each list after
	// its count. The reads must keep the order of the fields, since one too many or too few shifts
	// everything behind it. A record is built apart and added only if the text lasted to its end,
	// so a reply cut short loses the broken record and what follows, not the records before it.
	FLectorCarteras L(Texto);
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Completo(); ++I)
	{
		FFilaCartera Cartera;
		Cartera.Datos.Nombre = L.Cadena();
		// A portfolio has a single number, stored in both fields; the delete and rename dialogs
		// are given IdPosicion.
		Cartera.Datos.IdPosicion = Cartera.Datos.IdCartera = L.Entero();
		if (L.Completo())
		{
			Carteras.Add(std::move(Cartera));
		}
	}
	// Titulos arrives as a decimal, so 12.7 is stored as 12. The limit of 2,000,000,000 on either
	// side keeps the cast within a 32-bit integer.
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Completo(); ++I)
	{
		FFilaValorCartera Posicion;
		FDatosCartera& D = Posicion.Datos;
		D.IdPosicion = L.Entero();
		D.IdCartera = L.Entero();
		Posicion.Marca = L.Entero();
		D.ISIN = L.Cadena();
		D.Plaza = L.Cadena();
		// Whole shares only: a fraction is cut off.
		D.Titulos = static_cast<int32>(FMath::Clamp(L.Decimal(), -2.0e9f, 2.0e9f));
		D.PrecioCompra = L.Decimal();
		D.Comisiones = L.Decimal();
		D.FechaCompra = L.Fecha();
		D.Dividendos = L.Decimal();
		if (L.Completo())
		{
			Valores.Add(std::move(Posicion));
		}
	}
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Completo(); ++I)
	{
		FFilaResCartera Resultado;
		FDatosCartera& D = Resultado.Datos;
		D.IdPosicion = L.Entero();
		D.IdCartera = L.Entero();
		// A result keeps ISIN and Plaza in its Grafico, where a position has them in Datos. The
		// quote matching below reads them from these places.
		Resultado.Grafico.ISIN = L.Cadena();
		Resultado.Grafico.Plaza = L.Cadena();
		D.Titulos = L.Entero();
		D.PrecioCompra = L.Decimal();
		D.PrecioVenta = L.Decimal();
		D.Comisiones = L.Decimal();
		D.FechaCompra = L.Fecha();
		D.FechaVenta = L.Fecha();
		D.Dividendos = L.Decimal();
		if (L.Completo())
		{
			Resultados.Add(std::move(Resultado));
		}
	}
	FDatosGrafico Cotizacion;
	// One quote can serve several records: two purchases of the same value both receive it. ISIN
	// and Plaza must both match, so the same ISIN on another Plaza is left alone, and a record
	// without a match keeps the Grafico it had. The loop ends at the first quote that cannot be
	// read.
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Completo() && L.Cotizacion(Cotizacion); ++I)
	{
		// A later record of the same value overwrites an earlier one.
		for (FFilaValorCartera& Posicion : Valores)
		{
			if (JuegoComun::MismoTexto(Posicion.Datos.ISIN, Cotizacion.ISIN) &&
			    JuegoComun::MismoTexto(Posicion.Datos.Plaza, Cotizacion.Plaza))
			{
				Posicion.Datos.Grafico = Cotizacion;
			}
		}
		for (FFilaResCartera& Resultado : Resultados)
		{
			if (JuegoComun::MismoTexto(Resultado.Grafico.ISIN, Cotizacion.ISIN) &&
			    JuegoComun::MismoTexto(Resultado.Grafico.Plaza, Cotizacion.Plaza))
			{
				Resultado.Grafico = Cotizacion;
			}
		}
	}

	ButValores();

	// The charts and the HUD's ticker read the positions from the game instance.
	if (UZendavoGameInstance* J = Juego())
	{
		// The shared list is replaced as a whole, so positions that are no longer in the reply
		// disappear from it too.
		J->Posiciones.Empty();
		for (FFilaValorCartera& Posicion : Valores)
		{
			// IdValor takes the position's number, which tells two purchases of the same value
			// apart. Posicion is a reference, so the window's own record changes along with the
			// copy.
			Posicion.Datos.Grafico.IdValor = Posicion.Datos.IdPosicion;
			J->Posiciones.Add(Posicion.Datos);
		}
	}
	AjustaTamano(Ancho, Alto, 0);
}

void UUserWidCartera::RehacerLista()
{
	UPanelWidget* CajaCarteras = ShellUtil::Hijo<UPanelWidget>(this, TEXT("VerticalBoxCartera"));
	if (CajaCarteras)
	{
		CajaCarteras->ClearChildren();
	}
	// The boxes are cleared, so pointers to the old rows must not remain. Both lists are reset
	// because just one of them gets rows below, and the other would keep its old ones. Carteras
	// needs no reset, as the next loop overwrites each Fila, with null when no row could be made.
	for (FFilaResCartera& Resultado : Resultados)
	{
		Resultado.Fila = nullptr;
	}
	for (FFilaValorCartera& Posicion : Valores)
	{
		Posicion.Fila = nullptr;
	}
	for (int32 I = 0; I < Carteras.Num(); ++I)
	{
		UUSerWidCarteraRow* Fila = CreaFilaCartera(Carteras[I]);
		Carteras[I].Fila = Fila;
		if (Fila)
		{
			if (CajaCarteras)
			{
				CajaCarteras->AddChild(Fila);
			}
			// The index ties the row to its record and is set before the first refresh.
			Fila->Indice = I;
			Fila->Refresca(0);
		}
	}
	UPanelWidget* CajaValores = ShellUtil::Hijo<UPanelWidget>(this, TEXT("VerticalBoxValoresCartera"));
	if (CajaValores)
	{
		CajaValores->ClearChildren();
	}
	auto Anade = [CajaValores](UUserWidget* Fila)
	{
		if (CajaValores)
		{
			CajaValores->AddChild(Fila);
		}
	};
	// VerOperaciones picks what the lower box lists: 0 the open positions, any other value the
	// closed results. Both use the same box, so their rows are never in it together.
	if (VerOperaciones == 0)
	{
		for (int32 I = 0; I < Valores.Num(); ++I)
		{
			if (UUserWidCarteraValorRow* Fila = CreaFilaValor(Valores[I]))
			{
				Valores[I].Fila = Fila;
				Anade(Fila);
				Fila->Indice = I;
				Fila->Refresca(0);
			}
		}
	}
	else
	{
		for (int32 I = 0; I < Resultados.Num(); ++I)
		{
			if (UUserWidCarteraResRow* Fila = CreaFilaResultado(Resultados[I]))
			{
				Resultados[I].Fila = Fila;
				Anade(Fila);
				Fila->Indice = I;
				Fila->Refresca(0);
			}
		}
	}
	// The rows were just created, so the window's present size is applied again to include them.
	AjustaTamano(Ancho, Alto, 0);
}

UUSerWidCarteraRow* UUserWidCartera::CreaFilaCartera(const FFilaCartera& Cartera)
{
	UUSerWidCarteraRow* Fila = CreaDeRuta<UUSerWidCarteraRow>(this, RutaFilaCartera);
	if (Fila)
	{
		// Lista and Detalle are set before PonerDatos, so they are in place while the row is being
		// filled. The index comes later, from RehacerLista.
		Fila->Lista = this;
		Fila->Detalle = 0;
		Fila->PonerDatos(Cartera.Datos, Cartera.Importes);
	}
	return Fila;
}

UUserWidCarteraValorRow* UUserWidCartera::CreaFilaValor(FFilaValorCartera& Posicion)
{
	UUserWidCarteraValorRow* Fila =
	    CreaDeRuta<UUserWidCarteraValorRow>(this, !Incrustado && ModoLista ? RutaFilaValor : RutaFilaValorTarjeta);
	if (Fila)
	{
		Fila->Lista = this;
		Fila->Detalle = 0;
		Fila->PonerDatos(Posicion.Datos, Posicion.Importes, Posicion.Datos.Grafico);
	}
	return Fila;
}

UUserWidCarteraResRow* UUserWidCartera::CreaFilaResultado(FFilaResCartera& Resultado)
{
	// Results have a single layout, whatever ModoLista says.
	UUserWidCarteraResRow* Fila = CreaDeRuta<UUserWidCarteraResRow>(this, RutaFilaResultado);
	if (Fila)
	{
		Fila->Lista = this;
		Fila->Detalle = 0;
		Fila->PonerDatos(Resultado.Datos, Resultado.Importes, Resultado.Grafico);
	}
	return Fila;
}

UUserWidDialogoBorrarModi* UUserWidCartera::CreaDialogoBorrar() const
{
	return CreaDeRuta<UUserWidDialogoBorrarModi>(DuenoDialogo(this), RutaDialogoBorrar);
}

UUserWidDialogoComprar* UUserWidCartera::CreaDialogoComprar() const
{
	return CreaDeRuta<UUserWidDialogoComprar>(DuenoDialogo(this), RutaDialogoComprar);
}

namespace
{
	// The confirmation and name dialog goes on the viewport over everything.
	template <typename FPreparar>
	void MuestraDialogoBorrar(UUserWidDialogoBorrarModi* Dialogo, FPreparar Preparar)
	{
		// A dialog whose class did not load is skipped. Preparar runs before the dialog is added,
		// so it appears already filled in.
		if (Dialogo)
		{
			Preparar(*Dialogo);
			Dialogo->AddToViewport(0);
		}
	}
}

void UUserWidCartera::BorrarCartera(int32 Indice)
{
	if (EnLista(Carteras, Indice))
	{
		// The lambda captures a reference into Carteras. That holds because MuestraDialogoBorrar
		// calls it before returning; a preparation kept for later would need copies.
		const FDatosCartera& D = Carteras[Indice].Datos;
		MuestraDialogoBorrar(
		    CreaDialogoBorrar(), [&D](UUserWidDialogoBorrarModi& Dialogo) { Dialogo.AbrirBorrarCartera(D.IdPosicion, D.Nombre); });
	}
}

void UUserWidCartera::ModificarCartera(int32 Indice)
{
	if (EnLista(Carteras, Indice))
	{
		const FDatosCartera& D = Carteras[Indice].Datos;
		MuestraDialogoBorrar(
		    CreaDialogoBorrar(), [&D](UUserWidDialogoBorrarModi& Dialogo) { Dialogo.AbrirRenombrarCartera(D.IdPosicion, D.Nombre); });
	}
}

void UUserWidCartera::BorrarValor(int32 Indice)
{
	if (EnLista(Valores, Indice))
	{
		const FDatosCartera& D = Valores[Indice].Datos;
		// The position is identified by its own number, not by its ISIN, so deleting one of two
		// purchases of a value leaves the other. The name shown comes from the quote.
		MuestraDialogoBorrar(CreaDialogoBorrar(),
		    [&D](UUserWidDialogoBorrarModi& Dialogo) { Dialogo.AbrirBorrarValor(D.IdPosicion, D.Grafico.NombreLargo); });
	}
}

void UUserWidCartera::BorrarResultado(int32 Indice)
{
	if (EnLista(Resultados, Indice))
	{
		// For a result the number is in Datos and the name in Grafico, so the whole line is
		// captured.
		const FFilaResCartera& R = Resultados[Indice];
		MuestraDialogoBorrar(CreaDialogoBorrar(),
		    [&R](UUserWidDialogoBorrarModi& Dialogo) { Dialogo.AbrirBorrarResultado(R.Datos.IdPosicion, R.Grafico.NombreLargo); });
	}
}

namespace
{
	// The trade dialog is shown in the HUD's centre box.
	template <typename FPreparar>
	void MuestraDialogoComprar(UUserWidCartera* Ventana, UUserWidDialogoComprar* Dialogo, FPreparar Preparar)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(Ventana);
		AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
		// Without a HUD there is no box to show the dialog in, so it is neither prepared nor
		// shown.
		if (Dialogo && Hud)
		{
			Preparar(*Dialogo);
			Hud->MuestraEnCaja(Dialogo);
		}
	}
}

void UUserWidCartera::ModificarValor(int32 Indice)
{
	if (EnLista(Valores, Indice))
	{
		const FDatosCartera& D = Valores[Indice].Datos;
		// The dialog gets the quote as well as the position, and the call chosen here sets its
		// purpose: AbrirModificar to edit the purchase, AbrirVender in VenderValor to sell it.
		MuestraDialogoComprar(this, CreaDialogoComprar(), [&D](UUserWidDialogoComprar& Dialogo) { Dialogo.AbrirModificar(D.Grafico, D); });
	}
}

void UUserWidCartera::VenderValor(int32 Indice)
{
	if (EnLista(Valores, Indice))
	{
		const FDatosCartera& D = Valores[Indice].Datos;
		MuestraDialogoComprar(this, CreaDialogoComprar(), [&D](UUserWidDialogoComprar& Dialogo) { Dialogo.AbrirVender(D.Grafico, D); });
	}
}

void UUserWidCartera::ModificarResultado(int32 Indice)
{
	if (EnLista(Resultados, Indice))
	{
		const FFilaResCartera& R = Resultados[Indice];
		MuestraDialogoComprar(
		    this, CreaDialogoComprar(), [&R](UUserWidDialogoComprar& Dialogo) { Dialogo.AbrirModificarResultado(R.Grafico, R.Datos); });
	}
}

void UUserWidCartera::VerBotonesValor(int32 Indice, int32 Mostrar)
{
	// Applies to a window inside a frame and not to the embedded one. The index counts in Valores,
	// and the pointer handed over leads into that list, so it is good only until the list changes,
	// as it does at the next PideCarteras.
	if (!Incrustado && Ventana && EnLista(Valores, Indice))
	{
		Ventana->VerBotonesValor(Mostrar, &Valores[Indice].Datos.Grafico);
	}
}

void UUserWidCartera::ButNuevaCartera()
{
	MuestraDialogoBorrar(CreaDialogoBorrar(), [](UUserWidDialogoBorrarModi& Dialogo) { Dialogo.AbrirCrearCartera(); });
}

void UUserWidCartera::ButModoLista()
{
	// The flag changes first, then the check box and the two areas follow it, so exactly one of
	// ScrollBoxOrder and GridPanelValores is set visible.
	ModoLista = !ModoLista;
	if (UCheckBox* Lista = ShellUtil::Hijo<UCheckBox>(this, TEXT("CheckBoxLista")))
	{
		Lista->SetIsChecked(ModoLista);
	}
	ShellUtil::Visibilidad(this, TEXT("ScrollBoxOrder"), ModoLista ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("GridPanelValores"), ModoLista ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	// The rows come back in the other layout with the reply.
	PideCarteras();
}

void UUserWidCartera::OcultarCartera()
{
	UWidget* Seccion = ShellUtil::Hijo(this, TEXT("VerticalBoxCarteras"));
	if (Seccion == nullptr)
	{
		return;
	}
	// Shown is any visibility that draws it, a panel's own default included.
	const bool Visible = Seccion->IsVisible();
	// The state was read before anything changes because text and visibility both depend on it.
	// The text names what the next press will do: hiding the section writes "Mostrar Carteras".
	// Collapsed also gives up the section's space, which Hidden would keep.
	ShellUtil::PonTexto(this, TEXT("TextBlockOcultar"), Visible ? TEXT("Mostrar Carteras") : TEXT("Ocultar Carteras"));
	Seccion->SetVisibility(Visible ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
}

void UUserWidCartera::ButCerrar() {}
