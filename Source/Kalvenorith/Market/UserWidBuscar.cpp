/*
 * Runs the search window for values and users: it shows the recently chosen entries, asks the
 * server again whenever the typed text changes, and acts on the row picked. Text goes through
 * Busca and EnviaPeticion to a numbered request, and EsVigente lets through only the reply to the
 * latest number, which rebuilds the rows. What a pick does depends on the owner set on the window,
 * or on Modo when there is none. The recent lists are kept as JSON text in the game instance and
 * are read again before each change.
 */
#include "Market/UserWidBuscar.h"

#include "Chart/GraficoStockActor.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidBuscarRow.h"
#include "Market/UserWidBuscarUserRow.h"
#include "Market/UserWidMalla.h"
#include "Scene/ActorTicker.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidFoto.h"
#include "UMG/UMG.h"
#include "Json/JsonObjectConverter.h"

#include <limits>

IMPLEMENT_KALV_CLASS(UUserWidBuscar)
{
	// These are the methods NativeConstruct binds by name, so a rename here must be matched there.
	KFUNC(ButCerrar);
	KFUNC(ButDark);
	KFUNC(ButLarge);
	KFUNC(OnLoginTextChanged);
	KFUNC(OnChatTextCommitted);
}

namespace
{
	const TCHAR* const RutaFilaValor = TEXT("/Game/Geometry/Meshes/WidgetValorBuscar.WidgetValorBuscar_C");
	const TCHAR* const RutaFilaUsuario = TEXT("/Game/Geometry/Meshes/WidgetUserBuscar.WidgetUserBuscar_C");

