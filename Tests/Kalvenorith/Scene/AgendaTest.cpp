// The calendar board and its lines: the week row by the day, a reply's sections and where their
// lines go, scrolling, the day and bar buttons, replies that fail, come late or are cut, and what
// each kind of line paints.
#include "../Shell/ShellTestSupport.h"
#include "EscenaTestSupport.h"

#include "Chart/GraficoStockActor.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Render2D/Texture.h"
#include "Render2D/Texture2D.h"
#include "Render3D/Render3D.h"
#include "Scene/ActorAgenda.h"
#include "Scene/MeshAgenda.h"
#include "Scene/MeshBoton.h"
#include "Shell/UserWidgetAviso.h"

using namespace PruebaEscena;

namespace
{
	// The path of the board's request. The tests add the day as dd/mm/yyyy, so 7 March asks for
	// this text followed by 07/03/2024.
	const FString Ruta = TEXT("/UsersFavoritosUnreal?Tipo=11&Fecha=");

	// Records of a reply: a count, then the records of each section.
	FString Evento(int32 I, const TCHAR* Hora = TEXT("05/03/2024 10:30:00"), const TCHAR* Pais = TEXT("0"))
	{
		// Every field ends in "[", the last one too, so records can be joined with nothing between
		// them. The doubled percent sign prints as one: Evento(7) ends in "2,5%[2,1%[1,9%[".
		return FString::Printf(TEXT("E%d[%s[%s[1[Dato %d[1[2,5%%[2,1%%[1,9%%["), I, Hora, Pais, I);
	}
	FString Recomendacion(int32 I, const TCHAR* Anterior = TEXT("10,50"), const TCHAR* Dato = TEXT("12,00"))
	{
		// The index goes into the reference, the name, the ISIN and the firm, so a test can tell
		// which record filled a line: index 2 gives VALOR2 and ES0113900J32. Anterior and Dato are
		// parameters because the board derives the target's colour from the two.
		return FString::Printf(TEXT("R%d[05/03/2024 08:30:00[VALOR%d[ES0113900J3%d[55[Firma %d[%s[%s[3,25["), I, I, I, I, Anterior, Dato);
	}
	FString Dividendo(int32 I)
	{
		// Unlike the other two records this one carries two dates, the second of which ends up in
		// FechaAbono.
		return FString::Printf(TEXT("D%d[07/03/2024 09:00:00[11/03/2024 09:00:00[DIVI%d[ES0144580Y1%d[55[0,250[2,10["), I, I, I);
	}
	FString Respuesta(int32 Eventos, int32 Recomendaciones, int32 Dividendos)
	{
		// The three counts are written even when they are zero, because a section is known only by
		// its place in the reply. Respuesta(1, 0, 1) gives "1[", one event, "0[", "1[" and one
		// dividend.
		FString T = FString::FromInt(Eventos) + TEXT("[");
		for (int32 I = 0; I < Eventos; ++I)
		{
			T += Evento(I);
		}
		T += FString::FromInt(Recomendaciones) + TEXT("[");
		for (int32 I = 0; I < Recomendaciones; ++I)
		{
			T += Recomendacion(I);
		}
		T += FString::FromInt(Dividendos) + TEXT("[");
		for (int32 I = 0; I < Dividendos; ++I)
		{
			T += Dividendo(I);
		}
		return T;
	}

	TArray<int32> Tipos(const AActorAgenda* A)
	{
		TArray<int32> T;
		for (const TObjectPtr<UMeshAgenda>& F : A->Filas)
		{
			T.Add(F->Tipo);
		}
		return T;
	}

	std::string Lista(const TArray<int32>& T)
	{
		std::string S;
		for (const int32 V : T)
		{
			// Each number is followed by a space, the last one too, so expected texts must end in
			// a space: a header and three recommendations read "3 1 1 1 ".
			S += std::to_string(V) + " ";
		}
		return S;
	}

	class FAgenda : public FEscritorioPrueba
	{
	protected:
		void TearDown() override
		{
			// The override belongs to the whole process, not to the fixture. Left in place, it
			// would give later tests this test's clock.
			FDateTime::SetNowOverride(nullptr);
			FEscritorioPrueba::TearDown();
		}

		// A board started on that local date-time.
		AActorAgenda* Tablero(const FDateTime& Ahora = FDateTime(2024, 3, 5, 12, 0, 0))
		{
			// The clock is set before the board is spawned, since the week row and the first
			// request depend on it. The lambda copies Ahora because it outlives this call, while
			// the reference may be bound to the default argument's temporary.
			FDateTime::SetNowOverride([Ahora] { return Ahora; });
			return Juego->GetWorld()->SpawnActor<AActorAgenda>(AActorAgenda::StaticClass(), FTransform(FVector(0, 0, -3000)));
		}

		// Answers the board's last request.
		void Responde(int32 Codigo, const FString& Cuerpo, int32 Indice = INDEX_NONE)
		{
			// INDEX_NONE picks the newest request; an explicit index answers an older one, which
			// is how replies arrive out of order. A failed assertion here leaves only this helper,
			// so the calling test goes on.
			ASSERT_TRUE(Transporte->Respond(Indice == INDEX_NONE ? Transporte->Num() - 1 : Indice, Codigo, Cuerpo));
			FUIDriver::AdvanceTime(1.f / 60.f);
		}

		// The thumb moves down as the list scrolls, so a smaller value means further scrolled, and
		// ScrollYInit is its place at rest.
		static float Pulgar(const AActorAgenda* A) { return static_cast<float>(A->Scroll->GetRelativeLocation().Z); }
	};
}

