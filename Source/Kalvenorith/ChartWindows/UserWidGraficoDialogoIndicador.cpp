/*
 * Drives the dialog that sets up a chart indicator, whether new or already present, for a single
 * pane or for a whole UUserWidMalla. NativeConstruct collects the opener from the game instance,
 * borrows the indicator to edit, lets PreparaTipo shape the rows for its type and then loads the
 * controls from it. Picking a colour or thickness takes two steps joined by LineaActiva: a row's
 * button records the line and opens a popup, and the choice made there goes to that line. Colours,
 * thickness and dash go into the indicator at once, while the numbers and check boxes wait for
 * ButCrearIndi, which then hands the result to the opener.
 */
#include "ChartWindows/UserWidGraficoDialogoIndicador.h"

#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidMalla.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

#include <algorithm>

// NativeOnInitialized refers to these handlers by text, so renaming one means changing it here, in
// its binding and, for the numbered ones, in the name of the button too.
IMPLEMENT_KALV_CLASS(UUserWidGraficoDialogoIndicador)
{
	KFUNC(ButCerrar);
	KFUNC(ButCrearIndi);
	KFUNC(ButColorLin1);
	KFUNC(ButColorLin2);
	KFUNC(ButColorLin3);
	KFUNC(ButColorLin4);
	KFUNC(ButColorLin5);
	KFUNC(ButColorRelleno);
	KFUNC(ButTamaLin1);
	KFUNC(ButTamaLin2);
	KFUNC(ButTamaLin3);
	KFUNC(ButTamaLin4);
	KFUNC(ButTamaLin5);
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
	KFUNC(OnChangeValueSptin);
}

namespace
{
	// Binds the pressed event of a button by name, with the hand cursor.
	FString Numerado(const TCHAR* Base, int32 K) { return FString::Printf(TEXT("%s%d"), Base, K); }
}

// Unpacks alpha from the top byte, then red, green and blue, and scales each by 1/255 with no
// gamma conversion. For example 0xff0000ff gives R 0, G 0, B 1, A 1. ArgbDeColor must keep the
// same byte order, because colours make the round trip through both.
FLinearColor UUserWidGraficoDialogoIndicador::ColorDeArgb(uint32 Argb)
{
	return FLinearColor(float((Argb >> 16) & 0xff) / 255.0f, float((Argb >> 8) & 0xff) / 255.0f, float(Argb & 0xff) / 255.0f,
	    float((Argb >> 24) & 0xff) / 255.0f);
}

// Inverse of ColorDeArgb. Adding 0.5 before the truncating cast rounds to the nearest step, so a
// byte that was divided by 255 comes back unchanged, and 0.5 becomes 128.
uint32 UUserWidGraficoDialogoIndicador::ArgbDeColor(const FLinearColor& Color)
{
	// The clamp keeps a channel within 0 to 255; a larger value would spill into the neighbouring
	// channel's bits once shifted.
	const auto Canal = [](float V) { return uint32(std::clamp(V, 0.0f, 1.0f) * 255.0f + 0.5f); };
	return (Canal(Color.A) << 24) | (Canal(Color.R) << 16) | (Canal(Color.G) << 8) | Canal(Color.B);
}

// Binds the buttons by name. The numbered buttons share their names with their handlers, so one
// string serves as both widget and function name; ButCancel is the exception and shares ButCerrar.
void UUserWidGraficoDialogoIndicador::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	ShellUtil::EnlazaPulsado(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	ShellUtil::EnlazaPulsado(this, TEXT("ButCancel"), this, TEXT("ButCerrar"));
	ShellUtil::EnlazaBoton(this, TEXT("ButCrearIndi"), this, TEXT("ButCrearIndi"));
	for (int32 K = 1; K <= 5; ++K)
	{
		const FString Boton = Numerado(TEXT("ButColorLin"), K);
		ShellUtil::EnlazaPulsado(this, *Boton, this, *Boton);
	}
	ShellUtil::EnlazaPulsado(this, TEXT("ButColorRelleno"), this, TEXT("ButColorRelleno"));
	for (int32 K = 1; K <= 5; ++K)
	{
		const FString Boton = Numerado(TEXT("ButTamaLin"), K);
		ShellUtil::EnlazaPulsado(this, *Boton, this, *Boton);
	}
	ShellUtil::EnlazaPulsado(this, TEXT("ButDohsLin1"), this, TEXT("ButDohsLin1"));
	for (int32 K = 1; K <= 8; ++K)
	{
		const FString Boton = Numerado(TEXT("ButTamaLin1_"), K);
		ShellUtil::EnlazaPulsado(this, *Boton, this, *Boton);
	}
	for (int32 K = 1; K <= 16; ++K)
	{
		const FString Boton = Numerado(TEXT("ButColorLin1_"), K);
		ShellUtil::EnlazaPulsado(this, *Boton, this, *Boton);
	}
}

