// The window openers, the photo and dialog openers, and the deep links' value look-ups that open a forum or a chart.

#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "CoreUObject/AssetRegistry.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMalla.h"
#include "Portfolio/UserWidDialogoAlarma.h"
#include "Portfolio/UserWidDialogoBorrarModi.h"
#include "Portfolio/UserWidDialogoComprar.h"
#include "Scene/MeshCotizacion.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/HUDZendavoInterno.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidUser.h"

#include <limits>

using namespace HUDZendavoInterno;

namespace
{
	// The value a window opened from a 3D chart or for a value shows; none for a general window.
	FDatosGrafico ValorPedido(const AGraficoStockActor* Actor, const FDatosGrafico* Valor)
	{
		// A chart's own record wins when both are given. With neither, the caller gets an empty
		// record, not a null.
		return Actor ? Actor->RegistroActual() : (Valor ? *Valor : FDatosGrafico());
	}

	// Frame and content show the same value.
	template <typename T>
	void DaValor(UUserWidgetVetana* V, T* Contenido, const FDatosGrafico& Registro)
	{
		Contenido->Valor = Registro;
		V->Valor = Registro;
	}

	// The trades window keeps its value as Datos.
	void DaValor(UUserWidgetVetana* V, UUserWidTicks* Contenido, const FDatosGrafico& Registro)
	{
		// Overload resolution prefers this plain function to the template above, so
		// RestauraGuardada can call DaValor for the trades window just as for the others.
		Contenido->Datos = Registro;
		V->Valor = Registro;
	}

	// The record the news and technical windows pass on when no Valor is given. AbrirNoticias also
	// recognises general news by this ISIN.
	FDatosGrafico TodosLosValores()
	{
		FDatosGrafico Todos;
		Todos.ISIN = TEXT("Todas");
		Todos.Plaza = TEXT("55");
		return Todos;
	}
}

// PreparaVentana supplies the frame and an untyped content, which is then cast to T. If the cast
// fails Marco is null as well, so callers need a single null test on the frame to know that both
// are there. Reusada tells them whether the window existed before, which decides if it gets the
// default size and place.
template <typename T>
AHUDZendavo::TVentanaNueva<T> AHUDZendavo::NuevaVentana(int32 Tipo, UClass* Clase, const FDatosGrafico* Reuso)
{
	TVentanaNueva<T> N;
	UUserWidget* C = nullptr;
	UUserWidgetVetana* V = PreparaVentana(Tipo, Clase, T::StaticClass(), Reuso, C, N.Indice, N.Reusada);
	N.Contenido = Cast<T>(C);
	N.Marco = N.Contenido ? V : nullptr;
	return N;
}

// Gives the saved record to frame and content before the rest of the saved window is applied. The
// record is returned so that callers request data for the same value they have just restored.
template <typename T>
FDatosGrafico AHUDZendavo::RestauraGuardada(UUserWidgetVetana* V, T* Contenido, int32 Indice, int32 IndiceGuardado)
{
	const FDatosGrafico Registro = Guardado(IndiceGuardado);
	DaValor(V, Contenido, Registro);
	AplicaVentanaGuardada(Indice, IndiceGuardado);
	return Registro;
}

// Opens a chart window or brings one forward, and returns its index in VentanasAbiertas, or
// INDEX_NONE on failure. An IndiceGuardado of 0 or more takes the value from the saved set;
// otherwise Actor comes first, then Valor. Valor fills the chart only when IdCompartido is 0,
// since a shared chart is loaded by its id.
int32 AHUDZendavo::AbrirGrafico(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado, int32 IdCompartido)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return INDEX_NONE;
	}
	const bool Normal = IndiceGuardado < 0;
	// Just the plain request by value looks for an open chart. One from an actor, a shared id or a
	// saved set goes on to NuevaVentana.
	if (Actor == nullptr && IdCompartido == 0 && Normal && Valor)
	{
		// Two markets of one ISIN share a chart window.
		const auto MismoValor = [Valor](const UUserWidgetVetana& W)
		{ return W.WindGrafico && Igual(W.WindGrafico->ValorMostrado().ISIN, Valor->ISIN); };
		int32 I = INDEX_NONE;
		if (UUserWidgetVetana* V = Abierta(MismoValor, &I))
		{
			// The match does not look at Tipo, so the window found may hold a chart while showing
			// another kind. It is asked for as kind 1, the number NuevaVentana gets for charts
			// below.
			AlFrenteComo(V, 1);
			return I;
		}
	}
	const FDatosGrafico Registro = Normal ? FDatosGrafico() : Guardado(IndiceGuardado);
	const auto [V, Pane, Indice, Reusada] = NuevaVentana<UUserWidGrafico>(1, ClaseGrafico.Get(), Valor);
	if (V == nullptr)
	{
		return INDEX_NONE;
	}
	// A reused window is restored here and skips Coloca further down, so it is not given the
	// default size and place again.
	if (Reusada)
	{
		V->PonerCabecera();
		V->Restaurar();
	}
	if (!Normal)
	{
		Pane->DatosValor = Registro;
	}
	else if (Actor)
	{
		Pane->ObjetoOrigen = Actor;
		Pane->DatosValor = Actor->RegistroActual();
	}
	else if (IdCompartido == 0 && Valor)
	{
		Pane->DatosValor = *Valor;
		// RelojServidores sends this ISIN with its mobile ping, so opening a chart by value also
		// changes what that ping asks about.
		J->IndiceDefecto = Valor->ISIN;
	}
	// Copied once the branches are done, so the frame agrees with the content whichever of them
	// ran.
	V->Valor = Pane->DatosValor;
	if (!Reusada)
	{
		Coloca(V, Pane, Normal, FVector2D(1100, 800), FVector2D(-650, -450));
	}
	if (!Normal)
	{
		// Runs after Coloca, so what the saved set holds is laid over the initial placement.
		AplicaVentanaGuardada(Indice, IndiceGuardado);
		if (VentanasGuardadas.ConfiXML.IsValidIndex(IndiceGuardado) && !VentanasGuardadas.ConfiXML[IndiceGuardado].IsEmpty())
		{
			// Applied once the value's data has come, or when a minimised window is restored.
			Pane->ConfiguracionPendiente = VentanasGuardadas.ConfiXML[IndiceGuardado];
		}
	}
	if (IdCompartido != 0)
	{
		Pane->CargarGraficoCompartido(IdCompartido);
	}
	if (Normal)
	{
		Titula(V, Pane->DatosValor.Nombre);
		// Read before Apariencia and written back after it, so window and chart both get the size
		// as it stood on entry, whatever that call changes.
		const int32 Fuente = J->VenGraficoIns.Fuente;
		Apariencia(V, 1);
		V->FormatoLarge = Fuente;
		Pane->TamanoTexto = Fuente;
	}
	V->PonerDarkTodo();
	TitulaYColoca(V);
	return Indice;
}