TEST_F(FAgenda, TheWeekRowStartsOnMondayAndSelectsTodayOrFriday)
{
	struct FCaso
	{
		FDateTime Ahora;
		int32 Seleccionado;
		const TCHAR* Lunes;
		const TCHAR* Viernes;
		const TCHAR* FechaLunes;
		const TCHAR* FechaViernes;
	};
	// A week inside March, and one across the end of February of a leap year.
	const FCaso Casos[] = {
	    {FDateTime(2024, 3, 4, 9, 0, 0), 0, TEXT("Lunes 4"), TEXT("Viernes 8"), TEXT("04/03/2024"), TEXT("08/03/2024")},
	    {FDateTime(2024, 3, 5, 0, 0, 1), 1, TEXT("Lunes 4"), TEXT("Viernes 8"), TEXT("04/03/2024"), TEXT("08/03/2024")},
	    {FDateTime(2024, 3, 6, 23, 59, 0), 2, TEXT("Lunes 4"), TEXT("Viernes 8"), TEXT("04/03/2024"), TEXT("08/03/2024")},
	    {FDateTime(2024, 3, 7, 12, 0, 0), 3, TEXT("Lunes 4"), TEXT("Viernes 8"), TEXT("04/03/2024"), TEXT("08/03/2024")},
	    {FDateTime(2024, 3, 8, 12, 0, 0), 4, TEXT("Lunes 4"), TEXT("Viernes 8"), TEXT("04/03/2024"), TEXT("08/03/2024")},
	    {FDateTime(2024, 3, 9, 12, 0, 0), 4, TEXT("Lunes 4"), TEXT("Viernes 8"), TEXT("04/03/2024"), TEXT("08/03/2024")},
	    {FDateTime(2024, 3, 10, 18, 0, 0), 4, TEXT("Lunes 4"), TEXT("Viernes 8"), TEXT("04/03/2024"), TEXT("08/03/2024")},
	    {FDateTime(2024, 2, 29, 12, 0, 0), 3, TEXT("Lunes 26"), TEXT("Viernes 1"), TEXT("26/02/2024"), TEXT("01/03/2024")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Ahora.ToString().ToUtf8());
		// Each case spawns one more board on the same transport, so requests are counted from here
		// and not from zero.
		const int32 Antes = Transporte->Num();
		AActorAgenda* A = Tablero(C.Ahora);
		ASSERT_EQ(A->Botones.Num(), 6);
		EXPECT_EQ(A->Botones[0]->Texto, C.Lunes);
		EXPECT_EQ(A->Botones[4]->Texto, C.Viernes);
		// Only the start is compared, because the day number differs between cases: 6 in the March
		// week, 28 in the week of 26 February.
		EXPECT_TRUE(A->Botones[2]->Texto.StartsWith(TEXT("Mierco. ")));
		EXPECT_EQ(A->Botones[0]->FechaDia, C.FechaLunes);
		EXPECT_EQ(A->Botones[4]->FechaDia, C.FechaViernes);
		EXPECT_TRUE(A->Botones[5]->Texto.IsEmpty() && A->Botones[5]->FechaDia.IsEmpty()) << "the bar has no day";
		for (int32 I = 0; I < 6; ++I)
		{
			// Comparing all six also proves that no second button is lit. For Saturday 9 March the
			// expected index is 4, the same as for Friday the 8th.
			EXPECT_EQ(A->Botones[I]->Seleccionado, I == C.Seleccionado) << I;
		}
		// The request asks for today even on a weekend, whose button is Friday's.
		ASSERT_EQ(Transporte->Num(), Antes + 1);
		// For Saturday 9 March this ends in 09/03/2024, while the lit button holds 08/03/2024. The
		// expected address must therefore come from the clock and not from the button.
		EXPECT_EQ(Transporte->Last()->Url, Juego->UrlServidor + Ruta + C.Ahora.ToString(TEXT("%d/%m/%Y")));
		EXPECT_EQ(Transporte->Last()->GetHeader(TEXT("Content-Type")), TEXT("application/x-www-form-urlencoded"));
		ASSERT_NE(A->BotonTitulo.Get(), nullptr);
		EXPECT_EQ(A->BotonTitulo->Texto, TEXT("AGENDA"));
		EXPECT_EQ(A->BotonTitulo->TipoBoton, 2);
		EXPECT_EQ(A->BotonTitulo->Imagen.Get(), A->IconoAgenda.Get());
		EXPECT_NE(A->IconoAgenda.Get(), nullptr);
		EXPECT_FALSE(A->Scroll->IsVisible());
	}
}

TEST_F(FAgenda, InTheSceneOfOneValueTheBoardIsHiddenAndAsksNothing)
{
	// The mode has to be set before the board is spawned, because the board decides at its start
	// whether to build its buttons and send its request.
	Juego->Modo = 5;
	const int32 Antes = Transporte->Num();
	AActorAgenda* A = Tablero();
	EXPECT_TRUE(A->IsHidden());
	EXPECT_TRUE(A->Botones.IsEmpty());
	EXPECT_EQ(A->BotonTitulo.Get(), nullptr);
	EXPECT_EQ(Transporte->Num(), Antes);
}

