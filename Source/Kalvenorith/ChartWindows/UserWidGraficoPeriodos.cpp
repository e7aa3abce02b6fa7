// The chart pane's periods, bar intervals and chart types: the period buttons, the time and type menus, labels and icons.
#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Render2D/Texture2D.h"
#include "Shell/ShellUtil.h"
#include "UMG/Panels.h"
#include "UMG/UMG.h"

// Row order matters, since the OnBut handlers pass fixed indexes into this table. The flag says
// whether the code goes to PedirIntradia or PedirHistorico, so equal codes can mean different
// requests: 1000 is used by both But1h and ButALL, and 1 by both But1d and ButA. A null last field
// means that no combo item selects the row.
const UUserWidGrafico::FBotonPeriodo UUserWidGrafico::BotonesPeriodo[NumBotonesPeriodo] = {
    {TEXT("But1h"), TEXT("TextBlock1H"), true, 1000, nullptr},
    {TEXT("But1d"), TEXT("TextBlock1D"), true, 1, TEXT("1D")},
    {TEXT("But2d"), TEXT("TextBlock2D"), true, 2, TEXT("2D")},
    {TEXT("But5d"), TEXT("TextBlock5D"), true, 5, TEXT("5D")},
    {TEXT("But15d"), TEXT("TextBlock15D"), true, 15, TEXT("15D")},
    {TEXT("But30d"), TEXT("TextBlock30D"), true, 30, TEXT("30D")},
    {TEXT("But60d"), TEXT("TextBlock60D"), true, 60, TEXT("60D")},
    {TEXT("But6M"), TEXT("TextBlock6M"), false, 6, TEXT("6M")},
    {TEXT("ButA"), TEXT("TextBlockA"), false, 1, TEXT("A")},
    {TEXT("But1A"), TEXT("TextBlock1A"), false, 12, TEXT("1A")},
    {TEXT("But2A"), TEXT("TextBlock2A"), false, 24, TEXT("2A")},
    {TEXT("But5A"), TEXT("TextBlock5A"), false, 60, TEXT("5A")},
    {TEXT("But10A"), TEXT("TextBlock10A"), false, 120, TEXT("10A")},
    {TEXT("ButALL"), TEXT("TextBlockALL"), false, 1000, TEXT("ALL")},
};

// A null button clears the mark from the whole strip and skips the scrolling.
void UUserWidGrafico::MarcarBotonPeriodo(UButton* Boton)
{
	PintaBotonesPeriodo(Boton);
	if (!Boton)
	{
		return;
	}
	if (UScrollBox* Tira = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollBoxTiempo")))
	{
		Tira->ScrollWidgetIntoView(Boton, true, 2);
	}
}

// Repaints the strip without losing the marked button. The mark isn't stored anywhere else: it is
// recognised by its rounded Normal brush, so it has to be found before PintaBotonesPeriodo resets
// all the brushes.
void UUserWidGrafico::PintaPeriodos()
{
	UButton* Marcado = nullptr;
	for (const FBotonPeriodo& P : BotonesPeriodo)
	{
		if (UButton* B = ShellUtil::Hijo<UButton>(this, P.Boton); B && B->GetStyle().Normal.DrawAs == ESlateBrushDrawType::RoundedBox)
		{
			Marcado = B;
		}
	}
	PintaBotonesPeriodo(Marcado);
}

void UUserWidGrafico::PintaBotonesPeriodo(UButton* Marcado)
{
	// Without a canvas the light colours are used.
	const bool bOscuro = GrafCanvas && GrafCanvas->Motor.FormatoDark == 1;
	const FLinearColor Fondo = bOscuro ? FLinearColor(0.027f, 0.046f, 0.077f, 1.0f) : FLinearColor(0.727f, 0.746f, 0.777f, 1.0f);
	const FLinearColor Letra = bOscuro ? FLinearColor(1, 1, 1, 1) : FLinearColor(0, 0, 0, 1);
	const auto Pinta = [](UButton* B, const FLinearColor& Color, bool bMarcado)
	{
		FButtonStyle Estilo = B->GetStyle();
		// The three brushes get the same colour and shape, so a button doesn't change its look
		// while hovered or pressed.
		for (FSlateBrush* Brocha : {&Estilo.Normal, &Estilo.Hovered, &Estilo.Pressed})
		{
			Brocha->TintColor = FSlateColor(Color);
			Brocha->DrawAs = bMarcado ? ESlateBrushDrawType::RoundedBox : ESlateBrushDrawType::Image;
		}
		B->SetStyle(Estilo);
	};
	for (const FBotonPeriodo& P : BotonesPeriodo)
	{
		if (UButton* B = ShellUtil::Hijo<UButton>(this, P.Boton))
		{
			Pinta(B, Fondo, false);
		}
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(this, P.Texto))
		{
			T->SetColorAndOpacity(FSlateColor(Letra));
		}
	}
	if (Marcado)
	{
		// Painted after the loop, which has just reset this button along with the others.
		Pinta(Marcado, FLinearColor(0.4f, 0.4f, 0.77f, 1.0f), true);
	}
}

