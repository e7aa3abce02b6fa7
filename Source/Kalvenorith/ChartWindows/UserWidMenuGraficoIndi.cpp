/*
 * Binds the indicator buttons to handlers and turns each click into a call on the chart pane or
 * grid that opened the menu. Binding happens once, on initialization, from the table in Botones;
 * the opener is fetched later, on construction, from the game instance. Destino holds it and Multi
 * tells its type, so the two must be set together: Elige and ButtonLimpiar pick their cast by
 * Multi alone. If the opener has gone by the time of a click, the cast gives null and nothing
 * happens.
 */
#include "ChartWindows/UserWidMenuGraficoIndi.h"

#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidMalla.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

// Buttons are bound by function name, not by pointer, so a handler named in Botones needs its
// entry here as well.
IMPLEMENT_KALV_CLASS(UUserWidMenuGraficoIndi)
{
	KFUNC(ButtonIndSMA);
	KFUNC(ButtonIndEMA);
	KFUNC(ButtonIndBOLL);
	KFUNC(ButtonIndRSI);
	KFUNC(ButtonIndMOM);
	KFUNC(ButtonIndSTO);
	KFUNC(ButtonIndMACD);
	KFUNC(ButtonIndMMP);
	KFUNC(ButtonIndWillians);
	KFUNC(ButtonIndTRIX);
	KFUNC(ButtonIndCCI);
	KFUNC(ButtonIndAroon);
	KFUNC(ButtonIndACD);
	KFUNC(ButtonIndSAR);
	KFUNC(ButtonIndATR);
	KFUNC(ButtonIndAO);
	KFUNC(ButtonIndICHIMOKU);
	KFUNC(ButtonIndADX);
	KFUNC(ButtonIndElder);
	KFUNC(ButtonIndMaxMin);
	KFUNC(ButtonIndMFI);
	KFUNC(ButtonIndIVN);
	KFUNC(ButtonIndIVP);
	KFUNC(ButtonLimpiar);
}

// Built on the first call and shared by all menus, so the returned reference stays valid. Adding
// an indicator takes a row here, a handler and its KFUNC entry. The kind in a row must match the
// one its handler passes: the row for ButtonIndAroon_1 says ADX, and ButtonIndADX passes ADX to
// Elige.
const TArray<UUserWidMenuGraficoIndi::FBoton>& UUserWidMenuGraficoIndi::Botones()
{
	// ADX and ACD sit on buttons named after Aroon in the layout.
	static const TArray<FBoton> Lista = {
	    {TEXT("ButtonIndAroon"), TEXT("ButtonIndAroon"), ETipoIndicador::AROON},
	    {TEXT("ButtonIndBOLL"), TEXT("ButtonIndBOLL"), ETipoIndicador::BOLL},
	    {TEXT("ButtonIndAroon_1"), TEXT("ButtonIndADX"), ETipoIndicador::ADX},
	    {TEXT("ButtonIndAroon_2"), TEXT("ButtonIndACD"), ETipoIndicador::ACD},
	    {TEXT("ButtonIndRSI"), TEXT("ButtonIndRSI"), ETipoIndicador::RSI},
	    {TEXT("ButtonIndCCI"), TEXT("ButtonIndCCI"), ETipoIndicador::CCI},
	    {TEXT("ButtonIndElder"), TEXT("ButtonIndElder"), ETipoIndicador::ElderRay},
	    {TEXT("ButtonIndIVN"), TEXT("ButtonIndIVN"), ETipoIndicador::IVN},
	    {TEXT("ButtonIndIVP"), TEXT("ButtonIndIVP"), ETipoIndicador::IVP},
	    {TEXT("ButtonIndICHIMOKU"), TEXT("ButtonIndICHIMOKU"), ETipoIndicador::ICHIMOKU},
	    {TEXT("ButtonIndMACD"), TEXT("ButtonIndMACD"), ETipoIndicador::MACD},
	    {TEXT("ButtonIndMaxMin"), TEXT("ButtonIndMaxMin"), ETipoIndicador::MaxMin},
	    {TEXT("ButtonIndEMA"), TEXT("ButtonIndEMA"), ETipoIndicador::EMA},
	    {TEXT("ButtonIndSMA"), TEXT("ButtonIndSMA"), ETipoIndicador::SMA},
	    {TEXT("ButtonIndMMP"), TEXT("ButtonIndMMP"), ETipoIndicador::MMP},
	    {TEXT("ButtonIndMFI"), TEXT("ButtonIndMFI"), ETipoIndicador::MFI},
	    {TEXT("ButtonIndMOM"), TEXT("ButtonIndMOM"), ETipoIndicador::MOM},
	    {TEXT("ButtonIndAO"), TEXT("ButtonIndAO"), ETipoIndicador::AO},
	    {TEXT("ButtonIndSAR"), TEXT("ButtonIndSAR"), ETipoIndicador::SAR},
	    {TEXT("ButtonIndSTO"), TEXT("ButtonIndSTO"), ETipoIndicador::STO},
	    {TEXT("ButtonIndATR"), TEXT("ButtonIndATR"), ETipoIndicador::ATR},
	    {TEXT("ButtonIndTRIX"), TEXT("ButtonIndTRIX"), ETipoIndicador::TRIX},
	    {TEXT("ButtonIndWillians"), TEXT("ButtonIndWillians"), ETipoIndicador::WilliansR},
	};
	return Lista;
}