TEST_F(FAgenda, EachSectionWithRecordsGetsItsHeaderAndTheLinesStandByTheTable)
{
	struct FCaso
	{
		int32 Eventos, Recomendaciones, Dividendos;
		TArray<int32> Tipos;
		// The first case traced: header at -3, events at -21 and -39. The next place would be -57,
		// and 18 more gives the header at -75. Then 14 gives -89, and 9 gives -98. The next place,
		// -107, less 18 is -125, and 14 more is -139.
		TArray<float> Alturas;
	};
	// Steps of 18: an event line 18, a header before recommendations or dividends 18 more, and
	// 14 after it; a recommendation or dividend line 9.
	const FCaso Casos[] = {
	    {2, 2, 1, {5, 0, 0, 3, 1, 1, 4, 2}, {-3, -21, -39, -75, -89, -98, -125, -139}},
	    {0, 2, 0, {3, 1, 1}, {-21, -35, -44}},
	    {0, 0, 2, {4, 2, 2}, {-21, -35, -44}},
	    {1, 0, 0, {5, 0}, {-3, -21}},
	    {0, 0, 0, {}, {}},
	};
	AActorAgenda* A = Tablero();
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(testing::Message() << C.Eventos << "/" << C.Recomendaciones << "/" << C.Dividendos);
		// Every reply needs a request of its own, so the day is clicked again before each case.
		// The same board is used throughout, which also shows that a new reply replaces the old
		// lines instead of adding to them.
		A->ClickedAgenda(A->Botones[1].Get(), EKeys::LeftMouseButton);
		Responde(200, Respuesta(C.Eventos, C.Recomendaciones, C.Dividendos));
		EXPECT_EQ(Lista(Tipos(A)), Lista(C.Tipos));
		ASSERT_EQ(A->Filas.Num(), C.Alturas.Num());
		for (int32 I = 0; I < A->Filas.Num(); ++I)
		{
			const UMeshAgenda* F = A->Filas[I].Get();
			EXPECT_FLOAT_EQ(F->PosicionY, C.Alturas[I]) << I;
			EXPECT_TRUE(F->GetRelativeLocation().Equals(FVector(4.15, -5, C.Alturas[I]), 1e-3)) << I;
			// Events and the three headers are painted 120 high, recommendations and dividends 60.
			// The vertical scale halves with the height, 0.23 to 0.115, so texture and mesh must
			// be changed together.
			const bool bAlta = F->Tipo == 0 || F->Tipo >= 3;
			EXPECT_EQ(F->TamaY, bAlta ? 120 : 60) << I;
			EXPECT_TRUE(F->GetRelativeScale3D().Equals(FVector(3.1, bAlta ? 0.23 : 0.115, 1), 1e-4)) << I;
			EXPECT_EQ(F->ColorFondo, A->ColorFondo);
			EXPECT_TRUE(F->IsVisible());
		}
		EXPECT_EQ(A->FilasVisibles, A->Filas.Num());
		EXPECT_FALSE(A->Scroll->IsVisible()) << "every line is shown";
	}
	// The record members of each kind, and the colour of a recommendation's target.
	A->ClickedAgenda(A->Botones[1].Get(), EKeys::LeftMouseButton);
	Responde(200, FString(TEXT("1[")) + Evento(7, TEXT("05/03/2024 14:05:00"), TEXT("3")) + TEXT("2[") + Recomendacion(1) +
	                  Recomendacion(2, TEXT("12,00"), TEXT("10,50")) + TEXT("1[") + Dividendo(3));
	// One event, two recommendations and one dividend, plus a header for each section, make seven.
	// The headers stand at 0, 2 and 5, so the records are at 1, 3, 4 and 6.
	ASSERT_EQ(A->Filas.Num(), 7);
	const UMeshAgenda* E = A->Filas[1].Get();
	EXPECT_EQ(E->Referencia, TEXT("E7"));
	EXPECT_EQ(E->Fecha, FDateTime(2024, 3, 5, 14, 5, 0));
	EXPECT_EQ(E->Nombre, TEXT("Dato 7"));
	EXPECT_EQ(E->Dato, TEXT("2,5%"));
	EXPECT_EQ(E->Dato2, TEXT("2,1%"));
	EXPECT_EQ(E->Anterior, TEXT("1,9%"));
	EXPECT_EQ(E->Imagen.Get(), A->BanderaUSA.Get());
	// The code is not in the reply; it follows from the two prices. Going from 10,50 to 12,00
	// gives "1", and from 12,00 to 10,50 gives "0".
	EXPECT_EQ(A->Filas[3]->ColorDato, TEXT("1")) << "a target raised";
	EXPECT_EQ(A->Filas[4]->ColorDato, TEXT("0")) << "a target lowered";
	EXPECT_EQ(A->Filas[4]->ISIN, TEXT("ES0113900J32"));
	EXPECT_EQ(A->Filas[4]->Firma, TEXT("Firma 2"));
	const UMeshAgenda* D = A->Filas[6].Get();
	// The record also has 09:00:00, which GetDate drops, so only the day is compared here.
	EXPECT_EQ(D->Fecha.GetDate(), FDateTime(2024, 3, 7));
	EXPECT_EQ(D->FechaAbono.GetDate(), FDateTime(2024, 3, 11));
	EXPECT_EQ(D->Dato, TEXT("0,250"));
	EXPECT_EQ(D->Nombre, TEXT("DIVI3"));
}

TEST_F(FAgenda, EachCountryCodeGetsItsFlag)
{
	AActorAgenda* A = Tablero();
	const TCHAR* const Paises[] = {TEXT("0"), TEXT("1"), TEXT("2"), TEXT("3"), TEXT("4"), TEXT("5"), TEXT("6"), TEXT("")};
	// This runs parallel to Paises. Codes 4 and 5 share the flag of code 1, while 6 and an empty
	// code leave the line without an image.
	const UTexture2D* const Banderas[] = {A->BanderaEspana.Get(), A->BanderaUE.Get(), A->BanderaAlemania.Get(), A->BanderaUSA.Get(),
	    A->BanderaUE.Get(), A->BanderaUE.Get(), nullptr, nullptr};
	FString Cuerpo = TEXT("8[");
	for (int32 I = 0; I < 8; ++I)
	{
		Cuerpo += Evento(I, TEXT("05/03/2024 10:30:00"), Paises[I]);
	}
	Responde(200, Cuerpo + TEXT("0[0["));
	ASSERT_EQ(A->Filas.Num(), 9);
	for (int32 I = 0; I < 8; ++I)
	{
		EXPECT_EQ(A->Filas[I + 1]->Imagen.Get(), Banderas[I]) << I;
	}
	// Without this check a flag that failed to load would be null, and a line with a null image
	// would still match it in the loop above.
	EXPECT_TRUE(A->BanderaEspana && A->BanderaUE && A->BanderaAlemania && A->BanderaUSA) << "every flag is in the content";
}

