// Reads arbitrary bytes as a value's daily history page: every bar kept is a trading day of the
// value's market, the page never yields more than the cap, and bars already there are kept.
#include "Session/ZendavoGameInstance.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size == 0)
	{
		return 0;
	}
	// The first byte picks the market, so every calendar is walked.
	static const TCHAR* const Plazas[] = {TEXT("55"), TEXT("22"), TEXT("145"), TEXT("3801"), TEXT("2")};
	FDatosGrafico Registro;
	Registro.Plaza = Plazas[Data[0] % 5];
	Registro.FechaHora = FDateTime(2024, 3, 5, 17, 30);
	Registro.Diarias.AddDefaulted_GetRef().Cierre = 1.0f;
	const FString Texto(std::string(reinterpret_cast<const char*>(Data + 1), Size - 1));
	UZendavoGameInstance::ParseaHistoricoDiario(Texto, Registro);
	if (Registro.Diarias.IsEmpty() || Registro.Diarias.Num() > 55002 || Registro.Diarias[0].Cierre != 1.0f ||
	    Registro.HistoricoCargado != 1)
	{
		std::abort();
	}
	for (int32 I = 1; I + 1 < Registro.Diarias.Num(); ++I)
	{
		if (UZendavoGameInstance::EsFestivo(Registro.Diarias[I].Fecha, Registro.Plaza))
		{
			std::abort();
		}
	}
	return 0;
}
