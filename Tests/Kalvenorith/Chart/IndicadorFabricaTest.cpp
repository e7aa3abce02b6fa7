/*
 * Checks the factory that turns a plain template into a calculating indicator, and the table that
 * holds one row per kind. Plantilla fills a template with values unlike the defaults, so a test
 * can tell a copied line from an untouched one after CreaIndicadorDeTipo has run. Later tests pin
 * the settings a kind fixes for itself, the rounding and rewriting of captions, and the agreement
 * between each table row and the indicator its maker builds. Indicators come out without data, so
 * Datos is set before Calcula is called.
 */
#include "Chart/IndicadorADX.h"
#include "Chart/IndicadorAO.h"
#include "Chart/IndicadorRSI.h"
#include "Chart/IndicadorSAR.h"
#include "Chart/IndicadorWilliansR.h"
#include "Chart/TablaIndicadores.h"

#include "IndicadorTestSupport.h"

#include <string>

namespace
{
	// A template whose lines all differ from the defaults.
	FGraficoIndicador Plantilla(int32 Tipo)
	{
		FGraficoIndicador T;
		T.Indicador = Tipo;
		// Set to 1 so that the 0 expected after creation shows the flag was reset and not carried
		// over.
		T.Nuevo = 1;
		const float Valores[FGraficoIndicador::NumLineas] = {20.0f, 2.0f, -2.0f, 7.0f, 9.0f};
		for (int32 I = 0; I < FGraficoIndicador::NumLineas; ++I)
		{
			FLineaIndicador& L = T.Lineas[I];
			L.Valor = Valores[I];
			L.ValorSecundario = 0.5f;
			L.Color = 0xff123456;
			L.Grosor = 4;
			L.Estilo = 2;
			L.Texto1 = TEXT("t");
			L.Visible = false;
		}
		return T;
	}

	struct FCaso
	{
		int32 Tipo;
		const char* Nombre;
		// Template lines the kind keeps, from line 0.
		int32 LineasCopiadas;
		float EscalaMaxima;
		float EscalaMinima;
	};
}

TEST(IndicadorFabrica, EveryBuiltKindTakesItsLinesCaptionAndScale)
{
	// Captions can show fewer values than the lines copied: BOLL takes three lines but prints two
	// values, ICHIMOKU takes five and prints three. The trailing space of "ACD " is part of the
	// exact match.
	const FCaso Casos[] = {
	    {ETipoIndicador::SMA, "SMA (20)", 1, 0, 0},
	    {ETipoIndicador::EMA, "EMA (20)", 1, 0, 0},
	    {ETipoIndicador::BOLL, "BOLL (20,2)", 3, 0, 0},
	    {ETipoIndicador::RSI, "RSI (20)", 1, 100, 0},
	    {ETipoIndicador::MOM, "MOM (20)", 1, 0, 0},
	    {ETipoIndicador::STO, "STO (20,2,-2)", 3, 100, 0},
	    {ETipoIndicador::MACD, "MACD (20,2,-2)", 4, 0, 0},
	    {ETipoIndicador::MMP, "MMP (20)", 1, 0, 0},
	    {ETipoIndicador::WilliansR, "WilliansR (20)", 1, 0, -100},
	    {ETipoIndicador::TRIX, "TRIX (20,2)", 2, 0, 0},
	    {ETipoIndicador::CCI, "CCI (20)", 1, 140, -140},
	    {ETipoIndicador::AROON, "AROON (20)", 3, 100, 0},
	    {ETipoIndicador::ACD, "ACD ", 1, 100, 0},
	    {ETipoIndicador::SAR, "SAR (20)", 2, 0, 0},
	    {ETipoIndicador::ATR, "ATR (20)", 1, 0, 0},
	    {ETipoIndicador::AO, "AO", 0, 0, 0},
	    {ETipoIndicador::ICHIMOKU, "ICHIMOKU (20,2,-2)", 5, 0, 0},
	    {ETipoIndicador::ElderRay, "ElderRay (20)", 3, 0, 0},
	    {ETipoIndicador::MaxMin, "MaxMin (20)", 2, 0, 0},
	    {ETipoIndicador::MFI, "MFI (20)", 1, 100, 0},
	    {ETipoIndicador::IVN, "IVN (20)", 3, 0, 0},
	    {ETipoIndicador::IVP, "IVP (20)", 3, 0, 0},
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(Caso.Nombre);
		const TUniquePtr<FGraficoIndicador> I(CreaIndicadorDeTipo(Plantilla(Caso.Tipo)));
		// A null result would be dereferenced below, so this ends the whole test and the remaining
		// kinds are not tried.
		ASSERT_TRUE(I);
		EXPECT_EQ(I->Indicador, Caso.Tipo);
		EXPECT_EQ(I->Nuevo, 0);
		EXPECT_TRUE(I->Activo);
		EXPECT_EQ(I->Datos, nullptr);
		EXPECT_EQ(I->Nombre.ToUtf8(), std::string(Caso.Nombre));
		EXPECT_EQ(I->EscalaMaxima, Caso.EscalaMaxima);
		EXPECT_EQ(I->EscalaMinima, Caso.EscalaMinima);
		EXPECT_TRUE(I->Puntos.IsEmpty() && I->Puntos2.IsEmpty());
		for (int32 L = 0; L < FGraficoIndicador::NumLineas; ++L)
		{
			const bool bCopiada = L < Caso.LineasCopiadas;
			EXPECT_EQ(I->Lineas[L].Grosor, bCopiada ? 4 : 1) << "line " << L;
			EXPECT_EQ(I->Lineas[L].Visible, !bCopiada) << "line " << L;
			EXPECT_EQ(I->Lineas[L].Texto1.IsEmpty(), !bCopiada) << "line " << L;
		}
	}
}

