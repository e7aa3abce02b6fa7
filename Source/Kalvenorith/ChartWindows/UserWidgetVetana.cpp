/*
 * Runs the frame around one content widget: title bar, dragging, resizing, minimising, theme,
 * notices and its entry in the bottom bar. Tipo selects which Wind pointer is the content. Pointer
 * events mostly set flags in Geometria; NativeTick then takes the drag and resize steps,
 * AplicaRanura writes the result to the canvas slot and AjustaTamanoContenido passes the size to
 * the content. On a phone AcoplarMovil docks the frame in the HUD's upper menu, after which the
 * canvas geometry is no longer applied. Tipo and the content should be set before NativeConstruct,
 * which reads them once.
 */
#include "ChartWindows/UserWidgetVetana.h"

#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoMotor.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Engine/Platform/SWindow.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChatMensajes.h"
#include "UMG/UMG.h"
#include "UMG/UMGSettings.h"

// Buttons and borders are bound further down by function name, so a handler has to be listed here
// under the exact name used in those strings.
IMPLEMENT_KALV_CLASS(UUserWidgetVetana)
{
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
	KPROP(VentanaMini);
	KPROP(CajaContenido);
	KPROP(BorderZoom);
	KFUNC(ButCerrar);
	KFUNC(ButMinimize);
	KFUNC(ButMaximize);
	KFUNC(Restaurar);
	KFUNC(Minimizar);
	KFUNC(ButDark);
	KFUNC(ButLArge);
	KFUNC(ButOcultar);
	KFUNC(ButtonPantallaCompleta);
	KFUNC(ButtonVerTodo);
	KFUNC(MouseDownChat);
	KFUNC(MouseDownGrafico);
	KFUNC(MouseDownTick);
	KFUNC(ButHistorico);
	KFUNC(ButInfo);
	KFUNC(ButNoticias);
	KFUNC(ButTecnico);
	KFUNC(ButFavorito);
	KFUNC(ButAlarma);
	KFUNC(ButCarteras);
	KFUNC(ButMundo);
	KFUNC(ButAviso);
	KFUNC(ButConfMalla);
	KFUNC(ButMenusMalla);
	KFUNC(MouseDown);
	KFUNC(MouseUp);
	KFUNC(MouseDownBorderARRIBA);
	KFUNC(MouseUpBorderARRIBA);
	KFUNC(MouseBorderDoubleClick);
	KFUNC(MouseDownBorderARRIBAAbajo);
	KFUNC(MouseUpBorderARRIBAAbajo);
	KFUNC(MouseDownResize);
	KFUNC(MouseUpResize);
	KFUNC(MouseZoomDown);
	KFUNC(MouseZoomUp);
	KFUNC(MouseZoomMove);
	KFUNC(MouseZoomDouble);
	KFUNC(OnMouseUp);
	KFUNC(OnMouseMo);
}

// One state shared by all frames, not one per window: a press on any zoom strip sets it and a
// release on any strip ends it.
FGeometriaVentana::FTiraZoom UUserWidgetVetana::TiraZoom;

namespace
{
	using ShellUtil::Visibilidad;
	constexpr ESlateVisibility Visible = ESlateVisibility::Visible;
	constexpr ESlateVisibility Colapsado = ESlateVisibility::Collapsed;
	constexpr ESlateVisibility Oculto = ESlateVisibility::Hidden;

	// The hex values are sRGB and are converted because brushes and text take linear colours.
	const FLinearColor CajaClara = FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("F4F6F8FF")));
	const FLinearColor CajaOscura = FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("1E232BFF")));
	const FLinearColor TextoClaro = FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("16324FFF")));
	const FLinearColor TextoOscuro = FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("E8ECF2FF")));
	// The bar entry of a minimised frame.
	const FLinearColor ColorMinimizada(0.13f, 0.169853f, 0.229167f, 1.0f);
	const FLinearColor Rojo(1.f, 0.f, 0.f, 1.f);

	// The header images, by kind.
	struct FCabecera
	{
		int32 Tipo;
		const TCHAR* Imagen;
	};
	const FCabecera Cabeceras[] = {{0, TEXT("ImageCabecera")}, {1, TEXT("ImageCabeceraGra")}, {2, TEXT("ImageCabeceraTick")},
	    {3, TEXT("ImageCabeceraMercado")}, {4, TEXT("ImageCabeceraCartera")}, {5, TEXT("ImageAlarma")}, {6, TEXT("ImageCabeceraUser")},
	    {7, TEXT("ImageCabeceraInfo")}, {8, TEXT("ImageCabeceraNoti")}, {10, TEXT("ImageCabeceraFoto")}, {12, TEXT("ImageCabeceraMalla")},
	    {13, TEXT("ImageCabeceraTecnico")}};

	// Null for a kind without a header image, such as 9 or 11, so callers test the result.
	const TCHAR* ImagenDe(int32 Tipo)
	{
		for (const FCabecera& C : Cabeceras)
		{
			if (C.Tipo == Tipo)
			{
				return C.Imagen;
			}
		}
		return nullptr;
	}

	// AddUnique keeps a repeated call from adding the same handler twice, which would make one
	// click run it twice.
	void EnlazaClic(UButton* Boton, UObject* Destino, const TCHAR* Funcion)
	{
		FOnButtonClickedEvent::FDelegate Enlace;
		Enlace.BindUFunction(Destino, FName(Funcion));
		Boton->OnClicked.AddUnique(Enlace);
	}

	// The kinds PonerCabecera gives no image; MuestraCabeceraLista dresses them instead. A new
	// kind belongs to one of the two methods, or its header stays without a picture.
	bool EsLista(int32 Tipo) { return Tipo == 3 || Tipo == 4 || Tipo == 5 || Tipo == 6 || Tipo == 10 || Tipo == 12; }

	// The grid's layouts and their captions.
	const TCHAR* const NombresMalla[] = {TEXT("Cuadro"), TEXT("Vertical"), TEXT("Horizon.")};

	// The content's own dark flag where it keeps one.
	int32* OscuroDe(UUserWidget* Contenido)
	{
		// A pointer into the content is returned so that ButDark can both read and write the flag.
		// Null, also for null content, means the content keeps none and the frame's FormatoDark
		// alone decides.
		if (UUserWidInformacion* Info = Cast<UUserWidInformacion>(Contenido))
		{
			return &Info->Oscuro;
		}
		if (UUserWidNoticias* Noticias = Cast<UUserWidNoticias>(Contenido))
		{
			return &Noticias->Oscuro;
		}
		if (UUserWidFoto* Foto = Cast<UUserWidFoto>(Contenido))
		{
			return &Foto->Oscuro;
		}
		if (UUserWidCartera* Cartera = Cast<UUserWidCartera>(Contenido))
		{
			return &Cartera->Oscuro;
		}
		if (UUserWidAlarma* Alarmas = Cast<UUserWidAlarma>(Contenido))
		{
			return &Alarmas->Oscuro;
		}
		return nullptr;
	}
}

UZendavoGameInstance* UUserWidgetVetana::Juego() const { return ShellUtil::GetJuego(this); }

AHUDZendavo* UUserWidgetVetana::Hud() const
{
	UZendavoGameInstance* J = Juego();
	return J ? J->HUD.Get() : nullptr;
}

// The slot of the inner box, since the box is what moves over the canvas while the frame widget
// itself stays put. Null if the layout has no such box or it does not lie in a canvas.
UCanvasPanelSlot* UUserWidgetVetana::Ranura() const
{
	UWidget* Caja = GetWidgetFromName(TEXT("SizeBoxCaja"));
	return Caja ? Cast<UCanvasPanelSlot>(Caja->Slot) : nullptr;
}

void UUserWidgetVetana::AplicaRanura()
{
	// A docked frame is anchored to all four sides, where a slot's position and size are read as
	// margins. Writing the window geometry there would push the frame out of shape.
	if (Acoplada)
	{
		return;
	}
	if (UCanvasPanelSlot* R = Ranura())
	{
		R->SetPosition(Geometria.Posicion);
		R->SetSize(Geometria.Tamano);
	}
}

FVector2D UUserWidgetVetana::VistaHud() const
{
	// The viewport itself: the HUD hears of a new size only in its next frame.
	const FIntPoint Tam = FSlateApplication::Get().GetViewportSize();
	if (Tam.X > 0 && Tam.Y > 0)
	{
		return FVector2D(Tam.X, Tam.Y);
	}
	const AHUDZendavo* H = Hud();
	// May be zero in both axes when neither source knows a size yet; CambiaEscala tests for that
	// before placing the window.
	return H ? H->TamanoViewport : FVector2D(0, 0);
}

float UUserWidgetVetana::Escala() const
{
	const UZendavoGameInstance* J = Juego();
	// Never zero or negative, because MenuAbajoReservado divides by it.
	return J && J->EscalaActual > 0.f ? J->EscalaActual : 1.f;
}

double UUserWidgetVetana::MenuAbajoReservado() const
{
	// The top of the bottom menu as laid out, in layout units from the viewport's bottom.
	const AHUDZendavo* H = Hud();
	const UWidget* Menu = H ? ShellUtil::Hijo(H->MenuAbajo.Get(), TEXT("VerticalBoxAbajo")) : nullptr;
	const FVector2D Vista = VistaHud();
	// A non-null Menu also proves that H is set, so it must be tested first. A menu that is absent
	// or not visible reserves nothing.
	if (Menu == nullptr || !H->MenuAbajo->IsInViewport() || !Menu->IsVisible() || Vista.Y <= 0.0)
	{
		return 0.0;
	}
	const double Arriba = Menu->GetCachedGeometry().GetAbsolutePosition().Y;
	// With a viewport 1080 high, the menu's top at 1000 and a scale of 2, this gives 80 / 2 = 40
	// layout units. The clamp covers a menu laid out beyond the viewport's edges.
	return FMath::Clamp(Vista.Y - Arriba, 0.0, Vista.Y) / double(Escala());
}

FVector2D UUserWidgetVetana::Puntero() const
{
	// No player controller or no pointer reading: a position the steps take for none.
	float X = 0.f;
	float Y = 0.f;
	APlayerController* Control = UGameplayStatics::GetPlayerController(this, 0);
	if (Control == nullptr || !Control->GetMousePosition(X, Y))
	{
		return FVector2D(0, 0);
	}
	return FVector2D(X, Y);
}

void UUserWidgetVetana::AlFrente()
{
	// A docked frame has no order of its own among the viewport's widgets, and one that was taken
	// off must not be put back by a raise.
	if (!IsInViewport() || Acoplada)
	{
		return;
	}
	// As taken off and added again with Z order 0, but a drag's capture of the pointer stays.
	FSlateApplication::Get().RaiseViewportWidget(this, 0);
}

