// The floor of the reply parsers' benchmarks: a plain memchr scan of the same text for "[".
#pragma once

#include "Core/CoreMinimal.h"

#include <cstring>

inline int64 CuentaCorchetes(const FString& Texto)
{
	const char* Bytes = reinterpret_cast<const char*>(*Texto);
	const char* Fin = Bytes + Texto.Len() * sizeof(TCHAR);
	int64 Cuenta = 0;
	for (const char* P = Bytes; (P = static_cast<const char*>(std::memchr(P, '[', static_cast<SIZE_T>(Fin - P)))) != nullptr; ++P)
	{
		++Cuenta;
	}
	return Cuenta;
}