// Creates the buttons first, then fills at most six: with 9 favourites numbers 0 to 5 are filled,
// with 2 just 0 and 1. Chat must not be null.
void AHUDZendavo::FavoritosForo(UUserWidChat* Chat)
{
	UZendavoGameInstance* J = Juego();
	Chat->CrearBotonesFavoritos();
	const int32 Botones = J ? FMath::Min(J->Favoritos.Num(), 6) : 0;
	for (int32 N = 0; N < Botones; ++N)
	{
		Chat->RellenarBotonFavorito(N);
	}
}

// Opens the forum of one value, or the general forum when neither Actor nor Valor is given, and
// returns the window's index or INDEX_NONE. A saved index restores either sort, told apart by
// whether the saved ISIN is empty.
int32 AHUDZendavo::AbrirForo(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return INDEX_NONE;
	}
	const bool Normal = IndiceGuardado < 0;
	if (Normal)
	{
		const auto Toma = [Actor, Valor](const UUserWidgetVetana& W)
		{
			// What counts as the same forum depends on the request. From a 3D chart the ISIN is
			// enough; from a value the chat must also be a value forum, with ForoValor 1; with
			// neither, the chat with ForoValor 0 is wanted.
			const UUserWidChat* Chat = W.WindChat.Get();
			return Chat && (Actor ? Igual(Chat->ISIN, Actor->ISIN)
			                      : (Valor ? Igual(Chat->ISIN, Valor->ISIN) && Chat->ForoValor == 1 : Chat->ForoValor == 0));
		};
		int32 I = INDEX_NONE;
		if (UUserWidgetVetana* V = Abierta(Toma, &I))
		{
			AlFrenteComo(V, 0);
			return I;
		}
	}
	const FDatosGrafico Registro = Normal ? FDatosGrafico() : Guardado(IndiceGuardado);
	// Named, not bound: the lambdas below capture them.
	const TVentanaNueva<UUserWidChat> Nueva = NuevaVentana<UUserWidChat>(0, ClaseChat.Get(), Valor);
	UUserWidgetVetana* const V = Nueva.Marco;
	UUserWidChat* const Chat = Nueva.Contenido;
	const int32 Indice = Nueva.Indice;
	const bool Reusada = Nueva.Reusada;
	if (V == nullptr)
	{
		return INDEX_NONE;
	}
	Chat->IdUser = J->Personaje.IdUser;
	Chat->IkUser = J->IkUser;
	// The lambda holds the pointer and reads ISIN and Plaza when it is called, so both have to be
	// set before that or the request goes out for the previous or an empty value.
	auto PideMensajes = [Chat]()
	{ Chat->EnviarPeticion(TEXT("/ForoUnreal?Tipo=0&ISIN=") + Chat->ISIN + TEXT("&Plaza=") + Chat->Plaza + TEXT("&IdMen=0&IdUser=0"), 0); };
	auto ColocaForo = [&]() { MuestraVentana(V, Chat, Reusada, Normal, FVector2D(450, 700), FVector2D(-220, -400)); };
	// Used when a saved general forum is restored, where ColocaForo has already run. The direct
	// path below takes the same steps, but places the window between creating the buttons and
	// filling them.
	auto ForoGeneral = [&]()
	{
		Chat->ForoValor = 0;
		FavoritosForo(Chat);
		if (J->Mobile)
		{
			ShellUtil::Visibilidad(V, TEXT("BorderAbajo"), ESlateVisibility::Collapsed);
		}
		V->VerBotonesValor(0, nullptr);
		Chat->ButLista();
	};
	if (Normal)
	{
		if (Actor || Valor)
		{
			const FDatosGrafico Registro2 = Actor ? Actor->RegistroActual() : *Valor;
			Titula(V, Registro2.Nombre);
			Chat->Valor = Registro2;
			V->Valor = Registro2;
			Chat->PonerTextoEntrada(Registro2.NombreLargo);
			Chat->ISIN = Registro2.ISIN;
			Chat->Plaza = Registro2.Plaza;
			ColocaForo();
			PideMensajes();
			if (Actor && Reusada)
			{
				V->ButMaximize();
			}
			V->CrearAvisos();
		}
		else
		{
			Chat->ForoValor = 0;
			Chat->CrearBotonesFavoritos();
			ColocaForo();
			const int32 Botones = FMath::Min(J->Favoritos.Num(), 6);
			for (int32 N = 0; N < Botones; ++N)
			{
				Chat->RellenarBotonFavorito(N);
			}
			if (J->Mobile)
			{
				ShellUtil::Visibilidad(V, TEXT("BorderAbajo"), ESlateVisibility::Collapsed);
			}
			V->VerBotonesValor(0, nullptr);
			Chat->ButLista();
		}
		if (J->VenChatIns.Fondo == 1)
		{
			V->ButDark();
		}
		// ButLArge steps once from the preset to the setting.
		const int32 Fuente = J->VenChatIns.Fuente;
		// The steps run 0, 1, 2 and back to 0, so the preset is the one before: setting 0 starts
		// from 2, 1 from 0 and 2 from 1. Other settings pass unchanged. Window and chat both need
		// the preset before the step.
		const int32 Previo = Fuente == 0 ? 2 : (Fuente == 1 ? 0 : (Fuente == 2 ? 1 : Fuente));
		V->FormatoLarge = Previo;
		Chat->TamanoTexto = Previo;
		V->ButLArge();
		V->PonerDarkTodo();
	}
	else
	{
		Titula(V, Registro.Nombre);
		Chat->Valor = Registro;
		V->Valor = Registro;
		Chat->ISIN = Registro.ISIN;
		J->IndiceDefecto = Registro.ISIN;
		Chat->Plaza = Registro.Plaza;
		// A saved forum without an ISIN is the general one. The same test below decides between
		// asking for a value's messages and running ForoGeneral.
		Chat->ForoValor = Registro.ISIN.IsEmpty() ? 0 : 1;
		ColocaForo();
		AplicaVentanaGuardada(Indice, IndiceGuardado);
		if (!Registro.ISIN.IsEmpty())
		{
			Chat->PonerTextoEntrada(Registro.NombreLargo);
			PideMensajes();
		}
		else
		{
			ForoGeneral();
		}
	}
	TitulaYColoca(V);
	return Indice;
}