	// Gives null when the layout cannot be loaded. The callers then skip that row and carry on
	// with the rest.
	template <typename T>
	T* CreaFila(const UUserWidget* Ventana, const TCHAR* Ruta)
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
		return Clase ? CreateWidget<T>(Ventana->GetWorld(), Clase) : nullptr;
	}

	// The saved list read again, its arrays cut to the entries all of them hold: a damaged save
	// gives fewer entries, never a read past an array.
	FDatosVentanas LeeRecientes(const FString& Json, int32 Columnas)
	{
		FDatosVentanas Lista;
		if (!Json.IsEmpty() && !FJsonObjectConverter::JsonObjectStringToUStruct(Json, &Lista))
		{
			Lista = FDatosVentanas();
		}
		// Example: a count of 5 with 5 ISINs, 5 markets and 3 names leaves 3 entries, and a
		// negative count leaves none.
		int32 N = FMath::Max(0, Lista.Ventanas);
		N = FMath::Min(N, Lista.ISIN.Num());
		N = FMath::Min(N, Lista.Plaza.Num());
		N = FMath::Min(N, Lista.Nombre.Num());
		// Four columns means the list of values, whose tickers are kept in ConfiXML. The list of
		// users has three and leaves that array alone.
		if (Columnas == 4)
		{
			N = FMath::Min(N, Lista.ConfiXML.Num());
			Lista.ConfiXML.SetNum(N);
		}
		Lista.ISIN.SetNum(N);
		Lista.Plaza.SetNum(N);
		Lista.Nombre.SetNum(N);
		Lista.Ventanas = N;
		return Lista;
	}

	// Keeps at most MaxRecientes - 1 entries before a new one goes first.
	void HazSitio(FDatosVentanas& Lista, bool bConTicker)
	{
		// One place is left free for the insert that follows: a full list of MaxRecientes entries
		// loses its last, which is the oldest because new ones go in at index 0.
		const int32 Tope = UUserWidBuscar::MaxRecientes - 1;
		if (Lista.Ventanas > Tope)
		{
			Lista.Ventanas = Tope;
			Lista.ISIN.SetNum(Tope);
			Lista.Plaza.SetNum(Tope);
			Lista.Nombre.SetNum(Tope);
			if (bConTicker)
			{
				Lista.ConfiXML.SetNum(Tope);
			}
		}
	}

	// A user id as a whole number; a field with decimals is cut, never rounded through a float.
	int32 LeeId(std::u16string_view Campo)
	{
		int64 Entero = 0;
		if (FLectorCampos::TextoAEntero(Campo, Entero))
		{
			// Clamped before the cast, so 3000000000 becomes 2147483647 instead of wrapping to a
			// negative id.
			return static_cast<int32>(FMath::Clamp<int64>(Entero, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
		}
		double Decimal = 0.0;
		if (FLectorCampos::TextoADecimal(Campo, Decimal) && FMath::IsFinite(Decimal))
		{
			return static_cast<int32>(FMath::Clamp<double>(Decimal, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
		}
		// Text that is no number at all gives id 0.
		return 0;
	}
}

UZendavoGameInstance* UUserWidBuscar::Juego() const { return ShellUtil::GetJuego(this); }

// The full name goes to NombreLargo and the ticker to Nombre; the rows, the recent list and the
// views opened from here rely on that split.
FDatosGrafico UUserWidBuscar::Resultado(
    const FString& Nombre, const FString& Ticker, float Diferencia, const FString& ISIN, const FString& Plaza)
{
	FDatosGrafico D;
	D.NombreLargo = Nombre;
	D.Nombre = Ticker;
	D.Diferencia = Diferencia;
	D.ISIN = ISIN;
	D.Plaza = Plaza;
	return D;
}

UUserWidBuscar* UUserWidBuscar::AbreParaObjeto3D(const UObject* Contexto, AGraficoStockActor* Grafico, AActorTicker* Ticker)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(Contexto);
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetBuscarValor.WidgetBuscarValor_C"));
	UUserWidBuscar* Ventana = Clase && Contexto ? CreateWidget<UUserWidBuscar>(Contexto->GetWorld(), Clase) : nullptr;
	if (Ventana == nullptr)
	{
		return nullptr;
	}
	// The owners are set before the window goes on screen, because NativeConstruct asks DuenoEs3D
	// to decide whether the text box takes the keyboard.
	Ventana->DuenoGrafico = Grafico;
	Ventana->DuenoTicker = Ticker;
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	if (J && J->Mobile && Hud)
	{
		Hud->MuestraEnCaja(Ventana);
	}
	else
	{
		Ventana->AddToViewport(0);
	}
	return Ventana;
}

void UUserWidBuscar::NativeConstruct()
{
	Super::NativeConstruct();
	UZendavoGameInstance* J = Juego();
	// A widget is constructed again each time it is put back on screen. Without this guard
	// CreaRecientes would add the recent rows a second time and the set-up would be repeated.
	if (!bConstruido)
	{
		bConstruido = true;
		ModuloHttp = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
		ShellUtil::EnlazaPulsado(this, TEXT("ButDark"), this, TEXT("ButDark"));
		ShellUtil::EnlazaPulsado(this, TEXT("ButLArge"), this, TEXT("ButLarge"));
		ShellUtil::EnlazaPulsado(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
		ShellUtil::EnlazaPulsado(this, TEXT("ButCerrar1"), this, TEXT("ButCerrar"));
		if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("TextBuscarValor")))
		{
			FOnEditableTextChangedEvent::FDelegate Cambio;
			Cambio.BindUFunction(this, FName(TEXT("OnLoginTextChanged")));
			Caja->OnTextChanged.AddUnique(Cambio);
			FOnEditableTextCommittedEvent::FDelegate Fin;
			Fin.BindUFunction(this, FName(TEXT("OnChatTextCommitted")));
			Caja->OnTextCommitted.AddUnique(Fin);
			if (DuenoEs3D())
			{
				Caja->SetKeyboardFocus();
			}
		}
		CreaRecientes();
	}
	// The list a menu holds is built with its menu, long before anyone types in it.
	if (J && GetParent() == nullptr)
	{
		J->TecladoShow = true;
	}
	if (!J || !J->Mobile)
	{
		ShellUtil::Visibilidad(this, TEXT("ButCerrar1"), ESlateVisibility::Collapsed);
	}
}

void UUserWidBuscar::CreaRecientes()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	if (Modo == 1)
	{
		J->UsuariosBuscados = LeeRecientes(J->BuscarUsuarioGuardo, 3);
		const FDatosVentanas& L = J->UsuariosBuscados;
		for (int32 I = 0; I < L.Ventanas; ++I)
		{
			if (UUserWidBuscarUserRow* Fila = CreaFila<UUserWidBuscarUserRow>(this, RutaFilaUsuario))
			{
				// The user list borrows the columns of the value list: ISIN holds the id as text
				// and Plaza the avatar. SeleccionaUsuario writes them the same way.
				Fila->Usuario.Nombre = L.Nombre[I];
				Fila->Usuario.IdUsuario = LeeId(*L.ISIN[I]);
				Fila->Usuario.Avatar = L.Plaza[I];
				Fila->Dueno = this;
				Fila->FormatoDark = FormatoDark;
				FilasUsuarios.Add(Fila);
			}
		}
		MuestraUsuarios();
		return;
	}
	J->ValoresBuscados = LeeRecientes(J->BuscarValoresGuardo, 4);
	const FDatosVentanas& L = J->ValoresBuscados;
	for (int32 I = 0; I < L.Ventanas; ++I)
	{
		// Here Nombre is the long name and ConfiXML the ticker, the reverse of what RecuerdaValor
		// stores. No price change is saved, so recent rows start at 0.
		if (UUserWidBuscarRow* Fila = CreaFilaValor(Resultado(L.Nombre[I], L.ConfiXML[I], 0.0f, L.ISIN[I], L.Plaza[I])))
		{
			FilasValores.Add(Fila);
		}
	}
	MuestraValores();
}

