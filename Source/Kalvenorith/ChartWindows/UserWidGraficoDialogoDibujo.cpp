/*
 * Edits one drawing of a chart pane in place. On opening, the dialog takes the drawing and its
 * pane from the game instance and fills its controls from them. Colours, width, style, check boxes
 * and text size are written to the drawing as they are chosen, and the pane is repainted; the
 * name, the two levels and the text wait for the confirm button. The drawing is a raw pointer that
 * the dialog does not own, so handlers test it and DibujoQuitado must be told when it goes. The
 * pane is held weakly.
 */
#include "ChartWindows/UserWidGraficoDialogoDibujo.h"

#include "Chart/DatosDibujo.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoDialogoIndicador.h"
#include "ChartWindows/UserWidGraficoIndiRow.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidGraficoDialogoDibujo)
{
	// The controls are bound to these functions by name in NativeOnInitialized, so the spelling
	// must match there.
	KFUNC(ButCerrar);
	KFUNC(ButOk);
	KFUNC(ButBorrar);
	KFUNC(ButBloquear);
	KFUNC(ButCompleto);
	KFUNC(ButColorLin1);
	KFUNC(ButColorReyenar);
	KFUNC(ButColorTexto);
	KFUNC(ButColorReyenarTexto);
	KFUNC(ButTamaLin1);
	KFUNC(ButDohsLin1);
	KFUNC(ButTamaLin1_1);
	KFUNC(ButTamaLin1_2);
	KFUNC(ButTamaLin1_3);
	KFUNC(ButTamaLin1_4);
	KFUNC(ButTamaLin1_5);
	KFUNC(ButTamaLin1_6);
	KFUNC(ButTamaLin1_7);
	KFUNC(ButTamaLin1_8);
	KFUNC(ButColorLin1_1);
	KFUNC(ButColorLin1_2);
	KFUNC(ButColorLin1_3);
	KFUNC(ButColorLin1_4);
	KFUNC(ButColorLin1_5);
	KFUNC(ButColorLin1_6);
	KFUNC(ButColorLin1_7);
	KFUNC(ButColorLin1_8);
	KFUNC(ButColorLin1_9);
	KFUNC(ButColorLin1_10);
	KFUNC(ButColorLin1_11);
	KFUNC(ButColorLin1_12);
	KFUNC(ButColorLin1_13);
	KFUNC(ButColorLin1_14);
	KFUNC(ButColorLin1_15);
	KFUNC(ButColorLin1_16);
	KFUNC(ButCheckA);
	KFUNC(ButCheckB);
	KFUNC(CheckRellenar);
	KFUNC(CheckRellenarTexto);
	KFUNC(ComboSizeText);
	KFUNC(ButTextoTama);
}

namespace
{
	FString Numerado(const TCHAR* Base, int32 K) { return FString::Printf(TEXT("%s%d"), Base, K); }

	FLinearColor ColorDe(uint32 Argb) { return UUserWidGraficoDialogoIndicador::ColorDeArgb(Argb); }

	void Tinta(const UUserWidget* W, const TCHAR* Imagen, const FLinearColor& Color)
	{
		if (UImage* I = ShellUtil::Hijo<UImage>(W, Imagen))
		{
			I->SetColorAndOpacity(Color);
		}
	}

	// The sizes ComboSizeText accepts; an option outside this list changes nothing.
	constexpr int32 TamanosTexto[] = {8, 10, 12, 14, 16, 18};
}