// Common path of the buttons and the time combo: it marks the button, then requests the data. An
// index outside the table is ignored.
void UUserWidGrafico::PulsaPeriodo(int32 Indice)
{
	if (Indice < 0 || Indice >= NumBotonesPeriodo)
	{
		return;
	}
	const FBotonPeriodo& P = BotonesPeriodo[Indice];
	Llamadas.Add(FString(TEXT("Periodo ")) + P.Boton);
	MarcarBotonPeriodo(ShellUtil::Hijo<UButton>(this, P.Boton));
	if (P.bIntradia)
	{
		PedirIntradia(P.Codigo);
	}
	else
	{
		PedirHistorico(P.Codigo);
	}
}

// These indexes are row positions in BotonesPeriodo; inserting or moving a row means renumbering
// them.
void UUserWidGrafico::OnBut1H() { PulsaPeriodo(0); }
void UUserWidGrafico::OnBut1D() { PulsaPeriodo(1); }
void UUserWidGrafico::OnBut2D() { PulsaPeriodo(2); }
void UUserWidGrafico::OnBut5D() { PulsaPeriodo(3); }
void UUserWidGrafico::OnBut15D() { PulsaPeriodo(4); }
void UUserWidGrafico::OnBut30D() { PulsaPeriodo(5); }
void UUserWidGrafico::OnBut60D() { PulsaPeriodo(6); }
void UUserWidGrafico::OnBut6M() { PulsaPeriodo(7); }
void UUserWidGrafico::OnButA() { PulsaPeriodo(8); }
void UUserWidGrafico::OnBut1A() { PulsaPeriodo(9); }
void UUserWidGrafico::OnBut2A() { PulsaPeriodo(10); }
void UUserWidGrafico::OnBut5A() { PulsaPeriodo(11); }
void UUserWidGrafico::OnBut10A() { PulsaPeriodo(12); }
void UUserWidGrafico::OnButALL() { PulsaPeriodo(13); }

// Turns a combo item into the same action as its button, so "5D" runs row 3. An unknown item does
// nothing, and the row without an item is skipped before the comparison.
void UUserWidGrafico::ComboTiempo(FString Item, ESelectInfo::Type Tipo)
{
	for (int32 I = 0; I < NumBotonesPeriodo; ++I)
	{
		// Items compare without regard to case, as texts do.
		if (BotonesPeriodo[I].Item && Item == BotonesPeriodo[I].Item)
		{
			PulsaPeriodo(I);
			return;
		}
	}
}

