// The game instance's own source: its reflection, start-up, the back button, alarm clicks, images, favourites, menu openers.
#include "Session/ZendavoGameInstance.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "ImageWrapper/IImageWrapperModule.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstanceComun.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Shell/ThirdPersonCharacter.h"
#include "Shell/UserWidServerListaPeq.h"

#include <cstdlib>
#include <cstring>

using namespace JuegoComun;

DEFINE_LOG_CATEGORY(LogZendavo);

// Members and methods missing from this list, such as Favoritos or GuardarPartida, are plain C++
// and are not registered for lookup by name.
IMPLEMENT_KALV_CLASS(UZendavoGameInstance)
{
	KPROP(ISIN);
	KPROP(IdUserNew);
	KPROP(IkUser);
	KPROP(Pass);
	KPROP(Personaje);
	KPROP(VentanasWorkDef);
	KPROP(VentanasValorDef);
	KPROP(VentanasValor2D);
	KPROP(BuscarValoresGuardo);
	KPROP(BuscarUsuarioGuardo);
	KPROP(VenMercadoIns);
	KPROP(VenCarteraIns);
	KPROP(VenChatIns);
	KPROP(VenAlarmasIns);
	KPROP(VenGraficoIns);
	KPROP(VenTicksIns);
	KPROP(VenUserIns);
	KPROP(VenNoticiasIns);
	KPROP(VenTecnicoIns);
	KPROP(VenInfoIns);
	KPROP(ZendavoVariables);
	KPROP(UserIDUnreal);
	KPROP(AutoLogin);
	KPROP(ServerNombre);
	KPROP(ServerID);
	KPROP(TecladoShow);
	KPROP(Mobile);

	KFUNC(InitJuego);
	KFUNC(Login);
	KFUNC(DeepLink);
	KFUNC(BotonAtras);
	KFUNC(CambioMapa);
	KFUNC(OcultoUsuario);
	KFUNC(AcceptClicked);
	KFUNC(AcceptClickedPrivado);
	KFUNC(PreparaMundo);
	KFUNC(ConectaServidor);
}

namespace
{
	// The local data server answers the data and the web paths alike.
	const TCHAR* const UrlPorDefecto = TEXT("http://127.0.0.1:8421");

	// Reads a base address from an environment variable. Unset or empty gives the default
	// silently; a text that is no http or https address gives it too, with an error in the log.
	FString LeeAjusteUrl(const char* Variable)
	{
		const char* Valor = std::getenv(Variable);
		if (Valor == nullptr || *Valor == 0)
		{
			return UrlPorDefecto;
		}
		FString Url = FString(Valor).TrimStartAndEnd();
		if (!EsDireccionAbsoluta(Url))
		{
			UE_LOG(LogZendavo, Error, TEXT("%s is not an http:// or https:// address; using %s"), Variable, UrlPorDefecto);
			return UrlPorDefecto;
		}
		// Paths are appended with their own leading "/", as "/Condiciones" is; a slash left here
		// would double it.
		while (Url.EndsWith(TEXT("/")))
		{
			Url.LeftChopInline(1);
		}
		return Url;
	}
}

// UrlCondiciones is built from UrlWeb, which works because the header declares UrlWeb first and
// members are initialised in declaration order.
UZendavoGameInstance::UZendavoGameInstance()
    : UrlServidor(LeeAjusteUrl("KALV_SERVER_URL")), UrlWeb(LeeAjusteUrl("KALV_WEB_URL")), UrlIntradia(LeeAjusteUrl("KALV_INTRADAY_URL")),
      UrlRegulador(LeeAjusteUrl("KALV_REGULATOR_URL")), UrlCrecimiento(LeeAjusteUrl("KALV_GROWTH_URL")),
      UrlFicheroTicks(LeeAjusteUrl("KALV_TICKS_URL")), UrlPidoTicks(LeeAjusteUrl("KALV_TRADES_URL")),
      UrlCondiciones(UrlWeb + TEXT("/Condiciones"))
{
	GraficoDefecto.TipoGrafico = 2;
}

