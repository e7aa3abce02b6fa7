// Reads arbitrary bytes as today's intraday page and then as the several-day page: today's bars
// all come before the quote's time, the merge keeps the series ahead of today's first bar, and the
// series built over the chosen range holds.
#include "Chart/GraficoMotor.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size == 0)
	{
		return 0;
	}
	static const TCHAR* const Plazas[] = {TEXT("55"), TEXT("65"), TEXT("145"), TEXT("3801"), TEXT("244")};
	FGraficoMotor Motor;
	Motor.Datos = &Motor.DatosPropios;
	FDatosGrafico& D = Motor.DatosPropios;
	Motor.Plaza = D.Plaza = Plazas[Data[0] % 5];
	D.FechaHora = FDateTime(2024, 3, 5, 12 + Data[0] % 8, 30);
	D.Ultimo = 10.0f;
	D.IntervaloFijo = (Data[0] >> 3) & 1;
	FDateTime::SetNowOverride([] { return FDateTime(2024, 3, 5, 18, 0); });
	const FString Texto(std::string(reinterpret_cast<const char*>(Data + 1), Size - 1));
	Motor.ParseaIntradia(Texto, 0);
	for (const FBarraGrafico& Barra : D.Intradia)
	{
		if (!(Barra.Fecha < D.FechaHora))
		{
			std::abort();
		}
	}
	const int32 Hoy = D.Intradia.Num();
	const FDateTime Primera = Hoy > 0 ? D.Intradia[0].Fecha : FDateTime();
	Motor.ParseaIntradia(Texto, 1);
	if (Hoy > 0 && (D.Intradia.Num() < Hoy || D.Intradia[D.Intradia.Num() - Hoy].Fecha != Primera))
	{
		std::abort();
	}
	Motor.Recalcula(0);
	Motor.ActualizaTick(10.5f, 100, D.FechaHora + FTimespan::FromMinutes(1), 11.0f, 9.0f, 10.6f, 5, 10.4f, 5);
	Motor.Recalcula(1);
	FDateTime::ClearNowOverrides();
	return 0;
}
