#pragma once

#include "../Chart/GraficoTestSupport.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "ShellTestSupport.h"

// The desktop with a chart window whose pane holds a series of daily bars, as if its data had arrived.
class FPanePrueba : public FEscritorioPrueba
{
protected:
	static constexpr const TCHAR* ISINPrueba = TEXT("ES0113900J37");

	UUserWidGrafico* Abre()
	{
		FDatosGrafico Valor;
		Valor.ISIN = ISINPrueba;
		Valor.Plaza = TEXT("55");
		Valor.Nombre = TEXT("EJEMPLO");
		const int32 I = Hud->AbrirGrafico(nullptr, &Valor, -1, 0);
		EXPECT_NE(I, INDEX_NONE);
		if (I == INDEX_NONE)
		{
			return nullptr;
		}
		UUserWidGrafico* Pane = Hud->VentanasAbiertas[I]->WindGrafico.Get();
		if (!Pane || !Pane->GrafCanvas)
		{
			ADD_FAILURE() << "no pane";
			return nullptr;
		}
		Datos(Pane, Valor.ISIN);
		return Pane;
	}

	// The value's record as its quote reply gives it, then its daily series as if it had come.
	static void Datos(UUserWidGrafico* Pane, const FString& ISIN = ISINPrueba)
	{
		FDatosGrafico Registro = Pane->DatosValor;
		Registro.ISIN = ISIN;
		Registro.Plaza = TEXT("55");
		Registro.Nombre = TEXT("EJEMPLO");
		Registro.NombreLargo = TEXT("EJEMPLO S.A.");
		Pane->PonerDatos(Registro);
		FGraficoMotorCanvas& M = Pane->GrafCanvas->Motor;
		if (!M.Datos)
		{
			M.Datos = &M.DatosPropios;
		}
		M.Datos->Diarias.Reset();
		PruebaGrafico::SerieAleatoria(*M.Datos, 200);
		Pane->Esperando = 0;
		M.Recalcula(0);
	}
};