TEST_F(FAgenda, TheWheelScrollsOnlyWithThePointerOrAFingerOnTheBoardAndNotPastEitherEnd)
{
	AActorAgenda* A = Tablero();
	Responde(200, Respuesta(20, 0, 0));
	// The header and fourteen events down to -255 are shown; the next line, at -273, is not.
	ASSERT_EQ(A->Filas.Num(), 21);
	EXPECT_EQ(A->FilasVisibles, 15);
	EXPECT_TRUE(A->Filas[14]->IsVisible());
	EXPECT_FLOAT_EQ(A->Filas[15]->PosicionY, -273.0f);
	EXPECT_FALSE(A->Filas[15]->IsVisible());
	EXPECT_TRUE(A->Scroll->IsVisible());

	// Counts what the meshes themselves report, so the check doesn't rest on the board's own
	// FilasVisibles.
	const auto Vistas = [A]
	{
		int32 N = 0;
		for (const TObjectPtr<UMeshAgenda>& F : A->Filas)
		{
			N += F->IsVisible() ? 1 : 0;
		}
		return N;
	};
	A->CustomOnWheelDown();
	EXPECT_EQ(A->PasosScroll, 0.0f) << "the pointer is not on the board";
	A->CustomOnBeginMouseOver(A);
	EXPECT_TRUE(A->ScrollActivo);
	EXPECT_TRUE(A->Scroll->IsVisible());
	A->CustomOnWheelUp();
	EXPECT_EQ(A->PasosScroll, 0.0f) << "nothing scrolled yet";
	// Eight turns of the wheel for six possible steps: the last two must leave everything where it
	// was.
	for (int32 Paso = 1; Paso <= 8; ++Paso)
	{
		SCOPED_TRACE(Paso);
		A->CustomOnWheelDown();
		const float Esperados = static_cast<float>(std::min(Paso, 6));
		EXPECT_EQ(A->PasosScroll, Esperados) << "no further than the last line";
		// The thumb's travel of 205 is shared out over the six steps, about 34.17 each, so at the
		// last step it stands 205 below its start.
		EXPECT_NEAR(Pulgar(A), A->ScrollYInit - 205.0f / 6.0f * Esperados, 1e-3);
		EXPECT_FLOAT_EQ(A->Filas[0]->PosicionY, -3.0f + 18.0f * Esperados);
		// The loop starts at one step, so the header is expected hidden on every pass: after the
		// first step it is at 15, above its starting place at -3.
		EXPECT_EQ(A->Filas[0]->IsVisible(), Esperados == 0.0f);
		// Always fifteen lines shown: the first one still on the board and the fourteen below it.
		EXPECT_EQ(Vistas(), 15);
		EXPECT_TRUE(A->Filas[static_cast<int32>(Esperados)]->IsVisible());
	}
	// At six steps the last line, index 20, has gone from -363 to -255, the lowest height that is
	// still shown.
	EXPECT_TRUE(A->Filas.Last()->IsVisible());
	// A finger on the board scrolls too; lifted, it does not.
	A->CustomOnEndMouseOver(A);
	EXPECT_FALSE(A->Scroll->IsVisible());
	A->CustomOnWheelUp();
	// Upward there is room to scroll, so a value still at 6 shows that the wheel was ignored and
	// not stopped by a limit.
	EXPECT_EQ(A->PasosScroll, 6.0f);
	A->CustomOnInputTouchBegin(ETouchIndex::Touch1, A);
	A->CustomOnWheelUp();
	EXPECT_EQ(A->PasosScroll, 5.0f);
	EXPECT_NEAR(Pulgar(A), A->ScrollYInit - 205.0f / 6.0f * 5.0f, 1e-3);
	A->CustomOnInputTouchEnd(ETouchIndex::Touch1, A);
	A->CustomOnWheelUp();
	EXPECT_EQ(A->PasosScroll, 5.0f);
}

TEST_F(FAgenda, ADayClickSelectsItAsksForItAndPutsTheThumbBackAtOnceWhileTheBarAsksNothing)
{
	AActorAgenda* A = Tablero();
	Responde(200, Respuesta(20, 0, 0));
	A->CustomOnBeginMouseOver(A);
	A->CustomOnWheelDown();
	A->CustomOnWheelDown();
	// Makes sure that the thumb has really left its start; otherwise its return after the click
	// would prove nothing.
	ASSERT_LT(Pulgar(A), A->ScrollYInit);
	const int32 Antes = Transporte->Num();
	// Set by hand, as if the pointer were on the button, so that the click has a hover state to
	// clear.
	A->Botones[3]->Encima = true;
	A->ClickedAgenda(A->Botones[3].Get(), EKeys::LeftMouseButton);
	// No answer has been given since the click, so the thumb's return can't be the work of the
	// reply's handler.
	EXPECT_FLOAT_EQ(Pulgar(A), A->ScrollYInit) << "before any reply";
	EXPECT_EQ(A->PasosScroll, 0.0f);
	EXPECT_FALSE(A->Botones[3]->Encima);
	ASSERT_EQ(Transporte->Num(), Antes + 1);
	EXPECT_EQ(Transporte->Last()->Url, Juego->UrlServidor + Ruta + TEXT("07/03/2024"));
	for (int32 I = 0; I < 6; ++I)
	{
		EXPECT_EQ(A->Botones[I]->Seleccionado, I == 3) << I;
	}
	EXPECT_EQ(A->Filas.Num(), 21) << "the lines stay until the reply";

	// The wheel is turned again first, so the thumb check after the bar's click is about a return
	// and not about a thumb already at rest.
	A->CustomOnWheelDown();
	A->ClickedAgenda(A->Botones[5].Get(), EKeys::LeftMouseButton);
	EXPECT_EQ(Transporte->Num(), Antes + 1) << "the bar asks for nothing";
	EXPECT_FLOAT_EQ(Pulgar(A), A->ScrollYInit);
	for (int32 I = 0; I < 6; ++I)
	{
		// The bar takes the highlight away from the days without taking it for itself, so no
		// button at all is lit.
		EXPECT_FALSE(A->Botones[I]->Seleccionado) << I;
	}
}