// Historico 1 asks for the history list and other values count as 0. It matters for direct
// requests; a restored window loads its trades without looking at it.
void AHUDZendavo::AbrirTicks(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado, int32 Historico)
{
	if (SinSesion())
	{
		return;
	}
	const bool Normal = IndiceGuardado < 0;
	if (Normal && Valor)
	{
		if (UUserWidgetVetana* V =
		        Abierta([Valor](const UUserWidgetVetana& W) { return W.WindTicks && Igual(W.WindTicks->Datos.ISIN, Valor->ISIN); }))
		{
			UUserWidTicks* T = V->WindTicks.Get();
			// A window may hold trades content while it shows another kind, since the match looks
			// at the content alone. CambiaA then switches it to kind 2.
			if (V->Tipo != 2)
			{
				CambiaA(V, 2);
				return;
			}
			AlFrente(V);
			const int32 Modo = Historico == 1 ? 1 : 0;
			// Nothing is requested again when the window is already in the wanted mode. Going to
			// history uses its button. Going back uses the button when EnVivo is set, and
			// otherwise sets the mode by hand and asks for trades from the value's date.
			if (Modo != T->ModoHistorico)
			{
				if (Modo == 1)
				{
					T->ButHistorico();
				}
				else if (T->EnVivo != 0)
				{
					T->ButTicksCambio();
				}
				else
				{
					T->ModoHistorico = 0;
					T->PideTicks(Valor->FechaHora, 0);
				}
				V->PonerDarkTodo();
			}
			return;
		}
	}
	const auto [V, T, Indice, Reusada] = NuevaVentana<UUserWidTicks>(2, ClaseTicks.Get(), Valor);
	if (V == nullptr)
	{
		return;
	}
	MuestraVentana(V, T, Reusada, Normal, FVector2D(470, 500), FVector2D(-250, -250));
	if (Normal)
	{
		DaValor(V, T, ValorPedido(Actor, Valor));
		Titula(V, T->Datos.Nombre);
		if (Historico == 1)
		{
			T->ButHistorico();
		}
		else
		{
			T->ModoHistorico = 0;
			T->PideTicks(T->Datos.FechaHora, 0);
		}
		Apariencia(V, 2);
		V->PonerDarkTodo();
	}
	else
	{
		RestauraGuardada(V, T, Indice, IndiceGuardado);
		// A restored window asks from the present moment, where a direct request uses the date in
		// its record.
		T->PideTicks(FDateTime::Now(), 0);
	}
	TitulaYColoca(V);
	V->CrearAvisos();
	T->OcultaCabecera3d();
}

