// Where the chart painter puts its labels: levels at the pane's left edge, the price scale against
// the last price's tag, the day marks of the intraday axis and the overlays' captions.
#include "PinturaTestSupport.h"
#include "Session/DatosAlarma.h"
#include "Session/DatosCartera.h"
#include "Session/ZendavoGameInstance.h"

#include <algorithm>
#include <utility>

using namespace PruebaPintura;

namespace
{
	struct FTextoVisto
	{
		int32 X;
		int32 Y;
		FString Texto;
	};

	// The canvas painter, noting every text it prints and where.
	struct FMotorAnotado : FGraficoMotorCanvas
	{
		TArray<FTextoVisto> Textos;
		int32 PintaTexto(int32 X, int32 Y, FString Texto, int32 Estilo, uint32 Color) override
		{
			Textos.Add({X, Y, Texto});
			return FGraficoMotorCanvas::PintaTexto(X, Y, std::move(Texto), Estilo, Color);
		}
	};

	// A 420 x 300 price pane over one-minute closes of a session, every level off.
	struct FGraficoAnotado
	{
		FMotorAnotado Motor;
		FDatosGrafico& D;
		FLienzo L{420, 300};

		explicit FGraficoAnotado(std::initializer_list<float> Cierres) : D(Motor.DatosPropios)
		{
			Motor.Datos = &Motor.DatosPropios;
			D.Plaza = TEXT("55");
			D.ISIN = TEXT("ES0113900J37");
			Motor.FormatoLarge = 0;
			Motor.AnchoEscala = 54;
			Motor.AnchoTotal = 420.0f;
			Motor.AltoTotal = 300.0f;
			Motor.Ancho = 420.0f - 54.0f;
			Motor.Alto = 300.0f - 2.0f * Motor.MargenSuperior;
			Motor.TipoGrafico = 1;
			Motor.MostrarUltimo = 0;
			Motor.MostrarPrimer = 0;
			Motor.VerPivotsPoint = 0;
			Motor.MostrarSoportes = 0;
			Motor.MostrarCarteras = 0;
			Motor.MostrarAlarmas = 0;
			Motor.MostrarPosiciones = 0;
			Motor.CheckTiempo = 0;
			D.Historico = 0;
			D.Intervalo = 1;
			D.IntervaloFijo = true;
			D.PonHorarioSesion();
			int32 I = 0;
			for (const float C : Cierres)
			{
				D.Intradia.Add(Barra(Fecha(2024, 6, 10, 9) + FTimespan::FromMinutes(I++ * 60), C, 100, C + 0.05f, C - 0.05f));
			}
			D.IntradiaCargado = 1;
			D.FechaInicio = Fecha(2024, 6, 10, 9);
			D.FechaFin = Fecha(2024, 6, 10, 18);
			D.Ultimo = D.Intradia.Last().Cierre;
			D.Anterior = D.Intradia[0].Cierre;
			Motor.Recalcula(0);
		}

		void Pinta()
		{
			Motor.Textos.Reset();
			L.Pinta(Motor.ColorFondo, [this](UCanvas* C) { Motor.PintaGrafico(C, 0, 0); });
		}

		TArray<FTextoVisto> En(int32 X) const
		{
			return Motor.Textos.FilterByPredicate([X](const FTextoVisto& T) { return T.X == X; });
		}
	};

	// Text rows of the painter's small font.
	constexpr int32 AltoLinea = 11;
}

TEST(GraficoEtiquetas, LevelsNearOnePriceKeepTheirLabelsApartAtThePanesLeftEdge)
{
	TObjectPtr<UZendavoGameInstance> Juego = NewObject<UZendavoGameInstance>();
	FDatosCartera Posicion;
	Posicion.ISIN = TEXT("ES0113900J37");
	Posicion.Titulos = 100;
	Posicion.PrecioCompra = 10.41f;
	Juego->Posiciones.Add(Posicion);
	FDatosAlarma Alarma;
	Alarma.ISIN = Posicion.ISIN;
	Alarma.Tipo = 0;
	Alarma.Precio = 10.43f;
	Juego->Alarmas.Add(Alarma);

	FGraficoAnotado G({10.0f, 10.8f, 10.2f, 10.6f, 10.4f, 10.5f});
	G.Motor.Juego = Juego.Get();
	G.Motor.MostrarCarteras = 1;
	G.Motor.MostrarAlarmas = 1;
	G.Motor.MostrarPrimer = 1;
	G.Motor.VerPivotsPoint = 1;
	// The pivot, its first support and the previous close a few pixels from the position and the alarm.
	G.D.Pivote = 10.42f;
	G.D.Soporte1 = 10.40f;
	G.D.Resistencia1 = 10.44f;
	G.D.Anterior = 10.39f;
	G.Pinta();
	G.L.Guarda("etiquetas-niveles.png");

	TArray<FTextoVisto> Izquierda = G.En(2);
	// Position (two lines), alarm, "Ayer", "Pivot", "R1", "S1".
	ASSERT_EQ(Izquierda.Num(), 7);
	Izquierda.Sort([](const FTextoVisto& A, const FTextoVisto& B) { return A.Y < B.Y; });
	for (int32 I = 1; I < Izquierda.Num(); ++I)
	{
		EXPECT_GE(Izquierda[I].Y - Izquierda[I - 1].Y, AltoLinea)
		    << U8(Izquierda[I - 1].Texto) << " and " << U8(Izquierda[I].Texto) << " at " << Izquierda[I].Y;
	}
	for (const FTextoVisto& T : Izquierda)
	{
		EXPECT_GE(T.Y, G.Motor.MargenSuperior) << U8(T.Texto);
		EXPECT_LE(T.Y + AltoLinea, G.Motor.MargenSuperior + G.Motor.Alto) << U8(T.Texto);
	}
}

