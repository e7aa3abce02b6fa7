// The ticker bar: showing it, its entries (favourites, positions or a ranking), their boxes and theme, the replies.

#include "Engine/GameFramework/World.h"
#include "Market/UserWidTicker.h"
#include "Scene/ActorTicker.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/HUDZendavoInterno.h"
#include "Shell/ShellUtil.h"

using namespace HUDZendavoInterno;

// Hides the bar, or shows it when there are favourites to fill it with; the setting is saved.
void AHUDZendavo::ButOcultarTicker()
{
	// The outcome depends on TickersVer: a shown bar is hidden, a hidden one is shown when
	// favourites exist. With none, TickersVer stays false, yet the options panel still closes and
	// the save still runs.
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// While this flag is set, ButZendavo offers to show the bar even if TickersVer is true.
	// Pressing the button ends that state, whichever branch runs.
	TickerEsperaFavoritos = false;
	UVerticalBoxSlot* RanuraMovil = RanuraVertical(MenuArriba, TEXT("HorizontalBoxMobile"));
	if (J->ZendavoVariables.TickersVer)
	{
		Visibilidad(MenuArriba, TEXT("HorizontalBoxArriba"), Colapsado);
		J->ZendavoVariables.TickersVer = false;
		Visibilidad(MenuArriba, TEXT("HorizontalTicker"), Colapsado);
		const UWidget* Movil = ShellUtil::Hijo(MenuArriba, TEXT("HorizontalBoxMobile"));
		if (Movil && Movil->GetVisibility() == Visible)
		{
			Visibilidad(MenuArriba, TEXT("VerticalBoxZendavo"), Colapsado);
			Visibilidad(MenuArriba, TEXT("HorizontalBoxArriba"), Colapsado);
		}
		if (RanuraMovil)
		{
			RanuraMovil->SetPadding(FMargin(0.f, 0.f, 0.f, 100.f));
		}
	}
	else if (!J->Favoritos.IsEmpty())
	{
		J->ZendavoVariables.TickersVer = true;
		Visibilidad(MenuArriba, TEXT("HorizontalTicker"), Visible);
		Visibilidad(MenuArriba, TEXT("HorizontalBoxArriba"), Visible);
		if (RanuraMovil)
		{
			// The top margin of 60 leaves room for the strip, whose height is also 60 in
			// AnchoTicker. Hiding the bar takes it back to 0, and the bottom margin stays at 100
			// both ways.
			RanuraMovil->SetPadding(FMargin(0.f, 60.f, 0.f, 100.f));
		}
	}
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
	J->GuardarPartida();
}

namespace
{
	const TCHAR* const RankingMadrid = TEXT("&Merca=ESI500000000&Plaza=55");
}

// Builds one entry and appends it to FilasTicker without putting it on screen, so callers follow a
// batch with ColocaTicker. If the widget cannot be created, nothing is appended and null comes
// back.
UUserWidTicker* AHUDZendavo::NuevaFilaTicker(const FDatosGrafico& Valor, int32 Tipo)
{
	UUserWidTicker* Fila = CreaDe<UUserWidTicker>(this, TEXT("/Game/Geometry/Meshes/WidgetTicker.WidgetTicker_C"));
	if (Fila)
	{
		Fila->Tipo = Tipo;
		Fila->Inicia(Valor);
		// Written after Inicia, so the entry ends up holding the record exactly as the caller gave
		// it.
		Fila->Valor = Valor;
		FilasTicker.Add(Fila);
	}
	return Fila;
}

// Replaces the entries with those of a server list: a count, a bracket, then the records. In
// "12[..." the bracket is at index 2 and the two characters before it are the count. The search
// starts at index 1, so a leading bracket has no count to its left and is not taken. Without a
// bracket the count is 0 and the bar ends up empty.
void AHUDZendavo::RellenaTicker(FString Texto)
{
	UZendavoGameInstance* J = Juego();
	FilasTicker.Empty();
	const int32 Corchete = Texto.Len() > 1 ? Texto.Find(TEXT("["), ESearchCase::CaseSensitive, ESearchDir::FromStart, 1) : INDEX_NONE;
	const int32 Cuenta = Corchete == INDEX_NONE ? 0 : UZendavoGameInstance::TextoAEntero(Texto.Left(Corchete));
	int32 P = Corchete;
	for (int32 I = 0; I < Cuenta && P >= 0 && P + 1 < Texto.Len(); ++I)
	{
		// Reading starts one past P, and the record's end becomes the next P, so one separator is
		// stepped over between records.
		const FDatosGrafico Registro = UZendavoGameInstance::ParseaDatosGrafico(Texto, P + 1, P);
		// A cut list stops where it ends instead of reading past it.
		if (Registro.PosicionFin <= P)
		{
			break;
		}
		P = Registro.PosicionFin;
		NuevaFilaTicker(Registro, 0);
	}
	ColocaTicker();
	// PideRanking chose this box when it sent the request. It is applied now because the entries
	// it belongs to exist from here on, and the session's copy follows it.
	MuestraCajaTicker(CajaTickerHUD);
	if (J)
	{
		J->CajaTicker = CajaTickerHUD;
		AplicaTemaTicker(J->TemaTicker);
	}
}