TEST_F(FAgenda, OnlyTheReplyToTheDayAskedLastRebuildsTheList)
{
	AActorAgenda* A = Tablero();
	Responde(200, Respuesta(1, 0, 0));
	// Requests are numbered from zero, so the count before a click is the index of the request it
	// sends. Tuesday's is Martes, Wednesday's is Martes + 1, and further down Monday's is Martes +
	// 2 and Friday's Martes + 3.
	const int32 Martes = Transporte->Num();
	A->ClickedAgenda(A->Botones[1].Get(), EKeys::LeftMouseButton);
	A->ClickedAgenda(A->Botones[2].Get(), EKeys::LeftMouseButton);
	ASSERT_EQ(Transporte->Num(), Martes + 2);
	Responde(200, Respuesta(0, 3, 0), Martes + 1);
	EXPECT_EQ(Lista(Tipos(A)), "3 1 1 1 ");
	// The Tuesday reply comes last: of a day no longer highlighted, whatever its status.
	Responde(200, Respuesta(4, 0, 0), Martes);
	EXPECT_EQ(Lista(Tipos(A)), "3 1 1 1 ");
	A->ClickedAgenda(A->Botones[0].Get(), EKeys::LeftMouseButton);
	A->ClickedAgenda(A->Botones[4].Get(), EKeys::LeftMouseButton);
	Responde(500, TEXT("0"), Martes + 2);
	// The four lines are still Wednesday's header and three recommendations: asking for Monday and
	// Friday does not clear the list by itself.
	EXPECT_EQ(A->Filas.Num(), 4) << "a late refusal changes nothing either";
	// The last day's refusal clears the list; no reply at all keeps it and shows the notice.
	Responde(200, Respuesta(2, 0, 0), Martes + 3);
	EXPECT_EQ(A->Filas.Num(), 3);
	A->ClickedAgenda(A->Botones[4].Get(), EKeys::LeftMouseButton);
	// Fail stands for a request that got no answer, which the board treats differently from an
	// answer with an error code such as the 404 below.
	ASSERT_TRUE(Transporte->Fail(Transporte->Num() - 1));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(A->Filas.Num(), 3);
	EXPECT_NE(Juego->AvisoActual.Get(), nullptr);
	A->ClickedAgenda(A->Botones[4].Get(), EKeys::LeftMouseButton);
	Responde(404, TEXT("0"));
	EXPECT_TRUE(A->Filas.IsEmpty());
	EXPECT_EQ(A->FilasVisibles, 0);
	EXPECT_FALSE(A->Scroll->IsVisible());
}

TEST_F(FAgenda, ACutReplyOrACountBeyondItReadsNothingPastTheEnd)
{
	struct FCaso
	{
		FString Cuerpo;
		const char* Tipos;
	};
	const FString Uno = Evento(1);
	// Sections are read in order, with nothing to mark where one starts. After "dos[" the event is
	// not passed over as a record, so the dividend behind it is never reached. After "-4[" there
	// is no record to pass over, so the next counts are read in their places and the dividend
	// appears.
	const FCaso Casos[] = {
	    // A count larger than the records: the records there are.
	    {TEXT("999999999[") + Uno, "5 0 "},
	    // A record cut inside: the whole ones only.
	    {TEXT("3[") + Uno + Uno.Left(Uno.Len() - 4), "5 0 "},
	    {TEXT("2[") + Uno + TEXT("1[") + Recomendacion(0).Left(12), "5 0 "},
	    // A count that is no whole number, or negative, counts none.
	    {TEXT("dos[") + Uno + TEXT("1[") + Dividendo(0), ""},
	    {TEXT("-4[0[1[") + Dividendo(0), "4 2 "},
	    {TEXT(""), ""},
	    {TEXT("[[[[[[[[["), ""},
	};
	AActorAgenda* A = Tablero();
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Cuerpo.ToUtf8());
		A->ClickedAgenda(A->Botones[1].Get(), EKeys::LeftMouseButton);
		Responde(200, C.Cuerpo);
		EXPECT_EQ(Lista(Tipos(A)), C.Tipos);
		// None of these replies gives more than two lines, so all of them fit on the board.
		EXPECT_EQ(A->FilasVisibles, A->Filas.Num());
	}
}

namespace
{
	// A line painted on its own, outside any board.
	TObjectPtr<UMeshAgenda> Linea(int32 Tipo, int32 Alto = 120)
	{
		// The fields are filled by hand, with no reply and no board. Tests change what they need
		// on the returned line and then call Pinta or a hover handler, which paints it.
		TObjectPtr<UMeshAgenda> L = NewObject<UMeshAgenda>();
		L->Tipo = Tipo;
		L->TamaX = 1200;
		L->TamaY = Alto;
		L->ColorFondo = FLinearColor::Black;
		// Later than the noon clock of FLineaAgenda, so an event made here is not past unless the
		// test changes its date.
		L->Fecha = FDateTime(2024, 3, 5, 14, 30, 0);
		L->FechaAbono = FDateTime(2024, 3, 11, 9, 0, 0);
		L->Nombre = TEXT("Indice ZEW (Alemania)");
		L->Anterior = TEXT("12,5");
		L->Dato = TEXT("15,1");
		L->Dato2 = TEXT("13,0");
		L->ColorDato = TEXT("1");
		L->Importancia = TEXT("1");
		L->Firma = TEXT("Banco Norte");
		L->ISIN = TEXT("ES0113900J37");
		L->Plaza = TEXT("55");
		L->PonMaterial(2, 0);
		return L;
	}

	// The tiles drawn from that texture, in order.
	TArray<const FCanvasTileItem*> Dibujos(const FGrabacion& G, const UTexture2D* Textura)
	{
		TArray<const FCanvasTileItem*> Salida;
		for (const FCanvasTileItem* T : G.Items<FCanvasTileItem>())
		{
			// A tile keeps the render resource and not the texture object, so the comparison is
			// made on the resource. A null texture matches nothing and is never dereferenced.
			if (Textura && T->Texture == static_cast<const FTexture*>(Textura->GetResource()))
			{
				Salida.Add(T);
			}
		}
		return Salida;
	}