// Loads the dialog from whoever opened it. If there is no indicator to edit it stops early and
// leaves Indicador null, which the other handlers check for; Destino may already be set by then,
// so ButCerrar can still close through the opener.
void UUserWidGraficoDialogoIndicador::NativeConstruct()
{
	Super::NativeConstruct();
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!J)
	{
		return;
	}
	// Both fields are taken and cleared before anything else, so no later dialog or menu acts on
	// an opener left behind by this one.
	const auto [Pane, Malla] = J->TomaAbridoresMenu();
	// Construct can run again on the same widget, so the state of the previous opening is dropped
	// before the new opener is looked at.
	Destino = nullptr;
	Indicador = nullptr;
	Multi = false;
	if (Pane)
	{
		Destino = Pane;
		Indicador = Pane->IndicadorEditado;
	}
	// Checked after the pane so that the Malla wins when both are given; the pane's indicator is
	// then discarded.
	if (Malla)
	{
		Destino = Malla;
		Indicador = nullptr;
		if (Malla->Graficos.IsEmpty())
		{
			return;
		}
		// Borrowed, not owned: the Malla keeps the object, and Indicador is a plain pointer to it.
		Indicador = Malla->IndicadorDialogo.get();
		Multi = true;
	}
	if (!Indicador)
	{
		return;
	}
	// Has to come before the controls are filled, because for a new indicator it writes the
	// default colours, thicknesses and values that the loops below read.
	PreparaTipo();
	ShellUtil::PonTexto(this, TEXT("TextAlarmaBoton"), Indicador->Nuevo == 1 ? TEXT("CREAR INDICADOR") : TEXT("MODIFICAR INDICADOR"));
	for (int32 K = 1; K <= 5; ++K)
	{
		if (UImage* Muestra = ShellUtil::Hijo<UImage>(this, *Numerado(TEXT("ImageColor"), K)))
		{
			Muestra->SetColorAndOpacity(ColorDeArgb(Indicador->Lineas[K - 1].Color));
		}
	}
	// AplicarGrosor works on LineaActiva, so the loop moves it through the five lines. Each stored
	// thickness is written back unchanged; the useful effects are resizing the sample bar and
	// closing any popup left open.
	for (int32 K = 1; K <= 5; ++K)
	{
		LineaActiva = K;
		AplicarGrosor(Indicador->Lineas[K - 1].Grosor);
	}
	LineaActiva = 1;
	for (int32 K = 1; K <= 5; ++K)
	{
		if (USpinBox* Spin = ShellUtil::Hijo<USpinBox>(this, *Numerado(TEXT("SpinDatoLin"), K)))
		{
			const bool bMaximoSAR = K == 2 && Indicador->Indicador == ETipoIndicador::SAR;
			Spin->SetValue(bMaximoSAR ? Indicador->Lineas[0].ValorSecundario : Indicador->Lineas[K - 1].Valor);
		}
	}
}