void AHUDZendavo::AbrirInformacion(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	const bool Normal = IndiceGuardado < 0;
	if (Normal && Valor)
	{
		// Here the kind is part of the match: a window that holds this content but shows something
		// else is not taken, and the request goes on to NuevaVentana.
		if (UUserWidgetVetana* V = Abierta(
		        [Valor](const UUserWidgetVetana& W) { return W.Tipo == 7 && W.WindInfo && Igual(W.WindInfo->Valor.ISIN, Valor->ISIN); }))
		{
			V->PonContenido(V->WindInfo.Get());
			V->PonerDarkTodo();
			V->PonerCabecera();
			AlFrente(V);
			return;
		}
	}
	const auto [V, Info, Indice, Reusada] = NuevaVentana<UUserWidInformacion>(7, ClaseInfo.Get(), Valor);
	if (V == nullptr)
	{
		return;
	}
	MuestraVentana(V, Info, Reusada, Normal, FVector2D(400, 500), FVector2D(-200, -250));
	if (Normal)
	{
		DaValor(V, Info, ValorPedido(Actor, Valor));
		// The toggle below writes the kind's setting; the window takes the one the user had.
		const FVentanasDef Ajuste = J->VenInfoIns;
		if (Valor && Actor == nullptr)
		{
			// Marked dark so that one toggle leaves content and frame light.
			Info->Oscuro = 1;
			V->ButDark();
		}
		// Must come before Apariencia, or the window would be dressed with the setting the toggle
		// has just written.
		J->VenInfoIns = Ajuste;
		Apariencia(V, 7);
		V->PonerDarkTodo();
		Titula(V, Info->Valor.Nombre);
	}
	else
	{
		RestauraGuardada(V, Info, Indice, IndiceGuardado);
	}
	// Both branches have filled Info->Valor by now, one through DaValor and the other through
	// RestauraGuardada, so a single request serves both.
	Info->PideDividendos(Info->Valor);
	TitulaYColoca(V);
	Info->OcultaCabecera3d();
}

void AHUDZendavo::AbrirNoticias(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado)
{
	UZendavoGameInstance* J = Juego();
	const bool Normal = IndiceGuardado < 0;
	if (Normal && Valor)
	{
		if (UUserWidgetVetana* V =
		        Abierta([Valor](const UUserWidgetVetana& W) { return W.WindNoticias && Igual(W.WindNoticias->Valor.ISIN, Valor->ISIN); }))
		{
			AlFrenteComo(V, 8);
			V->PonerDarkTodo();
			return;
		}
	}
	const auto [V, N, Indice, Reusada] = NuevaVentana<UUserWidNoticias>(8, ClaseNoticias.Get(), Valor);
	if (J == nullptr || V == nullptr)
	{
		return;
	}
	if (Reusada)
	{
		V->PonContenido(N);
	}
	else
	{
		Coloca(V, N, Normal, FVector2D(400, 800), FVector2D(-200, -500));
	}
	if (Normal)
	{
		if (Actor || Valor)
		{
			DaValor(V, N, ValorPedido(Actor, Valor));
		}
		Apariencia(V, 8);
		Titula(V, N->Valor.Nombre);
		N->PideNoticiasValor(Valor ? *Valor : TodosLosValores());
	}
	else
	{
		N->PideNoticiasValor(RestauraGuardada(V, N, Indice, IndiceGuardado));
	}
	// Tested after the request because, with neither actor nor value, this method does not set
	// N->Valor itself. The test relies on what PideNoticiasValor or a saved record left in the
	// content.
	if (Igual(N->Valor.ISIN, TEXT("Todas")))
	{
		Titula(V, TEXT("Noticias"));
		if (J->Mobile)
		{
			ShellUtil::Visibilidad(V, TEXT("BorderAbajo"), ESlateVisibility::Collapsed);
		}
	}
	TitulaYColoca(V);
	N->OcultaCabecera3d();
	V->PonerDarkTodo();
}

void AHUDZendavo::AbrirTecnico(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado)
{
	const bool Normal = IndiceGuardado < 0;
	if (Normal && Valor)
	{
		if (UUserWidgetVetana* V =
		        Abierta([Valor](const UUserWidgetVetana& W) { return W.WindTecnico && Igual(W.WindTecnico->Valor.ISIN, Valor->ISIN); }))
		{
			// As with trades, the window was matched by the content it holds. If it shows another
			// kind, CambiaA turns it to kind 13.
			if (V->Tipo == 13)
			{
				AlFrente(V);
				V->PonerDarkTodo();
			}
			else
			{
				CambiaA(V, 13);
			}
			return;
		}
	}
	const auto [V, Tec, Indice, Reusada] = NuevaVentana<UUserWidTecnico>(13, ClaseTecnico.Get(), Valor);
	if (V == nullptr)
	{
		return;
	}
	MuestraVentana(V, Tec, Reusada, Normal, FVector2D(800, 730), FVector2D(-400, -400));
	if (Normal)
	{
		if (Actor || Valor)
		{
			DaValor(V, Tec, ValorPedido(Actor, Valor));
		}
		Apariencia(V, 13);
		Titula(V, Tec->Valor.Nombre);
		Tec->PonValor(Valor ? *Valor : TodosLosValores());
	}
	else
	{
		Tec->PonValor(RestauraGuardada(V, Tec, Indice, IndiceGuardado));
	}
	TitulaYColoca(V);
	Tec->OcultaCabecera3d();
	V->PonerDarkTodo();
}