TEST(IndicadorFabrica, KindsThatAreNotBuiltGiveNull)
{
	// An unbuilt kind is reported by a null result, for negative and very large numbers too, so
	// callers have to test it before use.
	for (const int32 Tipo : {3, 8, 21, 22, 25, 28, -1, 1000})
	{
		EXPECT_EQ(CreaIndicadorDeTipo(Plantilla(Tipo)), nullptr) << Tipo;
	}
}

TEST(IndicadorFabrica, KindsWithFixedSettings)
{
	// SAR: green under the prices, red over them, whatever the template's colours; 0.02 prints as 0.
	FGraficoIndicador Sar = Plantilla(ETipoIndicador::SAR);
	Sar.Lineas[0].Valor = 0.02f;
	const TUniquePtr<FGraficoIndicador> S(CreaIndicadorDeTipo(Sar));
	EXPECT_EQ(S->Nombre.ToUtf8(), "SAR (0)");
	EXPECT_EQ(S->Lineas[0].Color, 0xff00ff00u);
	EXPECT_EQ(S->Lineas[1].Color, 0xffff0000u);
	EXPECT_EQ(S->Lineas[1].Grosor, 4);
	EXPECT_EQ(S->Lineas[2].Grosor, 1);
	// SAR reads the maximum of its step from here, so this second value has to survive the copy.
	EXPECT_EQ(S->Lineas[0].ValorSecundario, 0.5f);

	// ADX keeps only the period and colour of its first line, and its own levels.
	const TUniquePtr<FGraficoIndicador> A(CreaIndicadorDeTipo(Plantilla(ETipoIndicador::ADX)));
	// A cast to a reference throws std::bad_cast on the wrong class, so it also checks which type
	// was built.
	const FIndicadorADX& Adx = dynamic_cast<const FIndicadorADX&>(*A);
	EXPECT_EQ(Adx.Lineas[0].Valor, 20.0f);
	EXPECT_EQ(Adx.Lineas[0].Color, 0xff123456u);
	EXPECT_EQ(Adx.Lineas[0].Grosor, 1);
	EXPECT_EQ(Adx.Lineas[0].Estilo, 0);
	EXPECT_TRUE(Adx.Lineas[0].Visible);
	EXPECT_EQ(Adx.Lineas[1].Grosor, 4);
	EXPECT_EQ(Adx.Lineas[2].Grosor, 4);
	EXPECT_EQ(Adx.Lineas[3].Grosor, 1);
	EXPECT_EQ(Adx.NivelAlto, 60);
	EXPECT_EQ(Adx.NivelBajo, 40);

	const TUniquePtr<FGraficoIndicador> O(CreaIndicadorDeTipo(Plantilla(ETipoIndicador::AO)));
	EXPECT_EQ(dynamic_cast<const FIndicadorAO&>(*O).NivelAlto, 70);
	// The comparison is exact, so the literal needs its f: 11.31 as a double is a different
	// number.
	EXPECT_EQ(dynamic_cast<const FIndicadorAO&>(*O).Profundidad, 11.31f);

	const TUniquePtr<FGraficoIndicador> R(CreaIndicadorDeTipo(Plantilla(ETipoIndicador::RSI)));
	EXPECT_EQ(dynamic_cast<const FIndicadorRSI&>(*R).NivelSuperior, 70.0f);
	EXPECT_EQ(dynamic_cast<const FIndicadorRSI&>(*R).NivelInferior, 30.0f);
	const TUniquePtr<FGraficoIndicador> W(CreaIndicadorDeTipo(Plantilla(ETipoIndicador::WilliansR)));
	// Negative because this kind's scale runs from -100 to 0.
	EXPECT_EQ(dynamic_cast<const FIndicadorWilliansR&>(*W).NivelSuperior, -20.0f);
	EXPECT_EQ(dynamic_cast<const FIndicadorWilliansR&>(*W).NivelInferior, -80.0f);
}