	class FLineaAgenda : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			FEscritorioPrueba::SetUp();
			// Painting an event compares its date with the current time, so the clock is fixed at
			// noon for each test of this fixture.
			FDateTime::SetNowOverride([] { return FDateTime(2024, 3, 5, 12, 0, 0); });
		}
		void TearDown() override
		{
			FDateTime::SetNowOverride(nullptr);
			FEscritorioPrueba::TearDown();
		}
	};
}

TEST_F(FLineaAgenda, AnEventShowsOneStarPerStepOfImportanceAndItsFigureInItsColour)
{
	struct FEstrellas
	{
		const TCHAR* Importancia;
		TArray<double> Lugares;
	};
	// Code "0" draws one star, "1" two and "2" three, each 70 to the right of the one before. "3"
	// and an empty code draw none.
	for (const FEstrellas& C : {FEstrellas{TEXT("0"), {270}}, FEstrellas{TEXT("1"), {270, 340}}, FEstrellas{TEXT("2"), {270, 340, 410}},
	         FEstrellas{TEXT("3"), {}}, FEstrellas{TEXT(""), {}}})
	{
		SCOPED_TRACE(FString(C.Importancia).ToUtf8());
		TObjectPtr<UMeshAgenda> L = Linea(0);
		L->Importancia = C.Importancia;
		FGrabacion G;
		L->Pinta();
		const auto Estrellas = Dibujos(G, L->Estrella.Get());
		ASSERT_EQ(Estrellas.Num(), C.Lugares.Num());
		for (int32 I = 0; I < Estrellas.Num(); ++I)
		{
			EXPECT_EQ(Estrellas[I]->Position, FVector2D(C.Lugares[I], -3));
			EXPECT_EQ(Estrellas[I]->Size, FVector2D(50, 50));
		}
	}
	ASSERT_NE(Linea(0)->Estrella.Get(), nullptr);
	struct FColorDato
	{
		const TCHAR* Codigo;
		bool bDibujado;
		FLinearColor Color;
	};
	// For an event "0" is white, "1" green and "2" red, and any other code here leaves the figure
	// out. The same field means something else on a recommendation, where "0" is red, so the two
	// tables must not be merged.
	const FColorDato Colores[] = {{TEXT("0"), true, FLinearColor::White}, {TEXT("1"), true, FLinearColor(FColor(0, 255, 0))},
	    {TEXT("2"), true, FLinearColor(FColor(255, 0, 0))}, {TEXT("3"), false, {}}, {TEXT(""), false, {}}};
	for (const FColorDato& C : Colores)
	{
		SCOPED_TRACE(FString(C.Codigo).ToUtf8());
		TObjectPtr<UMeshAgenda> L = Linea(0);
		L->ColorDato = C.Codigo;
		FGrabacion G;
		L->Pinta();
		const FCanvasTextItem* Dato = G.Texto(TEXT("15,1"));
		ASSERT_EQ(Dato != nullptr, C.bDibujado);
		if (Dato)
		{
			EXPECT_TRUE(Dato->Color.Equals(C.Color, 1e-3));
			EXPECT_NEAR(Derecha(*Dato), 1180.0, 0.5);
		}
		// The other columns stand right-aligned whatever the code.
		ASSERT_TRUE(G.Texto(TEXT("12,5")) && G.Texto(TEXT("13,0")) && G.Texto(TEXT("14:30")));
		EXPECT_NEAR(Derecha(*G.Texto(TEXT("12,5"))), 760.0, 0.5);
		EXPECT_NEAR(Derecha(*G.Texto(TEXT("13,0"))), 970.0, 0.5);
		EXPECT_EQ(G.Texto(TEXT("Indice ZEW (Alemania)"))->Position, FVector2D(10, 60));
	}
}

TEST_F(FLineaAgenda, APastEventHasItsOwnBackgroundUnlessThePointerIsOnIt)
{
	struct FCaso
	{
		FDateTime Fecha;
		bool bEncima;
		FLinearColor Fondo;
	};
	const FLinearColor Pasado = FLinearColor(FColor(48, 48, 88));
	const FLinearColor Encima = FLinearColor(FColor::FromHex(TEXT("303030FF")));
	// The dates lie one minute either side of the noon clock. With the pointer on the line the
	// hover colour wins, past or not.
	const FCaso Casos[] = {
	    {FDateTime(2024, 3, 5, 11, 59, 0), false, Pasado},
	    {FDateTime(2024, 3, 5, 12, 1, 0), false, FLinearColor::Black},
	    {FDateTime(2024, 3, 5, 11, 59, 0), true, Encima},
	    {FDateTime(2024, 3, 5, 12, 1, 0), true, Encima},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Fecha.ToString().ToUtf8() + (C.bEncima ? " over" : ""));
		TObjectPtr<UMeshAgenda> L = Linea(0);
		L->Fecha = C.Fecha;
		FGrabacion G;
		if (C.bEncima)
		{
			// The hover handler must paint by itself, so Pinta is not called in this branch.
			L->CustomOnBeginMouseOverSkel(L.Get());
		}
		else
		{
			L->Pinta();
		}
		// The fills of one colour come in drawing order, so the first one is the background of the
		// whole line. It is 1205 wide, five more than TamaX.
		const auto Fondos = G.Rellenos(C.Fondo);
		ASSERT_FALSE(Fondos.IsEmpty());
		EXPECT_EQ(Fondos[0]->Position, FVector2D(0, 0));
		EXPECT_EQ(Fondos[0]->Size, FVector2D(1205, 120));
	}
	// Hover off paints the plain background again; a recommendation is never "past".
	TObjectPtr<UMeshAgenda> L = Linea(1, 60);
	// Half past eight is before the noon clock, so an event with this date would be painted as
	// past.
	L->Fecha = FDateTime(2024, 3, 5, 8, 30, 0);
	L->CustomOnBeginMouseOverSkel(L.Get());
	// The recorder is made after the pointer has come on, so it holds only what the hover-off
	// handler paints.
	FGrabacion G;
	L->CustomOnEndMouseOverSkel(L.Get());
	EXPECT_FALSE(L->Encima);
	EXPECT_EQ(G.Rellenos(FLinearColor::Black).Num(), 1);
	EXPECT_TRUE(G.Rellenos(Pasado).IsEmpty());
}