// There is one alarms window at a time, found by its kind. An index of -2 makes an open window
// reload its list before it comes forward; with none open, -2 opens one like other negative
// indices. AbrirCarteras differs here, as its -2 does not open a window.
void AHUDZendavo::AbrirAlarmas(int32 IndiceGuardado)
{
	if (SinSesion())
	{
		return;
	}
	if (UUserWidgetVetana* V = Abierta([](const UUserWidgetVetana& W) { return W.Tipo == 5; }))
	{
		if (IndiceGuardado == -2 && V->WindAlarmas)
		{
			V->WindAlarmas->PideAlarmas();
		}
		AlFrente(V);
		return;
	}
	const auto [V, A, Indice, Reusada] = NuevaVentana<UUserWidAlarma>(5, ClaseAlarmas.Get(), nullptr);
	if (V == nullptr)
	{
		return;
	}
	Coloca(V, A, IndiceGuardado < 0, FVector2D(600, 500), FVector2D(-300, -300));
	if (IndiceGuardado < 0)
	{
		Apariencia(V, 5);
	}
	else
	{
		AplicaVentanaGuardada(Indice, IndiceGuardado);
	}
	A->OcultaCabecera3d();
	A->PideAlarmas();
	Titula(V, TEXT("Alarmas"));
	TitulaYColoca(V);
}

// An index of -2 means reload and nothing else: the portfolio data is asked for again, but no
// window is opened or brought forward. Other negative values open the window normally, and 0 or
// more restores a saved one.
void AHUDZendavo::AbrirCarteras(int32 IndiceGuardado)
{
	if (SinSesion())
	{
		return;
	}
	if (IndiceGuardado == -2 && Contenido)
	{
		FOutputDeviceNull Nulo;
		// The function is found by its name at run time, so renaming it would not break the build
		// but would silently stop this reload. The last argument allows the call although the
		// function is not marked Exec.
		Contenido->CallFunctionByNameWithArguments(TEXT("PideCarteras"), Nulo, nullptr, true);
	}
	if (UUserWidgetVetana* V = Abierta([](const UUserWidgetVetana& W) { return W.Tipo == 4; }))
	{
		if (IndiceGuardado != -2)
		{
			AlFrente(V);
		}
		else if (V->WindCartera)
		{
			V->WindCartera->PideCarteras();
		}
		return;
	}
	// A reload with no portfolio window open ends here, before NuevaVentana can create one.
	if (IndiceGuardado == -2)
	{
		return;
	}
	const auto [V, Cartera, Indice, Reusada] = NuevaVentana<UUserWidCartera>(4, ClaseCartera.Get(), nullptr);
	if (V == nullptr)
	{
		return;
	}
	Coloca(V, Cartera, IndiceGuardado < 0, FVector2D(600, 500), FVector2D(-300, -300));
	if (IndiceGuardado < 0)
	{
		Apariencia(V, 4);
	}
	else
	{
		AplicaVentanaGuardada(Indice, IndiceGuardado);
	}
	Cartera->PideCarteras();
	Titula(V, TEXT("Carteras"));
	TitulaYColoca(V);
}

namespace
{
	// Picks a market by running the list's own button handler, so a key has the same effect as a
	// press. An unknown or empty key matches no row and leaves the list as it is; a null list is
	// accepted because AbrirMercado passes the window's content unchecked.
	void SeleccionaMercado(UUserWidMercado* Lista, const FString& Clave)
	{
		if (Lista == nullptr)
		{
			return;
		}
		struct FMercado
		{
			const TCHAR* Clave;
			// A pointer to member function: it carries no object, so the call below supplies
			// Lista.
			void (UUserWidMercado::*Boton)();
		};
		static const FMercado Mercados[] = {{TEXT("Favoritos"), &UUserWidMercado::ButFavoritos},
		    {TEXT("ES0SI0000005"), &UUserWidMercado::ButIbex35}, {TEXT("ESI500000000"), &UUserWidMercado::ButContinuo},
		    {TEXT("BMEGrowth"), &UUserWidMercado::ButBME}, {TEXT("MAB"), &UUserWidMercado::ButMAB},
		    {TEXT("US2605661048"), &UUserWidMercado::ButDowJones}, {TEXT("US6311011026"), &UUserWidMercado::ButNasdaq}};
		for (const FMercado& M : Mercados)
		{
			if (Igual(Clave, M.Clave))
			{
				(Lista->*M.Boton)();
				return;
			}
		}
	}
}