// Runs once for each widget, whereas NativeConstruct runs again whenever it is shown anew. Binding
// here keeps the handlers from being added twice.
void UUserWidGraficoDialogoDibujo::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	for (const TCHAR* Nombre : {TEXT("ButBorrar"), TEXT("ButBloquear"), TEXT("ButCompleto"), TEXT("ButColorLin1"), TEXT("ButColorReyenar"),
	         TEXT("ButColorTexto"), TEXT("ButColorReyenarTexto"), TEXT("ButTamaLin1"), TEXT("ButDohsLin1")})
	{
		// Each of these buttons has the name of its handler, so one string serves for both.
		ShellUtil::EnlazaPulsado(this, Nombre, this, Nombre);
	}
	ShellUtil::EnlazaPulsado(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	ShellUtil::EnlazaPulsado(this, TEXT("ButCancel"), this, TEXT("ButCerrar"));
	// The one that confirms acts on the release over it.
	ShellUtil::EnlazaBoton(this, TEXT("ButOk"), this, TEXT("ButOk"));
	for (int32 K = 1; K <= 16; ++K)
	{
		const FString Boton = Numerado(TEXT("ButColorLin1_"), K);
		ShellUtil::EnlazaPulsado(this, *Boton, this, *Boton);
	}
	// Style 4 has no button of its own.
	for (int32 K = 1; K <= 7; ++K)
	{
		// Buttons 1 to 4 choose a width and 5 to 7 a style.
		const FString Boton = Numerado(TEXT("ButTamaLin1_"), K);
		ShellUtil::EnlazaPulsado(this, *Boton, this, *Boton);
	}
	const auto Casilla = [this](const TCHAR* Nombre, const TCHAR* Funcion)
	{
		if (UCheckBox* Caja = ShellUtil::Hijo<UCheckBox>(this, Nombre))
		{
			Caja->SetCursor(EMouseCursor::Hand);
			FOnCheckBoxComponentStateChanged::FDelegate Enlace;
			Enlace.BindUFunction(this, FName(Funcion));
			Caja->OnCheckStateChanged.AddUnique(Enlace);
		}
	};
	Casilla(TEXT("CheckExtenderA"), TEXT("ButCheckA"));
	Casilla(TEXT("CheckExtenderB"), TEXT("ButCheckB"));
	Casilla(TEXT("CheckRellenar"), TEXT("CheckRellenar"));
	Casilla(TEXT("CheckRellenarTexto"), TEXT("CheckRellenarTexto"));
	if (UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(this, TEXT("ComboSizeText")))
	{
		Combo->SetCursor(EMouseCursor::Hand);
		Combo->OnSelectionChanged.AddDynamic(this, &UUserWidGraficoDialogoDibujo::ComboSizeText);
	}
}