// Sets the title, labels, visible rows and defaults for the indicator's type. Indicador must not
// be null. Defaults are written only when Nuevo is 1, so opening an existing indicator keeps its
// settings. Line numbers here run from 1 to 5, matching the widget names, while the Lineas array
// starts at 0.
void UUserWidGraficoDialogoIndicador::PreparaTipo()
{
	FGraficoIndicador& I = *Indicador;
	const bool bNuevo = I.Nuevo == 1;
	const auto Ver = [this](const FString& Nombre, ESlateVisibility V) { ShellUtil::Visibilidad(this, *Nombre, V); };
	const auto Fila = [&](int32 K, ESlateVisibility V) { Ver(Numerado(TEXT("VerticalBoxLinea"), K), V); };
	// Shows rows 1 to Hasta and leaves later ones as they are, so a type that needs a later row
	// gone collapses it itself, as TRIX does with row 3.
	const auto Filas = [&](int32 Hasta)
	{
		for (int32 K = 1; K <= Hasta; ++K)
		{
			Fila(K, ESlateVisibility::Visible);
		}
	};
	const auto Titulo = [this](const TCHAR* T) { ShellUtil::PonTexto(this, TEXT("TextCabecera"), T); };
	const auto Etiquetas = [this](std::initializer_list<const TCHAR*> Textos)
	{
		int32 K = 1;
		for (const TCHAR* T : Textos)
		{
			ShellUtil::PonTexto(this, *Numerado(TEXT("TextLin"), K++), T);
		}
	};
	// A new indicator's defaults; an omitted part keeps the settings' own.
	const auto Valor = [&](int32 K, float V)
	{
		if (bNuevo)
		{
			I.Lineas[K - 1].Valor = V;
		}
	};
	const auto Color = [&](int32 K, uint32 C)
	{
		if (bNuevo)
		{
			I.Lineas[K - 1].Color = C;
		}
	};
	const auto Grosor = [&](int32 K, int32 G)
	{
		if (bNuevo)
		{
			I.Lineas[K - 1].Grosor = G;
		}
	};
	const auto Linea = [&](int32 K, float V, uint32 C, int32 G)
	{
		Valor(K, V);
		Color(K, C);
		Grosor(K, G);
	};
	const auto Marca = [this](const TCHAR* Nombre, bool bMarcado)
	{
		if (UCheckBox* C = ShellUtil::Hijo<UCheckBox>(this, Nombre))
		{
			C->SetIsChecked(bMarcado);
		}
	};
	const auto Relleno = [this, &I]()
	{
		if (UImage* M = ShellUtil::Hijo<UImage>(this, TEXT("ImageColor1Relleno")))
		{
			M->SetColorAndOpacity(ColorDeArgb(I.Lineas[0].RellenarColor));
		}
	};
	constexpr ESlateVisibility Visible = ESlateVisibility::Visible;
	constexpr ESlateVisibility Colapsado = ESlateVisibility::Collapsed;
	// Hidden keeps the widget's space in the layout, so the row stays aligned, while Collapsed
	// gives the space up.
	constexpr ESlateVisibility Oculto = ESlateVisibility::Hidden;
	const uint32 Azul = 0xff0000ffu, Rojo = 0xffff0000u, Verde = 0xff00ff00u, Negro = 0xff000000u, Cian = 0xff00ffffu,
	             Magenta = 0xffff00ffu;

	switch (I.Indicador)
	{
	case ETipoIndicador::SMA:
		Titulo(TEXT("Media Simple (SMA)"));
		Etiquetas({TEXT("Periodo Linea")});
		Filas(1);
		Linea(1, 20.0f, Azul, 1);
		break;
	case ETipoIndicador::EMA:
		Titulo(TEXT("Media Exponencial (EMA)"));
		Etiquetas({TEXT("Periodo Linea")});
		Filas(1);
		Linea(1, 20.0f, Azul, 1);
		break;
	case ETipoIndicador::BOLL:
		Titulo(TEXT("BOLL (Bandas Bollinger)"));
		Etiquetas({TEXT("Periodo Linea"), TEXT("Desviacion 1"), TEXT("Desviacion 2")});
		Filas(3);
		for (const TCHAR* N : {TEXT("CheckVisibleLine1"), TEXT("CheckVisibleLine2"), TEXT("CheckVisibleLine3"), TEXT("ButColorRelleno")})
		{
			Ver(N, Visible);
		}
		Valor(1, 20.0f);
		Color(1, Rojo);
		Valor(2, 2.0f);
		// The deviation is signed: 2 and -2 put the two bands on opposite sides of the average.
		Valor(3, -2.0f);
		if (bNuevo)
		{
			Marca(TEXT("CheckVisibleLine1"), true);
		}
		else
		{
			Marca(TEXT("CheckVisibleLine1"), I.Lineas[0].Rellenar);
			if (I.Lineas[1].Visible)
			{
				Marca(TEXT("CheckVisibleLine2"), true);
			}
			if (I.Lineas[2].Visible)
			{
				Marca(TEXT("CheckVisibleLine3"), true);
			}
			Relleno();
		}
		break;
	case ETipoIndicador::RSI:
		Titulo(TEXT("RSI (Relative Strength Index)"));
		Etiquetas({TEXT("Periodo Linea")});
		Filas(1);
		Valor(1, 14.0f);
		Color(1, Negro);
		break;
	case ETipoIndicador::MOM:
		Titulo(TEXT("MOMENTUM (MOM)"));
		Etiquetas({TEXT("Peirodo Linea")});
		Filas(1);
		Valor(1, 10.0f);
		Color(1, Negro);
		break;
	case ETipoIndicador::STO:
		Titulo(TEXT("STOCASTICO (STO)"));
		Etiquetas({TEXT("Sesi. Linea K%"), TEXT("Media Suavizar K%"), TEXT("Linea D% = Media Movil de K%")});
		Filas(3);
		// Row 2 is just the smoothing period of K%, so it offers no colour or thickness.
		Ver(TEXT("ButColorLin2"), Colapsado);
		Ver(TEXT("ButTamaLin2"), Colapsado);
		Linea(1, 14.0f, Verde, 1);
		Linea(2, 3.0f, Rojo, 2);
		Linea(3, 5.0f, Rojo, 1);
		break;
	case ETipoIndicador::MACD:
		Titulo(TEXT("MACD"));
		Etiquetas({TEXT("Sesi. Corto Plazo"), TEXT("Sesi.Largo Plazo"), TEXT("Promedio Movil MACD"), TEXT("Histograma")});
		Filas(3);
		for (const TCHAR* N : {TEXT("ButColorLin3"), TEXT("ButColorLin4"), TEXT("ButTamaLin3"), TEXT("ButTamaLin4")})
		{
			Ver(N, Colapsado);
		}
		Linea(1, 12.0f, Verde, 1);
		Linea(2, 26.0f, Rojo, 1);
		Valor(3, 9.0f);
		// Filas(3) does not bring up row 4, but its value still passes through SpinDatoLin4 on
		// loading and saving like the others.
		Valor(4, 20.0f);
		break;
	case ETipoIndicador::MMP:
		Titulo(TEXT("Media Ponderada (MMP)"));
		Etiquetas({TEXT("Periodo Linea")});
		Filas(1);
		Linea(1, 20.0f, Cian, 1);
		break;
	case ETipoIndicador::WilliansR:
		Titulo(TEXT("Willians %R"));
		Etiquetas({TEXT("Periodo Linea")});
		Filas(1);
		Ver(TEXT("SpinDatoLin2"), Oculto);
		Valor(1, 14.0f);
		Color(1, Negro);
		break;
	case ETipoIndicador::TRIX:
		Titulo(TEXT("TRIX"));
		Etiquetas({TEXT("Periodo para el calculo"), TEXT("Media movil indicador")});
		Filas(2);
		Ver(TEXT("SpinDatoLin2"), Visible);
		Fila(3, Colapsado);
		Ver(TEXT("SpinDatoLin3"), Colapsado);
		Linea(1, 15.0f, Verde, 1);
		Linea(2, 9.0f, Rojo, 1);
		break;
	case ETipoIndicador::CCI:
		Titulo(TEXT("CCI "));
		Etiquetas({TEXT("Periodo Linea")});
		Filas(1);
		Ver(TEXT("SpinDatoLin2"), Oculto);
		Valor(1, 20.0f);
		Color(1, Negro);
		break;
	case ETipoIndicador::AROON:
		Titulo(TEXT("AROON "));
		Etiquetas({TEXT("Periodo Linea")});
		Filas(2);
		// The second line takes no number of its own; its row is there for colour and thickness.
		Ver(TEXT("SpinDatoLin2"), Oculto);
		Linea(1, 14.0f, Azul, 2);
		Color(2, Rojo);
		Grosor(2, 2);
		break;
	case ETipoIndicador::ACD:
		Titulo(TEXT("ACD (Acumulacion/Distribucion)"));
		Etiquetas({TEXT("Formato Linea")});
		Filas(1);
		// This type has no period, so the row is left with the line's format alone.
		Ver(TEXT("SpinDatoLin1"), Oculto);
		Color(1, Negro);
		break;
	case ETipoIndicador::SAR:
		Titulo(TEXT("Parabolic SAR (SAR)"));
		Etiquetas({TEXT("Aceleracion"), TEXT("Max Aceleracion")});
		Filas(2);
		Ver(TEXT("SpinDatoLin2"), Visible);
		Fila(3, Colapsado);
		Ver(TEXT("ButTamaLin1"), Colapsado);
		Ver(TEXT("ButTamaLin2"), Colapsado);
		for (const TCHAR* N : {TEXT("SpinDatoLin1"), TEXT("SpinDatoLin2")})
		{
			if (USpinBox* S = ShellUtil::Hijo<USpinBox>(this, N))
			{
				// Two decimals are needed to tell steps such as 0.02 and 0.03 apart. The maximum
				// is only raised to 2 if it was lower, so a finer setting survives.
				S->SetMinFractionalDigits(2);
				S->SetMaxFractionalDigits(std::max(2, S->GetMaxFractionalDigits()));
			}
		}
		Linea(1, 0.02f, Verde, 1);
		if (bNuevo)
		{
			I.Lineas[0].ValorSecundario = 0.2f;
		}
		Color(2, Rojo);
		Grosor(2, 1);
		break;
	case ETipoIndicador::ATR:
		Titulo(TEXT("Rango Verdadero(ATR)"));
		Etiquetas({TEXT("Periodo Linea")});
		Filas(1);
		Valor(1, 14.0f);
		Color(1, Negro);
		break;
	case ETipoIndicador::AO:
		Titulo(TEXT("Osci. Asombroso (AO)"));
		Etiquetas({TEXT("Peirodo Linea")});
		// Nothing is adjustable here, so the row goes and no defaults are written; a new indicator
		// keeps the ones it came with.
		Fila(1, Colapsado);
		break;
	case ETipoIndicador::ICHIMOKU:
		Titulo(TEXT("ICHIMOKU"));
		Etiquetas({TEXT("Kijun-Sen"), TEXT("Tenkan-Sen"), TEXT("Chikou Span"), TEXT("Senkou Span-A"), TEXT("Senkou Span-B")});
		Filas(5);
		Linea(1, 26.0f, Verde, 2);
		Linea(2, 9.0f, Rojo, 2);
		Linea(3, 26.0f, Magenta, 2);
		Valor(4, 26.0f);
		Color(4, Verde);
		Valor(5, 52.0f);
		Color(5, Rojo);
		break;
	case ETipoIndicador::ADX:
		Titulo(TEXT("ADX (Average Directional Index)"));
		Etiquetas({TEXT("Periodo Calculo"), TEXT("DI+"), TEXT("DI-")});
		Filas(3);
		// The three lines share the one period in row 1, so rows 2 and 3 keep just their colour
		// and thickness.
		for (const TCHAR* N : {TEXT("SpinDatoLin2"), TEXT("SpinDatoLin3"), TEXT("CheckVisibleLine1")})
		{
			Ver(N, Colapsado);
		}
		Valor(1, 14.0f);
		Color(1, Negro);
		Color(2, Verde);
		Grosor(2, 1);
		Color(3, Rojo);
		Grosor(3, 1);
		break;
	case ETipoIndicador::ElderRay:
		Titulo(TEXT("Elder Ray"));
		Etiquetas({TEXT("Bull Power"), TEXT("Bear Power")});
		Filas(2);
		for (const TCHAR* N : {TEXT("SpinDatoLin2"), TEXT("CheckVisibleLine1"), TEXT("ButColorRelleno")})
		{
			Ver(N, Visible);
		}
		Fila(3, Colapsado);
		Ver(TEXT("SpinDatoLin3"), Colapsado);
		Linea(1, 13.0f, Verde, 1);
		Linea(2, 13.0f, Rojo, 1);
		if (bNuevo)
		{
			I.Lineas[0].RellenarColor = Azul;
		}
		else
		{
			Marca(TEXT("CheckVisibleLine1"), I.Lineas[0].Rellenar);
		}
		// Runs for new indicators too, because the blue default was written just above and the
		// sample has to show it.
		Relleno();
		break;
	case ETipoIndicador::MaxMin:
		Titulo(TEXT("Max - Min "));
		Etiquetas({TEXT("Maximo"), TEXT("Minimo")});
		Filas(2);
		Ver(TEXT("SpinDatoLin2"), Oculto);
		Linea(1, 52.0f, Verde, 2);
		Color(2, Rojo);
		Grosor(2, 2);
		break;
	case ETipoIndicador::MFI:
		Titulo(TEXT("MFI (Money Flow Index)"));
		Etiquetas({TEXT("Periodo Linea")});
		Filas(1);
		Valor(1, 14.0f);
		Color(1, Negro);
		break;
	case ETipoIndicador::IVN:
	case ETipoIndicador::IVP:
		Titulo(I.Indicador == ETipoIndicador::IVN ? TEXT("Indicador Volumen Negativo (IVN)") : TEXT("Indicador Volumen Positivo (IVP)"));
		Etiquetas({TEXT("Valor Inicial"), TEXT("Periodo Linea")});
		Filas(2);
		Ver(TEXT("SpinDatoLin2"), Visible);
		Fila(3, Colapsado);
		Ver(TEXT("SpinDatoLin3"), Colapsado);
		// The first number is the index's starting value, 1000, and the period is the second, 255,
		// unlike the types where row 1 holds the period.
		Linea(1, 1000.0f, Azul, 1);
		Linea(2, 255.0f, Rojo, 1);
		break;
	default: break;
	}
}

