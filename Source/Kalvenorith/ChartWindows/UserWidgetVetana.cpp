#include "ChartWindows/UserWidgetVetana.h"

#include "Engine/SWindow.h"
#include "Engine/World.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"
#include "UMG/UMGSettings.h"

IMPLEMENT_KALV_CLASS(UUserWidgetVetana)
{
	KPROP(TipoVentana);
	KPROP(EstadoVentana);
	KPROP(Miniatura);
	KPROP(CajaContenido);
	KPROP(WindChat);
	KPROP(WindGrafico);
	KPROP(WindTicks);
	KPROP(WindCartera);
	KPROP(WindAlarmas);
	KPROP(WindUser);
	KPROP(WindMalla);
	KPROP(WindInfo);
	KPROP(WindNoticias);
	KPROP(WindTecnico);
	KPROP(WindFotos);
	KPROP(WindMercado);
	KFUNC(ButCerrar);
	KFUNC(ButDark);
	KFUNC(ButLArge);
	KFUNC(ButMaximize);
	KFUNC(ButMinimize);
	KFUNC(ButtonPantallaCompleta);
	KFUNC(Minimizar);
	KFUNC(Restaurar);
}

namespace
{
	const FLinearColor CajaClara = FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("F4F6F8FF")));
	const FLinearColor CajaOscura = FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("1E232BFF")));
	const FLinearColor TextoClaro = FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("16324FFF")));
	const FLinearColor TextoOscuro = FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("E8ECF2FF")));

	// The content's own dark flag where it keeps one.
	int32* OscuroDe(UUserWidget* Contenido)
	{
		if (UUserWidInformacion* Info = Cast<UUserWidInformacion>(Contenido))
		{
			return &Info->Oscuro;
		}
		if (UUserWidFoto* Foto = Cast<UUserWidFoto>(Contenido))
		{
			return &Foto->Oscuro;
		}
		return nullptr;
	}
}

void UUserWidgetVetana::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	CajaContenido = Cast<USizeBox>(GetWidgetFromName(TEXT("SizeBoxCaja1")));
	for (const TCHAR* Boton : {TEXT("ButCerrar"), TEXT("ButDark"), TEXT("ButLArge"), TEXT("ButMaximize"), TEXT("ButMinimize")})
	{
		ShellUtil::EnlazaBoton(this, Boton, this, Boton);
	}
	if (Miniatura == nullptr)
	{
		if (UClass* Clase = LoadClass<UUserWidget>(nullptr, RutaMiniatura))
		{
			Miniatura = CreateWidget<UUserWidget>(GetWorld(), Clase);
			ShellUtil::EnlazaBoton(Miniatura.Get(), TEXT("ButMiniatura"), this, TEXT("Restaurar"));
		}
	}
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	UPanelWidget* Barra = Hud ? ShellUtil::Hijo<UPanelWidget>(Hud->MenuAbajo.Get(), TEXT("ScrollBoxVenMin")) : nullptr;
	if (Barra && Miniatura)
	{
		Barra->AddChild(Miniatura.Get());
	}
}

UUserWidget* UUserWidgetVetana::ContenidoDe(int32 Tipo) const
{
	switch (Tipo)
	{
	case 0: return WindChat.Get();
	case 1: return WindGrafico.Get();
	case 2: return WindTicks.Get();
	case 3: return WindMercado.Get();
	case 4: return WindCartera.Get();
	case 5: return WindAlarmas.Get();
	case 6: return WindUser.Get();
	case 7: return WindInfo.Get();
	case 8: return WindNoticias.Get();
	case 10: return WindFotos.Get();
	case 12: return WindMalla.Get();
	case 13: return WindTecnico.Get();
	default: return nullptr;
	}
}

void UUserWidgetVetana::PonContenido(UUserWidget* Contenido)
{
	if (CajaContenido == nullptr || Contenido == nullptr)
	{
		return;
	}
	if (CajaContenido->GetChildrenCount() > 0)
	{
		CajaContenido->RemoveChildAt(0);
	}
	Contenido->RemoveFromParent();
	CajaContenido->AddChild(Contenido);
}

