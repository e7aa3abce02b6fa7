// A chart's quote reply as the data server writes it, for the tests of the chart pane and the 3D monitor.
#pragma once

#include "Core/String.h"

#include <vector>

namespace PruebaShell
{
	// A quote reply of the value on that market, last traded at that time.
	inline FString Cotizacion(const FString& ISIN, const FString& Plaza, const TCHAR* Hora = TEXT("2024-03-05 17:35:09"))
	{
		std::vector<FString> Campos = {ISIN, TEXT("BANCO EJEMPLO SA"), TEXT("EJEMPLO"), TEXT("7"), Plaza, TEXT("101"), TEXT("4,52"),
		    TEXT("4,40"), TEXT("12.345.678"), Hora, TEXT("4,60"), TEXT("4,38"), TEXT("6.000.000"), TEXT("4,41"), TEXT("12"), TEXT("uno"),
		    TEXT("dos"), TEXT("4,53"), TEXT("1.500"), TEXT("4,51"), TEXT("2.500"), TEXT("10"), TEXT("12"), TEXT("8"), TEXT("x")};
		for (int32 I = 0; I < 20; ++I)
		{
			Campos.push_back(I % 2 == 0 ? FString(TEXT("4,5")) : FString(TEXT("100")));
		}
		FString T;
		for (const FString& C : Campos)
		{
			T += C + TEXT("[");
		}
		return T + TEXT("[}");
	}
}
