#include "Social/UserWidFoto.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/Platform/DesktopPlatform.h"
#include "Http/Interfaces/IHttpResponse.h"
#include "ImageWrapper/IImageWrapperModule.h"
#include "Market/UserWidBuscar.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/OpenUrlIOS.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "UMG/UMG.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

IMPLEMENT_KALV_CLASS(UUserWidFoto)
{
	KPROP(ImagenLoad);
	KPROP(Valor);
	KPROP(Oscuro);
	KPROP(TextoGrande);
	KPROP(Imagen);
	KFUNC(ButCambiarForo);
	KFUNC(ButCargarImagen);
	KFUNC(ButCerrar);
	KFUNC(ButDark);
	KFUNC(ButEnviarChat);
	KFUNC(ButLarge);
	KFUNC(ButLink);
	KFUNC(ButtonDisco);
	KFUNC(ButtonFace);
	KFUNC(ButtonInsta);
	KFUNC(ButtonServidor);
	KFUNC(ButtonTwitter);
}

namespace
{
	constexpr const TCHAR* ClaseBuscar = TEXT("/Game/Geometry/Meshes/WidgetBuscarValor.WidgetBuscarValor_C");

	// A transient R, G, B, A texture holding those pixels; null when it cannot be made.
	UTexture2D* TexturaRgba(int32 Ancho, int32 Alto, const TArray<uint8>& Rgba)
	{
		UTexture2D* Textura = UTexture2D::CreateTransient(Ancho, Alto, PF_R8G8B8A8);
		if (Textura == nullptr || Textura->GetPlatformData() == nullptr || Textura->GetPlatformData()->Mips.IsEmpty())
		{
			return nullptr;
		}
		FByteBulkData& Mip = Textura->GetPlatformData()->Mips[0].BulkData;
		if (Mip.GetBulkDataSize() != int64(Rgba.Num()))
		{
			return nullptr;
		}
		std::memcpy(Mip.Lock(LOCK_READ_WRITE), Rgba.GetData(), size_t(Rgba.Num()));
		Mip.Unlock();
		Textura->UpdateResource();
		return Textura;
	}

	// The whole file, when it is a regular file no larger than the limit.
	bool LeeArchivo(const FString& Ruta, int64 Limite, TArray<uint8>& Bytes)
	{
		namespace fs = std::filesystem;
		std::error_code Error;
		const fs::path Camino(Ruta.ToUtf8());
		if (!fs::is_regular_file(Camino, Error))
		{
			return false;
		}
		const std::uintmax_t Tamano = fs::file_size(Camino, Error);
		if (Error || Tamano == 0 || Tamano > std::uintmax_t(Limite))
		{
			return false;
		}
		std::ifstream Archivo(Camino, std::ios::binary);
		Bytes.SetNum(int32(Tamano));
		return bool(Archivo.read(reinterpret_cast<char*>(Bytes.GetData()), std::streamsize(Tamano)));
	}
}

void UUserWidFoto::NativeConstruct()
{
	Super::NativeConstruct();
	const TCHAR* const Enlaces[][2] = {{TEXT("ButDark"), TEXT("ButDark")}, {TEXT("ButLarge"), TEXT("ButLarge")},
	    {TEXT("ButtonServidor"), TEXT("ButtonServidor")}, {TEXT("ButtonDisco"), TEXT("ButtonDisco")},
	    {TEXT("ButtonTwitter"), TEXT("ButtonTwitter")}, {TEXT("ButtonFace"), TEXT("ButtonFace")},
	    {TEXT("ButtonInsta"), TEXT("ButtonInsta")}, {TEXT("ButLink"), TEXT("ButLink")}, {TEXT("ButEnviarChat"), TEXT("ButEnviarChat")},
	    {TEXT("ButCargarImagen"), TEXT("ButCargarImagen")}, {TEXT("ButCambiarForo"), TEXT("ButCambiarForo")},
	    {TEXT("ButtonCerrar"), TEXT("ButCerrar")}, {TEXT("ButCerrar"), TEXT("ButCerrar")}};
	for (const auto& E : Enlaces)
	{
		ShellUtil::EnlazaPulsado(this, E[0], this, E[1]);
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!(J && J->Mobile))
	{
		// The frame has its own close button, and the desktop its own file dialog button.
		for (const TCHAR* Nombre : {TEXT("ButCargarImagen"), TEXT("ButtonCerrar"), TEXT("ButCerrar")})
		{
			ShellUtil::Visibilidad(this, Nombre, ESlateVisibility::Collapsed);
		}
	}
	if (UImage* Vista = ShellUtil::Hijo<UImage>(this, TEXT("ImageFoto")))
	{
		Vista->SetBrushFromTexture(nullptr, false);
	}
	ShellUtil::Visibilidad(this, TEXT("ButCargarImagen1"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("ButCargarImagen"), ESlateVisibility::Collapsed);
}

void UUserWidFoto::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	if (ImagenLoad.Len() > 4)
	{
		const FString Ruta = std::move(ImagenLoad);
		ImagenLoad.Empty();
		// Only a picture file is read; any other path, or a file that is no picture, leaves the
		// picture as it was.
		if (EsNombreImagen(Ruta))
		{
			Carga(Ruta, false);
		}
	}
}