// A text matches at most one of the two tables, so either the interval or the period changes and
// the other keeps its value. "4 H" sets Intervalo to 240 and "Semana" sets Periodo to 2. An
// unknown text changes neither but still recalculates.
void UUserWidGrafico::AplicarTextoTiempo(const FString& Texto)
{
	static const std::pair<const TCHAR*, int32> Intervalos[] = {{TEXT("1 M"), 1}, {TEXT("2 M"), 2}, {TEXT("5 M"), 5}, {TEXT("15 M"), 15},
	    {TEXT("30 M"), 30}, {TEXT("1 H"), 60}, {TEXT("2 H"), 120}, {TEXT("4 H"), 240}};
	static const std::pair<const TCHAR*, int32> Periodos[] = {{TEXT("Dia"), 1}, {TEXT("Semana"), 2}, {TEXT("Mes"), 3}};
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	// A reference to the engine's own data, so the assignments below take effect in the Recalcula
	// call.
	FDatosGrafico& D = *GrafCanvas->Motor.Datos;
	for (const auto& [Nombre, Minutos] : Intervalos)
	{
		if (Texto == Nombre)
		{
			D.Intervalo = Minutos;
		}
	}
	for (const auto& [Nombre, Periodo] : Periodos)
	{
		if (Texto == Nombre)
		{
			D.Periodo = Periodo;
		}
	}
	GrafCanvas->Motor.Recalcula(0);
}

void UUserWidGrafico::SelectTiempo(FString Item, ESelectInfo::Type Tipo)
{
	AplicarTextoTiempo(Item);
	// Runs after the new interval or period is in place, so the indicators follow the bars now in
	// use.
	RecalcularIndicadores();
}

void UUserWidGrafico::SelectLinea(FString Item, ESelectInfo::Type Tipo)
{
	// The flag is set while PonerComboTipo moves the combo itself; without this test that
	// selection would be handled as a user's choice and recalculate the chart.
	if (!GrafCanvas || bComboSiguiendo)
	{
		return;
	}
	GrafCanvas->Motor.PonTipoPorNombre(Item);
	Recalcular(1);
	Repintar();
}

// The menu closes even if there is no data to change. Periodo uses the codes 1 day, 2 week and 3
// month.
void UUserWidGrafico::PonerPeriodo(int32 Periodo)
{
	if (UMenuAnchor* Menu = ShellUtil::Hijo<UMenuAnchor>(this, TEXT("MenuAnchorTiempo")))
	{
		Menu->Close();
	}
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	GrafCanvas->Motor.Datos->Periodo = Periodo;
	GrafCanvas->Motor.Recalcula(0);
	RecalcularIndicadores();
	PonerTextoTiempo();
}

// The counterpart of PonerPeriodo for bars within the day, with the interval in minutes, such as
// 60 for one hour.
void UUserWidGrafico::PonerIntervalo(int32 Minutos)
{
	if (UMenuAnchor* Menu = ShellUtil::Hijo<UMenuAnchor>(this, TEXT("MenuAnchorTiempo")))
	{
		Menu->Close();
	}
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	GrafCanvas->Motor.Datos->Intervalo = Minutos;
	GrafCanvas->Motor.Recalcula(0);
	RecalcularIndicadores();
	PonerTextoTiempo();
}

void UUserWidGrafico::PonerTipoLinea(int32 Tipo)
{
	if (UMenuAnchor* Menu = ShellUtil::Hijo<UMenuAnchor>(this, TEXT("MenuAnchorLineas")))
	{
		Menu->Close();
	}
	if (!GrafCanvas)
	{
		return;
	}
	// The type is set first because the recalculation, the icon and the combo all work from it.
	GrafCanvas->Motor.TipoGrafico = Tipo;
	Recalcular(1);
	Repintar();
	PonerIconoTipo();
	GuardarDefecto();
}

void UUserWidGrafico::ButListaLineas1()
{
	if (!GrafCanvas)
	{
		return;
	}
	// Successive clicks go 0, 2, 3, 4, 5 and back to 0. A type outside the cycle, such as 1, is
	// left unchanged.
	static const std::pair<int32, int32> Ciclo[] = {{0, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}};
	for (const auto& [Desde, Hacia] : Ciclo)
	{
		if (GrafCanvas->Motor.TipoGrafico == Desde)
		{
			PonerTipoLinea(Hacia);
			// Must leave the loop here: TipoGrafico has just changed, so the next pair would match
			// too, and one click from 0 would run through the whole cycle.
			return;
		}
	}
}

