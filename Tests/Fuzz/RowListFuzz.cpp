// Reads arbitrary bytes as a channel-2 reply: every row has thirteen texts and no reply adds more
// rows than it has lines allowed.
#include "Session/ZendavoGameInstance.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static UZendavoGameInstance* Juego = []
	{
		UZendavoGameInstance* Nuevo = NewObject<UZendavoGameInstance>();
		Nuevo->AddToRoot();
		return Nuevo;
	}();
	Juego->ListaFilas.Empty();
	Juego->LeeListaFilas(FString(std::string(reinterpret_cast<const char*>(Data), Size)));
	if (Juego->ListaFilas.Num() > 10000)
	{
		std::abort();
	}
	for (const TArray<FString>& Fila : Juego->ListaFilas)
	{
		if (Fila.Num() != 13)
		{
			std::abort();
		}
	}
	return 0;
}