FString UUserWidFoto::TextoPixeles(int32 InAncho, int32 InAlto) { return FString::Printf(TEXT("%dx%d Pixels"), InAncho, InAlto); }

FString UUserWidFoto::TextoKb(int64 Bytes) { return FString::Printf(TEXT("%lldKb"), static_cast<long long>(Bytes / 1024)); }

bool UUserWidFoto::EsNombreImagen(const FString& Ruta)
{
	for (const TCHAR* Fin : {TEXT(".png"), TEXT(".jpg"), TEXT(".jpeg")})
	{
		if (Ruta.EndsWith(Fin, ESearchCase::IgnoreCase) && Ruta.Len() > FString(Fin).Len())
		{
			return true;
		}
	}
	return false;
}

void UUserWidFoto::PonValor(FString ValorISIN, FString ValorPlaza)
{
	Valor.ISIN = ValorISIN;
	Valor.Plaza = ValorPlaza;
	Llamadas.Add(TEXT("PonValor ") + ValorISIN + TEXT(" ") + ValorPlaza);
}

void UUserWidFoto::Direccion(const FString& NombreLargo, const FString& TextoBoton)
{
	ShellUtil::Visibilidad(this, TEXT("BoxEnviar"), ESlateVisibility::Visible);
	if (UEditableTextBase* Texto = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("TextEnviarChat")))
	{
		Texto->SetHintText(FText::FromString(TEXT("Escriba su mensaje para ") + NombreLargo));
	}
	if (UWidget* Boton = ShellUtil::Hijo(this, TEXT("TextoEnviar")))
	{
		Boton->SetToolTipText(FText::FromString(TEXT("Enviar mensaje a ") + NombreLargo));
	}
	ShellUtil::PonTexto(this, TEXT("TextoEnviar"), TextoBoton);
}

void UUserWidFoto::PonerDestinatario(const FDatosGrafico& Destino)
{
	Llamadas.Add(TEXT("PonerDestinatario ") + Destino.ISIN);
	Valor = Destino;
	Direccion(Valor.NombreLargo, Valor.Nombre.IsEmpty() ? FString(TEXT("ENVIAR")) : TEXT("ENVIAR a ") + Valor.Nombre);
}

void UUserWidFoto::TextosTamano(int32 InAncho, int32 InAlto, int64 Bytes)
{
	Ancho = InAncho;
	Alto = InAlto;
	ShellUtil::PonTexto(this, TEXT("TextTama"), TextoPixeles(InAncho, InAlto));
	ShellUtil::PonTexto(this, TEXT("TextSize"), TextoKb(Bytes));
}

void UUserWidFoto::MuestraTextura(UTexture2D* Textura)
{
	Imagen = Textura;
	if (UImage* Vista = ShellUtil::Hijo<UImage>(this, TEXT("ImageFoto")))
	{
		Vista->SetBrushFromTexture(Textura, false);
	}
}

void UUserWidFoto::BorraImagen()
{
	MuestraTextura(nullptr);
	BytesImagen.Empty();
	Pixeles.Empty();
	Ancho = 0;
	Alto = 0;
	ShellUtil::PonTexto(this, TEXT("TextTama"), FString());
	ShellUtil::PonTexto(this, TEXT("TextSize"), FString());
}