void UUserWidgetVetana::Enlaza(const TCHAR* Boton, const TCHAR* Funcion, bool Mano)
{
	if (UButton* B = ShellUtil::Hijo<UButton>(this, Boton))
	{
		// Cleared first, so the button ends up with this one handler even when it was bound
		// before.
		B->OnClicked.Clear();
		EnlazaClic(B, this, Funcion);
		B->SetCursor(Mano ? EMouseCursor::Hand : EMouseCursor::Default);
	}
}

// Widget is where the border is looked up, but the events go to this frame. That is how the entry
// in the bottom bar, a widget of its own, reaches the frame it stands for.
void UUserWidgetVetana::EnlazaBorde(UUserWidget* Widget, const TCHAR* Nombre, const TCHAR* Pulsar, const TCHAR* Soltar, bool Mano)
{
	UBorder* B = ShellUtil::Hijo<UBorder>(Widget, Nombre);
	if (B == nullptr)
	{
		return;
	}
	B->OnMouseButtonDownEvent.BindUFunction(this, FName(Pulsar));
	B->OnMouseButtonUpEvent.BindUFunction(this, FName(Soltar));
	B->SetCursor(Mano ? EMouseCursor::Hand : EMouseCursor::Default);
}

void UUserWidgetVetana::NativeConstruct()
{
	// UMG runs this again whenever the widget is put back on screen, as when AcoplarMovil moves it
	// into the docking box. Without the guard each move would add another entry to the bottom bar.
	if (Construida == 0)
	{
		Construida = 1;
		UZendavoGameInstance* J = Juego();
		AHUDZendavo* H = Hud();
		Movil = J && J->Mobile;
		Geometria.Tipo = Tipo;
		// The module is fixed here and used by EnviaPeticion: the game instance's own if it has
		// one, otherwise the engine's.
		ModuloHttp = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
		CajaContenido = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxCaja1"));

		// If the class cannot be loaded the frame still works, only without a bar entry; later
		// uses of VentanaMini allow for null.
		if (UClass* Clase = LoadClass<UUserWidget>(nullptr, RutaVentanaMini))
		{
			VentanaMini = CreateWidget<UUserWidget>(GetWorld(), Clase);
		}
		if (VentanaMini)
		{
			if (UWidget* Caja = VentanaMini->GetWidgetFromName(TEXT("SizeBoxCaja")))
			{
				if (UCanvasPanelSlot* R = Cast<UCanvasPanelSlot>(Caja->Slot))
				{
					// The entry's box fills its canvas from the corner.
					R->SetSize(FVector2D(Movil ? 100 : 140, 42));
					R->SetPosition(FVector2D(0, 0));
				}
			}
			UPanelWidget* Barra = H ? ShellUtil::Hijo<UPanelWidget>(H->MenuAbajo.Get(), TEXT("ScrollBoxVenMin")) : nullptr;
			if (Barra)
			{
				if (UPanelSlot* R = Barra->AddChild(VentanaMini.Get()))
				{
					if (UScrollBoxSlot* S = Cast<UScrollBoxSlot>(R))
					{
						S->SetPadding(FMargin(0, 0, 2, 0));
					}
				}
			}
			// Pressing and releasing the entry calls the frame's handlers, which decide between
			// restoring and minimising.
			EnlazaBorde(
			    VentanaMini.Get(), TEXT("BorderARRIBA"), TEXT("MouseDownBorderARRIBAAbajo"), TEXT("MouseUpBorderARRIBAAbajo"), true);
			if (UButton* Cerrar = ShellUtil::Hijo<UButton>(VentanaMini.Get(), TEXT("ButCerrar")))
			{
				EnlazaClic(Cerrar, this, TEXT("ButCerrar"));
				Cerrar->SetCursor(EMouseCursor::Hand);
				// On a phone the entry's close button starts hidden. PonerTitulo and Restaurar
				// show it for an open window and Minimizar hides it again.
				Cerrar->SetVisibility(Movil ? Colapsado : Visible);
			}
		}

		// A phone window fills its box, so the resize grip is taken away and the content box loses
		// its padding; the header keeps one unit above it.
		if (Movil)
		{
			Visibilidad(this, TEXT("BorderResize"), Colapsado);
			for (const TCHAR* Nombre : {TEXT("SizeBoxCaja1"), TEXT("BoxCabecera")})
			{
				UWidget* W = ShellUtil::Hijo(this, Nombre);
				if (UVerticalBoxSlot* R = W ? Cast<UVerticalBoxSlot>(W->Slot) : nullptr)
				{
					R->SetPadding(FCString::Strcmp(Nombre, TEXT("BoxCabecera")) == 0 ? FMargin(0, 1, 0, 0) : FMargin(0));
				}
			}
		}
		else
		{
			EnlazaBorde(this, TEXT("BorderResize"), TEXT("MouseDownResize"), TEXT("MouseUpResize"), false);
			if (UBorder* Grip = ShellUtil::Hijo<UBorder>(this, TEXT("BorderResize")))
			{
				// After EnlazaBorde, which sets the default cursor and would otherwise overwrite
				// this one.
				Grip->SetCursor(EMouseCursor::ResizeSouthEast);
			}
		}
		EnlazaBorde(this, TEXT("BorderARRIBA"), TEXT("MouseDownBorderARRIBA"), TEXT("MouseUpBorderARRIBA"), true);
		// The lower bar shares the title's handlers, so the window can be dragged by either.
		EnlazaBorde(this, TEXT("BorderABAJO"), TEXT("MouseDownBorderARRIBA"), TEXT("MouseUpBorderARRIBA"), true);
		if (!Movil)
		{
			if (UBorder* Titulo = ShellUtil::Hijo<UBorder>(this, TEXT("BorderARRIBA")))
			{
				Titulo->OnMouseDoubleClickEvent.BindUFunction(this, FName(TEXT("MouseBorderDoubleClick")));
			}
		}

		struct FBoton
		{
			const TCHAR* Nombre;
			const TCHAR* Funcion;
			bool Mano;
		};
		// Widget names carry suffixes that the handlers lack, as ButInfo1 for ButInfo, and two
		// widgets may share a handler, as ButCerrar and ButCerrar2. The last column picks the hand
		// cursor.
		const FBoton Botones[] = {{TEXT("ButCerrar"), TEXT("ButCerrar"), true}, {TEXT("ButCerrar2"), TEXT("ButCerrar"), true},
		    {TEXT("ButMinimize"), TEXT("ButMinimize"), true}, {TEXT("ButMaximize1"), TEXT("ButMaximize"), true},
		    {TEXT("ButRestore"), TEXT("Restaurar"), true}, {TEXT("ButOcultar"), TEXT("ButOcultar"), false},
		    {TEXT("ButDark"), TEXT("ButDark"), false}, {TEXT("ButLArge"), TEXT("ButLArge"), false},
		    {TEXT("ButtonPantallaCompleta"), TEXT("ButtonPantallaCompleta"), true}, {TEXT("ButtonVerTodo"), TEXT("ButtonVerTodo"), false},
		    {TEXT("ButChat"), TEXT("MouseDownChat"), true}, {TEXT("ButGrafico"), TEXT("MouseDownGrafico"), true},
		    {TEXT("ButTicks"), TEXT("MouseDownTick"), true}, {TEXT("ButHistorico"), TEXT("ButHistorico"), true},
		    {TEXT("ButInfo1"), TEXT("ButInfo"), true}, {TEXT("ButNoticias1"), TEXT("ButNoticias"), true},
		    {TEXT("ButTecnico"), TEXT("ButTecnico"), true}, {TEXT("ButFavoritos"), TEXT("ButFavorito"), true},
		    {TEXT("ButAlarma1"), TEXT("ButAlarma"), true}, {TEXT("ButCarteras1"), TEXT("ButCarteras"), true},
		    {TEXT("ButMundo"), TEXT("ButMundo"), true}};
		for (const FBoton& B : Botones)
		{
			Enlaza(B.Nombre, B.Funcion, B.Mano);
		}
		Visibilidad(this, TEXT("ButtonVerTodo"), Movil ? Visible : Colapsado);
		Visibilidad(this, TEXT("ButCerrar2"), Movil ? Visible : Colapsado);
		Visibilidad(this, TEXT("ButMaximize1"), Visible);

		Visibilidad(this, TEXT("BorderPulsar"), Colapsado);
		Visibilidad(this, TEXT("BorderPulsar1"), Visible);
		// Start of the pulse, in world time; NativeTick measures from here when to hide the pulse
		// borders.
		Creacion = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;

		if (!Movil)
		{
			Visibilidad(this, TEXT("ButtonPantallaCompleta"), Colapsado);
			if (UBorder* Cuerpo = ShellUtil::Hijo<UBorder>(this, TEXT("BorderCaja")))
			{
				Cuerpo->OnMouseButtonDownEvent.BindUFunction(this, FName(TEXT("MouseDown")));
				Cuerpo->OnMouseButtonUpEvent.BindUFunction(this, FName(TEXT("MouseUp")));
				Cuerpo->SetCursor(EMouseCursor::Default);
			}
		}

		// Has to be found before PonerCabecera, which shows or hides the strip according to the
		// kind.
		BorderZoom = ShellUtil::Hijo<UBorder>(this, TEXT("BorderZoom"));
		if (BorderZoom)
		{
			BorderZoom->SetCursor(EMouseCursor::Hand);
			BorderZoom->OnMouseButtonDownEvent.BindUFunction(this, FName(TEXT("MouseZoomDown")));
			BorderZoom->OnMouseButtonUpEvent.BindUFunction(this, FName(TEXT("MouseZoomUp")));
			BorderZoom->OnMouseDoubleClickEvent.BindUFunction(this, FName(TEXT("MouseZoomDouble")));
			BorderZoom->OnMouseMoveEvent.BindUFunction(this, FName(TEXT("MouseZoomMove")));
		}

		// Both calls also mark the header image of the bar entry, so VentanaMini must already
		// exist. The first clears the shared parts of the header and the second completes the list
		// kinds.
		PonerCabecera();
		MuestraCabeceraLista();
		// The value the header buttons act on is copied from the content. A chat whose record has
		// no ISIN yet still supplies its own ISIN and Plaza, enough to identify the value.
		if (Tipo == 0 && WindChat)
		{
			Valor = WindChat->Valor;
			if (Valor.ISIN.IsEmpty())
			{
				Valor.ISIN = WindChat->ISIN;
				Valor.Plaza = WindChat->Plaza;
			}
		}
		else if (Tipo == 1 && WindGrafico)
		{
			Valor = WindGrafico->DatosValor;
		}

		if (Movil)
		{
			LayoutMovil(false);
		}
		else
		{
			// The desktop hides both pulse borders straight away, whatever PonerCabecera decided,
			// so the pulse is seen only on a phone.
			Visibilidad(this, TEXT("BorderPulsar"), Colapsado);
			Visibilidad(this, TEXT("BorderPulsar1"), Colapsado);
		}
		// A frame opened while the menus are hidden must start without its header, to match the
		// frames already open.
		if (J && J->MenusOcultos == 1)
		{
			Visibilidad(this, TEXT("BoxCabecera"), Colapsado);
		}
		if (Movil && H)
		{
			if (UScrollBox* Barra = ShellUtil::Hijo<UScrollBox>(H->MenuAbajo.Get(), TEXT("ScrollBoxVenMin")))
			{
				Barra->ScrollToEnd();
			}
		}
		AplicaRanura();
	}
	// Outside the guard, because the base class needs its call at each construction.
	Super::NativeConstruct();
}