// Rebuilds the panel of the current orientation from FilasTicker, resizes the strip and then
// refreshes the walls in the scene. Call it after changing the list; the box and theme are applied
// separately by the callers.
void AHUDZendavo::ColocaTicker()
{
	UPanelWidget* Caja =
	    ShellUtil::Hijo<UPanelWidget>(MenuArriba, OrientacionTicker == 0 ? TEXT("HorizontalTicker") : TEXT("VerticalTicker"));
	if (Caja)
	{
		// Without this the entries of the previous list would stay in the panel beside the new
		// ones.
		Caja->ClearChildren();
		for (int32 J = 0; J < FilasTicker.Num(); ++J)
		{
			if (UUserWidTicker* Fila = FilasTicker[J].Get())
			{
				Fila->Indice = J;
				UPanelSlot* Ranura = Caja->AddChild(Fila);
				if (UHorizontalBoxSlot* H = Cast<UHorizontalBoxSlot>(Ranura))
				{
					H->SetVerticalAlignment(VAlign_Top);
				}
				else if (UVerticalBoxSlot* V = Cast<UVerticalBoxSlot>(Ranura))
				{
					V->SetVerticalAlignment(VAlign_Top);
				}
			}
		}
		if (OrientacionTicker == 0)
		{
			Caja->SetVisibility(Visible);
		}
	}
	AnchoTicker();
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// Walls and entries pair by position.
	for (int32 I = 0; I < J->TickersMundo.Num(); ++I)
	{
		AActorTicker* Pared = J->TickersMundo[I].Get();
		// A wall whose first tag does not match still uses up its index, so the entry at that
		// position goes to no wall. An entry with a last price of 0 is skipped, and its wall is
		// not reloaded.
		if (Pared && !Pared->Tags.IsEmpty() && Pared->Tags[0].ToString().Contains(TEXT("ActorTickerArriba"), ESearchCase::IgnoreCase) &&
		    FilasTicker.IsValidIndex(I) && FilasTicker[I] && FilasTicker[I]->Valor.Ultimo != 0)
		{
			Pared->RecargaMonitor(FilasTicker[I]->Valor);
		}
	}
}

void AHUDZendavo::AnchoTicker()
{
	const UZendavoGameInstance* J = Juego();
	if (J && J->Mobile)
	{
		return;
	}
	UCanvasPanelSlot* Ranura = RanuraLienzo(MenuArriba, TEXT("HorizontalBoxArriba"));
	if (Ranura == nullptr)
	{
		return;
	}
	const double Ancho = UWidgetLayoutLibrary::GetViewportSize(this).X;
	// Each entry counts for 110 units. On a 1280 wide viewport 10 entries need 1100 and get it,
	// since 1150 fits; 12 would need 1320, so the strip is held to 1230.
	const double Tira = FilasTicker.Num() * 110.0;
	Ranura->SetSize(FVector2D(Ancho >= Tira + 50 ? Tira : Ancho - 50, 60));
}

void AHUDZendavo::MuestraCajaTicker(int32 Caja)
{
	for (const TObjectPtr<UUserWidTicker>& Fila : FilasTicker)
	{
		if (Fila)
		{
			Fila->PonTitulosCajas(Caja);
		}
	}
}

void AHUDZendavo::AplicaTemaTicker(int32 Tema)
{
	for (const TObjectPtr<UUserWidTicker>& Fila : FilasTicker)
	{
		if (Fila)
		{
			Fila->AplicaTema(Tema);
		}
	}
	// The label offers the other theme: at 0 it reads Dark, and ButDark then moves to 1.
	ShellUtil::PonTexto(MenuArriba, TEXT("TextDarkBo"), Tema != 0 ? TEXT("Light") : TEXT("Dark"));
}

// The title and the box number change at once, while the old entries stay until a reply reaches
// RellenaTicker.
void AHUDZendavo::PideRanking(int32 Tipo, int32 Caja, const TCHAR* Titulo)
{
	EnviaPeticionHUD(FString::Printf(TEXT("/UsersFavoritosUnreal?Tipo=%d"), Tipo) + RankingMadrid, 0);
	CajaTickerHUD = Caja;
	ShellUtil::PonTexto(MenuArriba, TEXT("TextTickerOp"), Titulo);
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
}