void UUserWidGraficoDialogoIndicador::CierraPopups()
{
	for (const TCHAR* N : {TEXT("CanvasLineaColor"), TEXT("CanvasLineaGrosor"), TEXT("CanvasLineaDash")})
	{
		ShellUtil::Visibilidad(this, N, ESlateVisibility::Collapsed);
	}
}

// Closes the others first so that one popup at most is open. A new popup must also be added to the
// list in CierraPopups, or it would stay open over the rest.
void UUserWidGraficoDialogoIndicador::AbrePopup(const TCHAR* Nombre)
{
	CierraPopups();
	ShellUtil::Visibilidad(this, Nombre, ESlateVisibility::Visible);
}

// First half of a colour choice: remembers the target for AplicarColor. Values 1 to 5 are lines
// and 6 is the fill colour.
void UUserWidGraficoDialogoIndicador::EligeColor(int32 Linea)
{
	LineaActiva = Linea;
	AbrePopup(TEXT("CanvasLineaColor"));
}

// Same two steps as EligeColor, finished by AplicarGrosor; Linea runs from 1 to 5, as the fill has
// no thickness.
void UUserWidGraficoDialogoIndicador::EligeGrosor(int32 Linea)
{
	LineaActiva = Linea;
	AbrePopup(TEXT("CanvasLineaGrosor"));
}