void UUserWidgetVetana::MuestraCabeceraLista()
{
	if (!EsLista(Tipo))
	{
		return;
	}
	if (const TCHAR* Imagen = ImagenDe(Tipo))
	{
		Visibilidad(this, Imagen, Visible);
		Visibilidad(VentanaMini.Get(), Imagen, Visible);
	}
	// Hidden rather than collapsed, so the header keeps its width. A list has no single value
	// until VerBotonesValor supplies one and shows the buttons.
	Visibilidad(this, TEXT("HorizontalBotonesValor"), Oculto);
	if (Movil)
	{
		Visibilidad(this, TEXT("BorderABAJO"), Colapsado);
	}
	if (Tipo == 3)
	{
		Visibilidad(this, TEXT("ButOcultar"), Visible);
	}
	if (Tipo == 10)
	{
		Visibilidad(this, TEXT("VerticalBoxAlarma"), Colapsado);
	}
	if (Tipo == 12)
	{
		if (UWidget* Caja = ShellUtil::Hijo(this, TEXT("VerticalBoxAlarma")))
		{
			Caja->SetToolTipText(FText::FromString(TEXT("Avisar nueva noticia")));
		}
		Visibilidad(this, TEXT("VerticalBoxMenus"), Visible);
		Visibilidad(this, TEXT("ButConfMalla"), Visible);
		Enlaza(TEXT("ButConfMalla"), TEXT("ButConfMalla"));
		// The switch is a user widget with its own inner button. The click is bound to that
		// button, and ButMenusMalla reads the state from the switch's picture.
		if (UUserWidget* Interruptor = ShellUtil::Hijo<UUserWidget>(this, TEXT("WidToogleMenus")))
		{
			if (UButton* B = ShellUtil::Hijo<UButton>(Interruptor, TEXT("Button")))
			{
				B->OnClicked.Clear();
				EnlazaClic(B, this, TEXT("ButMenusMalla"));
				B->SetCursor(EMouseCursor::Hand);
			}
		}
	}
}

// Arranges the frame and the HUD's upper menu for a phone. On a restore the maximise button and
// the lower bar are left alone, as the caller or the user has already set them.
void UUserWidgetVetana::LayoutMovil(bool DesdeRestaurar)
{
	UZendavoGameInstance* J = Juego();
	AHUDZendavo* H = Hud();
	if (J == nullptr)
	{
		return;
	}
	if (!DesdeRestaurar)
	{
		Visibilidad(this, TEXT("ButMaximize1"), Colapsado);
	}
	if (UWidget* Tira = BorderZoom.Get(); Tira && Cast<UCanvasPanelSlot>(Tira->Slot))
	{
		Cast<UCanvasPanelSlot>(Tira->Slot)->SetPosition(FVector2D(40, -67));
	}
	// VerTodo lives in the game instance, so a lower box opened in one window is open in the next
	// one too.
	if (J->VerTodo == 1)
	{
		Visibilidad(this, TEXT("BoxAbajo"), Visible);
	}
	else
	{
		Visibilidad(this, TEXT("BoxAbajo"), Colapsado);
		if (!DesdeRestaurar)
		{
			Visibilidad(this, TEXT("BorderABAJO"), Colapsado);
		}
	}
	UUserWidget* Menu = H ? H->MenuArriba.Get() : nullptr;
	UWidget* Caja = ShellUtil::Hijo(Menu, TEXT("HorizontalBoxMobile"));
	// The slot of the HUD's docking box; inside this method the name hides the frame's own
	// Ranura().
	UVerticalBoxSlot* Ranura = Caja ? Cast<UVerticalBoxSlot>(Caja->Slot) : nullptr;
	const bool Completa = J->MenusOcultos == 1;
	float Arriba = 60.f;
	if (!J->ZendavoVariables.TickersVer)
	{
		Visibilidad(Menu, TEXT("HorizontalBoxArriba"), Colapsado);
		Visibilidad(Menu, TEXT("VerticalBoxZendavo"), Colapsado);
		Arriba = 0.f;
	}
	if (Ranura)
	{
		// With tickers and menus shown the box keeps 60 units free above and 100 below. With both
		// hidden it takes the full height, 0 and 0.
		Ranura->SetPadding(FMargin(0.f, Arriba, 0.f, Completa ? 0.f : 100.f));
	}
}

void UUserWidgetVetana::PonerCabecera()
{
	Llamadas.Add(TEXT("PonerCabecera"));
	// Repeated from NativeConstruct in case Tipo was changed since, as Geometria keeps its own
	// copy.
	Geometria.Tipo = Tipo;
	Visibilidad(this, TEXT("VerticalBoxAlarma"), Colapsado);
	if (BorderZoom)
	{
		BorderZoom->SetVisibility(Colapsado);
	}
	// Just the images this method can show. They are cleared so that a frame whose kind changed
	// does not keep the previous picture.
	for (const TCHAR* Imagen : {TEXT("ImageCabeceraTick"), TEXT("ImageCabecera"), TEXT("ImageCabeceraGra"), TEXT("ImageCabeceraTecnico"),
	         TEXT("ImageCabeceraInfo"), TEXT("ImageCabeceraNoti")})
	{
		Visibilidad(this, Imagen, Colapsado);
		Visibilidad(VentanaMini.Get(), Imagen, Colapsado);
	}
	auto Muestra = [this](const TCHAR* Imagen)
	{
		Visibilidad(this, Imagen, Visible);
		Visibilidad(VentanaMini.Get(), Imagen, Visible);
	};
	auto Consejo = [this](const TCHAR* Texto)
	{
		if (UWidget* Caja = ShellUtil::Hijo(this, TEXT("VerticalBoxAlarma")))
		{
			Caja->SetToolTipText(FText::FromString(Texto));
		}
	};
	if (Tipo == 0)
	{
		Muestra(TEXT("ImageCabecera"));
		Visibilidad(this, TEXT("HorizontalBotonesValor"), Visible);
		Visibilidad(this, TEXT("BorderPulsar"), Visible);
	}
	else if (Tipo == 1)
	{
		if (Movil && BorderZoom)
		{
			BorderZoom->SetVisibility(Visible);
		}
		Muestra(TEXT("ImageCabeceraGra"));
		Visibilidad(this, TEXT("HorizontalBotonesValor"), Visible);
		Visibilidad(this, TEXT("BorderPulsar"), Visible);
	}
	// Only the first frames of a run may pulse, whatever their kind.
	if (UZendavoGameInstance* J = Juego())
	{
		// The count is shared through the game instance and each call takes one. With 2 left, two
		// frames may pulse and the third is marked as finished at once, which also spares
		// NativeTick the wait.
		if (J->PulsosRestantes > 0)
		{
			--J->PulsosRestantes;
		}
		else
		{
			PulsoTerminado = 1;
			Visibilidad(this, TEXT("BorderPulsar"), Colapsado);
			Visibilidad(this, TEXT("BorderPulsar1"), Colapsado);
		}
	}
	switch (Tipo)
	{
	case 2:
		Muestra(TEXT("ImageCabeceraTick"));
		// After the collapse at the top of the method, because CrearAvisos makes the notice box
		// visible again and sets its switch.
		CrearAvisos();
		Consejo(TEXT("Avisar nueva venta"));
		Visibilidad(this, TEXT("HorizontalBotonesValor"), Visible);
		break;
	case 7:
		Muestra(TEXT("ImageCabeceraInfo"));
		Visibilidad(this, TEXT("HorizontalBotonesValor"), Visible);
		break;
	case 8:
		Muestra(TEXT("ImageCabeceraNoti"));
		Consejo(TEXT("Avisar nueva noticia"));
		Visibilidad(this, TEXT("HorizontalBotonesValor"), Visible);
		break;
	case 13:
		Muestra(TEXT("ImageCabeceraTecnico"));
		Consejo(TEXT("Avisar nueva noticia"));
		Visibilidad(this, TEXT("HorizontalBotonesValor"), Visible);
		Visibilidad(this, TEXT("ButLArge"), Colapsado);
		break;
	default: break;
	}
}

void UUserWidgetVetana::VerBotonesValor(int32 Mostrar, const FDatosGrafico* Registro)
{
	// A null record keeps the value already held, so the buttons can be shown or hidden without
	// losing it.
	if (Registro)
	{
		Valor = *Registro;
	}
	Visibilidad(this, TEXT("HorizontalBotonesValor"), Mostrar != 0 ? Visible : Oculto);
}

const FDatosGrafico* UUserWidgetVetana::ValorConNombre()
{
	// The new window is titled after the short name: never leave it empty.
	if (Valor.Nombre.IsEmpty())
	{
		Valor.Nombre = Valor.NombreLargo;
	}
	// Points at the frame's own member, so it follows later changes of Valor and lasts no longer
	// than the frame.
	return &Valor;
}

void UUserWidgetVetana::MouseDownChat()
{
	if (AHUDZendavo* H = Hud())
	{
		H->AbrirForo(nullptr, ValorConNombre(), -1);
	}
}

void UUserWidgetVetana::MouseDownGrafico()
{
	if (AHUDZendavo* H = Hud())
	{
		H->AbrirGrafico(nullptr, ValorConNombre(), -1, 0);
	}
}

void UUserWidgetVetana::MouseDownTick()
{
	if (AHUDZendavo* H = Hud())
	{
		H->AbrirTicks(nullptr, ValorConNombre(), -1, 0);
	}
}