void AHUDZendavo::ButCambioSuben() { PideRanking(1, 1, TEXT("+ Suben")); }
void AHUDZendavo::ButCambioBajan() { PideRanking(2, 1, TEXT("+ Bajan")); }
void AHUDZendavo::ButCambioVolumen() { PideRanking(3, 1, TEXT("+ Volumen")); }
void AHUDZendavo::ButCambioMensajes() { PideRanking(3, 3, TEXT("+ Mensajes")); }

void AHUDZendavo::ButCambioFavorito()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	FilasTicker.Empty();
	for (const FDatosGrafico& Valor : J->Favoritos)
	{
		NuevaFilaTicker(Valor, 0);
	}
	ColocaTicker();
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
	// Favourites have no gains box.
	CajaTickerHUD = J->CajaTicker == 4 ? 0 : J->CajaTicker;
	// The session's CajaTicker is left alone: after ButCambioCartera it is still 4, and the
	// favourites show box 0.
	MuestraCajaTicker(CajaTickerHUD);
	AplicaTemaTicker(J->TemaTicker);
	ShellUtil::PonTexto(MenuArriba, TEXT("TextTickerOp"), TEXT("Favoritos"));
}

void AHUDZendavo::ButCambioCartera()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	FilasTicker.Empty();
	for (const FDatosCartera& Posicion : J->Posiciones)
	{
		NuevaFilaTicker(Posicion.Grafico, 1);
	}
	CajaTickerHUD = 4;
	ColocaTicker();
	MuestraCajaTicker(4);
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
	J->CajaTicker = 4;
	AplicaTemaTicker(J->TemaTicker);
	ShellUtil::PonTexto(MenuArriba, TEXT("TextTickerOp"), TEXT("Cartera"));
}

void AHUDZendavo::ButCambioPos()
{
	UZendavoGameInstance* J = Juego();
	FString Titulo;
	UUserWidTicker* Ultima = nullptr;
	for (const TObjectPtr<UUserWidTicker>& Fila : FilasTicker)
	{
		if (Fila)
		{
			// The entries step one by one and the last one names the button, which holds as long
			// as they all show the same box. MuestraCajaTicker puts them in step after a refill.
			Titulo = Fila->SiguienteCaja();
			Ultima = Fila.Get();
		}
	}
	if (Ultima)
	{
		ShellUtil::PonTexto(MenuArriba, TEXT("TextButPos"), Titulo);
		if (J)
		{
			J->CajaTicker = Ultima->CajaActual;
		}
	}
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
}

void AHUDZendavo::ButDark()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	J->TemaTicker = J->TemaTicker == 0 ? 1 : 0;
	AplicaTemaTicker(J->TemaTicker);
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
}

void AHUDZendavo::ButZendavo()
{
	const UZendavoGameInstance* J = Juego();
	ShellUtil::PonTexto(MenuArriba, TEXT("TexOcolya"),
	    J && J->ZendavoVariables.TickersVer && !TickerEsperaFavoritos ? TEXT("Ocultar Ticker") : TEXT("Mostrar Ticker"));
	UWidget* Panel = ShellUtil::Hijo(MenuArriba, TEXT("BorderTicker"));
	if (Panel == nullptr)
	{
		return;
	}
	if (Panel->GetVisibility() == Visible)
	{
		Panel->SetVisibility(Colapsado);
	}
	else
	{
		Panel->SetVisibility(Visible);
		// RelojesMenuArriba collapses the panel once more than 8 seconds have passed since this
		// time: opened at 100, it goes just after 108.
		HoraTicker = GetWorld() ? float(GetWorld()->GetTimeSeconds()) : 0.f;
	}
}

void AHUDZendavo::ButConfTicker() { Visibilidad(MenuArriba, TEXT("BorderTicker"), Visible); }

void AHUDZendavo::ButCambioFavo() { Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado); }

void AHUDZendavo::RankingRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	// This has to pass before the body is read, because the lines below use the response without
	// testing it.
	if (!HayRespuesta(Juego(), Respuesta, bConectado))
	{
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	// A bare refusal is short: the bar keeps what it shows.
	if (Respuesta->GetResponseCode() == 200 && Cuerpo.Len() > 10)
	{
		RellenaTicker(Cuerpo);
	}
}

// The result is not looked at: a failed ping also restarts the 60 second count, which
// RelojServidores parks at -1 while a request is out.
void AHUDZendavo::PingRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado) { TiempoServidores = 0.f; }