void UUserWidFoto::VerImagen(int32 InAncho, int32 InAlto, const TArray<FColor>& InPixeles)
{
	Llamadas.Add(FString::Printf(TEXT("VerImagen %d %d"), InAncho, InAlto));
	if (InAncho <= 0 || InAlto <= 0 || int64(InPixeles.Num()) != int64(InAncho) * InAlto)
	{
		return;
	}
	const TSharedPtr<IImageWrapper> Jpeg = FImageWrapperModule::Get().CreateImageWrapper(EImageFormat::JPEG);
	// FColor is laid out B, G, R, A: the pixels go in as they are.
	if (!Jpeg || !Jpeg->SetRaw(InPixeles.GetData(), int64(InPixeles.Num()) * 4, InAncho, InAlto, ERGBFormat::BGRA, 8))
	{
		return;
	}
	TArray<uint8> Comprimida = Jpeg->GetCompressed(0);
	if (Comprimida.IsEmpty())
	{
		return;
	}
	BytesImagen = std::move(Comprimida);
	Pixeles = InPixeles;
	TextosTamano(InAncho, InAlto, BytesImagen.Num());
	TArray<uint8> Rgba;
	if (Jpeg->GetRaw(ERGBFormat::RGBA, 8, Rgba))
	{
		if (UTexture2D* Textura = TexturaRgba(Jpeg->GetWidth(), Jpeg->GetHeight(), Rgba))
		{
			MuestraTextura(Textura);
		}
	}
	if (!Valor.ISIN.Equals(TEXT("Todas"), ESearchCase::IgnoreCase))
	{
		Direccion(Valor.NombreLargo, TEXT("ENVIAR a ") + Valor.Nombre);
	}
}

UTexture2D* UUserWidFoto::CargarArchivoImagen(FString Ruta) { return Carga(Ruta, true); }

UTexture2D* UUserWidFoto::Carga(const FString& Ruta, bool bBorraSiFalla)
{
	Llamadas.Add(TEXT("CargarArchivoImagen ") + Ruta);
	TArray<uint8> Bytes;
	IImageWrapperModule& Modulo = FImageWrapperModule::Get();
	const EImageFormat Formato =
	    LeeArchivo(Ruta, MaxBytesImagen, Bytes) ? Modulo.DetectImageFormat(Bytes.GetData(), Bytes.Num()) : EImageFormat::Invalid;
	// Only what the forum can show goes up: PNG or JPEG of a size the server takes.
	const TSharedPtr<IImageWrapper> Envoltura =
	    Formato == EImageFormat::PNG || Formato == EImageFormat::JPEG ? Modulo.CreateImageWrapper(Formato) : nullptr;
	TArray<uint8> Rgba;
	const bool bLeida = Envoltura && Envoltura->SetCompressed(Bytes.GetData(), Bytes.Num()) && Envoltura->GetWidth() <= MaxLadoImagen &&
	                    Envoltura->GetHeight() <= MaxLadoImagen && Envoltura->GetRaw(ERGBFormat::RGBA, 8, Rgba);
	UTexture2D* Textura = bLeida ? TexturaRgba(Envoltura->GetWidth(), Envoltura->GetHeight(), Rgba) : nullptr;
	if (Textura == nullptr)
	{
		// What is not shown is not sent either.
		if (bBorraSiFalla)
		{
			BorraImagen();
		}
		return nullptr;
	}
	Textura->NeverStream = true;
	BytesImagen = std::move(Bytes);
	Pixeles.Empty();
	TextosTamano(Envoltura->GetWidth(), Envoltura->GetHeight(), BytesImagen.Num());
	MuestraTextura(Textura);
	return Textura;
}

void UUserWidFoto::ButCargarImagen()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J && J->Mobile)
	{
		return;
	}
	IDesktopPlatform* Escritorio = FDesktopPlatformModule::Get();
	TArray<FString> Archivos;
	if (Escritorio == nullptr ||
	    !Escritorio->OpenFileDialog(nullptr, TEXT("Choose Image"), FPaths::ProjectContentDir(), FString(),
	        TEXT("Image Files (*.png; *.jpg| *.png;*.jpg)"), EFileDialogFlags::None, Archivos) ||
	    Archivos.IsEmpty())
	{
		// A cancelled dialog leaves the picture as it was.
		return;
	}
	CargarArchivoImagen(Archivos[0]);
}