void UUserWidgetVetana::ButHistorico()
{
	if (AHUDZendavo* H = Hud())
	{
		// The same HUD call as MouseDownTick; the last argument, 1 instead of 0, asks for the
		// history.
		H->AbrirTicks(nullptr, ValorConNombre(), -1, 1);
	}
}

void UUserWidgetVetana::ButInfo()
{
	if (AHUDZendavo* H = Hud())
	{
		H->AbrirInformacion(nullptr, ValorConNombre(), -1);
	}
}

void UUserWidgetVetana::ButNoticias()
{
	if (AHUDZendavo* H = Hud())
	{
		H->AbrirNoticias(nullptr, ValorConNombre(), -1);
	}
}

void UUserWidgetVetana::ButTecnico()
{
	if (AHUDZendavo* H = Hud())
	{
		H->AbrirTecnico(nullptr, ValorConNombre(), -1);
	}
}

void UUserWidgetVetana::ButFavorito()
{
	if (UZendavoGameInstance* J = Juego())
	{
		// Goes through the game instance and not the HUD, and needs just the code and market of
		// the value.
		J->AnadirFavorito(Valor.ISIN, Valor.Plaza);
	}
}

void UUserWidgetVetana::ButAlarma()
{
	if (AHUDZendavo* H = Hud())
	{
		H->AbrirDialogoAlarma(&Valor);
	}
}

void UUserWidgetVetana::ButCarteras()
{
	if (AHUDZendavo* H = Hud())
	{
		H->AbrirDialogoComprar(&Valor);
	}
}

void UUserWidgetVetana::ButMundo()
{
	if (AHUDZendavo* H = Hud())
	{
		H->AbrirBolsaMadrid(Valor.ISIN, Valor.Plaza);
	}
}

// Closes the window in steps: save, take the entry off the bar, let the content go, give the
// screen back to the HUD, and finally remove the frame. The HUD is told while the frame and its
// content still exist.
void UUserWidgetVetana::ButCerrar()
{
	UZendavoGameInstance* J = Juego();
	AHUDZendavo* H = Hud();
	if (J)
	{
		J->GuardarPartida();
	}
	if (VentanaMini)
	{
		// The entry sits in the HUD's bar and not inside the frame, so removing the frame would
		// leave it behind.
		VentanaMini->RemoveFromParent();
	}
	switch (Tipo)
	{
	case 12:
		if (WindMalla)
		{
			WindMalla->ButCerrar();
		}
		break;
	case 2:
		if (WindTicks)
		{
			// The ticks widget holds a pointer back to its frame, which must not outlast the
			// frame.
			WindTicks->Marco = nullptr;
		}
		break;
	default: break;
	}
	if (H)
	{
		H->AcopladaMaximizada = 0;
		H->PintaMundoSegunPantalla();
		if (Movil)
		{
			// The docking box is hidden and the parts of the upper menu it displaced come back,
			// undoing what AcoplarMovil hid.
			Visibilidad(H->MenuArriba.Get(), TEXT("HorizontalBoxMobile"), Colapsado);
			Visibilidad(H->MenuArriba.Get(), TEXT("VerticalBoxArriba"), Colapsado);
			Visibilidad(H->MenuArriba.Get(), TEXT("VerticalBoxCamaras"), Visible);
			Visibilidad(H->MenuArriba.Get(), TEXT("ButOcultar"), Visible);
		}
		H->QuitaVentana(this);
		Visibilidad(H->MenuArriba.Get(), TEXT("VerticalBoxContenido"), Visible);
		// The camera buttons belong to the 3D scene; the desktop keeps them collapsed.
		Visibilidad(H->MenuArriba.Get(), TEXT("VerticalBoxCamaras"), H->Modo2D ? Colapsado : Visible);
		Visibilidad(H->MenuArriba.Get(), TEXT("VerticalBoxZendavo"), Visible);
		Visibilidad(H->MenuAbajo.Get(), TEXT("BorderVetanaSelec"), Visible);
		Visibilidad(H->MenuAbajo.Get(), TEXT("BorderAbajo"), Visible);
	}
	if (CajaContenido)
	{
		// Detaches the content, so it does not remain a child of a closed frame.
		CajaContenido->ClearChildren();
	}
	RemoveFromParent();
}

// Carries out what the pointer handlers asked for, one step a frame, and keeps a chart's title and
// colour in line with its last quote.
void UUserWidgetVetana::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	if (Geometria.Arrastrando == 1)
	{
		// Measured at each step, since the bottom menu can appear, disappear or change height
		// during a drag.
		Geometria.AbajoReservado = MenuAbajoReservado();
		if (Geometria.PasoArrastre(Puntero(), Escala()))
		{
			// Raised only when the step reports that it is due, not on each frame of the drag.
			AlFrente();
		}
		AplicaRanura();
	}
	if (Geometria.Redimensionando == 1)
	{
		// The step updates the frame's geometry and returns the size for the content, so the
		// content follows while the grip is still held.
		const FVector2D Contenido = Geometria.PasoRedimension(Puntero(), Escala());
		AplicaRanura();
		AjustaTamanoContenido(Contenido);
	}
	const double Ahora = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
	// The elapsed time is rounded down before the test: 1.9 seconds gives 1 and the pulse goes on,
	// 2.0 gives 2 and it ends. In effect it lasts two seconds.
	if (PulsoTerminado == 0 && FMath::FloorToDouble(Ahora - Creacion) > 1.0)
	{
		Visibilidad(this, TEXT("BorderPulsar"), Colapsado);
		Visibilidad(this, TEXT("BorderPulsar1"), Colapsado);
		PulsoTerminado = 1;
	}
	// Until the first price arrives the title and colour of the layout stay.
	if (Tipo == 1 && WindGrafico && WindGrafico->DatosValor.Ultimo != 0.f)
	{
		// Set only when they differ: a setter repaints, and this runs in every frame.
		const FDatosGrafico& R = WindGrafico->DatosValor;
		UTextBlock* Nombre = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextNombreCabecera"));
		// Compared with case, so that a name differing only in capitals is still updated.
		if (Nombre && !Nombre->GetText().ToString().Equals(R.Nombre, ESearchCase::CaseSensitive))
		{
			Nombre->SetText(FText::FromString(R.Nombre));
		}
		UBorder* Titulo = ShellUtil::Hijo<UBorder>(this, TEXT("BorderARRIBA"));
		const FLinearColor Color =
		    Juego() ? FLinearColor::FromSRGBColor(Juego()->ColorCambio(R.Ultimo, R.Anterior, 0)) : FLinearColor::White;
		if (Titulo && Juego() && Titulo->GetBrushColor() != Color)
		{
			Titulo->SetBrushColor(Color);
		}
		// The layout's dark title does not read on the change colours.
		if (Nombre && Titulo && Juego() && Nombre->ColorAndOpacity.GetSpecifiedColor() != FLinearColor::White)
		{
			Nombre->SetColorAndOpacity(FSlateColor(FLinearColor::White));
		}
	}
	// Drags and resizes step every frame, and shown pulse borders wait for their end; the loop may rest otherwise.
	bTicksEveryFrame = Geometria.Arrastrando == 1 || Geometria.Redimensionando == 1 || (Movil && PulsoTerminado == 0);
}

// Writes the day's change on the bar entry and flashes its border when the shown figure moves.
// Nothing can be shown without a bar entry or a game instance.
void UUserWidgetVetana::VerDiferencia(const FDatosGrafico& Cotizacion)
{
	Llamadas.Add(FString::Printf(TEXT("VerDiferencia %s %.4f"), *Cotizacion.ISIN, Cotizacion.Ultimo));
	UTextBlock* Dif = ShellUtil::Hijo<UTextBlock>(VentanaMini.Get(), TEXT("TextBlockDif"));
	const UZendavoGameInstance* J = Juego();
	if (Dif == nullptr || J == nullptr)
	{
		return;
	}
	// Without a previous close the change is 0, never a division by zero.
	const float Cambio = UZendavoGameInstance::CalculaDiferencia(Cotizacion.Ultimo, Cotizacion.Anterior);
	const FString Texto = UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.2f%%"), Cambio), 0);
	// Set before the text is compared, because the colour may have to change while the rounded
	// figure stays the same.
	Dif->SetColorAndOpacity(FSlateColor(FLinearColor::FromSRGBColor(J->ColorCambio(Cotizacion.Ultimo, Cotizacion.Anterior, 4))));
	const FString Antes = Dif->GetText().ToString();
	// The text is compared, not the number: changes of 1.231 and 1.234 both read 1.23, so the
	// second causes no flash.
	if (Texto == Antes)
	{
		return;
	}
	Dif->SetText(FText::FromString(Texto));
	// The first figure fills an empty label and is not a change worth flashing.
	if (Antes.IsEmpty())
	{
		return;
	}
	if (UBorder* Borde = ShellUtil::Hijo<UBorder>(VentanaMini.Get(), TEXT("BorderDif")))
	{
		Borde->SetBrushColor(FLinearColor::FromSRGBColor(FColor(200, 200, 200, 130)));
	}
	const UWorld* Mundo = GetWorld();
	// The time at which the flash is due to end, half a second on: at 12.0 seconds it becomes
	// 12.5.
	FinColorMiniatura = float((Mundo ? Mundo->GetTimeSeconds() : 0.0) + 0.5);
}

void UUserWidgetVetana::ButOcultar()
{
	if (Tipo == 0 && WindChat)
	{
		UWidget* Enviar = ShellUtil::Hijo(WindChat.Get(), TEXT("BoxEnviar"));
		// The box itself is the record of the state, with no separate flag. A missing box counts
		// as hidden.
		const bool Oculta = Enviar == nullptr || Enviar->GetVisibility() == Colapsado;
		if (Oculta)
		{
			Visibilidad(WindChat.Get(), TEXT("BoxEnviar"), Visible);
			Visibilidad(WindChat.Get(), TEXT("BoxBotones"), Visible);
			ShellUtil::PonTexto(this, TEXT("TextButOcultar"), TEXT("Hide"));
		}
		else
		{
			Visibilidad(WindChat.Get(), TEXT("BoxEnviar"), Colapsado);
			// The value selector closes along with the rest, but showing the boxes again does not
			// reopen it.
			Visibilidad(WindChat.Get(), TEXT("BoxSelecValor"), Colapsado);
			Visibilidad(WindChat.Get(), TEXT("BoxBotones"), Colapsado);
			ShellUtil::PonTexto(this, TEXT("TextButOcultar"), TEXT("Show"));
		}
	}
	else if (Tipo == 3 && WindMercado)
	{
		WindMercado->ButPosi();
	}
}