void AHUDZendavo::AbrirMercado(FString Clave, FString Codigo, FString Titulo, int32 IndiceGuardado)
{
	if (IndiceGuardado >= 0)
	{
		// In a saved market window the ISIN and Plaza columns carry the market's key and code. An
		// index past the end of a column gives an empty text.
		Clave = VentanasGuardadas.ISIN.IsValidIndex(IndiceGuardado) ? VentanasGuardadas.ISIN[IndiceGuardado] : FString();
		Codigo = VentanasGuardadas.Plaza.IsValidIndex(IndiceGuardado) ? VentanasGuardadas.Plaza[IndiceGuardado] : FString();
	}
	if (UUserWidgetVetana* V = Abierta([](const UUserWidgetVetana& W) { return W.Tipo == 3; }))
	{
		// The open market window is switched to the requested market instead of a second one being
		// made. For a saved index this means its saved placement is not applied.
		SeleccionaMercado(V->WindMercado.Get(), Clave);
		AlFrente(V);
		return;
	}
	const auto [V, Lista, Indice, Reusada] = NuevaVentana<UUserWidMercado>(3, ClaseMercado.Get(), nullptr);
	if (V == nullptr)
	{
		return;
	}
	V->EnVentanaNativa = false;
	// The frame carries key and code in the same two fields that the saved set is read from above.
	V->Valor.ISIN = Clave;
	V->Valor.Plaza = Codigo;
	Lista->VentanaValor = V;
	Titula(V, Igual(Clave, TEXT("Favoritos")) ? FString(TEXT("Favoritos")) : Titulo);
	Coloca(V, Lista, IndiceGuardado < 0, FVector2D(400, 550), FVector2D(-200, -250));
	Lista->OcultaCabecera3d();
	if (IndiceGuardado < 0)
	{
		Apariencia(V, 3);
		// New lists take the row layout last used.
		const UZendavoGameInstance* J = Juego();
		Lista->Disposicion = J ? J->DisposicionFilaMercado : 0;
	}
	else
	{
		AplicaVentanaGuardada(Indice, IndiceGuardado);
	}
	TitulaYColoca(V);
	// Set before SeleccionaMercado, so a handler run there already finds the caption block. The
	// cast leaves null if the frame has no text block of that name.
	Lista->TextoTitulo = Cast<UTextBlock>(V->GetWidgetFromName(TEXT("TextNombreCabecera")));
	Lista->AplicaTema();
	SeleccionaMercado(Lista, Clave);
}

void AHUDZendavo::AbrirMalla(int32 IndiceGuardado, FString Nombre, int32 Lista)
{
	MensajesPrivadosHUD = 0;
	const bool Normal = IndiceGuardado < 0;
	if (Normal)
	{
		// Grids are told apart by list name, so several can be open at once. A repeated request
		// goes to AlFrenteOMinimiza and returns before Lista is considered.
		if (UUserWidgetVetana* V = Abierta(
		        [&Nombre](const UUserWidgetVetana& W) { return W.Tipo == 12 && W.WindMalla && Igual(W.WindMalla->NombreLista, Nombre); }))
		{
			AlFrenteOMinimiza(V);
			return;
		}
	}
	else
	{
		Nombre = VentanasGuardadas.Nombre.IsValidIndex(IndiceGuardado) ? VentanasGuardadas.Nombre[IndiceGuardado] : FString();
	}
	const auto [V, Malla, Indice, Reusada] = NuevaVentana<UUserWidMalla>(12, ClaseMalla.Get(), nullptr);
	if (V == nullptr)
	{
		return;
	}
	// The name the grid is found by when it is asked for again.
	Malla->NombreLista = Nombre;
	V->VerBotonesValor(0, nullptr);
	// The sizes are empty because placing is done below: by the saved set, or by PonerTamano and
	// Mover for a new window off mobile.
	Coloca(V, Malla, false, FVector2D(), FVector2D());
	if (Normal)
	{
		if (!EsMovilHUD)
		{
			Apariencia(V, 12);
			V->PonerTamano(550, 500);
			V->Mover(-270, -350);
		}
		Malla->PonLista(Nombre);
	}
	else
	{
		AplicaVentanaGuardada(Indice, IndiceGuardado);
		if (VentanasGuardadas.ConfiXML.IsValidIndex(IndiceGuardado))
		{
			// An entry in ConfiXML is loaded even if it is empty; the list name is the fallback
			// for an index past the end of that array.
			Malla->CargarXml(VentanasGuardadas.ConfiXML[IndiceGuardado]);
		}
		else
		{
			Malla->PonLista(Nombre);
		}
	}
	Titula(V, Nombre.IsEmpty() ? FString(TEXT("Usuario")) : Nombre);
	TitulaYColoca(V);
	Malla->OcultaCabecera3d();
	// Comes after the list is set or loaded, so this request follows the ones made there. Values
	// other than 1 and 2 ask for nothing more.
	if (Lista == 1)
	{
		Malla->PideListaValores(TEXT("Suben"));
	}
	else if (Lista == 2)
	{
		Malla->PideListaValores(TEXT("Bajan"));
	}
}

namespace
{
	// A saved user id: digits only; sets of older builds wrote "," every three digits.
	int32 IdGuardado(FString Texto)
	{
		// With the separators gone, "1,234,567" reads as 1234567. An empty text passes the loop
		// without a digit and gives 0.
		Texto.ReplaceInline(TEXT(","), TEXT(""), ESearchCase::CaseSensitive);
		int64 Id = 0;
		for (const TCHAR C : Texto.GetStorage())
		{
			// The sum is kept in 64 bits so that passing the 32-bit limit can be seen instead of
			// wrapping: 2147483647 is accepted, while 2147483648 gives 0. The check runs at each
			// digit, so the sum cannot grow beyond one step past the limit.
			if (C < u'0' || C > u'9' || (Id = Id * 10 + (C - u'0')) > std::numeric_limits<int32>::max())
			{
				return 0;
			}
		}
		return int32(Id);
	}
}