UUserWidBuscarRow* UUserWidBuscar::CreaFilaValor(const FDatosGrafico& Datos)
{
	UUserWidBuscarRow* Fila = CreaFila<UUserWidBuscarRow>(this, RutaFilaValor);
	if (Fila)
	{
		Fila->Datos = Datos;
		Fila->Dueno = this;
		Fila->FormatoDark = FormatoDark;
	}
	return Fila;
}

void UUserWidBuscar::BuscarValores(FString Texto) { Busca(PeticionValores, Texto); }

void UUserWidBuscar::BuscarUsuarios(FString Texto) { Busca(PeticionUsuarios, Texto); }

void UUserWidBuscar::Busca(int32 Tipo, const FString& Texto)
{
	if (Texto.IsEmpty())
	{
		// A reply still on its way was for a text that is gone.
		++UltimaPeticion;
		return;
	}
	const TCHAR* Ruta =
	    Tipo == PeticionUsuarios ? TEXT("/ValoresPidoUnreal?Tipo=BuUs&Buscar=") : TEXT("/ValoresPidoUnreal?Tipo=BuVa&Buscar=");
	// The text is encoded so that a sign such as & stays part of it: "A&B" is sent as "A%26B" and
	// does not start another parameter.
	EnviaPeticion(Ruta + FGenericPlatformHttp::UrlEncode(Texto), Tipo);
}