void UUserWidgetVetana::ButConfMalla()
{
	if (WindMalla == nullptr)
	{
		return;
	}
	// Goes round 0, 1, 2 and back to 0. On a phone 2 is followed by 1, so after leaving 0 it
	// alternates between the two others.
	int32 Nuevo = (WindMalla->TipoMalla + 1) % 3;
	// On the phone the square grid is not offered again.
	if (Movil && WindMalla->TipoMalla == 2)
	{
		Nuevo = 1;
	}
	WindMalla->PonTipoMalla(Nuevo);
	PonerTextoMalla();
}

void UUserWidgetVetana::PonerTextoMalla()
{
	// The layout number indexes NombresMalla, so a value outside 0 to 2 leaves the caption as it
	// was.
	if (WindMalla && WindMalla->TipoMalla >= 0 && WindMalla->TipoMalla < 3)
	{
		ShellUtil::PonTexto(this, TEXT("TextConfiNombre"), NombresMalla[WindMalla->TipoMalla]);
	}
}

void UUserWidgetVetana::ButMenusMalla()
{
	if (WindMalla == nullptr)
	{
		return;
	}
	UUserWidget* Interruptor = ShellUtil::Hijo<UUserWidget>(this, TEXT("WidToogleMenus"));
	UWidget* Imagen = ShellUtil::Hijo(Interruptor, TEXT("Image"));
	// The switch's picture tells the present state: not shown means the menus are off and are now
	// turned on. A missing picture is read as off.
	if (Imagen == nullptr || Imagen->GetVisibility() == Oculto || Imagen->GetVisibility() == Colapsado)
	{
		WindMalla->MuestraMenus();
	}
	else
	{
		WindMalla->OcultaMenus();
	}
}

void UUserWidgetVetana::PonerTamano(double Ancho, double Alto)
{
	// The size is that of the whole frame; the content receives less height, see
	// AjustaTamanoContenido.
	Geometria.Tamano = FVector2D(Ancho, Alto);
	AplicaRanura();
	AjustaTamanoContenido(Geometria.Tamano);
}

void UUserWidgetVetana::Mover(double X, double Y)
{
	// Geometria returns true when the move also altered the size, and only then does the content
	// need measuring again.
	if (Geometria.Mover(FVector2D(X, Y), VistaHud(), Escala()))
	{
		AjustaTamanoContenido(Geometria.Tamano);
	}
	AplicaRanura();
}