void AHUDZendavo::AbrirUsuario(int32 IndiceGuardado, FString Nombre, int32 IdUsuario, int32 Seccion)
{
	if (SinSesion())
	{
		return;
	}
	UZendavoGameInstance* J = Juego();
	// The private message notices are cleared before the search for an open window, so bringing an
	// existing one forward clears them too.
	MensajesPrivadosHUD = 0;
	Visibilidad(MenuAbajo, TEXT("SizeBoxMensa"), Colapsado);
	Visibilidad(MenuAbajo, TEXT("BorderUserAvisoPrivado"), Oculto);
	const bool Normal = IndiceGuardado < 0;
	if (Normal)
	{
		if (UUserWidgetVetana* V = Abierta(
		        [&Nombre](const UUserWidgetVetana& W) { return W.Tipo == 6 && W.WindUser && Igual(W.WindUser->NombreUsuario, Nombre); }))
		{
			AlFrenteOMinimiza(V);
			return;
		}
	}
	else
	{
		Nombre = VentanasGuardadas.Nombre.IsValidIndex(IndiceGuardado) ? VentanasGuardadas.Nombre[IndiceGuardado] : FString();
		// For a user window the Plaza column holds the user id as text. A missing or unreadable id
		// becomes 0, and the name is still passed on.
		IdUsuario = VentanasGuardadas.Plaza.IsValidIndex(IndiceGuardado) ? IdGuardado(VentanasGuardadas.Plaza[IndiceGuardado]) : 0;
	}
	const auto [V, Usuario, Indice, Reusada] = NuevaVentana<UUserWidUser>(6, ClaseUser.Get(), nullptr);
	if (J == nullptr || V == nullptr)
	{
		return;
	}
	V->VerBotonesValor(0, nullptr);
	Coloca(V, Usuario, false, FVector2D(), FVector2D());
	if (EsMovilHUD)
	{
		Usuario->MuestraUsuario(Nombre, IdUsuario, Seccion);
		if (!Normal)
		{
			AplicaVentanaGuardada(Indice, IndiceGuardado);
		}
	}
	else
	{
		if (Normal)
		{
			Apariencia(V, 6);
			// The user's own window is larger, 600 by 800 against 550 by 500, and is moved further
			// up and left to suit.
			const bool Propia = Igual(Nombre, J->Personaje.NombreUser);
			V->PonerTamano(Propia ? 600 : 550, Propia ? 800 : 500);
			V->Mover(Propia ? -300 : -270, Propia ? -500 : -350);
		}
		else
		{
			AplicaVentanaGuardada(Indice, IndiceGuardado);
		}
		Usuario->MuestraUsuario(Nombre, IdUsuario, Seccion);
	}
	V->CrearAvisos();
	Titula(V, Nombre.IsEmpty() ? FString(TEXT("Usuario")) : Nombre);
	TitulaYColoca(V);
	Usuario->OcultaCabecera3d();
}

// Does not look for an open photo window itself and goes straight to NuevaVentana. The index it
// returns is how CapturaRecibida finds the window to put its image in.
int32 AHUDZendavo::AbrirFotos(const FDatosGrafico* Valor)
{
	const auto [V, Foto, Indice, Reusada] = NuevaVentana<UUserWidFoto>(10, ClaseFoto.Get(), nullptr);
	if (V == nullptr)
	{
		return INDEX_NONE;
	}
	Coloca(V, Foto, true, FVector2D(750, 600), FVector2D(-400, -250));
	if (Valor)
	{
		Foto->Valor = *Valor;
		V->Valor = *Valor;
		// Marked dark so that one toggle leaves it light.
		Foto->Oscuro = 1;
		V->ButDark();
		Foto->PonValor(Valor->ISIN, Valor->Plaza);
		Titula(V, TEXT("Foto para ") + Valor->NombreLargo);
	}
	else
	{
		Foto->PonValor(TEXT("Todas"), TEXT("55"));
		Titula(V, TEXT("Foto"));
	}
	TitulaYColoca(V);
	Foto->OcultaCabecera3d();
	return Indice;
}

void AHUDZendavo::CapturaRecibida(int32 Ancho, int32 Alto, const TArray<FColor>& Pixeles)
{
	// The copy taken when the shot was asked for: its window may have closed since.
	TOptional<FDatosGrafico> Valor = std::move(ValorFoto);
	// Moving out of an optional leaves it set, with a moved-from value inside. Without the reset,
	// a later capture taken for no value would be opened as if it had one.
	ValorFoto.Reset();
	const int32 Indice = AbrirFotos(Valor.IsSet() ? &Valor.GetValue() : nullptr);
	// AbrirFotos may have failed and returned INDEX_NONE, which IsValidIndex rejects; the pixels
	// are then dropped.
	if (VentanasAbiertas.IsValidIndex(Indice) && VentanasAbiertas[Indice] && VentanasAbiertas[Indice]->WindFotos)
	{
		VentanasAbiertas[Indice]->WindFotos->VerImagen(Ancho, Alto, Pixeles);
	}
}