TEST_F(FLineaAgenda, ARecommendationColoursItsTargetAndChangeAndADividendItsYield)
{
	const FLinearColor Rojo = FLinearColor(FColor(255, 0, 0));
	const FLinearColor Verde = FLinearColor(FColor(0, 255, 0));
	struct FCaso
	{
		const TCHAR* ColorDato;
		const TCHAR* Dato2;
		FLinearColor ColorObjetivo;
		FLinearColor ColorCambio;
	};
	// The target is red for "0" and green otherwise, even for an unknown code such as "x". The
	// change goes by its own text: a minus sign makes it red wherever it stands, so "0,00-" is red
	// beside a green target.
	const FCaso Casos[] = {{TEXT("0"), TEXT("-3,50"), Rojo, Rojo}, {TEXT("1"), TEXT("4,20"), Verde, Verde},
	    {TEXT("1"), TEXT("0,00-"), Verde, Rojo}, {TEXT("x"), TEXT("1"), Verde, Verde}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.ColorDato).ToUtf8() + " " + FString(C.Dato2).ToUtf8());
		TObjectPtr<UMeshAgenda> L = Linea(1, 60);
		L->ColorDato = C.ColorDato;
		L->Dato2 = C.Dato2;
		FGrabacion G;
		L->Pinta();
		const FCanvasTextItem* Objetivo = G.Texto(TEXT("15,1"));
		const FCanvasTextItem* Cambio = G.Texto(C.Dato2);
		ASSERT_TRUE(Objetivo && Cambio);
		EXPECT_TRUE(Objetivo->Color.Equals(C.ColorObjetivo, 1e-3));
		EXPECT_TRUE(Cambio->Color.Equals(C.ColorCambio, 1e-3));
		EXPECT_NEAR(Derecha(*Objetivo), 1020.0, 0.5);
		EXPECT_NEAR(Derecha(*Cambio), 1190.0, 0.5);
		EXPECT_NEAR(Derecha(*G.Texto(TEXT("12,5"))), 855.0, 0.5);
		EXPECT_EQ(G.Texto(TEXT("Banco Norte"))->Position, FVector2D(320, 3));
	}
	TObjectPtr<UMeshAgenda> D = Linea(2, 60);
	FGrabacion G;
	D->Pinta();
	// Both dates are painted without their times, although Linea gives them 14:30 and 09:00.
	ASSERT_TRUE(G.Texto(TEXT("05/03/2024")) && G.Texto(TEXT("11/03/2024")) && G.Texto(TEXT("13,0")));
	EXPECT_EQ(G.Texto(TEXT("05/03/2024"))->Position, FVector2D(350, 3));
	EXPECT_EQ(G.Texto(TEXT("11/03/2024"))->Position, FVector2D(570, 3));
	EXPECT_TRUE(G.Texto(TEXT("13,0"))->Color.Equals(Verde, 1e-3));
	EXPECT_NEAR(Derecha(*G.Texto(TEXT("15,1"))), 960.0, 0.5);
	const auto Rayas = G.Items<FCanvasLineItem>();
	ASSERT_EQ(Rayas.Num(), 1);
	EXPECT_EQ(FVector2D(Rayas[0]->Origin), FVector2D(10, 59));
	EXPECT_EQ(FVector2D(Rayas[0]->EndPos), FVector2D(1200, 59));
}

TEST_F(FLineaAgenda, TheHeadersCentreTheirCaptionsInTheirCells)
{
	struct FCaso
	{
		int32 Tipo;
		const TCHAR* Titulo;
		const TCHAR* Primero;
		const TCHAR* Ultimo;
		double XUltimo, AnchoUltimo;
	};
	// A null title stands for the events' header, which has captions but no title bar. The last
	// two numbers are the left edge and the width of the fifth cell, so the middle for type 3 is
	// 1040 + 155 / 2 = 1117.5.
	const FCaso Casos[] = {{3, TEXT("RECOMENDACIONES HOY"), TEXT("Valor"), TEXT("Ult.%"), 1040, 155},
	    {4, TEXT("PROXIMOS DIVIDENDOS"), TEXT("Valor"), TEXT("Rent.%"), 980, 215}, {5, nullptr, TEXT("Hora"), TEXT("Dato"), 990, 210}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Tipo);
		TObjectPtr<UMeshAgenda> L = Linea(C.Tipo);
		FGrabacion G;
		L->Pinta();
		const FLinearColor Celda = FLinearColor(FColor(70, 70, 70));
		ASSERT_EQ(G.Rellenos(Celda).Num(), 5);
		EXPECT_EQ(G.Rellenos(Celda)[4]->Position, FVector2D(C.XUltimo, 70));
		EXPECT_EQ(G.Rellenos(Celda)[4]->Size, FVector2D(C.AnchoUltimo, 48));
		EXPECT_EQ(G.Rellenos(FLinearColor(FColor(0, 60, 220))).Num(), C.Titulo ? 1 : 0);
		// Five captions, one for each cell, and the title where there is one.
		EXPECT_EQ(G.Items<FCanvasTextItem>().Num(), C.Titulo ? 6 : 5);
		if (C.Titulo)
		{
			ASSERT_NE(G.Texto(C.Titulo), nullptr);
			EXPECT_EQ(G.Texto(C.Titulo)->Position, FVector2D(10, 8));
		}
		const FCanvasTextItem* Ultimo = G.Texto(C.Ultimo);
		ASSERT_NE(Ultimo, nullptr);
		EXPECT_EQ(Ultimo->Position.Y, 73.0);
		// The text's position is its left edge, so half its measured width is added before it is
		// compared with the middle of the cell. One pixel of tolerance leaves room for rounding.
		EXPECT_NEAR(Ultimo->Position.X + Ultimo->MeasureText().X / 2.0, C.XUltimo + C.AnchoUltimo / 2.0, 1.0);
		EXPECT_EQ(Ultimo->SlateFontInfo->TypefaceFontName, FName(C.Tipo == 5 ? TEXT("Bold") : TEXT("Normal")));
		EXPECT_EQ(G.Texto(C.Primero)->Position.Y, 73.0);
	}
}