void UUserWidGraficoDialogoDibujo::NativeConstruct()
{
	Super::NativeConstruct();
	// The same widget may be shown again, so what it kept from an earlier drawing is dropped
	// before anything can return early.
	Dibujo = nullptr;
	Grafico = nullptr;
	DestinoColor = 1;
	Completo = false;
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!J)
	{
		return;
	}
	// Taken and cleared at once: the hand-over field never outlives the dialog's drawing.
	Dibujo = J->DibujoActual;
	J->DibujoActual = nullptr;
	Grafico = J->TomaAbridoresMenu().Grafico;
	if (!Dibujo)
	{
		return;
	}
	const FDatosDibujo& D = *Dibujo;
	Tinta(this, TEXT("ImageColor1"), ColorDe(D.ColorLine));
	// Both calls write back the value just read from the drawing, so what changes is the sample
	// shown. They also close the pickers.
	PonEstilo(D.PenEstilo);
	PonGrosor(D.PenWidth);
	PonCandado();
	Tinta(this, TEXT("ImageColor3"), ColorDe(D.TextoColor));
	Tinta(this, TEXT("ImageColor2"), ColorDe(D.RellenarColor));
	Tinta(this, TEXT("ImageColor4"), ColorDe(D.TextoRellenoColor));
	if (UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(this, TEXT("ComboSizeText")))
	{
		Combo->SetSelectedOption(FString::FromInt(D.TextoSize));
	}
	ShellUtil::PonTexto(this, TEXT("EditableNombreLinea"), D.Nombre);
	const auto Marca = [this](const TCHAR* Nombre, bool bMarcado)
	{
		if (UCheckBox* Caja = ShellUtil::Hijo<UCheckBox>(this, Nombre); Caja && bMarcado)
		{
			// Just ticks: a false value leaves the box as it stands.
			Caja->SetIsChecked(true);
		}
	};
	Marca(TEXT("CheckExtenderA"), D.ExtenderLinea1);
	Marca(TEXT("CheckExtenderB"), D.ExtenderLinea2);
	Marca(TEXT("CheckRellenar"), D.Rellenar);
	Marca(TEXT("CheckRellenarTexto"), D.TextoRelleno);
	if (D.Tipo == FDatosDibujo::Linea || D.Tipo == FDatosDibujo::Soporte)
	{
		// A line or a support encloses no area, so the fill controls are hidden.
		ShellUtil::Visibilidad(this, TEXT("CheckRellenar"), ESlateVisibility::Hidden);
		ShellUtil::Visibilidad(this, TEXT("ButColorReyenar"), ESlateVisibility::Hidden);
	}
	else if (D.Tipo == FDatosDibujo::Rectangulo)
	{
		for (const TCHAR* Nombre : {TEXT("CheckExtenderA"), TEXT("CheckExtenderB")})
		{
			if (UWidget* Caja = ShellUtil::Hijo(this, Nombre))
			{
				// A rectangle has no ends to extend; its two boxes stay in view but cannot be
				// used.
				Caja->SetIsEnabled(false);
			}
		}
	}
	if (UWidget* Texto = ShellUtil::Hijo(this, TEXT("TextoDibu")))
	{
		Texto->SetKeyboardFocus();
	}
	if (D.Tipo == FDatosDibujo::Texto_)
	{
		ShellUtil::Visibilidad(this, TEXT("CheckExtenderB"), ESlateVisibility::Hidden);
		// Just placed: opened whole, to type its text.
		if (D.Creando == 2)
		{
			// Completo has to follow the size, since ButCompleto reads it to decide which size
			// comes next.
			PonTamano(TamanoCompleto);
			Completo = true;
		}
		// The first check box then switches the box around the text.
		ShellUtil::PonTexto(this, TEXT("TextBlockLineaA"), TEXT("Cuadro"));
	}
	ShellUtil::PonTexto(this, TEXT("TextoDibu"), D.Texto);
	for (const auto& [Nombre, Valor] : {std::pair{TEXT("SpinDatoLin1"), D.entryStartY}, std::pair{TEXT("SpinDatoLin2"), D.endPointY}})
	{
		if (USpinBox* Spin = ShellUtil::Hijo<USpinBox>(this, Nombre))
		{
			Spin->SetValue(Valor);
		}
	}
	// Reached just when a drawing was taken, the same condition under which NativeDestruct gives
	// the keyboard back.
	J->TecladoShow = true;
}

void UUserWidGraficoDialogoDibujo::NativeDestruct()
{
	// However the dialog goes (a press outside it too), the keyboard it took is given back.
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this); J && Dibujo)
	{
		J->TecladoShow = false;
	}
	Dibujo = nullptr;
	Super::NativeDestruct();
}

// Must be called when a drawing is removed, or the dialog would go on writing through a dangling
// pointer. The addresses are compared and nothing is read through them. Afterwards the handlers
// find null and leave the drawing alone.
void UUserWidGraficoDialogoDibujo::DibujoQuitado(const FDatosDibujo* Quitado)
{
	if (Quitado && Quitado == Dibujo)
	{
		Dibujo = nullptr;
	}
}

void UUserWidGraficoDialogoDibujo::Repinta()
{
	if (UUserWidGrafico* Pane = Grafico.Get())
	{
		Pane->Repintar();
	}
}

void UUserWidGraficoDialogoDibujo::Relista()
{
	if (UUserWidGrafico* Pane = Grafico.Get())
	{
		Pane->RehacerListaIndicadores();
	}
}

void UUserWidGraficoDialogoDibujo::CierraPickers()
{
	for (const TCHAR* N : {TEXT("CanvasLineaColor"), TEXT("CanvasLineaGrosor"), TEXT("CanvasLineaDash")})
	{
		ShellUtil::Visibilidad(this, N, ESlateVisibility::Collapsed);
	}
}