void UZendavoGameInstance::Init()
{
	Super::Init();
	ModuloHttp = &FHttpModule::Get();
	FOutputDeviceNull Nulo;
	// The load is called by name, so no C++ declaration of it is needed; Nulo swallows whatever
	// text the call prints.
	CallFunctionByNameWithArguments(TEXT("CargarPartida"), Nulo, nullptr, true);
	HoraRespuesta = FDateTime::Now();
	if (GEngine)
	{
		GEngine->OnNetworkFailure().AddUObject(this, &UZendavoGameInstance::FalloRed);
	}
}

void UZendavoGameInstance::Shutdown() { Super::Shutdown(); }

FString UZendavoGameInstance::InitJuego() { return ISIN; }

// Returns 1 when the press has been used up and 0 when it is left to the caller. One press acts on
// one window at most: the first in the list whose IsMaxiMini is 0.
int32 UZendavoGameInstance::BotonAtras()
{
	if (TecladoShow)
	{
		// The keyboard takes the back press.
		return 1;
	}
	AHUDZendavo* Hud = HUD.Get();
	if (Hud == nullptr)
	{
		return 0;
	}
	for (const TObjectPtr<UUserWidgetVetana>& Ventana : Hud->VentanasAbiertas)
	{
		if (Ventana && Ventana->Geometria.IsMaxiMini == 0)
		{
			if (MenusOcultos == 1)
			{
				Ventana->ButtonPantallaCompleta();
			}
			else
			{
				Ventana->Minimizar();
			}
			// Leaving at once also means the loop does not go on over a list that the window's own
			// method may have changed.
			return 1;
		}
	}
	return 0;
}

void UZendavoGameInstance::CambioMapa(int32 Mapa)
{
	// The scene is set before the level is opened, so code that starts with the new level already
	// finds Modo 3, the work space.
	Modo = 3;
	TipoWorkSpace = 3;
	ControlVersion();
	UGameplayStatics::OpenLevel(this, FName(TEXT("/Game/WorkSpace/Maps/WorkSpace")), true, TEXT("IBEX3"));
}

void UZendavoGameInstance::OcultoUsuario()
{
	// Without a player character, or with one of another class, the cast gives null and nothing
	// happens.
	if (AThirdPersonCharacter* Avatar = Cast<AThirdPersonCharacter>(UGameplayStatics::GetPlayerCharacter(this, 0)))
	{
		Avatar->Change();
	}
}

void UZendavoGameInstance::AcceptClicked(int32 Id)
{
	AHUDZendavo* Hud = HUD.Get();
	if (Hud == nullptr)
	{
		return;
	}
	// Opening a window may change the list; walk a copy of the entries concerned.
	const TArray<FDatosAlarma> Avisos = Alarmas.FilterByPredicate([Id](const FDatosAlarma& A) { return A.IdAlarma == Id; });
	for (const FDatosAlarma& Aviso : Avisos)
	{
		// The type decides which window opens and also which fields of the alarm hold its data.
		// The chart, forum and ticks windows get the address of Grafico inside the local copy,
		// which is gone once this method returns.
		switch (Aviso.Tipo)
		{
		case 0:
		case 1:
		case 2: Hud->AbrirGrafico(nullptr, &Aviso.Grafico, INDEX_NONE, 0); break;
		case 4: Hud->AbrirForo(nullptr, &Aviso.Grafico, INDEX_NONE); break;
		case 5: Hud->AbrirTicks(nullptr, &Aviso.Grafico, INDEX_NONE, 0); break;
		// Here the user's name is in Texto2 and the id in Numero.
		case 7: Hud->AbrirUsuario(INDEX_NONE, Aviso.Texto2, Aviso.Numero, 1); break;
		// Here the name is in Plaza and the id is decimal text in ISIN; a text that is no number
		// gives id 0.
		case 8: Hud->AbrirUsuario(INDEX_NONE, Aviso.Plaza, TextoAEntero(Aviso.ISIN), 0); break;
		default: break;
		}
	}
}

