// Reads arbitrary bytes as a list reply of quote records, the way every list window walks one:
// each record must end inside the text and after the one before it, or end the walk.
#include "Session/ZendavoGameInstance.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Texto(std::string(reinterpret_cast<const char*>(Data), Size));
	int32 Corchete = Texto.Find(TEXT("["));
	for (int32 Registro = 0; Registro < 1000 && Corchete != INDEX_NONE && Corchete < Texto.Len(); ++Registro)
	{
		const FDatosGrafico Valor = UZendavoGameInstance::ParseaDatosGrafico(Texto, Corchete + 1, Corchete);
		if (Valor.PosicionFin < 0 || Valor.PosicionFin > Texto.Len() || Valor.PosicionFin <= Corchete)
		{
			std::abort();
		}
		if (Valor.PosicionFin < Texto.Len() && Texto[Valor.PosicionFin] != u'[')
		{
			std::abort();
		}
		Corchete = Valor.PosicionFin;
	}
	return 0;
}
