// The column sorts of the portfolio window: one direction toggle shared by every column and both
// views, the rows rebuilt in the new order; the list mode and the portfolio section.
#include "CarteraPrueba.h"

using namespace PruebaCartera;

namespace
{
	// Adds to the shared fixture one reply whose sort keys are known and a reader of the row order
	// on screen.
	class FOrdenCartera : public FCarteraPrueba
	{
	protected:
		// Three positions whose every key orders them differently.
		static FString TresPosiciones()
		{
			FPosicion A{1, 1, TEXT("ES0113900J37"), TEXT("55"), TEXT("100"), TEXT("10"), TEXT("0"), TEXT("01/03/2024 10:00:00"), TEXT("0")};
			// B's keys, worked: 1000 x 1,5 = 1500 of value against 1000 x 2 = 2000 paid is a gain
			// of -500, or -25%. On the day, 1,5 against 1,6 is -6,25%, or -100 over all its
			// shares.
			FPosicion B{2, 1, TEXT("ES0113860A34"), TEXT("55"), TEXT("1000"), TEXT("2"), TEXT("0"), TEXT("03/03/2024 10:00:00"), TEXT("0")};
			FPosicion C{3, 1, TEXT("ES0144580Y14"), TEXT("55"), TEXT("10"), TEXT("8"), TEXT("0"), TEXT("02/03/2024 10:00:00"), TEXT("0")};
			// The results keep the default 100 shares bought at 10, with 5 of commissions and 20
			// of dividends, so the sale price alone sets their gains: R3 gives 1500 + 20 - 1005 =
			// 515.
			FResultado R1{21, 1};
			R1.Venta = TEXT("9");
			FResultado R2{22, 1, TEXT("ES0113860A34")};
			R2.Venta = TEXT("8");
			FResultado R3{23, 1, TEXT("ES0144580Y14")};
			R3.Venta = TEXT("15");
			// Values: A 1.200 (gain 200), B 1.500 (gain -500), C 150 (gain 70); names Santander, sabadell,
			// Iberdrola. Results' gains: -85, -185, 515.
			return Respuesta({Cartera(TEXT("Uno"), 1)}, {A, B, C}, {R1, R2, R3},
			    {Cotizacion(TEXT("ES0113900J37"), TEXT("Santander"), TEXT("11"), TEXT("12")),
			        Cotizacion(TEXT("ES0113860A34"), TEXT("sabadell"), TEXT("1,6"), TEXT("1,5")),
			        Cotizacion(TEXT("ES0144580Y14"), TEXT("Iberdrola"), TEXT("14"), TEXT("15"))});
		}

		// Reads the ids of one view's rows from top to bottom. Rows of the other view's class are
		// skipped, so a window showing the wrong view gives an empty list, which matches none of
		// the expected orders.
		TArray<int32> Orden(const UUserWidCartera* V, bool Resultados) const
		{
			TArray<int32> Ids;
			const UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(V, TEXT("VerticalBoxValoresCartera"));
			for (int32 I = 0; Caja && I < Caja->GetChildrenCount(); ++I)
			{
				if (const UUserWidCarteraValorRow* P = Cast<UUserWidCarteraValorRow>(Caja->GetChildAt(I)); P && !Resultados)
				{
					// A sort has to renumber the rows as well as move them: the index kept in the
					// row must equal its place in the box.
					EXPECT_EQ(P->Indice, I);
					Ids.Add(P->Datos.IdPosicion);
				}
				if (const UUserWidCarteraResRow* R = Cast<UUserWidCarteraResRow>(Caja->GetChildAt(I)); R && Resultados)
				{
					EXPECT_EQ(R->Indice, I);
					Ids.Add(R->Datos.IdPosicion);
				}
			}
			return Ids;
		}
	};
}