void UZendavoGameInstance::AcceptClickedPrivado(FString NombrePri, int32 IduPri)
{
	if (AHUDZendavo* Hud = HUD.Get())
	{
		// The same call as for an alarm of type 7, with the name and id handed in directly.
		Hud->AbrirUsuario(INDEX_NONE, NombrePri, IduPri, 1);
	}
}

void UZendavoGameInstance::GuardarPartida()
{
	FOutputDeviceNull Nulo;
	// The name is meant for the Blueprint function: this method of the same name is not among the
	// KFUNC entries.
	CallFunctionByNameWithArguments(TEXT("GuardarPartida"), Nulo, nullptr, true);
}

// Unpacks the bytes to 8-bit BGRA and copies them into the first mip of a new texture. Each step
// that fails gives null, so callers must test the result. Nothing here keeps a reference to the
// texture; that is left to the caller.
UTexture2D* UZendavoGameInstance::DecodificaImagen(TArray<uint8> Bytes)
{
	if (Bytes.IsEmpty())
	{
		return nullptr;
	}
	IImageWrapperModule& Modulo = FImageWrapperModule::Get();
	// The format is worked out from the bytes themselves, so no file name or content type is
	// needed.
	TSharedPtr<IImageWrapper> Imagen = Modulo.CreateImageWrapper(Modulo.DetectImageFormat(Bytes.GetData(), Bytes.Num()));
	if (!Imagen || !Imagen->SetCompressed(Bytes.GetData(), Bytes.Num()))
	{
		return nullptr;
	}
	TArray<uint8> Pixeles;
	const int32 Ancho = Imagen->GetWidth();
	const int32 Alto = Imagen->GetHeight();
	// Four bytes a pixel: 64 by 32 must give 8192 bytes. The product is taken on 64 bits because
	// the sides come from the image and could overflow 32.
	if (!Imagen->GetRaw(ERGBFormat::BGRA, 8, Pixeles) || Ancho <= 0 || Alto <= 0 || int64(Pixeles.Num()) != int64(Ancho) * Alto * 4)
	{
		return nullptr;
	}
	UTexture2D* Textura = UTexture2D::CreateTransient(Ancho, Alto, PF_B8G8R8A8);
	if (Textura == nullptr || Textura->GetPlatformData() == nullptr || Textura->GetPlatformData()->Mips.IsEmpty())
	{
		return nullptr;
	}
	FByteBulkData& Mip = Textura->GetPlatformData()->Mips[0].BulkData;
	// The copy below writes Pixeles.Num() bytes, so the mip must be exactly that long.
	if (Mip.GetBulkDataSize() != Pixeles.Num())
	{
		return nullptr;
	}
	std::memcpy(Mip.Lock(LOCK_READ_WRITE), Pixeles.GetData(), static_cast<SIZE_T>(Pixeles.Num()));
	Mip.Unlock();
	// Comes after Unlock: it builds the render resource from the pixels just written.
	Textura->UpdateResource();
	return Textura;
}

// Gives 0 when there is no world, controller or actor, which a caller cannot tell from an actor
// right at the camera. An actor without a root component is measured from the world's origin.
float UZendavoGameInstance::DistanciaCamara(AActor* Actor) const
{
	UWorld* Mundo = GetWorld();
	APlayerController* Controlador = Mundo ? Mundo->GetFirstPlayerController() : nullptr;
	if (Controlador == nullptr || Actor == nullptr)
	{
		return 0.0f;
	}
	FVector Camara;
	FRotator Giro;
	Controlador->GetPlayerViewPoint(Camara, Giro);
	const USceneComponent* Raiz = Actor->GetRootComponent();
	const FVector Posicion = Raiz ? Raiz->GetComponentLocation() : FVector::ZeroVector;
	return static_cast<float>(FVector::Distance(Camara, Posicion));
}

// Favourites.