void UUserWidGraficoDialogoIndicador::EligeEstilo(int32 Estilo)
{
	CierraPopups();
	if (Indicador)
	{
		Indicador->Lineas[0].Estilo = Estilo;
	}
}

// Second half of a colour choice: takes the tint of the clicked swatch and stores it for the
// target in LineaActiva, updating that target's sample. The indicator changes immediately, and
// ButCerrar does not put the old colour back. With a null swatch or no indicator it just closes
// the popups.
void UUserWidGraficoDialogoIndicador::AplicarColor(UImage* Muestra)
{
	CierraPopups();
	if (!Muestra || !Indicador)
	{
		return;
	}
	const FLinearColor Color = Muestra->GetColorAndOpacity();
	const uint32 Argb = ArgbDeColor(Color);
	if (LineaActiva >= 1 && LineaActiva <= 5)
	{
		Indicador->Lineas[LineaActiva - 1].Color = Argb;
		if (UImage* Destino_ = ShellUtil::Hijo<UImage>(this, *Numerado(TEXT("ImageColor"), LineaActiva)))
		{
			Destino_->SetColorAndOpacity(Color);
		}
	}
	else if (LineaActiva == 6)
	{
		Indicador->Lineas[0].RellenarColor = Argb;
		if (UImage* Destino_ = ShellUtil::Hijo<UImage>(this, TEXT("ImageColor1Relleno")))
		{
			Destino_->SetColorAndOpacity(Color);
		}
	}
}