// The colour, width and style pickers share this path, so opening one closes the others.
void UUserWidGraficoDialogoDibujo::AbrePicker(const TCHAR* Nombre)
{
	CierraPickers();
	ShellUtil::Visibilidad(this, Nombre, ESlateVisibility::Visible);
}

void UUserWidGraficoDialogoDibujo::PonTamano(const FVector2D& Tamano)
{
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBox")))
	{
		Caja->SetWidthOverride(float(Tamano.X));
		Caja->SetHeightOverride(float(Tamano.Y));
	}
}

void UUserWidGraficoDialogoDibujo::PonCandado()
{
	UImage* Imagen = ShellUtil::Hijo<UImage>(this, TEXT("ImageBloqueo"));
	// The closed padlock stands for exactly 1, any other value shows the open one. With no drawing
	// there is no icon and the image keeps its last one.
	UTexture2D* Icono = Dibujo ? LoadObject<UTexture2D>(nullptr,
	                                 Dibujo->Bloqueado == 1 ? UUserWidGraficoIndiRow::Candado : UUserWidGraficoIndiRow::CandadoAbierto)
	                           : nullptr;
	if (Imagen && Icono)
	{
		Imagen->SetBrushResourceObject(Icono);
	}
}

void UUserWidGraficoDialogoDibujo::PonGrosor(int32 Grosor)
{
	CierraPickers();
	if (!Dibujo)
	{
		return;
	}
	Dibujo->PenWidth = Grosor;
	if (UImage* Muestra = ShellUtil::Hijo<UImage>(this, TEXT("ImageGrosor1")))
	{
		// The sample is a bar 50 wide and as high as the pen: width 3 makes it 50 by 3.
		Muestra->SetBrushSize(FVector2D(50, Grosor));
	}
}

void UUserWidGraficoDialogoDibujo::PonEstilo(int32 Estilo)
{
	CierraPickers();
	if (!Dibujo)
	{
		return;
	}
	Dibujo->PenEstilo = Estilo;
	// Style 4 has no icon: the sample stays as it was.
	UImage* Muestra = ShellUtil::Hijo<UImage>(this, TEXT("ImageDash"));
	// The icons start at index 0, so style 1 reads entry 0 and style 3 entry 2. The test also
	// keeps an unknown style from reading outside the table.
	if (Muestra && Estilo >= 1 && Estilo <= 3)
	{
		if (UTexture2D* Icono = LoadObject<UTexture2D>(nullptr, IconosDash[Estilo - 1]))
		{
			Muestra->SetBrushResourceObject(Icono);
		}
	}
}

// Leaves without reading the name, levels or text, so what was typed in them does not reach the
// drawing. The pane does the closing; without one the dialog removes itself.
void UUserWidGraficoDialogoDibujo::ButCerrar()
{
	if (UUserWidGrafico* Pane = Grafico.Get())
	{
		Pane->CerrarMenuDibujo(0);
	}
	else
	{
		RemoveFromParent();
	}
}

// Copies the fields that wait for confirmation into the drawing and then has the pane close the
// dialog. A control missing from the layout leaves its field unchanged.
void UUserWidGraficoDialogoDibujo::ButOk()
{
	UUserWidGrafico* Pane = Grafico.Get();
	if (!Dibujo || !Pane)
	{
		ButCerrar();
		return;
	}
	FDatosDibujo& D = *Dibujo;
	if (UEditableTextBase* Nombre = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("EditableNombreLinea")))
	{
		D.Nombre = Nombre->GetText().ToString();
	}
	if (USpinBox* Spin = ShellUtil::Hijo<USpinBox>(this, TEXT("SpinDatoLin1")))
	{
		D.entryStartY = Spin->GetValue();
	}
	if (USpinBox* Spin = ShellUtil::Hijo<USpinBox>(this, TEXT("SpinDatoLin2")))
	{
		D.endPointY = Spin->GetValue();
	}
	if (UEditableTextBase* Texto = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("TextoDibu")))
	{
		D.Texto = Texto->GetText().ToString();
	}
	// Comes after the last write to the drawing, because closing can run NativeDestruct, which
	// clears Dibujo. The list is rebuilt last, through the local pane pointer, and so shows the
	// new name.
	Pane->CerrarMenuDibujo(1);
	Pane->RehacerListaIndicadores();
}