void UZendavoGameInstance::AnadirFavorito(FString ValorISIN, FString Plaza)
{
	// Without a session the login is opened and the favourite is not kept for later: the user has
	// to add it again.
	if (Logeado == 0)
	{
		if (AHUDZendavo* Hud = HUD.Get())
		{
			Hud->ButLogin();
		}
		return;
	}
	// Favoritos is not touched here; the reply goes to the handler of channel 3.
	EnviaPeticion(TEXT("/CotizacionComprar?Tipo=Unreal&Estado=FavoritoAdd&ISIN=") + ValorISIN + TEXT("&Plaza=") + Plaza + TEXT("&Uk=") +
	                  IkUser + TEXT("&ik=") + FString::FromInt(Personaje.IdUser),
	    3);
}

// Rebuilds the favourites strip of the top menu from Favoritos; on touch layouts it hides the
// strip and its button instead.
void UZendavoGameInstance::RellenaFavoritos()
{
	AHUDZendavo* Hud = HUD.Get();
	UUserWidget* Menu = Hud ? Hud->MenuArriba.Get() : nullptr;
	if (Mobile)
	{
		ShellUtil::Visibilidad(Menu, TEXT("ScrollBoxFavoritos"), ESlateVisibility::Collapsed);
		ShellUtil::Visibilidad(Menu, TEXT("ButtonFavoritos"), ESlateVisibility::Collapsed);
		return;
	}
	UScrollBox* Tira = ShellUtil::Hijo<UScrollBox>(Menu, TEXT("ScrollBoxFavoritos"));
	// The loop below uses Hud without a test, counting on no strip being found when there is no
	// HUD and so no menu.
	if (Tira == nullptr)
	{
		return;
	}
	// Emptied before the entry class is loaded, so a failed load leaves an empty strip rather than
	// old entries.
	Tira->ClearChildren();
	UClass* Clase = LoadClass<UUserWidServerListaPeq>(nullptr, UUserWidServerListaPeq::Ruta);
	UWorld* Mundo = GetWorld();
	if (Clase == nullptr || Mundo == nullptr)
	{
		return;
	}
	for (int32 I = 0; I < Favoritos.Num(); ++I)
	{
		const FDatosGrafico& Favorito = Favoritos[I];
		UUserWidServerListaPeq* Entrada = CreateWidget<UUserWidServerListaPeq>(Mundo, Clase);
		if (Entrada == nullptr)
		{
			return;
		}
		// The entry is given its index in Favoritos, which holds for the list's present order.
		Entrada->PonFavorito(I, Favorito.ISIN, Favorito.Plaza);
		ShellUtil::PonTexto(Entrada, TEXT("TexServer"), Favorito.NombreLargo);
		if (UTextBlock* Cambio = ShellUtil::Hijo<UTextBlock>(Entrada, TEXT("TextUser")))
		{
			// A Diferencia of -0.5 is handed to the HUD's formatter as "-0.50%".
			Cambio->SetText(FText::FromString(Hud->FormateaNumero(FString::Printf(TEXT("%.2f%%"), Favorito.Diferencia), 0)));
			// The colour follows the last price against the previous one, not the rounded
			// percentage: a tiny rise shown as 0.00 still gets the rising colour.
			const FColor Color = Favorito.Ultimo > Favorito.Anterior    ? ColorSubeOscuro
			                     : Favorito.Ultimo == Favorito.Anterior ? ColorIgualOscuro
			                                                            : ColorBajaOscuro;
			// Channels over 255, without gamma.
			Cambio->SetColorAndOpacity(FSlateColor(FLinearColor(Color.R / 255.f, Color.G / 255.f, Color.B / 255.f, Color.A / 255.f)));
		}
		if (UScrollBoxSlot* Hueco = Cast<UScrollBoxSlot>(Tira->AddChild(Entrada)))
		{
			Hueco->SetPadding(FMargin(0.f, 1.f, 0.f, 0.f));
		}
	}
}

UZendavoGameInstance::FAbridoresMenu UZendavoGameInstance::TomaAbridoresMenu()
{
	// Both pointers are read before the fields are cleared. An opener that has closed meanwhile
	// reads null, and a second call with no new opener gives two nulls. The result holds plain
	// pointers, so it is for immediate use.
	const FAbridoresMenu Abridores{GraficoMenu.Get(), MallaMenu.Get()};
	GraficoMenu = nullptr;
	MallaMenu = nullptr;
	return Abridores;
}