void AHUDZendavo::AbrirDialogoAlarma(const FDatosGrafico* Valor)
{
	if (SinSesion())
	{
		return;
	}
	// LoadClass gives null when the asset cannot be loaded, and the request then ends without a
	// dialog or a notice.
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/DialogoAlarma.DialogoAlarma_C"));
	UUserWidDialogoAlarma* Dialogo = Clase ? Cast<UUserWidDialogoAlarma>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
	if (Dialogo == nullptr)
	{
		return;
	}
	Dialogo->AbrirNueva(Valor ? *Valor : FDatosGrafico());
	MuestraEnCaja(Dialogo);
}

void AHUDZendavo::AbrirDialogoComprar(const FDatosGrafico* Valor)
{
	if (SinSesion())
	{
		return;
	}
	UZendavoGameInstance* J = Juego();
	// Buying needs a portfolio to put the value in. With none, the dialog that creates one is
	// opened instead, and Valor is not carried over to it.
	if (J && !J->Carteras.IsEmpty())
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/DialogoComprar.DialogoComprar_C"));
		UUserWidDialogoComprar* Dialogo = Clase ? Cast<UUserWidDialogoComprar>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
		if (Dialogo)
		{
			Dialogo->AbrirComprar(Valor ? *Valor : FDatosGrafico());
			MuestraEnCaja(Dialogo);
		}
		// Also reached when the buying dialog could not be created, so a user who has portfolios
		// is not asked to create one.
		return;
	}
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/DialogoBorrarCambiar.DialogoBorrarCambiar_C"));
	UUserWidDialogoBorrarModi* Dialogo = Clase ? Cast<UUserWidDialogoBorrarModi>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
	if (Dialogo == nullptr)
	{
		return;
	}
	Dialogo->AbrirCrearCartera();
	Dialogo->AddToViewport(0);
	if (J)
	{
		J->MuestraAviso(1, TEXT("No Tienes Carteras"), TEXT("Tienes que crear una cartera para poder agregar valores."), FString());
	}
}

void AHUDZendavo::PideDatosEmpresaForo(FString ISIN)
{
	// The ISIN comes from outside (a deep link): encoded, it cannot add parameters.
	EnviaPeticionHUD(TEXT("/UsersFavoritosUnreal?Tipo=DatosEmpre&Merca=") + FGenericPlatformHttp::UrlEncode(ISIN), 3);
}

void AHUDZendavo::PideDatosEmpresaGrafico(FString ISIN)
{
	// The same query as for the forum under another request number. DatosEmpresaRecibidos tells
	// the two apart by these numbers: 3 opens a forum, 4 a chart.
	EnviaPeticionHUD(TEXT("/UsersFavoritosUnreal?Tipo=DatosEmpre&Merca=") + FGenericPlatformHttp::UrlEncode(ISIN), 4);
}

void AHUDZendavo::DatosEmpresaForoRecibidos(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	DatosEmpresaRecibidos(Respuesta, bConectado, 3);
}

void AHUDZendavo::DatosEmpresaGraficoRecibidos(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	DatosEmpresaRecibidos(Respuesta, bConectado, 4);
}

void AHUDZendavo::DatosEmpresaRecibidos(FHttpResponsePtr Respuesta, bool bConectado, int32 Tipo)
{
	UZendavoGameInstance* J = Juego();
	// J and Respuesta are used without further tests below, so this check has to come first.
	if (!HayRespuesta(J, Respuesta, bConectado))
	{
		return;
	}
	// An HTTP error ends silently; the notice below is for a 200 reply that refuses the value or
	// arrives cut.
	if (Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	FLectorCampos Cabecera(Cuerpo);
	// The header is read through a reader of its own, so Campos still starts at the beginning of
	// the body.
	const bool Rechazo = Cabecera.Cabecera() == std::u16string_view(u"1");
	FLectorCampos Campos(Cuerpo);
	FDatosGrafico Registro;
	// Each read moves the reader on, so these four lines must keep the order of the reply: long
	// name, ISIN, market, short name.
	Registro.NombreLargo = Campos.LeeTexto();
	Registro.ISIN = Campos.LeeTexto();
	Registro.Plaza = Campos.LeeTexto();
	Registro.Nombre = Campos.LeeTexto();
	// A cut record names no value: it is refused like an unknown one.
	if (Rechazo || Campos.Agotado() || Registro.ISIN.IsEmpty())
	{
		J->MuestraAviso(1, ErrorServidor, TEXT("Error al pedir informacion de un valor"), FString());
		return;
	}
	const int32 Indice = Tipo == 3 ? AbrirForo(nullptr, &Registro, -1) : AbrirGrafico(nullptr, &Registro, -1, 0);
	// The opener may return a window that was already open, or INDEX_NONE on failure, hence the
	// index test. Restaurar is called just for a window in state 2.
	if (VentanasAbiertas.IsValidIndex(Indice) && VentanasAbiertas[Indice] && VentanasAbiertas[Indice]->Geometria.IsMaxiMini == 2)
	{
		VentanasAbiertas[Indice]->Restaurar();
	}
}