void UUserWidgetVetana::AcoplarMovil(int32 Flag)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr || !J->Mobile)
	{
		return;
	}
	Llamadas.Add(FString::Printf(TEXT("AcoplarMovil %d"), Flag));
	AHUDZendavo* Hud = J->HUD.Get();
	if (Hud == nullptr)
	{
		return;
	}
	ShellUtil::Visibilidad(Hud->MenuArriba.Get(), TEXT("VerticalBoxArriba"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(Hud->MenuArriba.Get(), TEXT("HorizontalBoxMobile"), ESlateVisibility::Visible);
	UHorizontalBox* Caja = ShellUtil::Hijo<UHorizontalBox>(Hud->MenuArriba.Get(), TEXT("HorizontalBoxMobile"));
	if (Flag == 0 && Caja)
	{
		RemoveFromParent();
		if (UHorizontalBoxSlot* Ranura = Caja->AddChildToHorizontalBox(this))
		{
			Ranura->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		}
	}
	if (Hud->AcopladaMaximizada == 1)
	{
		ButMaximize();
	}
}

void UUserWidgetVetana::ButCerrar()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J)
	{
		J->GuardarPartida();
	}
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		if (Acoplada)
		{
			Hud->AcopladaMaximizada = 0;
		}
		Hud->QuitaVentana(this);
	}
	if (Miniatura)
	{
		Miniatura->RemoveFromParent();
	}
	if (CajaContenido)
	{
		CajaContenido->ClearChildren();
	}
	RemoveFromParent();
}

void UUserWidgetVetana::ButDark()
{
	int32* Propio = OscuroDe(ContenidoActual());
	const int32 Nuevo = (Propio ? *Propio : OscuroVentana) == 1 ? 0 : 1;
	if (Propio)
	{
		*Propio = Nuevo;
	}
	OscuroVentana = Nuevo;
	ColoresFrame();
	ShellUtil::PonTexto(this, TEXT("TextDark"), Nuevo == 1 ? TEXT("light") : TEXT("Dark"));
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		if (FVentanasDef* Apariencia = AHUDZendavo::AparienciaDe(*J, TipoVentana))
		{
			Apariencia->Fondo = Nuevo;
		}
	}
	Llamadas.Add(TEXT("ButDark"));
}

void UUserWidgetVetana::ButLArge()
{
	TamanoTexto = TamanoTexto >= 2 || TamanoTexto < 0 ? 0 : TamanoTexto + 1;
	const TCHAR* const Nombres[] = {TEXT("Small"), TEXT("Medium"), TEXT("Large")};
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), Nombres[TamanoTexto]);
	if (WindChat)
	{
		WindChat->TamanoTexto = TamanoTexto;
	}
	if (WindGrafico)
	{
		WindGrafico->TamanoTexto = TamanoTexto;
	}
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		if (FVentanasDef* Apariencia = AHUDZendavo::AparienciaDe(*J, TipoVentana))
		{
			Apariencia->Fuente = TamanoTexto;
		}
	}
	Llamadas.Add(TEXT("ButLArge"));
}

void UUserWidgetVetana::ButMaximize()
{
	if (EstadoVentana == 1)
	{
		EstadoVentana = 0;
		Coloca();
		return;
	}
	EstadoVentana = 1;
	SetAnchorsInViewport(FAnchors(0, 0, 1, 1));
	SetPositionInViewport(FVector2D(0, 0), false);
	SetAnchorsInViewport(FAnchors(0, 0, 1, 1));
}

void UUserWidgetVetana::ButMinimize()
{
	if (EnVentanaNativa && VentanaNativa)
	{
		VentanaNativa->Minimize();
		return;
	}
	Minimizar();
}

void UUserWidgetVetana::ButtonPantallaCompleta() { Llamadas.Add(TEXT("ButtonPantallaCompleta")); }

void UUserWidgetVetana::CrearAvisos() { Llamadas.Add(TEXT("CrearAvisos")); }

FVector2D UUserWidgetVetana::DamePosicion() const { return Posicion; }

FVector2D UUserWidgetVetana::DameTamano() const { return Tamano; }

void UUserWidgetVetana::Minimizar()
{
	EstadoVentana = 2;
	SetVisibility(ESlateVisibility::Collapsed);
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->AcopladaMaximizada = 0;
	}
}

void UUserWidgetVetana::Mover(double X, double Y)
{
	const FVector2D Vista = UWidgetLayoutLibrary::GetViewportSize(this);
	const float Escala = UWidgetLayoutLibrary::GetViewportScale(this);
	const FVector2D Medio = Vista / (2.0 * (Escala > 0.f ? Escala : 1.f));
	if (Vista.X > 0 && Vista.Y > 0)
	{
		X = FMath::Max(X, -Medio.X);
		Y = FMath::Max(Y, -Medio.Y);
		Tamano.X = Tamano.X > 2.0 * Medio.X ? 2.0 * Medio.X - 20.0 : Tamano.X;
		Tamano.Y = Tamano.Y > 2.0 * Medio.Y ? 2.0 * Medio.Y - 20.0 : Tamano.Y;
	}
	Posicion = FVector2D(X, Y);
	Coloca();
}

