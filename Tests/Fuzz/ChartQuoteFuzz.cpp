// Reads arbitrary bytes as the chart's quote reply of the value it asks for: the reply becomes the
// drawn record, its order book has five levels a side or none, and its event lists stay capped.
#include "Chart/GraficoMotor.h"
#include "Session/LectorCampos.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Texto(std::string(reinterpret_cast<const char*>(Data), Size));
	FGraficoMotor Motor;
	Motor.Datos = &Motor.DatosPropios;
	// Ask for the value the reply names, so the whole reply is read.
	FLectorCampos Lector(Texto);
	Motor.ISIN = FString(Lector.Cabecera());
	Lector.Salta(3);
	Motor.Plaza = FString(Lector.Siguiente());
	for (int32 Vez = 0; Vez < 2; ++Vez)
	{
		const FDatosGrafico* D = Motor.ParseaCotizacion(Texto);
		if (!D || D != Motor.Datos)
		{
			std::abort();
		}
		if ((D->PreciosCompra.Num() != 0 && D->PreciosCompra.Num() != 5) || D->PreciosVenta.Num() != D->VolumenesVenta.Num() ||
		    D->Dividendos.Num() > 100 || D->Ajustes.Num() > 100)
		{
			std::abort();
		}
		// A quote that lands keeps the live update sound.
		Motor.ActualizaTick(D->Ultimo + 0.5f, D->Volumen + 1, D->FechaHora + FTimespan::FromMinutes(1), D->Maximo, D->Minimo, D->Venta,
		    static_cast<int32>(D->VentaVolumen), D->Compra, static_cast<int32>(D->CompraVolumen));
	}
	return 0;
}