void UUserWidGraficoDialogoDibujo::ButBorrar()
{
	UUserWidGrafico* Pane = Grafico.Get();
	if (Pane && Dibujo)
	{
		// Nothing reads the drawing after this call, as the pane may have removed it.
		Pane->BorrarDibujo(Dibujo);
	}
}

void UUserWidGraficoDialogoDibujo::ButBloquear()
{
	if (!Dibujo)
	{
		return;
	}
	// Switches between 0 and 1; a value other than 1 counts as unlocked and becomes 1.
	Dibujo->Bloqueado = Dibujo->Bloqueado == 1 ? 0 : 1;
	PonCandado();
	Relista();
}

void UUserWidGraficoDialogoDibujo::ButCompleto()
{
	if (Dibujo)
	{
		// The levels are read from the drawing again, which replaces numbers typed but not yet
		// confirmed.
		for (const auto& [Nombre, Valor] :
		    {std::pair{TEXT("SpinDatoLin1"), Dibujo->entryStartY}, std::pair{TEXT("SpinDatoLin2"), Dibujo->endPointY}})
		{
			if (USpinBox* Spin = ShellUtil::Hijo<USpinBox>(this, Nombre))
			{
				Spin->SetValue(Valor);
			}
		}
	}
	PonTamano(Completo ? TamanoCompacto : TamanoCompleto);
	// Turned over after the size is chosen: from the compact state the full size is applied and
	// then noted.
	Completo = !Completo;
	if (UWidget* Texto = ShellUtil::Hijo(this, TEXT("TextoDibu")))
	{
		Texto->SetKeyboardFocus();
	}
}

void UUserWidGraficoDialogoDibujo::EligeColor(int32 Destino)
{
	CierraPickers();
	// Four buttons open the same swatches, so the target is kept here until AplicaColor uses it.
	DestinoColor = Destino;
	ShellUtil::Visibilidad(this, TEXT("CanvasLineaColor"), ESlateVisibility::Visible);
}

void UUserWidGraficoDialogoDibujo::ButColorLin1() { EligeColor(1); }
void UUserWidGraficoDialogoDibujo::ButColorReyenar() { EligeColor(2); }
void UUserWidGraficoDialogoDibujo::ButColorTexto() { EligeColor(3); }
void UUserWidGraficoDialogoDibujo::ButColorReyenarTexto() { EligeColor(4); }
void UUserWidGraficoDialogoDibujo::ButTamaLin1() { AbrePicker(TEXT("CanvasLineaGrosor")); }
void UUserWidGraficoDialogoDibujo::ButDohsLin1() { AbrePicker(TEXT("CanvasLineaDash")); }

// Takes the colour from the swatch's own image, so changing a swatch in the layout changes what it
// applies.
void UUserWidGraficoDialogoDibujo::AplicaColor(int32 Muestra)
{
	CierraPickers();
	UImage* Imagen = ShellUtil::Hijo<UImage>(this, *Numerado(TEXT("Image_"), Muestra));
	if (!Imagen || !Dibujo)
	{
		return;
	}
	const FLinearColor Color = Imagen->GetColorAndOpacity();
	const uint32 Argb = UUserWidGraficoDialogoIndicador::ArgbDeColor(Color);
	struct FDestino
	{
		uint32* Campo;
		const TCHAR* Imagen;
	};
	// The order must match the numbers given to EligeColor: 1 line, 2 fill, 3 text, 4 text
	// background. ButColorTexto passes 3, which picks entry 2, TextoColor, and its sample
	// ImageColor3.
	const FDestino Destinos[] = {{&Dibujo->ColorLine, TEXT("ImageColor1")}, {&Dibujo->RellenarColor, TEXT("ImageColor2")},
	    {&Dibujo->TextoColor, TEXT("ImageColor3")}, {&Dibujo->TextoRellenoColor, TEXT("ImageColor4")}};
	if (DestinoColor >= 1 && DestinoColor <= 4)
	{
		*Destinos[DestinoColor - 1].Campo = Argb;
		Tinta(this, Destinos[DestinoColor - 1].Imagen, Color);
	}
	// The list is rebuilt as well as the chart, so that both follow the new colour.
	Relista();
	Repinta();
}