// Stores the thickness for LineaActiva and redraws its sample. The range check protects the array
// index, since LineaActiva may be 6 after a fill colour was chosen.
void UUserWidGraficoDialogoIndicador::AplicarGrosor(int32 Grosor)
{
	CierraPopups();
	if (!Indicador || LineaActiva < 1 || LineaActiva > 5)
	{
		return;
	}
	Indicador->Lineas[LineaActiva - 1].Grosor = Grosor;
	if (UImage* Muestra = ShellUtil::Hijo<UImage>(this, *Numerado(TEXT("ImageGrosor"), LineaActiva)))
	{
		// The sample is a bar 50 wide and as high as the thickness, so thickness 3 is drawn as 50
		// by 3.
		Muestra->SetBrushSize(FVector2D(50, Grosor));
	}
}

// Leaves the closing to the opener, pane or Malla, through its CerrarMenuIndi. If the opener is
// gone or was never set, both casts give null and the dialog removes itself.
void UUserWidGraficoDialogoIndicador::ButCerrar()
{
	if (UUserWidGrafico* Pane = Cast<UUserWidGrafico>(Destino.Get()))
	{
		Pane->CerrarMenuIndi();
	}
	else if (UUserWidMalla* Malla = Cast<UUserWidMalla>(Destino.Get()))
	{
		Malla->CerrarMenuIndi();
	}
	else
	{
		RemoveFromParent();
	}
}