void UUserWidBuscar::EnviaPeticion(FString Ruta, int32 Tipo)
{
	UZendavoGameInstance* J = Juego();
	FHttpModule& Modulo = ModuloHttp ? *ModuloHttp : FHttpModule::Get();
	FString Url = (J ? J->UrlServidor : FString()) + Ruta;
	// The typed text is already encoded by now; this deals with spaces in the server address or in
	// the fixed part of the path.
	Url.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// The lambda keeps its own copy of this number. If requests 4 and 5 are both out,
	// UltimaPeticion is 5, so reply 4 is dropped even when it arrives last.
	const int32 Numero = ++UltimaPeticion;
	const bool bUsuarios = Tipo == PeticionUsuarios;
	// The weak binding keeps the lambda from running once this widget is gone, so its use of this
	// is tied to the widget's life.
	Peticion->OnProcessRequestComplete().BindWeakLambda(this,
	    [this, Numero, bUsuarios](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
	    {
		    if (EsVigente(Numero, R, bConectado))
		    {
			    bUsuarios ? RespuestaUsuarios(P, R, bConectado) : RespuestaValores(P, R, bConectado);
		    }
	    });
	Peticion->SetURL(Url);
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Peticion->ProcessRequest();
}

// True lets the reply reach its handler, which reports a lost connection itself. A superseded
// request gets its warning here instead, so each failure is told once.
bool UUserWidBuscar::EsVigente(int32 Numero, const FHttpResponsePtr& Respuesta, bool bConectado)
{
	if (Numero == UltimaPeticion)
	{
		return true;
	}
	// An older text's reply would replace the rows of the newer one; its lost connection is still news.
	if (!bConectado || !Respuesta.IsValid())
	{
		AvisaSinRespuesta();
	}
	return false;
}

void UUserWidBuscar::AvisaSinRespuesta()
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->MuestraAviso(
		    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
	}
}

void UUserWidBuscar::RespuestaValores(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		AvisaSinRespuesta();
		return;
	}
	// With another response code the rows are not touched, and the previous ones are simply laid
	// out again below.
	if (Respuesta->GetResponseCode() == 200)
	{
		FilasValores.Reset();
		const FString Cuerpo = Respuesta->GetContentAsString();
		FLectorCampos L(Cuerpo);
		// The reply is a count followed by five fields for each value, read strictly in order.
		const int32 N = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
		// The count decides, but no row is made past the end of the reply.
		for (int32 I = 0; I < N && L.Restantes() > 1; ++I)
		{
			// Each field is read into a local first, because C++ does not fix the order in which
			// call arguments are evaluated and reads inside the call could swap fields.
			const FString Nombre = L.LeeTexto();
			const FString Ticker = L.LeeTexto();
			const float Diferencia = UZendavoGameInstance::TextoAFloat(L.LeeTexto());
			const FString ISIN = L.LeeTexto();
			const FString Plaza = L.LeeTexto();
			if (UUserWidBuscarRow* Fila = CreaFilaValor(Resultado(Nombre, Ticker, Diferencia, ISIN, Plaza)))
			{
				FilasValores.Add(Fila);
			}
		}
	}
	MuestraValores();
}

void UUserWidBuscar::RespuestaUsuarios(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		AvisaSinRespuesta();
		return;
	}
	if (Respuesta->GetResponseCode() == 200)
	{
		// The value rows go as well, so that an index can no longer select one of them while users
		// are on show.
		FilasValores.Reset();
		FilasUsuarios.Reset();
		const FString Cuerpo = Respuesta->GetContentAsString();
		FLectorCampos L(Cuerpo);
		const int32 N = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
		for (int32 I = 0; I < N && L.Restantes() > 1; ++I)
		{
			FDatosUsuario U;
			U.Nombre = L.LeeTexto();
			U.IdUsuario = LeeId(L.Siguiente());
			U.Avatar = L.LeeTexto();
			U.Conectado = L.LeeTexto();
			U.Donde = L.LeeTexto();
			if (UUserWidBuscarUserRow* Fila = CreaFila<UUserWidBuscarUserRow>(this, RutaFilaUsuario))
			{
				Fila->Usuario = U;
				Fila->Dueno = this;
				Fila->FormatoDark = FormatoDark;
				FilasUsuarios.Add(Fila);
			}
		}
	}
	MuestraUsuarios();
}