// Historico 0 labels the bars by minutes, so 240 gives "4H"; otherwise Periodo gives the label, so
// 2 gives "S". An unlisted value, such as 7 minutes, gives an empty text.
FString UUserWidGrafico::TextoTiempo(const FDatosGrafico& Datos)
{
	if (Datos.Historico == 0)
	{
		static const std::pair<int32, const TCHAR*> Intervalos[] = {{1, TEXT("1M")}, {2, TEXT("2M")}, {5, TEXT("5M")}, {10, TEXT("10M")},
		    {15, TEXT("15M")}, {30, TEXT("30M")}, {60, TEXT("1H")}, {120, TEXT("2H")}, {240, TEXT("4H")}};
		for (const auto& [Minutos, Texto] : Intervalos)
		{
			if (Datos.Intervalo == Minutos)
			{
				return Texto;
			}
		}
		return FString();
	}
	static const TCHAR* const Periodos[] = {TEXT("1D"), TEXT("S"), TEXT("M")};
	// The range test protects the array index, as codes start at 1 and the array at 0.
	return Datos.Periodo >= 1 && Datos.Periodo <= 3 ? FString(Periodos[Datos.Periodo - 1]) : FString();
}

// Types 0 and 3 share an icon. Null tells PonerIconoTipo to keep the picture already shown.
const TCHAR* UUserWidGrafico::IconoTipo(int32 Tipo)
{
	switch (Tipo)
	{
	case 0:
	case 3: return TEXT("/Game/Geometry/Logos/show_chart_24dp.show_chart_24dp");
	case 2: return TEXT("/Game/Geometry/Logos/candlestick_chart_24dp.candlestick_chart_24dp");
	case 4: return TEXT("/Game/Geometry/Logos/area_chart_24dp.area_chart_24dp");
	case 5: return TEXT("/Game/Geometry/Meshes/Icons/ToolsGraHeiken.ToolsGraHeiken");
	default: return nullptr;
	}
}

// The icon and combo are refreshed even when there is no data to label.
void UUserWidGrafico::PonerTextoTiempo()
{
	if (GrafCanvas && GrafCanvas->Motor.Datos)
	{
		const FString Texto = TextoTiempo(*GrafCanvas->Motor.Datos);
		// A bar size without a label leaves the one shown.
		if (!Texto.IsEmpty())
		{
			ShellUtil::PonTexto(this, TEXT("TextBlockTiempo"), Texto);
		}
	}
	PonerIconoTipo();
}

void UUserWidGrafico::PonerComboTipo()
{
	UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(this, TEXT("ComboBoxLineas"));
	if (!Combo || !GrafCanvas)
	{
		return;
	}
	const TCHAR* Item = nullptr;
	for (const FGraficoMotor::FNombreTipo& T : FGraficoMotor::NombresTipo)
	{
		if (GrafCanvas->Motor.TipoGrafico == T.Tipo)
		{
			Item = T.Nombre;
		}
	}
	// Selecting an option in code also fires the combo's selection event; the flag makes
	// SelectLinea ignore it, and must be lowered again afterwards or the user's own choices would
	// be ignored too.
	bComboSiguiendo = true;
	if (Item)
	{
		Combo->SetSelectedOption(Item);
	}
	else
	{
		// A type that has no name in the engine's table leaves the combo with nothing selected, so
		// it doesn't show a wrong one.
		Combo->ClearSelection();
	}
	bComboSiguiendo = false;
}

void UUserWidGrafico::PonerIconoTipo()
{
	// The combo names the type the icon shows.
	PonerComboTipo();
	const TCHAR* Ruta = GrafCanvas ? IconoTipo(GrafCanvas->Motor.TipoGrafico) : nullptr;
	UTexture2D* Icono = Ruta ? LoadObject<UTexture2D>(nullptr, Ruta) : nullptr;
	if (!Icono)
	{
		return;
	}
	for (const TCHAR* Nombre : {TEXT("ImageLineasBut"), TEXT("ImageLineasBut_2")})
	{
		// The brush is set only if the picture differs, which spares needless updates when this
		// runs after each period or interval change.
		if (UImage* Imagen = ShellUtil::Hijo<UImage>(this, Nombre); Imagen && Imagen->GetBrush().GetResourceObject() != Icono)
		{
			Imagen->SetBrushResourceObject(Icono);
		}
	}
}