// The steps are one sequence on one window. Each expected order depends on how many sort presses
// came before it, so adding, removing or moving a step flips the direction of those that follow.
TEST_F(FOrdenCartera, EveryPressReversesTheDirectionWhateverTheColumn)
{
	UUserWidCartera* Ventana = AbreCon(TresPosiciones());
	ASSERT_NE(Ventana, nullptr);
	// Before any press the rows stand in the order of the reply.
	ASSERT_EQ(Orden(Ventana, false), TArray<int32>({1, 2, 3}));
	const struct
	{
		const TCHAR* Boton;
		bool Resultados;
		TArray<int32> Esperado;
	} Pasos[] = {
	    {TEXT("ButEuros"), false, {2, 1, 3}},         // a new window sorts descending
	    {TEXT("ButPlus"), false, {2, 3, 1}},          // the next column ascending
	    {TEXT("ButValor"), false, {1, 2, 3}},         // names, descending, ignoring case
	    {TEXT("ButTitulos"), false, {3, 1, 2}},       // ascending
	    {TEXT("ButFechaCompra_1"), false, {2, 3, 1}}, // the sort bar's twin, descending
	    {TEXT("ButDif"), false, {2, 3, 1}},           // change of the day, ascending: -6,25, 7,14, 9,09
	    {TEXT("ButDifAyer"), false, {1, 3, 2}},       // descending: 100, 10, -100
	    {TEXT("ButRenta"), false, {2, 1, 3}},         // ascending: -25, 20, 87,5
	    {TEXT("ButResumen"), true, {21, 22, 23}},     // the view changes no direction
	    {TEXT("ButPlusRes"), true, {23, 21, 22}},     // descending: 515, -85, -185
	    {TEXT("ButValorRes"), true, {23, 22, 21}},    // ascending by name
	    {TEXT("ButRentaRes"), true, {23, 21, 22}},    // descending
	};
	// The ButDif step expects the same ids as the date step before it, so a lost press there would
	// only show in the following step, whose direction would then be wrong. In the ButValor step,
	// a comparison by case would put sabadell first, since a small s sorts after a capital one,
	// and give {2, 1, 3}.
	for (const auto& P : Pasos)
	{
		SCOPED_TRACE(FString(P.Boton).ToUtf8());
		FUIDriver::AdvanceTime(2.f / 60.f);
		// Building an FString makes this a comparison of texts; two bare TCHAR pointers would
		// compare addresses.
		if (P.Boton == FString(TEXT("ButFechaCompra_1")))
		{
			// The sort bar is shown by hand, as the window is in list mode here, and the extra
			// time lets it be laid out before the click.
			ShellUtil::Visibilidad(Ventana, TEXT("ScrollBoxOrder"), ESlateVisibility::Visible);
			FUIDriver::AdvanceTime(2.f / 60.f);
		}
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/") + FString(P.Boton)));
		EXPECT_EQ(Orden(Ventana, P.Resultados), P.Esperado);
	}
}

TEST_F(FOrdenCartera, ListModeSwitchesTheLayoutWithTheNextReply)
{
	UUserWidCartera* Ventana = AbreCon(TresPosiciones());
	ASSERT_NE(Ventana, nullptr);
	ASSERT_TRUE(Ventana->ModoLista);
	// Counted after the first reply, so that the press can be shown to send exactly one request
	// more.
	const int32 Antes = Transporte->Num();
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButModoLista")));
	EXPECT_FALSE(Ventana->ModoLista);
	EXPECT_FALSE(ShellUtil::Hijo<UCheckBox>(Ventana, TEXT("CheckBoxLista"))->IsChecked());
	EXPECT_EQ(ShellUtil::Hijo(Ventana, TEXT("ScrollBoxOrder"))->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(ShellUtil::Hijo(Ventana, TEXT("GridPanelValores"))->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Transporte->Num(), Antes + 1) << "the rows are asked for again";
	// Read from the box itself, because it is the widgets still on screen that matter until the
	// reply arrives.
	const UUserWidget* Fila = Cast<UUserWidget>(ShellUtil::Hijo<UPanelWidget>(Ventana, TEXT("VerticalBoxValoresCartera"))->GetChildAt(0));
	ASSERT_NE(Fila, nullptr);
	EXPECT_TRUE(Fila->GetClass()->GetName().Contains(TEXT("WidgetCarterasValRow"))) << "until the reply the old rows stay";
	// The press changes the flag and the panels at once, but the class of the rows changes only
	// when a reply builds them anew.
	Responde(TresPosiciones());
	EXPECT_TRUE(Ventana->Valores[0].Fila->GetClass()->GetName().Contains(TEXT("WidgetCarterasValMobil")));
	EXPECT_EQ(TextoDe(Ventana->Valores[0].Fila.Get(), TEXT("TextNombre")), TEXT("Santander SA")) << "cards show the long name";
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("cartera-tarjetas.png")));

	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButModoLista")));
	// The second press must have sent a request too, since Responde fails the test when there is
	// none to answer.
	Responde(TresPosiciones());
	EXPECT_TRUE(Ventana->ModoLista);
	EXPECT_TRUE(ShellUtil::Hijo<UCheckBox>(Ventana, TEXT("CheckBoxLista"))->IsChecked());
	EXPECT_TRUE(Ventana->Valores[0].Fila->GetClass()->GetName().Contains(TEXT("WidgetCarterasValRow")));
}

TEST_F(FOrdenCartera, ThePortfolioSectionHidesAndShowsAndKeepsItsStateAcrossReplies)
{
	UUserWidCartera* Ventana = AbreCon(TresPosiciones());
	ASSERT_NE(Ventana, nullptr);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButOcultarCartera")));
	EXPECT_EQ(ShellUtil::Hijo(Ventana, TEXT("VerticalBoxCarteras"))->GetVisibility(), ESlateVisibility::Collapsed);
	// The button names what the next press will do, so it changes together with the section.
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextBlockOcultar")), TEXT("Mostrar Carteras"));
	// A new request and reply rebuild the portfolio rows inside the hidden section, which must not
	// bring it back into view.
	Ventana->PideCarteras();
	Responde(TresPosiciones());
	EXPECT_EQ(ShellUtil::Hijo(Ventana, TEXT("VerticalBoxCarteras"))->GetVisibility(), ESlateVisibility::Collapsed);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButOcultarCartera")));
	EXPECT_EQ(ShellUtil::Hijo(Ventana, TEXT("VerticalBoxCarteras"))->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextBlockOcultar")), TEXT("Ocultar Carteras"));
}