TEST(IndicadorFabrica, CaptionsRoundTheirValues)
{
	FGraficoIndicador Mom = Plantilla(ETipoIndicador::MOM);
	Mom.Lineas[0].Valor = 10.6f;
	const TUniquePtr<FGraficoIndicador> M(CreaIndicadorDeTipo(Mom));
	EXPECT_EQ(M->Nombre.ToUtf8(), "MOM (11)");

	// Kinds that rewrite their caption do so from their lines at every calculation; the others keep it.
	FDatosGrafico Datos = Prueba::DatosDiarios();
	for (const int32 Tipo :
	    {ETipoIndicador::SMA, ETipoIndicador::BOLL, ETipoIndicador::SAR, ETipoIndicador::ICHIMOKU, ETipoIndicador::MaxMin})
	{
		const TUniquePtr<FGraficoIndicador> I(CreaIndicadorDeTipo(Plantilla(Tipo)));
		I->Datos = &Datos;
		I->Nombre = TEXT("x");
		I->Calcula(Prueba::Aleatoria(60));
		// True for the kinds that leave "x" in place; of these five only SMA writes its caption
		// again.
		EXPECT_EQ(I->Nombre.ToUtf8() == "x", Tipo != ETipoIndicador::SMA) << Tipo;
	}
}

TEST(IndicadorFabrica, OneTableRowPerBuiltKind)
{
	// Order matters as well as content, since the rows are compared in sequence; a new kind has to
	// be added here at its place.
	const std::vector<int32> Construidos = {ETipoIndicador::SMA, ETipoIndicador::EMA, ETipoIndicador::BOLL, ETipoIndicador::RSI,
	    ETipoIndicador::MOM, ETipoIndicador::STO, ETipoIndicador::MACD, ETipoIndicador::MMP, ETipoIndicador::WilliansR,
	    ETipoIndicador::TRIX, ETipoIndicador::CCI, ETipoIndicador::AROON, ETipoIndicador::ACD, ETipoIndicador::SAR, ETipoIndicador::ATR,
	    ETipoIndicador::AO, ETipoIndicador::ICHIMOKU, ETipoIndicador::ADX, ETipoIndicador::ElderRay, ETipoIndicador::MaxMin,
	    ETipoIndicador::MFI, ETipoIndicador::IVN, ETipoIndicador::IVP};
	std::vector<int32> Filas;
	for (const FFilaIndicador& Fila : FTablaIndicadores::Filas())
	{
		Filas.push_back(Fila.Indicador);
		SCOPED_TRACE(testing::Message() << "kind " << Fila.Indicador);
		// Compares addresses: the lookup must return the stored row itself, so the loop variable
		// has to stay a reference.
		EXPECT_EQ(FTablaIndicadores::Busca(Fila.Indicador), &Fila);
		FGraficoIndicador Ceros = Plantilla(Fila.Indicador);
		for (FLineaIndicador& L : Ceros.Lineas)
		{
			// With all values at 0 the expected caption needs no knowledge of which line feeds
			// which placeholder: "BOLL (%.0f,%.0f)" becomes "BOLL (0,0)".
			L.Valor = 0.0f;
		}
		// The row's caption is the one the kind writes.
		const TUniquePtr<FGraficoIndicador> C(Fila.Crea(Ceros.Lineas));
		EXPECT_EQ(C->Indicador, Fila.Indicador);
		EXPECT_EQ(C->Nombre.ToUtf8(), FString(Fila.Formato).Replace(TEXT("%.0f"), TEXT("0")).ToUtf8());
		// The kind takes exactly the row's number of template lines.
		const FGraficoIndicador T = Plantilla(Fila.Indicador);
		const TUniquePtr<FGraficoIndicador> I(Fila.Crea(T.Lineas));
		for (int32 L = 0; L < FGraficoIndicador::NumLineas; ++L)
		{
			if (L < Fila.NumLineas)
			{
				// Only the value is compared, because ADX does not take the other fields of its
				// first line.
				EXPECT_EQ(I->Lineas[L].Valor, T.Lineas[L].Valor) << "line " << L;
			}
			else
			{
				EXPECT_TRUE(I->Lineas[L].Texto1.IsEmpty()) << "line " << L;
			}
		}
	}
	// By kind number, each once.
	EXPECT_EQ(Filas, Construidos);

	// A second row for a kind, or one without a maker, is refused and changes nothing.
	const FFilaIndicador* Sma = FTablaIndicadores::Busca(ETipoIndicador::SMA);
	// This row has a maker, so the repeated kind is the reason for refusal; the next one uses the
	// free number 3 and fails for its null maker.
	const FFilaIndicador Otra{ETipoIndicador::SMA, TEXT("x"), 0, [](const FLineaIndicador*) { return new FGraficoIndicador(); }};
	EXPECT_FALSE(FTablaIndicadores::Registra(Otra));
	EXPECT_FALSE(FTablaIndicadores::Registra(FFilaIndicador{3, TEXT("x"), 0, nullptr}));
	// The same pointer as before shows the first row was neither replaced nor moved.
	EXPECT_EQ(FTablaIndicadores::Busca(ETipoIndicador::SMA), Sma);
	EXPECT_EQ(FTablaIndicadores::Busca(3), nullptr);
	EXPECT_EQ(FTablaIndicadores::Filas().Num(), static_cast<int32>(Construidos.size()));
}