void UUserWidFoto::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidFoto::ButCambiarForo()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	UClass* Clase = LoadClass<UUserWidget>(nullptr, ClaseBuscar);
	UUserWidBuscar* Buscar = Clase ? Cast<UUserWidBuscar>(CreateWidget<UUserWidget>(this, Clase)) : nullptr;
	if (Buscar == nullptr)
	{
		return;
	}
	Buscar->Modo = 0;
	Buscar->DuenoFoto = this;
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	const bool bMovil = J && J->Mobile;
	if (bMovil && Hud)
	{
		Hud->MuestraEnCaja(Buscar);
	}
	else
	{
		Buscar->AddToViewport(0);
	}
	ShellUtil::PonTexto(Buscar, TEXT("TextNombre"), TEXT("Cambiar de Foro"));
	ShellUtil::Visibilidad(Buscar, TEXT("ImageUser"), ESlateVisibility::Hidden);
	ShellUtil::Visibilidad(Buscar, TEXT("ImageMercado"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(Buscar, TEXT("GridPanelUser"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(Buscar, TEXT("GridPanel"), ESlateVisibility::Visible);
	if (UEditableTextBase* Texto = ShellUtil::Hijo<UEditableTextBase>(Buscar, TEXT("TextBuscarValor")))
	{
		Texto->SetHintText(FText::FromString(TEXT("Buscar Valor")));
		Texto->SetText(FText());
		if (!bMovil)
		{
			Texto->SetKeyboardFocus();
		}
	}
}

bool UUserWidFoto::PideLogin() const
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J && J->Logeado != 0)
	{
		return false;
	}
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->ButLogin();
	}
	return true;
}

void UUserWidFoto::ButEnviarChat()
{
	if (PideLogin())
	{
		return;
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const UEditableTextBase* Entrada = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("TextEnviarChat"));
	const FString Texto = FTextoForo::CodificaMensaje(Entrada ? Entrada->GetText().ToString() : FString());
	if (Texto.IsEmpty() || J == nullptr)
	{
		return;
	}
	ShellUtil::Visibilidad(this, TEXT("TextEnviarChat"), ESlateVisibility::Hidden);
	ShellUtil::Visibilidad(this, TEXT("ButEnviarChat"), ESlateVisibility::Hidden);
	ShellUtil::Visibilidad(this, TEXT("TextEnviandoMensaje"), ESlateVisibility::Visible);
	ShellUtil::PonTexto(this, TEXT("TextEnviandoMensaje"), TEXT("Enviando Mensaje"));
	const TSharedRef<IHttpRequest> Peticion = FHttpModule::Get().CreateRequest();
	// The value's codes come from replies: encoded, so that none of them changes the query.
	UZendavoGameInstance::PreparaPeticion(*Peticion, J->UrlServidor + TEXT("/MensajeNuevo?Tipo=FotoUnreal&ISIN=") +
	                                                     FTextoForo::CodificaParametro(Valor.ISIN) + TEXT("&Plaza=") +
	                                                     FTextoForo::CodificaParametro(Valor.Plaza) + TEXT("&Men=") + Texto + TEXT("&ik=") +
	                                                     FString::FromInt(J->Personaje.IdUser) + TEXT("&Uk=") + J->IkUser);
	Peticion->SetVerb(TEXT("POST"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("image/jpeg"));
	Peticion->SetContent(BytesImagen);
	Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidFoto::RespuestaEnvioFoto);
	Peticion->ProcessRequest();
}

void UUserWidFoto::VuelveAComponer()
{
	ShellUtil::Visibilidad(this, TEXT("TextEnviandoMensaje"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("TextEnviarChat"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("ButEnviarChat"), ESlateVisibility::Visible);
}

void UUserWidFoto::RespuestaEnvioFoto(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		FTextoForo::AvisoSinRespuesta(this);
		VuelveAComponer();
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		// Refused: the text stays for another try.
		VuelveAComponer();
		return;
	}
	ShellUtil::PonTexto(this, TEXT("TextEnviandoMensaje"), TEXT("Mensaje Enviado correctamente"));
	ButCerrar();
}

void UUserWidFoto::PideEnlace(int32 Destino)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	const TSharedRef<IHttpRequest> Peticion = FHttpModule::Get().CreateRequest();
	UZendavoGameInstance::PreparaPeticion(*Peticion, J->UrlServidor + TEXT("/ForoUnreal?Tipo=Foto&ISIN=Foto&Plaza=&Uk=") + J->IkUser +
	                                                     TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser));
	Peticion->SetVerb(TEXT("POST"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("image/jpeg"));
	Peticion->SetContent(BytesImagen);
	switch (Destino)
	{
	case 1: Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidFoto::RespuestaCompartirFace); break;
	case 2: Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidFoto::RespuestaCompartirTwitter); break;
	default: Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidFoto::RespuestaEnlace); break;
	}
	Peticion->ProcessRequest();
}