void UUserWidMenuGraficoIndi::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	for (const FBoton& B : Botones())
	{
		// Only the child and handler names of the row are used; the kind number reaches Elige
		// through the handler. ButtonLimpiar has no row, as NativeConstruct binds it.
		ShellUtil::EnlazaBoton(this, B.Hijo, this, B.Funcion);
	}
}

void UUserWidMenuGraficoIndi::NativeConstruct()
{
	Super::NativeConstruct();
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!J)
	{
		return;
	}
	// Nothing of an earlier opening survives: a grid that ended a construction early left its
	// field set, and acting on it here would reach a grid that may be gone.
	const auto [Pane, Malla] = J->TomaAbridoresMenu();
	// Both fields are reset because a widget can be constructed again. A Multi left true by a grid
	// would make a click look for a grid in a Destino that now holds a pane.
	Destino = nullptr;
	Multi = false;

	UWidget* Caja = ShellUtil::Hijo(this, TEXT("SizeBox"));
	// Null when the box is missing or does not sit in a canvas panel; the menu then keeps its
	// layout size.
	UCanvasPanelSlot* Hueco = Caja ? Cast<UCanvasPanelSlot>(Caja->Slot) : nullptr;
	if (Pane)
	{
		Destino = Pane;
		// A pane not measured yet (-1) keeps the layout's size rather than a negative height.
		if (Pane->ModoMalla == 0 && Pane->AltoPanel > 100 && Pane->AltoPanel < 620 && Hueco)
		{
			// A pane 500 high gives a box of 282 by 400. The strict bounds keep the result above 0
			// and below 520.
			Hueco->SetSize(FVector2D(282, Pane->AltoPanel - 100));
		}
	}
	// Comes after the pane, so a grid wins if both were handed over.
	if (Malla)
	{
		Destino = Malla;
		// The early return leaves Multi false and skips showing and binding ButtonLimpiar.
		if (Malla->Graficos.IsEmpty())
		{
			// An empty grid has nothing to clear.
			return;
		}
		Multi = true;
	}
	if (UButton* Limpiar = ShellUtil::Hijo<UButton>(this, TEXT("ButtonLimpiar")))
	{
		Limpiar->SetVisibility(ESlateVisibility::Visible);
		ShellUtil::EnlazaBoton(this, TEXT("ButtonLimpiar"), this, TEXT("ButtonLimpiar"));
	}
}

