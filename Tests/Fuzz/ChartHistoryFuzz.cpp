// Reads arbitrary bytes as a daily history page into the chart engine: every bar kept trades on the
// engine's market (the quote's own bar aside), the page never yields more than its cap, and the
// range set-up and the series built from it hold.
#include "Chart/CalendarioMercado.h"
#include "Chart/GraficoMotor.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size == 0)
	{
		return 0;
	}
	// The first byte picks the market, the dividend switch and the bar period.
	static const TCHAR* const Plazas[] = {TEXT("55"), TEXT("22"), TEXT("145"), TEXT("3801"), TEXT("2")};
	FGraficoMotor Motor;
	Motor.Datos = &Motor.DatosPropios;
	FDatosGrafico& D = Motor.DatosPropios;
	Motor.Plaza = D.Plaza = Plazas[Data[0] % 5];
	Motor.AjustoDividendos = (Data[0] >> 3) & 1;
	D.Periodo = 1 + (Data[0] >> 4) % 3;
	D.FechaHora = FDateTime(2024, 3, 5, 17, 30);
	D.Ultimo = D.Maximo = D.Minimo = D.Apertura = 10.0f;
	D.Dividendos.AddDefaulted_GetRef().Fecha = FDateTime(2024, 1, 10);
	D.Dividendos.Last().Cierre = 0.5f;
	D.Ajustes.AddDefaulted_GetRef().Fecha = FDateTime(2023, 6, 1);
	D.Ajustes.Last().Cierre = 2.0f;
	FDateTime::SetNowOverride([] { return FDateTime(2024, 3, 5, 18, 0); });
	const FString Texto(std::string(reinterpret_cast<const char*>(Data + 1), Size - 1));
	Motor.ParseaHistorico(Texto);
	if (D.Diarias.Num() > 55001 || D.HistoricoCargado != 1 || D.Historico != 1)
	{
		std::abort();
	}
	for (int32 I = 0; I + 1 < D.Diarias.Num(); ++I)
	{
		if (FCalendarioMercado::EsFestivo(D.Diarias[I].Fecha, Motor.Plaza))
		{
			std::abort();
		}
	}
	Motor.PreparaRango();
	Motor.Zoom(1, 0);
	Motor.Zoom(-1, 1);
	FDateTime::ClearNowOverrides();
	return 0;
}