// Swatch k shows its colour in image 9 + k.
void UUserWidGraficoDialogoDibujo::ButColorLin1_1() { AplicaColor(10); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_2() { AplicaColor(11); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_3() { AplicaColor(12); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_4() { AplicaColor(13); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_5() { AplicaColor(14); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_6() { AplicaColor(15); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_7() { AplicaColor(16); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_8() { AplicaColor(17); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_9() { AplicaColor(18); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_10() { AplicaColor(19); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_11() { AplicaColor(20); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_12() { AplicaColor(21); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_13() { AplicaColor(22); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_14() { AplicaColor(23); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_15() { AplicaColor(24); }
void UUserWidGraficoDialogoDibujo::ButColorLin1_16() { AplicaColor(25); }

void UUserWidGraficoDialogoDibujo::ButTamaLin1_1()
{
	PonGrosor(1);
	Repinta();
}
void UUserWidGraficoDialogoDibujo::ButTamaLin1_2()
{
	PonGrosor(2);
	Repinta();
}
void UUserWidGraficoDialogoDibujo::ButTamaLin1_3()
{
	PonGrosor(3);
	Repinta();
}
void UUserWidGraficoDialogoDibujo::ButTamaLin1_4()
{
	PonGrosor(4);
	Repinta();
}
void UUserWidGraficoDialogoDibujo::ButTamaLin1_5()
{
	// From here the button number is 4 more than the style: button 5 gives style 1, button 7 style
	// 3.
	PonEstilo(1);
	Repinta();
}
void UUserWidGraficoDialogoDibujo::ButTamaLin1_6()
{
	PonEstilo(2);
	Repinta();
}
void UUserWidGraficoDialogoDibujo::ButTamaLin1_7()
{
	PonEstilo(3);
	Repinta();
}
void UUserWidGraficoDialogoDibujo::ButTamaLin1_8()
{
	PonEstilo(4);
	Repinta();
}

void UUserWidGraficoDialogoDibujo::ButCheckA(bool bMarcado)
{
	if (Dibujo)
	{
		// On a text the first box switches the box around it.
		Dibujo->ExtenderLinea1 = bMarcado;
		// Both fields follow the box whatever the drawing's type, so a line carries the frame mark
		// as well.
		Dibujo->CuadroPintar = bMarcado;
		Repinta();
	}
}

void UUserWidGraficoDialogoDibujo::ButCheckB(bool bMarcado)
{
	if (Dibujo)
	{
		Dibujo->ExtenderLinea2 = bMarcado;
		Repinta();
	}
}

void UUserWidGraficoDialogoDibujo::CheckRellenar(bool bMarcado)
{
	if (Dibujo)
	{
		Dibujo->Rellenar = bMarcado;
		Repinta();
	}
}

void UUserWidGraficoDialogoDibujo::CheckRellenarTexto(bool bMarcado)
{
	if (Dibujo)
	{
		Dibujo->TextoRelleno = bMarcado;
		Repinta();
	}
}

void UUserWidGraficoDialogoDibujo::ComboSizeText(FString Opcion, ESelectInfo::Type Tipo)
{
	if (!Dibujo)
	{
		return;
	}
	for (const int32 Tamano : TamanosTexto)
	{
		// The second test skips a size the drawing already has. Filling the combo on opening can
		// raise this event too, and it then causes no repaint.
		if (Opcion == FString::FromInt(Tamano) && Dibujo->TextoSize != Tamano)
		{
			Dibujo->TextoSize = Tamano;
			Repinta();
		}
	}
}

// Does nothing; the text size is set through ComboSizeText.
void UUserWidGraficoDialogoDibujo::ButTextoTama() {}