TEST(GraficoEtiquetas, ThePriceScaleLeavesTheLastPricesTagFreeWhereverThePriceLies)
{
	int32 Quitadas = 0;
	int32 Todas = 0;
	for (float Ultimo = 10.05f; Ultimo < 10.8f; Ultimo += 0.03f)
	{
		SCOPED_TRACE(Ultimo);
		FGraficoAnotado G({10.0f, 10.8f, 10.2f, Ultimo});
		G.Motor.MostrarUltimo = 1;
		G.Pinta();
		const int32 Eje = static_cast<int32>(G.Motor.Ancho);
		const TArray<FTextoVisto> Marca = G.En(Eje + 7);
		ASSERT_EQ(Marca.Num(), 1);
		// The tag's box runs from 8 above its line to 7 below; a scale label pair from 13 above to 12 below.
		const int32 Linea = Marca[0].Y + 7;
		const TArray<FTextoVisto> Escala = G.En(Eje + 4);
		for (const FTextoVisto& T : Escala)
		{
			const int32 Suya = T.Y + 13;
			EXPECT_FALSE(Suya - 13 < Linea + 7 && Suya + 12 > Linea - 8) << U8(T.Texto) << " at " << T.Y << ", tag at " << Linea;
		}
		Todas = std::max(Todas, Escala.Num());
		Quitadas += Todas - Escala.Num();
	}
	// The sweep did meet the scale's labels.
	EXPECT_GT(Quitadas, 0);
}

TEST(GraficoEtiquetas, TheIntradayAxisNamesNoSessionThatHasNotBegun)
{
	// Today's bars to 15:00, the range past the close: the next session starts where this one ends.
	FGraficoAnotado G({10.0f, 10.8f, 10.2f, 10.6f, 10.4f, 10.5f, 10.3f});
	G.Motor.SeparacionEtiquetas = 40;
	G.D.FechaFin = Fecha(2024, 6, 10, 20);
	G.Motor.Recalcula(0);
	G.Pinta();
	TArray<FString> Dias;
	for (const FPiezaGrafico3D& Marca : G.D.Piezas)
	{
		const float X = Marca.X1 + G.D.DesplazamientoX;
		if (X > 10.0f && X < G.Motor.Ancho && !Marca.Etiqueta.Contains(TEXT(":")))
		{
			Dias.Add(Marca.Etiqueta);
		}
	}
	EXPECT_FALSE(Dias.Contains(TEXT("11"))) << "the next day's mark";
	// The hours are there.
	EXPECT_TRUE(G.D.Piezas.ContainsByPredicate([](const FPiezaGrafico3D& M) { return M.Etiqueta.Contains(TEXT(":")); }));
}

TEST(GraficoEtiquetas, OverlayCaptionsReadOnTheDarkBackground)
{
	struct FCaso
	{
		uint32 Color;
		int32 Tema;
		bool bCambia;
	};
	const FCaso Casos[] = {
	    {0xff0000ffu, 1, true},  // dark blue on the dark theme: lightened
	    {0xff400040u, 1, true},  // a dark purple too
	    {0xff0000ffu, 0, false}, // on the light theme as it is
	    {0xff00ffffu, 1, false}, // cyan reads on black already
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << std::hex << Caso.Color << " theme " << Caso.Tema);
		const FLinearColor Propio{FColor(Caso.Color)};
		const FLinearColor Visto = FGraficoIndicador::ColorLeyenda(Caso.Color, Caso.Tema);
		EXPECT_EQ(Visto != Propio, Caso.bCambia);
		if (Caso.Tema == 1)
		{
			EXPECT_GE(Visto.GetLuminance(), 0.35f);
		}
		// The hue stays: blue stays the bluest channel.
		if (Caso.bCambia)
		{
			EXPECT_GE(Visto.B, Visto.G);
		}
	}
}