// Replaces the rows in the panel with those of the array. A panel with fewer than two children is
// not the expected layout and is left as it is.
template <typename TFila>
void UUserWidBuscar::MuestraFilas(const TArray<TObjectPtr<TFila>>& Filas)
{
	UPanelWidget* Lista = ShellUtil::Hijo<UPanelWidget>(this, TEXT("ScrollValores"));
	if (Lista == nullptr || Lista->GetChildrenCount() < 2)
	{
		return;
	}
	// The first two children are the layout's own.
	while (Lista->GetChildrenCount() > 2)
	{
		// Taken from the end, so the layout's first two children keep their places.
		Lista->RemoveChildAt(Lista->GetChildrenCount() - 1);
	}
	for (int32 I = 0; I < Filas.Num(); ++I)
	{
		if (TFila* Fila = Filas[I].Get())
		{
			Lista->AddChild(Fila);
			// The index is the place in the array, not in the panel, since the selection methods
			// look the row up by it. An empty entry is skipped but still uses up its number.
			Fila->Indice = I;
			Fila->PonParidad(I % 2);
		}
	}
}

void UUserWidBuscar::MuestraValores() { MuestraFilas(FilasValores); }

void UUserWidBuscar::MuestraUsuarios() { MuestraFilas(FilasUsuarios); }

// Runs on each edit without waiting for a pause; the request numbers are what keep quick typing
// from showing the rows of an earlier text.
void UUserWidBuscar::OnLoginTextChanged(const FText& Texto)
{
	UZendavoGameInstance* J = Juego();
	if (J)
	{
		J->TecladoShow = true;
	}
	const FString Buscado = Texto.ToString();
	if (Modo == 0 || Modo == 2 || Modo == 3)
	{
		Busca(PeticionValores, Buscado);
	}
	else if (Modo == 1)
	{
		Busca(PeticionUsuarios, Buscado);
	}
	ShellUtil::Visibilidad(this, TEXT("BorderNoDatos"), ESlateVisibility::Collapsed);
}

void UUserWidBuscar::OnChatTextCommitted(const FText&, ETextCommit::Type Forma)
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->TecladoShow = false;
	}
	if (Forma == ETextCommit::OnCleared)
	{
		ShellUtil::PonTexto(this, TEXT("TextBuscarValor"), FString());
	}
}

// Puts a chosen value at the head of the recent list and saves it.
void UUserWidBuscar::RecuerdaValor(const FDatosGrafico& Valor)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// Read again: another search window may have changed the list since this one was built.
	FDatosVentanas L = LeeRecientes(J->BuscarValoresGuardo, 4);
	// Values are matched by ISIN alone, ignoring case. One already listed keeps its place, and
	// nothing is written to the save.
	if (L.ISIN.ContainsByPredicate([&Valor](const FString& ISIN) { return ISIN.Equals(Valor.ISIN, ESearchCase::IgnoreCase); }))
	{
		J->ValoresBuscados = std::move(L);
		return;
	}
	// Room is made before the count goes up, and the four arrays then get their insert at 0
	// together, which keeps each entry on one index across them.
	HazSitio(L, true);
	++L.Ventanas;
	L.ISIN.Insert(Valor.ISIN, 0);
	L.Plaza.Insert(Valor.Plaza, 0);
	L.Nombre.Insert(Valor.NombreLargo, 0);
	L.ConfiXML.Insert(Valor.Nombre, 0);
	// The text must be renewed before GuardarPartida, as it is the form LeeRecientes reads back.
	FJsonObjectConverter::UStructToJsonObjectString(L, J->BuscarValoresGuardo);
	J->ValoresBuscados = std::move(L);
	J->GuardarPartida();
}