TEST_F(FLineaAgenda, OnlyARecommendationOrADividendOpensItsValue)
{
	Juego->Modo = 4;
	// The chart keeps the calls made to it in Llamadas, and that is where the test sees whether a
	// click opened a value.
	AGraficoStockActor* Principal = Juego->GetWorld()->SpawnActor<AGraficoStockActor>();
	Principal->Tags.Add(FName(TEXT("GraficoPrin1")));
	for (int32 Tipo = 0; Tipo <= 5; ++Tipo)
	{
		SCOPED_TRACE(Tipo);
		UMeshAgenda* L = NewObject<UMeshAgenda>(Principal);
		L->Tipo = Tipo;
		// Each kind gets its own ISIN, so the last recorded call can't be mistaken for one made by
		// an earlier kind.
		L->ISIN = FString::Printf(TEXT("ES011390000%d"), Tipo);
		L->Plaza = TEXT("55");
		const int32 Antes = Principal->Llamadas.Num();
		L->NotifyActorOnClicked(L, EKeys::LeftMouseButton);
		const bool bAbre = Tipo == 1 || Tipo == 2;
		ASSERT_EQ(Principal->Llamadas.Num(), Antes + (bAbre ? 1 : 0));
		if (bAbre)
		{
			EXPECT_EQ(Principal->Llamadas.Last(), TEXT("PideValor ") + L->ISIN);
		}
	}
}

TEST_F(FLineaAgenda, OneLineOfEachKindAsAPicture)
{
	struct FCaso
	{
		int32 Tipo;
		int32 Alto;
		const char* Archivo;
	};
	for (const FCaso& C : {FCaso{0, 120, "AgendaEvento.png"}, FCaso{1, 60, "AgendaRecomendacion.png"}, FCaso{2, 60, "AgendaDividendo.png"},
	         FCaso{3, 120, "AgendaCabeceraRecomendaciones.png"}, FCaso{4, 120, "AgendaCabeceraDividendos.png"},
	         FCaso{5, 120, "AgendaCabeceraEventos.png"}})
	{
		// The pictures are for looking at: the test fails if one can't be saved, but compares none
		// of them with a reference.
		TObjectPtr<UMeshAgenda> L = Linea(C.Tipo, C.Alto);
		if (C.Tipo == 0)
		{
			L->Imagen = LoadObject<UTexture2D>(nullptr, TEXT("/Game/Geometry/Grafico/alemania.alemania"));
			L->Importancia = TEXT("2");
		}
		if (C.Tipo == 1)
		{
			L->Nombre = TEXT("VALOR NORTE");
			// ColorDato stays "1" from Linea, so this picture shows a green target beside a red
			// change.
			L->Dato2 = TEXT("-3,25");
		}
		if (C.Tipo == 2)
		{
			L->Nombre = TEXT("ELECTRA SUR");
			L->Dato = TEXT("0,250");
			L->Dato2 = TEXT("2,10");
		}
		L->Pinta();
		ASSERT_TRUE(Guarda(L->Textura.Get(), C.Archivo)) << C.Archivo;
	}
}

TEST_F(FAgenda, TheBoardTheBoxAndTheBarInTheWorld)
{
	// The board comes from the level and sends its request when the level starts, so the clock
	// must be set before the load.
	FDateTime::SetNowOverride([] { return FDateTime(2024, 3, 6, 12, 0, 0); });
	FString Error;
	ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Test/Agenda3D"), FString(), Error)) << Error.ToUtf8();
	FUIDriver::AdvanceTime(2.f / 60.f);
	// The skip comes after the load, so even without a renderer the test still fails if the level
	// can't be loaded.
	if (!FRender3D::Get().GetRenderer())
	{
		GTEST_SKIP() << "no GL here";
	}
	UWorld* Mundo = Juego->GetWorld();
	TActorIterator<AActorAgenda> It(Mundo);
	ASSERT_TRUE(It);
	AActorAgenda* A = *It;
	// Two of the events are before the noon clock and two after it, so the picture shows both
	// backgrounds.
	FString Cuerpo = TEXT("4[") + Evento(0, TEXT("06/03/2024 09:00:00"), TEXT("0")) + Evento(1, TEXT("06/03/2024 10:30:00"), TEXT("2")) +
	                 Evento(2, TEXT("06/03/2024 14:30:00"), TEXT("3")) + Evento(3, TEXT("06/03/2024 16:00:00"), TEXT("1"));
	Cuerpo += TEXT("2[") + Recomendacion(1) + Recomendacion(2, TEXT("12,00"), TEXT("10,50")) + TEXT("2[") + Dividendo(1) + Dividendo(2);
	// The request is found by its address, so this also checks that the board in the level asked
	// for 6 March.
	ASSERT_TRUE(Transporte->RespondByUrlPart(Ruta + TEXT("06/03/2024"), 200, Cuerpo));
	FUIDriver::AdvanceTime(2.f / 60.f);
	// Four events, two recommendations and two dividends, with three headers.
	ASSERT_EQ(A->Filas.Num(), 11);
	TArray<AActor*> Camaras;
	UGameplayStatics::GetAllActorsOfClass(Mundo, ACameraActor::StaticClass(), Camaras);
	ASSERT_EQ(Camaras.Num(), 1);
	Mundo->GetFirstPlayerController()->SetViewTarget(Camaras[0]);
	UGameplayStatics::SetEnableWorldRendering(Juego, true);
	// The widgets lie over the viewport, so they are collapsed to leave the world uncovered in the
	// picture.
	for (UUserWidget* Capa : FSlateApplication::Get().GetViewportWidgets())
	{
		Capa->SetVisibility(ESlateVisibility::Collapsed);
	}
	// Frames are run after the camera, the rendering switch and the widgets have changed, so that
	// the screenshot shows the new state.
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_TRUE(FUIDriver::Screenshot(Captura("agenda-mundo.png")));
}