// To be called while the indicator is being removed, so that the borrowed pointer is not used
// afterwards. Only addresses are compared. The null test matters: without it a null argument would
// match an empty dialog and close it.
void UUserWidGraficoDialogoIndicador::IndicadorQuitado(const FGraficoIndicador* Quitado)
{
	if (Quitado && Quitado == Indicador)
	{
		// Cleared before closing, so nothing that runs during ButCerrar can reach the removed
		// indicator through this dialog.
		Indicador = nullptr;
		ButCerrar();
	}
}

// Copies the numbers and check boxes into the indicator and passes it to the opener. It does
// nothing if the indicator or the opener is missing, or if the Malla has no charts.
void UUserWidGraficoDialogoIndicador::ButCrearIndi()
{
	// Moving the keyboard focus away makes a spin box that is still being typed in commit its
	// text, so the values read below include the last edit.
	if (UWidget* Foco = ShellUtil::Hijo(this, TEXT("ButColorLin1_2")))
	{
		Foco->SetKeyboardFocus();
	}
	// Multi decides which opener type is expected, so at most one of the two pointers is set and
	// the later test on Malla is enough to tell them apart.
	UUserWidMalla* Malla = Multi ? Cast<UUserWidMalla>(Destino.Get()) : nullptr;
	UUserWidGrafico* Pane = Multi ? nullptr : Cast<UUserWidGrafico>(Destino.Get());
	if (!Indicador || (Multi && (!Malla || Malla->Graficos.IsEmpty())) || (!Multi && !Pane))
	{
		return;
	}
	FGraficoIndicador& I = *Indicador;
	// Reads the five boxes whether or not the type shows them; hidden ones return what
	// NativeConstruct loaded. A box that does not exist leaves its stored value alone.
	for (int32 K = 1; K <= 5; ++K)
	{
		if (USpinBox* Spin = ShellUtil::Hijo<USpinBox>(this, *Numerado(TEXT("SpinDatoLin"), K)))
		{
			if (K == 2 && I.Indicador == ETipoIndicador::SAR)
			{
				I.Lineas[0].ValorSecundario = Spin->GetValue();
			}
			else
			{
				I.Lineas[K - 1].Valor = Spin->GetValue();
			}
		}
	}
	const auto Marcado = [this](const TCHAR* Nombre)
	{
		UCheckBox* C = ShellUtil::Hijo<UCheckBox>(this, Nombre);
		// A check box that is missing counts as unchecked.
		return C && C->IsChecked();
	};
	// These three flags are written for every type, including those that do not use the boxes.
	I.Lineas[0].Rellenar = Marcado(TEXT("CheckVisibleLine1"));
	I.Lineas[1].Visible = Marcado(TEXT("CheckVisibleLine2"));
	I.Lineas[2].Visible = Marcado(TEXT("CheckVisibleLine3"));
	// A Malla is given the indicator to add whatever Nuevo says. A pane adds it only when it is
	// new; otherwise it already has it and just has to be told that it changed.
	if (Malla)
	{
		Malla->AnadirIndicador(&I);
	}
	else if (I.Nuevo == 1)
	{
		Pane->AnadirIndicador(&I);
	}
	else
	{
		Pane->IndicadorModificado();
	}
}