void UUserWidBuscar::SeleccionaValor(int32 Indice)
{
	if (!FilasValores.IsValidIndex(Indice) || !FilasValores[Indice])
	{
		return;
	}
	// A copy, so the value does not depend on the row while the window closes or its rows change.
	const FDatosGrafico Valor = FilasValores[Indice]->Datos;
	// An owner that went while the window was up takes nothing, and nothing else acts in its place.
	if (DuenoFoto.IsStale() || DuenoMalla.IsStale() || DuenoGrafico.IsStale() || DuenoTicker.IsStale())
	{
		Cierra();
		return;
	}
	if (UUserWidFoto* Foto = DuenoFoto.Get())
	{
		Foto->PonerDestinatario(Valor);
		Cierra();
		return;
	}
	// The grid is the one owner that leaves the window open, so several charts can be added in a
	// row.
	if (UUserWidMalla* Malla = DuenoMalla.Get())
	{
		Malla->AnadirGrafico(Valor, FString());
		return;
	}
	if (AGraficoStockActor* Grafico = DuenoGrafico.Get())
	{
		Grafico->PideValor(Valor);
		Cierra();
		return;
	}
	if (AActorTicker* Ticker = DuenoTicker.Get())
	{
		Ticker->RecargaMonitor(Valor);
		Cierra();
		return;
	}
	// Reached only without an owner: picks made for a photo, a grid or a 3D object do not enter
	// the recent list.
	RecuerdaValor(Valor);
	UZendavoGameInstance* J = Juego();
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	switch (Modo)
	{
	case 0:
		if (Hud)
		{
			Hud->AbrirGrafico(nullptr, &Valor, -1, 0);
		}
		Cierra();
		break;
	case 2:
		if (J)
		{
			J->AnadirFavorito(Valor.ISIN, Valor.Plaza);
		}
		Cierra();
		break;
	case 3:
		if (Hud)
		{
			Hud->AbrirDialogoComprar(&Valor);
		}
		Cierra();
		break;
	default: break;
	}
}

// Opens the trades of the row's value whatever the owner or Modo, and does not add it to the
// recent list.
void UUserWidBuscar::AbreTicksValor(int32 Indice)
{
	if (!FilasValores.IsValidIndex(Indice) || !FilasValores[Indice])
	{
		return;
	}
	const FDatosGrafico Valor = FilasValores[Indice]->Datos;
	UZendavoGameInstance* J = Juego();
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->AbrirTicks(nullptr, &Valor, -1, 0);
	}
	ShellUtil::PonTexto(this, TEXT("TextBuscarValor"), FString());
	Cierra();
}

// Works as AbreTicksValor does, but opens the value's forum.
void UUserWidBuscar::AbreForoValor(int32 Indice)
{
	if (!FilasValores.IsValidIndex(Indice) || !FilasValores[Indice])
	{
		return;
	}
	const FDatosGrafico Valor = FilasValores[Indice]->Datos;
	UZendavoGameInstance* J = Juego();
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->AbrirForo(nullptr, &Valor, -1);
	}
	ShellUtil::PonTexto(this, TEXT("TextBuscarValor"), FString());
	Cierra();
}

void UUserWidBuscar::SeleccionaUsuario(int32 Indice)
{
	if (!FilasUsuarios.IsValidIndex(Indice) || !FilasUsuarios[Indice])
	{
		return;
	}
	const FDatosUsuario Usuario = FilasUsuarios[Indice]->Usuario;
	UZendavoGameInstance* J = Juego();
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->AbrirUsuario(-1, Usuario.Nombre, Usuario.IdUsuario, 0);
	}
	if (J)
	{
		FDatosVentanas L = LeeRecientes(J->BuscarUsuarioGuardo, 3);
		// Users are matched by name, ignoring case, where values go by ISIN. Only a new name
		// changes the list and saves it.
		if (!L.Nombre.ContainsByPredicate([&Usuario](const FString& N) { return N.Equals(Usuario.Nombre, ESearchCase::IgnoreCase); }))
		{
			HazSitio(L, false);
			++L.Ventanas;
			L.Nombre.Insert(Usuario.Nombre, 0);
			L.ISIN.Insert(FString::FromInt(Usuario.IdUsuario), 0);
			L.Plaza.Insert(Usuario.Avatar, 0);
			FJsonObjectConverter::UStructToJsonObjectString(L, J->BuscarUsuarioGuardo);
			J->UsuariosBuscados = std::move(L);
			J->GuardarPartida();
		}
		else
		{
			J->UsuariosBuscados = std::move(L);
		}
	}
	Cierra();
}

void UUserWidBuscar::ButCerrar() { Cierra(); }