// Multi was fixed when the menu was constructed. A grid gets one call and handles its charts
// itself; a pane gets the kind directly. Tipo is passed on unchecked.
void UUserWidMenuGraficoIndi::Elige(int32 Tipo)
{
	if (Multi)
	{
		if (UUserWidMalla* Malla = Cast<UUserWidMalla>(Destino.Get()))
		{
			Malla->AbreDialogoIndicador(Tipo);
		}
	}
	else if (UUserWidGrafico* Pane = Cast<UUserWidGrafico>(Destino.Get()))
	{
		Pane->NuevoIndicador(Tipo);
	}
}

// Chooses its target as Elige does, and like it leaves the menu where it is.
void UUserWidMenuGraficoIndi::ButtonLimpiar()
{
	if (Multi)
	{
		if (UUserWidMalla* Malla = Cast<UUserWidMalla>(Destino.Get()))
		{
			Malla->LimpiarIndicadores();
		}
	}
	else if (UUserWidGrafico* Pane = Cast<UUserWidGrafico>(Destino.Get()))
	{
		Pane->LimpiarIndicadores();
	}
}

// A button click carries no argument, so each kind needs a function of its own to supply the
// number.
void UUserWidMenuGraficoIndi::ButtonIndSMA() { Elige(ETipoIndicador::SMA); }
void UUserWidMenuGraficoIndi::ButtonIndEMA() { Elige(ETipoIndicador::EMA); }
void UUserWidMenuGraficoIndi::ButtonIndBOLL() { Elige(ETipoIndicador::BOLL); }
void UUserWidMenuGraficoIndi::ButtonIndRSI() { Elige(ETipoIndicador::RSI); }
void UUserWidMenuGraficoIndi::ButtonIndMOM() { Elige(ETipoIndicador::MOM); }
void UUserWidMenuGraficoIndi::ButtonIndSTO() { Elige(ETipoIndicador::STO); }
void UUserWidMenuGraficoIndi::ButtonIndMACD() { Elige(ETipoIndicador::MACD); }
void UUserWidMenuGraficoIndi::ButtonIndMMP() { Elige(ETipoIndicador::MMP); }
// The handler name and the constant differ here, as they do for ButtonIndElder and ElderRay.
void UUserWidMenuGraficoIndi::ButtonIndWillians() { Elige(ETipoIndicador::WilliansR); }
void UUserWidMenuGraficoIndi::ButtonIndTRIX() { Elige(ETipoIndicador::TRIX); }
void UUserWidMenuGraficoIndi::ButtonIndCCI() { Elige(ETipoIndicador::CCI); }
void UUserWidMenuGraficoIndi::ButtonIndAroon() { Elige(ETipoIndicador::AROON); }
void UUserWidMenuGraficoIndi::ButtonIndACD() { Elige(ETipoIndicador::ACD); }
void UUserWidMenuGraficoIndi::ButtonIndSAR() { Elige(ETipoIndicador::SAR); }
void UUserWidMenuGraficoIndi::ButtonIndATR() { Elige(ETipoIndicador::ATR); }
void UUserWidMenuGraficoIndi::ButtonIndAO() { Elige(ETipoIndicador::AO); }
void UUserWidMenuGraficoIndi::ButtonIndICHIMOKU() { Elige(ETipoIndicador::ICHIMOKU); }
void UUserWidMenuGraficoIndi::ButtonIndADX() { Elige(ETipoIndicador::ADX); }
void UUserWidMenuGraficoIndi::ButtonIndElder() { Elige(ETipoIndicador::ElderRay); }
void UUserWidMenuGraficoIndi::ButtonIndMaxMin() { Elige(ETipoIndicador::MaxMin); }
void UUserWidMenuGraficoIndi::ButtonIndMFI() { Elige(ETipoIndicador::MFI); }
void UUserWidMenuGraficoIndi::ButtonIndIVN() { Elige(ETipoIndicador::IVN); }
void UUserWidMenuGraficoIndi::ButtonIndIVP() { Elige(ETipoIndicador::IVP); }