void UUserWidGraficoDialogoIndicador::OnChangeValueSptin(float Value) { ValorSpin = Value; }

void UUserWidGraficoDialogoIndicador::ButColorLin1() { EligeColor(1); }
void UUserWidGraficoDialogoIndicador::ButColorLin2() { EligeColor(2); }
void UUserWidGraficoDialogoIndicador::ButColorLin3() { EligeColor(3); }
void UUserWidGraficoDialogoIndicador::ButColorLin4() { EligeColor(4); }
void UUserWidGraficoDialogoIndicador::ButColorLin5() { EligeColor(5); }
// 6 lies outside the line range on purpose: AplicarColor reads it as the fill colour.
void UUserWidGraficoDialogoIndicador::ButColorRelleno() { EligeColor(6); }
void UUserWidGraficoDialogoIndicador::ButTamaLin1() { EligeGrosor(1); }
void UUserWidGraficoDialogoIndicador::ButTamaLin2() { EligeGrosor(2); }
void UUserWidGraficoDialogoIndicador::ButTamaLin3() { EligeGrosor(3); }
void UUserWidGraficoDialogoIndicador::ButTamaLin4() { EligeGrosor(4); }
void UUserWidGraficoDialogoIndicador::ButTamaLin5() { EligeGrosor(5); }
void UUserWidGraficoDialogoIndicador::ButDohsLin1() { AbrePopup(TEXT("CanvasLineaDash")); }
void UUserWidGraficoDialogoIndicador::ButTamaLin1_1() { AplicarGrosor(1); }
void UUserWidGraficoDialogoIndicador::ButTamaLin1_2() { AplicarGrosor(2); }
void UUserWidGraficoDialogoIndicador::ButTamaLin1_3() { AplicarGrosor(3); }
void UUserWidGraficoDialogoIndicador::ButTamaLin1_4() { AplicarGrosor(4); }
// Buttons 5 to 8 carry on the numbering of the thickness buttons but choose dash styles 1 to 4, so
// button 7 sets style 3.
void UUserWidGraficoDialogoIndicador::ButTamaLin1_5() { EligeEstilo(1); }
void UUserWidGraficoDialogoIndicador::ButTamaLin1_6() { EligeEstilo(2); }
void UUserWidGraficoDialogoIndicador::ButTamaLin1_7() { EligeEstilo(3); }
void UUserWidGraficoDialogoIndicador::ButTamaLin1_8() { EligeEstilo(4); }

// Swatch k shows its colour in image 9 + k.
void UUserWidGraficoDialogoIndicador::ButColorLin1_1() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_10"))); }
// The stored colour is the image's own tint, so recolouring the image in the widget changes what
// the swatch applies, with no change here.
void UUserWidGraficoDialogoIndicador::ButColorLin1_2() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_11"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_3() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_12"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_4() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_13"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_5() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_14"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_6() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_15"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_7() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_16"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_8() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_17"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_9() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_18"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_10() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_19"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_11() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_20"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_12() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_21"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_13() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_22"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_14() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_23"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_15() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_24"))); }
void UUserWidGraficoDialogoIndicador::ButColorLin1_16() { AplicarColor(ShellUtil::Hijo<UImage>(this, TEXT("Image_25"))); }