// Copies the title to the bar entry and fits the window to the viewport size given. A phone takes
// that size whole, while the desktop lets Geometria place the window.
void UUserWidgetVetana::PonerTitulo(int32 AnchoViewport, int32 AltoViewport)
{
	if (UTextBlock* Titulo = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextNombreCabecera")))
	{
		ShellUtil::PonTexto(VentanaMini.Get(), TEXT("TextNombreCabecera"), Titulo->GetText().ToString());
	}
	if (Movil)
	{
		Geometria.AnchoVista = AnchoViewport;
		Geometria.AltoVista = AltoViewport;
		if (UBorder* Caja = ShellUtil::Hijo<UBorder>(VentanaMini.Get(), TEXT("BorderCaja")))
		{
			// On a phone red marks the entry of the open window, and the dark colour that of a
			// minimised one.
			Caja->SetBrushColor(Geometria.IsMaxiMini == 2 ? ColorMinimizada : Rojo);
		}
		if (Geometria.IsMaxiMini != 2)
		{
			Visibilidad(VentanaMini.Get(), TEXT("ButCerrar"), Visible);
		}
		AjustaTamanoContenido(FVector2D(AnchoViewport, AltoViewport));
		return;
	}
	// Read before Coloca works on the geometry, so the HUD's flag follows the state the window had
	// on entry.
	const bool Maximizada = Geometria.IsMaxiMini == 1;
	// Coloca may return several sizes or none. They are passed on in order, so the content ends
	// with the last.
	for (const FVector2D& Tam : Geometria.Coloca(AnchoViewport, AltoViewport, VistaHud(), Escala()))
	{
		AjustaTamanoContenido(Tam);
	}
	if (Maximizada)
	{
		if (AHUDZendavo* H = Hud())
		{
			H->AcopladaMaximizada = 1;
		}
	}
	AplicaRanura();
}

void UUserWidgetVetana::CambiaEscala(float Antes, float Ahora)
{
	// Phone and docked frames take their size from the box that holds them, so there is no window
	// geometry to convert.
	if (Movil || Acoplada)
	{
		return;
	}
	// Comes first, so that PonerTitulo below places a geometry already expressed in the new scale.
	Geometria.CambiaEscala(Antes, Ahora);
	// The chart's pictures are drawn at the scale in force: measured again, they are made anew.
	if (WindGrafico)
	{
		if (WindGrafico->GrafCanvas)
		{
			WindGrafico->GrafCanvas->TamanoX = -1.0f;
		}
		for (const TObjectPtr<UGraficoCanvas>& Panel : WindGrafico->CanvasArray)
		{
			if (Panel)
			{
				Panel->TamanoX = -1.0f;
			}
		}
	}
	const FVector2D Vista = VistaHud();
	if (Vista.X > 0.0 && Vista.Y > 0.0)
	{
		PonerTitulo(int32(Vista.X), int32(Vista.Y));
	}
	// A normal window gets its content measured even if Coloca returned no size. Otherwise the
	// charts marked above would not be asked to measure.
	if (Geometria.IsMaxiMini == 0)
	{
		AjustaTamanoContenido(Geometria.Tamano);
	}
	AplicaRanura();
}

void UUserWidgetVetana::AjustaTamanoContenido(FVector2D Tamano)
{
	// The title and lower bars take 60 units of the frame's height.
	const float Ancho = float(Tamano.X);
	// A frame of 800 by 600 leaves 800 by 540 for the content.
	const float Alto = float(Tamano.Y - 60.0);
	Llamadas.Add(FString::Printf(TEXT("AjustaTamanoContenido %.0f %.0f"), Ancho, Alto));
	// The one place where a size reaches the content. A kind without a case, or whose pointer is
	// still null, is passed over, so a new kind needs its line here and in ContenidoDe.
	switch (Tipo)
	{
	case 0:
		if (WindChat)
		{
			WindChat->AjustaTamano(Ancho, Alto, 1);
		}
		break;
	case 1:
		if (WindGrafico)
		{
			// The chart works in whole units, so the size is rounded here; the other contents take
			// it as it is.
			WindGrafico->PonerTamanoGrafico(FMath::RoundToInt(Ancho), FMath::RoundToInt(Alto), 1);
		}
		break;
	case 2:
		if (WindTicks)
		{
			WindTicks->AjustaTamano(Ancho, Alto, 1);
		}
		break;
	case 3:
		if (WindMercado)
		{
			WindMercado->AjustaTamano(Ancho, Alto, 1);
		}
		break;
	case 4:
		if (WindCartera)
		{
			WindCartera->AjustaTamano(Ancho, Alto, 1);
		}
		break;
	case 5:
		if (WindAlarmas)
		{
			WindAlarmas->AjustaTamano(Ancho, Alto, 1);
		}
		break;
	case 6:
		if (WindUser)
		{
			WindUser->AjustaTamano(Ancho, Alto, 1);
		}
		break;
	case 7:
		if (WindInfo)
		{
			WindInfo->AjustaTamano(Ancho, Alto, 1);
		}
		break;
	case 8:
		if (WindNoticias)
		{
			WindNoticias->AjustaTamano(Ancho, Alto, 1);
		}
		break;
	case 10:
		if (WindFotos)
		{
			WindFotos->AjustaTamano(Ancho, Alto, 1);
		}
		break;
	case 12:
		if (WindMalla)
		{
			WindMalla->AjustaTamano(Ancho, Alto, 1);
		}
		break;
	case 13:
		if (WindTecnico)
		{
			WindTecnico->Redimensiona(Ancho, Alto, 1);
		}
		break;
	default: break;
	}
}

void UUserWidgetVetana::Maximizar()
{
	AHUDZendavo* H = Hud();
	Geometria.Maximiza(VistaHud(), Escala());
	if (H)
	{
		// Read when a bar entry is released: while it is 1, another window restored from the bar
		// is maximised too.
		H->AcopladaMaximizada = 1;
	}
	AjustaTamanoContenido(Geometria.Tamano);
	AplicaRanura();
	Visibilidad(this, TEXT("ButMaximize1"), Colapsado);
	Visibilidad(this, TEXT("ButRestore"), Visible);
}

void UUserWidgetVetana::ButMaximize()
{
	if (Movil)
	{
		return;
	}
	// World rendering stops while the window is maximised; closing, minimising or restoring calls
	// PintaMundoSegunPantalla to settle it again.
	UGameplayStatics::SetEnableWorldRendering(this, false);
	Maximizar();
	AlFrente();
}

void UUserWidgetVetana::ButMinimize()
{
	// In a window of its own the system does the minimising, and the frame's geometry and its
	// buttons stay untouched.
	if (EnVentanaNativa && VentanaNativa)
	{
		VentanaNativa->Minimize();
		return;
	}
	Minimizar();
}

// On the desktop the frame shrinks through its geometry and stays visible; on a phone it is
// collapsed and the HUD's menus return in its place. In both cases the state becomes minimised,
// and the bar entry or Restaurar brings it back.
void UUserWidgetVetana::Minimizar()
{
	AHUDZendavo* H = Hud();
	if (UBorder* Caja = ShellUtil::Hijo<UBorder>(VentanaMini.Get(), TEXT("BorderCaja")))
	{
		Caja->SetBrushColor(ColorMinimizada);
	}
	if (H)
	{
		H->AcopladaMaximizada = 0;
	}
	if (UCanvasPanelSlot* R = Ranura())
	{
		// With auto size on, the canvas slot would follow the content's wish and ignore the size
		// AplicaRanura writes.
		R->SetAutoSize(false);
	}
	if (Movil)
	{
		Visibilidad(VentanaMini.Get(), TEXT("ButCerrar"), Colapsado);
	}
	else if (H)
	{
		// Over the 3D scene the world shows again around the bar.
		H->PintaMundoSegunPantalla();
	}
	Visibilidad(this, TEXT("ButMinimize"), Colapsado);
	Visibilidad(this, TEXT("ButMaximize1"), Colapsado);
	if (USizeBox* Titulo = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxTitulo")))
	{
		// Holds the title to the width of the small frame; Restaurar clears this override.
		Titulo->SetWidthOverride(230.f);
	}
	if (!Movil)
	{
		Geometria.Minimiza();
		Visibilidad(this, TEXT("ButRestore"), Visible);
		AplicaRanura();
	}
	else
	{
		// The normal geometry is saved before the state is set by hand, because Minimiza, which
		// shrinks the frame, is not used on a phone.
		Geometria.GuardaNormal();
		Geometria.IsMaxiMini = 2;
		Visibilidad(this, TEXT("ButRestore"), Colapsado);
		Visibilidad(this, TEXT("ButCerrar"), Colapsado);
		SetVisibility(Colapsado);
		if (H)
		{
			UUserWidget* Menu = H->MenuArriba.Get();
			Visibilidad(Menu, TEXT("VerticalBoxArriba"), Colapsado);
			Visibilidad(Menu, TEXT("HorizontalBoxMobile"), Colapsado);
			if (UWidget* Caja = ShellUtil::Hijo(Menu, TEXT("HorizontalBoxMobile")))
			{
				if (UVerticalBoxSlot* R = Cast<UVerticalBoxSlot>(Caja->Slot))
				{
					R->SetHorizontalAlignment(HAlign_Fill);
					R->SetVerticalAlignment(VAlign_Fill);
				}
			}
			Visibilidad(Menu, TEXT("VerticalBoxContenido"), Visible);
			Visibilidad(Menu, TEXT("ButOcultar"), Visible);
			Visibilidad(Menu, TEXT("VerticalBoxZendavo"), Visible);
			Visibilidad(H->MenuAbajo.Get(), TEXT("BorderAbajo"), Visible);
			// Over the 2D desktop the screen is mounted again and the camera buttons stay hidden;
			// otherwise the cameras come back.
			if (H->EscritorioMontado)
			{
				Visibilidad(Menu, TEXT("VerticalBoxCamaras"), Colapsado);
				H->MontaPantalla2D();
			}
			else
			{
				UGameplayStatics::SetEnableWorldRendering(this, false);
				Visibilidad(Menu, TEXT("VerticalBoxCamaras"), Visible);
			}
		}
	}
	if (H)
	{
		H->AcopladaMaximizada = 0;
	}
}

// Brings the frame back to its normal state, first catching up with loads put off while it was
// minimised. The phone path ends early, as its size comes from the screen and not from a saved
// geometry.
void UUserWidgetVetana::Restaurar()
{
	if (EnVentanaNativa && VentanaNativa)
	{
		VentanaNativa->Restore();
	}
	UZendavoGameInstance* J = Juego();
	AHUDZendavo* H = Hud();
	Llamadas.Add(TEXT("Restaurar"));
	// Opening the window counts as having seen its notices, so the badge is hidden and its count
	// returns to 0.
	Visibilidad(VentanaMini.Get(), TEXT("BorderAlarAviso"), Colapsado);
	ShellUtil::PonTexto(VentanaMini.Get(), TEXT("TextAlarAviso"), TEXT("0"));
	// Kept because the phone branch resets the state at once, while the desktop still needs the
	// old one to decide on Restaura.
	const int32 Antes = Geometria.IsMaxiMini;
	if (Antes == 2)
	{
		if (H)
		{
			// Before this frame is shown, so that it is not among those left minimised.
			H->MinimizarTodas();
		}
		if (Movil)
		{
			Geometria.IsMaxiMini = 0;
			// The argument 1 says that the frame already sits in the docking box, so it is shown
			// again without being moved.
			AcoplarMovil(1);
			SetVisibility(ESlateVisibility::SelfHitTestInvisible);
		}
	}
	// What the content skipped while it was out of sight.
	if (Tipo == 2 && WindTicks && WindTicks->PeticionPendiente)
	{
		// Requested for the present moment, and the flag is then cleared so that a second restore
		// does not ask again.
		WindTicks->PideTicks(FDateTime::Now(), 1);
		WindTicks->PeticionPendiente = false;
	}
	else if (Tipo == 1 && WindGrafico)
	{
		if (J)
		{
			J->ValorActual = WindGrafico->DatosValor.ISIN;
		}
		if (!WindGrafico->ConfiguracionPendiente.IsEmpty())
		{
			// Copied and emptied before loading, so the same document is not loaded again at the
			// next restore.
			const FString Documento = WindGrafico->ConfiguracionPendiente;
			WindGrafico->ConfiguracionPendiente.Empty();
			WindGrafico->CargarXml(Documento, 1);
			WindGrafico->IndicadoresPuestos = 1;
		}
	}
	else if (Tipo == 0 && WindChat && J)
	{
		// The value of the window now in front becomes the current one of the game, as for a chart
		// above.
		J->ValorActual = WindChat->ISIN;
	}
	else if (Tipo == 12 && WindMalla && !WindMalla->XmlGuardado.IsEmpty())
	{
		const FString Documento = WindMalla->XmlGuardado;
		WindMalla->XmlGuardado.Empty();
		// The grid loads into a window that is no longer minimised; the geometry is restored below.
		const int32 Estado = Geometria.IsMaxiMini;
		// Put back after the load, because the code below still relies on the state as it was.
		Geometria.IsMaxiMini = 0;
		WindMalla->CargarXml(Documento);
		Geometria.IsMaxiMini = Estado;
	}
	if (Tipo == 0 || Tipo == 1 || Tipo == 2 || Tipo == 7 || Tipo == 8 || Tipo == 13)
	{
		PonerDarkTodo();
	}
	if (H && VentanaMini)
	{
		if (UScrollBox* Barra = ShellUtil::Hijo<UScrollBox>(H->MenuAbajo.Get(), TEXT("ScrollBoxVenMin")))
		{
			// Scrolls the bar so that the entry of the restored window can be seen.
			Barra->ScrollWidgetIntoView(VentanaMini.Get(), true, 1, 100.f);
		}
	}
	if (Movil)
	{
		if (UBorder* Caja = ShellUtil::Hijo<UBorder>(VentanaMini.Get(), TEXT("BorderCaja")))
		{
			Caja->SetBrushColor(Rojo);
		}
		if (H)
		{
			H->MuestraCajasMovil();
		}
		Visibilidad(VentanaMini.Get(), TEXT("ButCerrar"), Visible);
		Visibilidad(this, TEXT("BoxCabecera"), J && J->MenusOcultos == 1 ? Colapsado : Visible);
		LayoutMovil(true);
	}
	// The title box minimising narrowed takes its layout width again.
	if (USizeBox* Titulo = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxTitulo")))
	{
		Titulo->ClearWidthOverride();
	}
	// The box itself lets clicks through while its content still receives them.
	Visibilidad(this, TEXT("SizeBoxCaja1"), ESlateVisibility::SelfHitTestInvisible);
	Visibilidad(this, TEXT("ButMinimize"), Visible);
	Visibilidad(this, TEXT("ButCerrar"), Visible);
	if (Movil)
	{
		Geometria.IsMaxiMini = 0;
		Visibilidad(this, TEXT("ButMaximize1"), Colapsado);
		Visibilidad(this, TEXT("ButRestore"), Colapsado);
		AjustaTamanoContenido(VistaHud());
		// A docked frame is sized by the viewport, so the saved canvas geometry is not used.
		return;
	}
	// A window that was already normal keeps its present place; Restaura is for leaving the
	// minimised or maximised state.
	if (Antes != 0)
	{
		Geometria.Restaura();
	}
	AplicaRanura();
	Visibilidad(this, TEXT("ButMaximize1"), Visible);
	Visibilidad(this, TEXT("ButRestore"), Colapsado);
	AjustaTamanoContenido(Geometria.Tamano);
	Geometria.AlFrente = 0;
	AlFrente();
	if (H)
	{
		H->PintaMundoSegunPantalla();
	}
}

// Places the frame in the HUD's docking box and clears the upper menu around it. With YaAcoplada
// at 0 the widget is moved there; otherwise it is taken to be inside and only the surroundings are
// set. On the desktop it does nothing.
void UUserWidgetVetana::AcoplarMovil(int32 YaAcoplada)
{
	UZendavoGameInstance* J = Juego();
	AHUDZendavo* H = Hud();
	if (J == nullptr || !J->Mobile)
	{
		return;
	}
	Llamadas.Add(FString::Printf(TEXT("AcoplarMovil %d"), YaAcoplada));
	UGameplayStatics::SetEnableWorldRendering(this, false);
	if (H == nullptr)
	{
		return;
	}
	UUserWidget* Menu = H->MenuArriba.Get();
	if (H->EscritorioMontado)
	{
		Visibilidad(Menu, TEXT("BorderFondo"), Colapsado);
	}
	Visibilidad(Menu, TEXT("VerticalBoxCamaras"), Colapsado);
	Visibilidad(Menu, TEXT("BorderServidores"), Colapsado);
	Visibilidad(Menu, TEXT("ButOcultar"), Colapsado);
	if (ACharacter* Personaje = UGameplayStatics::GetPlayerCharacter(this, 0))
	{
		FOutputDeviceNull Nulo;
		// Called by name, so this file need not know the character's class. The null device
		// swallows the messages of the call.
		Personaje->CallFunctionByNameWithArguments(TEXT("DesactivaEntrada"), Nulo, nullptr, true);
	}
	Visibilidad(Menu, TEXT("VerticalBoxArriba"), Visible);
	Visibilidad(Menu, TEXT("HorizontalBoxMobile"), Visible);
	UHorizontalBox* Caja = ShellUtil::Hijo<UHorizontalBox>(Menu, TEXT("HorizontalBoxMobile"));
	if (Caja)
	{
		if (UVerticalBoxSlot* R = Cast<UVerticalBoxSlot>(Caja->Slot))
		{
			R->SetHorizontalAlignment(HAlign_Fill);
			R->SetVerticalAlignment(VAlign_Fill);
		}
	}
	// From here on AplicaRanura and AlFrente do nothing, leaving the stretched anchors below in
	// charge.
	Acoplada = true;
	if (UCanvasPanelSlot* R = Ranura())
	{
		// Stretched over the docking box.
		R->SetAnchors(FAnchors(0, 0, 1, 1));
		R->SetOffsets(FMargin(0, 0, 0, 0));
	}
	if (YaAcoplada == 0 && Caja)
	{
		// A widget has one parent at a time, so it leaves the viewport or its old box first. Being
		// added again runs NativeConstruct once more, which Construida keeps from repeating its
		// setup.
		RemoveFromParent();
		if (UHorizontalBoxSlot* Hueco = Caja->AddChildToHorizontalBox(this))
		{
			// Fill lets the frame take the width of the box instead of its own desired size.
			Hueco->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
			Hueco->SetHorizontalAlignment(HAlign_Fill);
			Hueco->SetVerticalAlignment(VAlign_Fill);
		}
	}
}

void UUserWidgetVetana::ButtonPantallaCompleta()
{
	AHUDZendavo* H = Hud();
	UZendavoGameInstance* J = Juego();
	if (H)
	{
		H->AplicaMenus();
	}
	UImage* Icono = ShellUtil::Hijo<UImage>(this, TEXT("ImageZoom"));
	// Read after AplicaMenus has run, so the icon and the header match the state that call leaves.
	const bool Completa = J && J->MenusOcultos == 1;
	if (Icono)
	{
		const TCHAR* Ruta = Completa ? TEXT("/Game/Geometry/Logos/ZOOMIN.ZOOMIN") : TEXT("/Game/Geometry/Logos/ZOOM.ZOOM");
		if (UTexture2D* Textura = LoadObject<UTexture2D>(nullptr, Ruta))
		{
			Icono->SetBrushFromTexture(Textura);
		}
	}
	Visibilidad(this, TEXT("BoxCabecera"), Completa ? Colapsado : Visible);
	Visibilidad(this, TEXT("ButtonDerecha"), Colapsado);
	Visibilidad(this, TEXT("ButtonIzquierda"), Colapsado);
	if (!Completa && Tipo == 0 && WindChat)
	{
		WindChat->OcultaCajaChat();
	}
	// Each press therefore also flips the lower box, showing it if it was hidden and hiding it
	// otherwise.
	ButtonVerTodo();
}

void UUserWidgetVetana::ButtonVerTodo()
{
	UZendavoGameInstance* J = Juego();
	UWidget* Abajo = ShellUtil::Hijo(this, TEXT("BoxAbajo"));
	// The visible state decides, not VerTodo; the flag is then written so that LayoutMovil repeats
	// the choice in other windows.
	if (Abajo && Abajo->GetVisibility() == Visible)
	{
		Abajo->SetVisibility(Colapsado);
		if (J)
		{
			J->VerTodo = 0;
		}
	}
	else
	{
		Visibilidad(this, TEXT("BoxAbajo"), Visible);
		if (J)
		{
			J->VerTodo = 1;
		}
	}
	if (BorderZoom)
	{
		if (UCanvasPanelSlot* R = Cast<UCanvasPanelSlot>(BorderZoom->Slot))
		{
			R->SetPosition(FVector2D(40, -67));
		}
	}
}

FEventReply UUserWidgetVetana::MouseDownBorderARRIBA(FGeometry, const FPointerEvent&)
{
	Geometria.PulsadoTitulo = true;
	if (Geometria.IsMaxiMini == 0)
	{
		Geometria.AlFrente = 0;
	}
	const UZendavoGameInstance* J = Juego();
	if (!(J && J->Mobile))
	{
		Geometria.Arrastrando = 1;
		// The starting point of the first step. Without it the window would jump by the distance
		// from wherever the pointer was last noted.
		Geometria.UltimoRaton = Puntero();
		// The loop may rest when nothing asks for frames, and the drag advances only in
		// NativeTick.
		bTicksEveryFrame = true;
		return Captura();
	}
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::MouseUpBorderARRIBA(FGeometry, const FPointerEvent&)
{
	Geometria.Arrastrando = 0;
	Geometria.Redimensionando = 0;
	const UZendavoGameInstance* J = Juego();
	// PulsadoTitulo makes sure that the press began on this title and did not merely end over it.
	if (Geometria.IsMaxiMini == 2 && J && J->Mobile && Geometria.PulsadoTitulo)
	{
		Restaurar();
		Geometria.PulsadoTitulo = false;
	}
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::MouseBorderDoubleClick(FGeometry, const FPointerEvent&)
{
	// The press of the first click may have started a drag, which would move the window just
	// maximised or restored.
	Geometria.Arrastrando = 0;
	if (FGeometriaVentana::DobleClicMaximiza(Geometria.IsMaxiMini))
	{
		Maximizar();
	}
	else
	{
		Restaurar();
	}
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::MouseDownResize(FGeometry, const FPointerEvent&)
{
	// A minimised or maximised window has a size set by its state, so the grip works only in the
	// normal one.
	if (Geometria.IsMaxiMini == 0)
	{
		Geometria.Redimensionando = 1;
		Geometria.UltimoRaton = Puntero();
		bTicksEveryFrame = true;
		return Captura();
	}
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::Captura()
{
	// The frame takes the pointer: the release ends the drag wherever it comes (over another
	// widget, outside the frame or the window), and so does a lost capture.
	FEventReply Respuesta(true);
	UWidgetBlueprintLibrary::CaptureMouse(Respuesta, this);
	return Respuesta;
}

FReply UUserWidgetVetana::NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	// While the frame holds the capture, the release arrives here and not at the border where the
	// drag began. Other buttons, or a release without a drag, go to the base class.
	if (InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || (Geometria.Arrastrando == 0 && Geometria.Redimensionando == 0))
	{
		return Super::NativeOnMouseButtonUp(InGeometry, InMouseEvent);
	}
	// Handed to the same handlers the borders use, so a drag ends alike by either route.
	return (Geometria.Redimensionando == 1 ? MouseUpResize(InGeometry, InMouseEvent) : MouseUpBorderARRIBA(InGeometry, InMouseEvent))
	    .NativeReply;
}

void UUserWidgetVetana::NativeOnMouseCaptureLost()
{
	// The window lost the focus, or the frame left the viewport, in the middle of a drag or a resize.
	if (Geometria.Redimensionando == 1)
	{
		// Closes the resize as MouseUpResize would, so that the content agrees with the size the
		// frame had reached.
		AjustaTamanoContenido(Geometria.Tamano);
	}
	Geometria.Arrastrando = 0;
	Geometria.Redimensionando = 0;
}

FEventReply UUserWidgetVetana::MouseUpResize(FGeometry, const FPointerEvent&)
{
	AlFrente();
	Geometria.Arrastrando = 0;
	// A last measure with the final size, as the steps in NativeTick stop with the flag cleared
	// below.
	AjustaTamanoContenido(Geometria.Tamano);
	Geometria.Redimensionando = 0;
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::MouseDown(FGeometry, const FPointerEvent&)
{
	if (Geometria.IsMaxiMini == 0)
	{
		Geometria.AlFrente = 0;
	}
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::MouseUp(FGeometry, const FPointerEvent&)
{
	Geometria.Arrastrando = 0;
	Geometria.AlFrente = 0;
	Geometria.Redimensionando = 0;
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::OnMouseUp(FGeometry, const FPointerEvent&)
{
	Geometria.Arrastrando = 0;
	Geometria.Redimensionando = 0;
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::OnMouseMo(FGeometry, const FPointerEvent&) { return FEventReply(true); }

FEventReply UUserWidgetVetana::MouseDownBorderARRIBAAbajo(FGeometry, const FPointerEvent&)
{
	Geometria.PulsadoBarra = true;
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::MouseUpBorderARRIBAAbajo(FGeometry, const FPointerEvent&)
{
	Geometria.Arrastrando = 0;
	Geometria.Redimensionando = 0;
	const AHUDZendavo* H = Hud();
	// Read before Restaurar, which minimises the other windows and may change the flag.
	const bool HayMaximizada = H && H->AcopladaMaximizada == 1;
	switch (FGeometriaVentana::AccionBarra(Geometria.IsMaxiMini, HayMaximizada, Geometria.PulsadoBarra))
	{
	case FGeometriaVentana::EAccionBarra::Restaurar: Restaurar(); break;
	case FGeometriaVentana::EAccionBarra::RestaurarYMaximizar:
		Restaurar();
		// When another window was maximised, the one picked from the bar takes over that state
		// instead of opening small.
		ButMaximize();
		break;
	case FGeometriaVentana::EAccionBarra::Minimizar: Minimizar(); break;
	case FGeometriaVentana::EAccionBarra::Nada: break;
	}
	// Spent with the release, so a later release without its own press is not taken for a click.
	Geometria.PulsadoBarra = false;
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::MouseZoomDown(FGeometry, const FPointerEvent&)
{
	TiraZoom.Pulsada = true;
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::MouseZoomUp(FGeometry, const FPointerEvent&)
{
	TiraZoom.Suelta();
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::MouseZoomMove(FGeometry Geo, const FPointerEvent& Evento)
{
	// Taken in the strip's own coordinates, so the window's place on the screen does not affect
	// the step.
	const double X = Geo.AbsoluteToLocal(Evento.GetScreenSpacePosition()).X;
	const int32 Paso = TiraZoom.Mueve(X);
	// Zero means the pointer has not moved enough for a step, or the strip is not pressed, and the
	// chart is not repainted for nothing.
	if (Paso != 0 && WindGrafico && WindGrafico->GrafCanvas)
	{
		WindGrafico->GrafCanvas->Motor.Zoom(Paso, 1);
		WindGrafico->Repintar();
	}
	return FEventReply(true);
}

FEventReply UUserWidgetVetana::MouseZoomDouble(FGeometry, const FPointerEvent&) { return FEventReply(true); }

// Switches between light and dark, with the content's own flag leading where there is one. Frame
// and content may have drifted apart, and after a press both hold the same value.
void UUserWidgetVetana::ButDark()
{
	int32* Propio = OscuroDe(ContenidoActual());
	const int32 Nuevo = (Propio ? *Propio : FormatoDark) == 1 ? 0 : 1;
	if (Propio)
	{
		*Propio = Nuevo;
	}
	FormatoDark = Nuevo;
	ColoresFrame();
	// The caption names the theme the next press will bring, not the present one.
	ShellUtil::PonTexto(this, TEXT("TextDark"), Nuevo == 1 ? TEXT("light") : TEXT("Dark"));
	if (Tipo == 4 && WindCartera)
	{
		WindCartera->AplicaTema();
	}
	if (Tipo == 7 && WindInfo)
	{
		WindInfo->AplicaTema();
	}
	if (Tipo == 8 && WindNoticias)
	{
		WindNoticias->AplicaTema();
	}
	if (Tipo == 5 && WindAlarmas)
	{
		WindAlarmas->AplicaTema();
	}
	if (UZendavoGameInstance* J = Juego())
	{
		// Kept by kind in the game's settings rather than in this window; a null means that the
		// kind has no entry there.
		if (FVentanasDef* Apariencia = AHUDZendavo::AparienciaDe(*J, Tipo))
		{
			Apariencia->Fondo = Nuevo;
		}
	}
	Llamadas.Add(TEXT("ButDark"));
}

void UUserWidgetVetana::ButLArge()
{
	// Goes from 0 to 1 to 2 and back to 0. A stored value out of range, such as -1 or 5, also
	// becomes 0, which keeps the index into Nombres valid.
	FormatoLarge = FormatoLarge >= 2 || FormatoLarge < 0 ? 0 : FormatoLarge + 1;
	const TCHAR* const Nombres[] = {TEXT("Small"), TEXT("Medium"), TEXT("Large")};
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), Nombres[FormatoLarge]);
	if (WindChat)
	{
		WindChat->TamanoTexto = FormatoLarge;
	}
	if (WindGrafico)
	{
		WindGrafico->TamanoTexto = FormatoLarge;
	}
	// The portfolio window has two sizes: medium and large are its large one.
	if (Tipo == 4 && WindCartera)
	{
		WindCartera->TextoGrande = FormatoLarge >= 1 ? 1 : 0;
		WindCartera->AplicaTamano();
	}
	// The company and news windows have two sizes too.
	if (Tipo == 7 && WindInfo)
	{
		WindInfo->Grande = FormatoLarge >= 1 ? 1 : 0;
		WindInfo->AplicaTema();
	}
	if (Tipo == 8 && WindNoticias)
	{
		WindNoticias->Grande = FormatoLarge >= 1 ? 1 : 0;
		WindNoticias->AplicaTema();
	}
	// The alarm window keeps the frame's size as given: only 1 is its large one.
	if (Tipo == 5 && WindAlarmas)
	{
		WindAlarmas->Grande = FormatoLarge;
		WindAlarmas->AplicaTamano();
	}
	if (UZendavoGameInstance* J = Juego())
	{
		if (FVentanasDef* Apariencia = AHUDZendavo::AparienciaDe(*J, Tipo))
		{
			Apariencia->Fuente = FormatoLarge;
		}
	}
	Llamadas.Add(TEXT("ButLArge"));
}

void UUserWidgetVetana::PonerDarkTodo()
{
	// Repaints with the FormatoDark in force and switches nothing, so it can be repeated at each
	// restore.
	ColoresFrame();
	Llamadas.Add(TEXT("PonerDarkTodo"));
}

void UUserWidgetVetana::PonerTamanoTexto() { Llamadas.Add(TEXT("PonerTamanoTexto")); }

void UUserWidgetVetana::ColoresFrame()
{
	const bool Oscuro = FormatoDark == 1;
	if (UBorder* Caja = ShellUtil::Hijo<UBorder>(this, TEXT("BorderCaja")))
	{
		Caja->SetBrushColor(Oscuro ? CajaOscura : CajaClara);
	}
	if (UTextBlock* Titulo = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextNombreCabecera")))
	{
		Titulo->SetColorAndOpacity(FSlateColor(Oscuro ? TextoOscuro : TextoClaro));
	}
}

// Translates the window into the kind and key under which its notice is filed. False means this
// window has none, and the outputs are then not to be used.
bool UUserWidgetVetana::ClaveAviso(bool ParaPulsar, int32& TipoAviso, FString& Clave) const
{
	const UZendavoGameInstance* J = Juego();
	switch (Tipo)
	{
	case 0:
		if (WindChat == nullptr || WindChat->ForoValor == 0)
		{
			return false;
		}
		TipoAviso = 4;
		Clave = Valor.ISIN;
		return true;
	case 2:
		TipoAviso = 5;
		Clave = Valor.ISIN;
		return true;
	case 8:
		TipoAviso = 10;
		Clave = Valor.ISIN;
		return true;
	case 6:
	{
		if (WindUser == nullptr || J == nullptr)
		{
			return false;
		}
		// One's own profile and another user's have separate kinds of notice, 7 and 8. The names
		// are compared without regard to case.
		const bool Propia = WindUser->NombreUsuario.Equals(J->Personaje.NombreUser, ESearchCase::IgnoreCase);
		TipoAviso = Propia ? 7 : 8;
		// For one's own profile a press uses the id of the signed-in user, while the lookup in
		// CrearAvisos uses the id the window holds. For anyone else both use the window's id.
		Clave = FString::FromInt(Propia && ParaPulsar ? J->Personaje.IdUser : WindUser->IdUsuario);
		return true;
	}
	default: return false;
	}
}

// Shows the notice box and sets its switch to match the alarms the game instance knows. It may be
// called repeatedly, as the click is bound only the first time.
void UUserWidgetVetana::CrearAvisos()
{
	Llamadas.Add(TEXT("CrearAvisos"));
	Visibilidad(this, TEXT("VerticalBoxAlarma"), Visible);
	UUserWidget* Interruptor = ShellUtil::Hijo<UUserWidget>(this, TEXT("WidToogleAlarma"));
	if (AvisoEnlazado == 0)
	{
		if (UButton* B = ShellUtil::Hijo<UButton>(Interruptor, TEXT("Button")))
		{
			EnlazaClic(B, this, TEXT("ButAviso"));
			B->SetCursor(EMouseCursor::Hand);
		}
		AvisoEnlazado = 1;
	}
	// -1 stands for no such alarm and turns the switch off; it also holds when the window has no
	// notice of its own.
	int32 Id = -1;
	const UZendavoGameInstance* J = Juego();
	if (Tipo == 0 && WindChat && WindChat->ForoValor == 0)
	{
		// The general forum has no notice of its own.
		Visibilidad(this, TEXT("VerticalBoxAlarma"), Oculto);
	}
	else
	{
		if (Tipo == 6 && WindUser && J)
		{
			const bool Propia = WindUser->NombreUsuario.Equals(J->Personaje.NombreUser, ESearchCase::IgnoreCase);
			if (UWidget* Caja = ShellUtil::Hijo(this, TEXT("VerticalBoxAlarma")))
			{
				Caja->SetToolTipText(FText::FromString(Propia ? TEXT("Avisar nuevo privado") : TEXT("Avisar nuevo mensaje en foro")));
			}
		}
		int32 TipoAviso = 0;
		FString Clave;
		if (J && ClaveAviso(false, TipoAviso, Clave))
		{
			Id = J->IdAlarma(TipoAviso, Clave);
		}
	}
	if (Interruptor)
	{
		FOutputDeviceNull Nulo;
		// The switch's function is called by name with its argument in the same string, so this
		// file does not depend on the switch's class.
		Interruptor->CallFunctionByNameWithArguments(Id == -1 ? TEXT("Ponerestado false") : TEXT("Ponerestado true"), Nulo, nullptr, true);
	}
}

// Sends a request about the notice that already exists, or else one for a new notice. The switch
// is not touched here: an accepted request leads RespuestaAviso to have the alarms loaded.
void UUserWidgetVetana::ButAviso()
{
	const UZendavoGameInstance* J = Juego();
	int32 TipoAviso = 0;
	FString Clave;
	if (J == nullptr || !ClaveAviso(true, TipoAviso, Clave))
	{
		return;
	}
	const FString Sesion = TEXT("&Uk=") + FGenericPlatformHttp::UrlEncode(J->IkUser) + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser);
	const int32 Id = J->IdAlarma(TipoAviso, Clave);
	if (Id != -1)
	{
		EnviaPeticion(TEXT("/CotizacionComprar?Tipo=Unreal&Estado=AlarBor&IdAlar=") + FString::FromInt(Id) + Sesion, 2);
		return;
	}
	FString A = Valor.ISIN;
	FString B = Valor.Plaza;
	// A notice on a user carries the id and name in the fields that otherwise hold the ISIN and
	// market.
	if (Tipo == 6 && WindUser)
	{
		A = FString::FromInt(WindUser->IdUsuario);
		B = WindUser->NombreUsuario;
	}
	// Every inserted value is encoded: a name or code cannot add parameters of its own.
	EnviaPeticion(TEXT("/CotizacionComprar?Estado=AlarNue&ConEmail=0&Email=No&Sonido=1&Prio=0&ISIN=") + FGenericPlatformHttp::UrlEncode(A) +
	                  TEXT("&Plaza=") + FGenericPlatformHttp::UrlEncode(B) + TEXT("&Precio=0&Tipo=") + FString::FromInt(TipoAviso) + Sesion,
	    2);
}

void UUserWidgetVetana::EnviaPeticion(FString Ruta, int32 TipoPeticion)
{
	const UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	FString Url = J->UrlServidor + Ruta;
	// Handles spaces left in the fixed parts of the path; inserted text was encoded by the caller
	// and contains none.
	Url.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	FHttpModule& Modulo = ModuloHttp ? *ModuloHttp : (J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// Only requests of type 2 have their answer handled; any other is sent and forgotten.
	if (TipoPeticion == 2)
	{
		// The binding holds the frame weakly, so an answer that arrives after the window is
		// destroyed calls nothing. It is made before ProcessRequest so that the answer cannot be
		// missed.
		Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidgetVetana::RespuestaAviso);
	}
	Peticion->SetURL(Url);
	// The parameters travel in the address, so the body of the request stays empty.
	Peticion->SetVerb(TEXT("POST"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Peticion->ProcessRequest();
}

void UUserWidgetVetana::RespuestaAviso(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// Covers a lost connection only. An answer the server did send, whatever its code, is judged
	// below.
	if (!bConectado || !Respuesta)
	{
		J->MuestraAviso(
		    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		return;
	}
	// Success is status 200 with a body of exactly 0; any other answer passes without a message or
	// a reload.
	if (Respuesta->GetResponseCode() == 200 && Respuesta->GetContentAsString().Equals(TEXT("0"), ESearchCase::IgnoreCase))
	{
		if (AHUDZendavo* H = J->HUD.Get())
		{
			H->AbrirAlarmas(-2);
		}
	}
}

// The counterpart of AjustaTamanoContenido for finding the content. Null means either a kind
// without content, such as 9 or 11, or a pointer not yet set.
UUserWidget* UUserWidgetVetana::ContenidoDe(int32 TipoContenido) const
{
	switch (TipoContenido)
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

// Swaps the widget inside the frame's box. The Wind pointers are not set here, and sizing and
// theme go by them, so the caller has to keep both in step.
void UUserWidgetVetana::PonContenido(UUserWidget* Contenido)
{
	// Looked up here as well, because content may be put in before NativeConstruct has filled the
	// field.
	if (CajaContenido == nullptr)
	{
		CajaContenido = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxCaja1"));
	}
	if (CajaContenido == nullptr || Contenido == nullptr)
	{
		return;
	}
	// A size box holds a single child, so the old content leaves before the new one enters. Null
	// content returns earlier and leaves the old one in place.
	if (CajaContenido->GetChildrenCount() > 0)
	{
		CajaContenido->RemoveChildAt(0);
	}
	// Taken out of any earlier parent first, since the content may come from another frame or from
	// the viewport.
	Contenido->RemoveFromParent();
	CajaContenido->AddChild(Contenido);
}
