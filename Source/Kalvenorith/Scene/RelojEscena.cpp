/*
 * Gives Ahora and Fecha one shared time source: the replacement clock when one is set, otherwise
 * the local one.
 */
#include "Scene/RelojEscena.h"

namespace
{
	TFunction<FDateTime()>& RelojDePrueba()
	{
		static TFunction<FDateTime()> Reloj;
		return Reloj;
	}
}

// A tick is 100 ns, so a 300 ms press measures 3000 units.
int64 FRelojEscena::Ahora() { return Fecha().GetTicks() / 1000; }

FDateTime FRelojEscena::Fecha()
{
	const TFunction<FDateTime()>& Reloj = RelojDePrueba();
	return Reloj ? Reloj() : FDateTime::Now();
}

void FRelojEscena::PonReloj(TFunction<FDateTime()> Reloj) { RelojDePrueba() = std::move(Reloj); }