bool UUserWidFoto::MuestraEnlace(const FHttpResponsePtr& Respuesta, bool bConectado, FString& Enlace)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		FTextoForo::AvisoSinRespuesta(this);
		return false;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		return false;
	}
	Enlace = Respuesta->GetContentAsString();
	ShellUtil::PonTexto(this, TEXT("TextLink"), Enlace);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxLink"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("ButLink"), ESlateVisibility::Visible);
	return true;
}

void UUserWidFoto::RespuestaEnlace(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	FString Enlace;
	MuestraEnlace(Respuesta, bConectado, Enlace);
}

void UUserWidFoto::RespuestaCompartirFace(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	FString Enlace;
	if (MuestraEnlace(Respuesta, bConectado, Enlace))
	{
		UOpenUrlIOS::LaunchURLForIos(WebFacebook + TEXT("/sharer/sharer.php?u=") + FGenericPlatformHttp::UrlEncode(Enlace));
	}
}

void UUserWidFoto::RespuestaCompartirTwitter(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	FString Enlace;
	if (MuestraEnlace(Respuesta, bConectado, Enlace))
	{
		UOpenUrlIOS::LaunchURLForIos(WebTwitter + TEXT("/intent/tweet?text=Zendavo&url=") + FGenericPlatformHttp::UrlEncode(Enlace));
	}
}

void UUserWidFoto::ButtonServidor()
{
	if (PideLogin())
	{
		return;
	}
	PideEnlace(0);
	ShellUtil::Visibilidad(this, TEXT("ButtonServidor"), ESlateVisibility::Collapsed);
}

void UUserWidFoto::ButtonFace()
{
	if (!PideLogin())
	{
		PideEnlace(1);
	}
}

void UUserWidFoto::ButtonTwitter()
{
	if (!PideLogin())
	{
		PideEnlace(2);
	}
}

void UUserWidFoto::ButLink()
{
	if (PideLogin())
	{
		return;
	}
	if (const UTextBlock* Enlace = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextLink")); Enlace && !Enlace->GetText().IsEmpty())
	{
		UOpenUrlIOS::LaunchURLForIos(Enlace->GetText().ToString());
	}
}

void UUserWidFoto::ButtonDisco() {}

void UUserWidFoto::ButtonInsta() {}

void UUserWidFoto::ButDark()
{
	Oscuro = Oscuro == 1 ? 0 : 1;
	AplicaTema();
}

void UUserWidFoto::ButLarge()
{
	TextoGrande = TextoGrande == 0 ? 1 : 0;
	AplicaTema();
}

void UUserWidFoto::AplicaTema()
{
	ShellUtil::PonTexto(this, TEXT("TextDark"), Oscuro != 0 ? TEXT("Light") : TEXT("Dark"));
	if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("Border3d")))
	{
		Fondo->SetBrushColor(Oscuro != 0 ? FLinearColor(FColor(100, 100, 100, 255)) : FLinearColor(FColor(0x9C, 0xBC, 0xFF, 0xCC)));
	}
	AplicaTamano();
}

void UUserWidFoto::AplicaTamano()
{
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), TextoGrande == 1 ? TEXT("Small") : TEXT("Large"));
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxInfo")))
	{
		Caja->SetHeightOverride(float(AltoInfo));
		Caja->SetWidthOverride(float(AnchoInfo));
	}
}

void UUserWidFoto::AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca)
{
	TamanoAjustado = FVector2D(NuevoAncho, NuevoAlto);
	const int32 W = FMath::RoundToInt(NuevoAncho);
	const int32 H = FMath::RoundToInt(NuevoAlto);
	if (W != AnchoInfo)
	{
		AltoInfo = H;
		AnchoInfo = W - 10;
	}
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxInfo")))
	{
		Caja->SetHeightOverride(float(H));
		Caja->SetWidthOverride(float(AnchoInfo));
	}
}

void UUserWidFoto::ButCerrar()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	if (Hud == nullptr)
	{
		return;
	}
	for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
	{
		if (V && V->Tipo == 10 && V->WindFotos.Get() == this)
		{
			V->ButCerrar();
			return;
		}
	}
}