void UUserWidgetVetana::PonerCabecera() { Llamadas.Add(TEXT("PonerCabecera")); }

void UUserWidgetVetana::PonerDarkTodo()
{
	ColoresFrame();
	Llamadas.Add(TEXT("PonerDarkTodo"));
}

void UUserWidgetVetana::PonerTamano(double Ancho, double Alto)
{
	Tamano = FVector2D(Ancho, Alto);
	Coloca();
}

void UUserWidgetVetana::PonerTamanoTexto() { Llamadas.Add(TEXT("PonerTamanoTexto")); }

void UUserWidgetVetana::PonerTitulo(int32 AnchoViewport, int32 AltoViewport)
{
	UTextBlock* Titulo = Cast<UTextBlock>(GetWidgetFromName(TEXT("TextNombreCabecera")));
	if (Titulo)
	{
		ShellUtil::PonTexto(Miniatura.Get(), TEXT("TextNombreCabecera"), Titulo->GetText().ToString());
	}
	if (EstadoVentana == 0 && AnchoViewport > 0 && AltoViewport > 0)
	{
		Coloca();
	}
}

void UUserWidgetVetana::Restaurar()
{
	if (EnVentanaNativa && VentanaNativa)
	{
		VentanaNativa->Restore();
	}
	EstadoVentana = 0;
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	Coloca();
	ShellUtil::Visibilidad(Miniatura.Get(), TEXT("BorderAlarAviso"), ESlateVisibility::Hidden);
	ShellUtil::PonTexto(Miniatura.Get(), TEXT("TextAlarAviso"), TEXT("0"));
	Llamadas.Add(TEXT("Restaurar"));
}

void UUserWidgetVetana::VerBotonesValor(int32 Mostrar, const FDatosGrafico* Valor)
{
	if (Valor)
	{
		ValorVentana = *Valor;
	}
	ShellUtil::Visibilidad(this, TEXT("HorizontalBotonesValor"), Mostrar != 0 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

void UUserWidgetVetana::VerDiferencia(const FDatosGrafico& Cotizacion)
{
	Llamadas.Add(FString::Printf(TEXT("VerDiferencia %s %.4f"), *Cotizacion.ISIN, Cotizacion.Ultimo));
	UTextBlock* Dif = Cast<UTextBlock>(Miniatura ? Miniatura->GetWidgetFromName(TEXT("TextBlockDif")) : nullptr);
	if (Dif == nullptr || Cotizacion.Anterior == 0.0f)
	{
		return;
	}
	const float Cambio = Cotizacion.Ultimo * 100.0f / Cotizacion.Anterior - 100.0f;
	const FString Texto = FString::Printf(TEXT("%.2f%%"), Cambio).Replace(TEXT("."), TEXT(","));
	const FString Antes = Dif->GetText().ToString();
	Dif->SetText(FText::FromString(Texto));
	const FColor Color = Cambio > 0.f ? FColor(0, 160, 60) : (Cambio < 0.f ? FColor(210, 40, 40) : FColor(120, 120, 120));
	Dif->SetColorAndOpacity(FSlateColor(FLinearColor::FromSRGBColor(Color)));
	if (Texto != Antes && !Antes.IsEmpty())
	{
		if (UBorder* Borde = Cast<UBorder>(Miniatura->GetWidgetFromName(TEXT("BorderDif"))))
		{
			Borde->SetBrushColor(FLinearColor::FromSRGBColor(FColor(200, 200, 200, 130)));
		}
		const UWorld* Mundo = GetWorld();
		FinColorMiniatura = float((Mundo ? Mundo->GetTimeSeconds() : 0.0) + 0.5);
	}
}

void UUserWidgetVetana::Coloca()
{
	if (EstadoVentana == 1)
	{
		return;
	}
	SetDesiredSizeInViewport(Tamano);
	SetPositionInViewport(Posicion, false);
	// Offsets from the centre, as the window positions are kept.
	SetAnchorsInViewport(FAnchors(0.5f, 0.5f));
}

void UUserWidgetVetana::ColoresFrame()
{
	const bool Oscuro = OscuroVentana == 1;
	if (UBorder* Caja = Cast<UBorder>(GetWidgetFromName(TEXT("BorderCaja"))))
	{
		Caja->SetBrushColor(Oscuro ? CajaOscura : CajaClara);
	}
	if (UTextBlock* Titulo = Cast<UTextBlock>(GetWidgetFromName(TEXT("TextNombreCabecera"))))
	{
		Titulo->SetColorAndOpacity(FSlateColor(Oscuro ? TextoOscuro : TextoClaro));
	}
}