// A window standing alone is removed, while one held by a parent is only hidden, because
// NativeConstruct's set-up and its rows serve again at the next search.
void UUserWidBuscar::Cierra()
{
	UZendavoGameInstance* J = Juego();
	if (J)
	{
		J->TecladoShow = false;
	}
	if (GetParent() != nullptr)
	{
		// The list of the HUD's menu stays in its menu for the next search: its boxes are emptied and it hides.
		SetVisibility(ESlateVisibility::Collapsed);
		if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
		{
			Hud->VaciaBusquedas();
		}
		return;
	}
	RemoveFromParent();
}

void UUserWidBuscar::ButDark()
{
	if (FormatoDark == 1)
	{
		// The caption names the theme the next press will give, not the one just set. FormatoDark
		// 1 is the dark one.
		ShellUtil::PonTexto(this, TEXT("TextDark"), TEXT("Dark"));
		FormatoDark = 0;
		if (UBorder* Borde = ShellUtil::Hijo<UBorder>(this, TEXT("Border3d")))
		{
			Borde->SetBrushColor(FLinearColor(FColor::FromHex(TEXT("9CBCFFCC"))));
			// The title and the captions stay readable on either background.
			Borde->SetContentColorAndOpacity(FLinearColor(FColor(0x16, 0x32, 0x4f)));
		}
	}
	else
	{
		ShellUtil::PonTexto(this, TEXT("TextDark"), TEXT("Light"));
		FormatoDark = 1;
		if (UBorder* Borde = ShellUtil::Hijo<UBorder>(this, TEXT("Border3d")))
		{
			Borde->SetBrushColor(FLinearColor(FColor(100, 100, 100, 255)));
			Borde->SetContentColorAndOpacity(FLinearColor::White);
		}
	}
	for (int32 I = FilasValores.Num() - 1; I >= 0; --I)
	{
		if (FilasValores[I])
		{
			FilasValores[I]->PonDark(FormatoDark);
		}
	}
}

void UUserWidBuscar::ButLarge()
{
	// Must come before the flip, as it tests the old value: going from 0 to 1 the caption turns to
	// "Small", which is what the next press gives.
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), FormatoLarge == 1 ? TEXT("Large") : TEXT("Small"));
	FormatoLarge = FormatoLarge == 1 ? 0 : 1;
	for (int32 I = FilasValores.Num() - 1; I >= 0; --I)
	{
		if (FilasValores[I])
		{
			FilasValores[I]->PonFuentes();
		}
	}
	// Passing the saved width back makes it equal to itself, so AjustaTamano does not take its
	// margin off a second time.
	AjustaTamano(AnchoGuardado, AltoGuardado);
}

// Lays the list out for a given width and height. A negative size removes the override and lets
// the content decide.
void UUserWidBuscar::AjustaTamano(int32 Ancho, int32 Alto)
{
	if (Ancho != AnchoGuardado)
	{
		AltoGuardado = Alto;
		// Ten units are kept back from the width: 500 is saved as 490. The comparison above is
		// with this reduced figure.
		AnchoGuardado = Ancho - 10;
	}
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxTicks")))
	{
		Alto >= 0 ? Caja->SetHeightOverride(static_cast<float>(Alto)) : Caja->ClearHeightOverride();
		AnchoGuardado >= 0 ? Caja->SetWidthOverride(static_cast<float>(AnchoGuardado)) : Caja->ClearWidthOverride();
	}
	if (UGridPanel* Cabecera = ShellUtil::Hijo<UGridPanel>(this, TEXT("GridPanel")))
	{
		// Columns give way from the right as the list narrows, a weight of 0.01 leaving them
		// almost no room. A width of 400 is saved as 390, so column 4 keeps its share while 5 and
		// 6 shrink.
		Cabecera->SetColumnFill(6, AnchoGuardado >= 450 ? 2.0f : 0.01f);
		Cabecera->SetColumnFill(5, AnchoGuardado >= 400 ? 2.0f : 0.01f);
		Cabecera->SetColumnFill(4, AnchoGuardado >= 320 ? 2.0f : 0.01f);
	}
}
