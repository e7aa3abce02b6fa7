#include "Scene/RelojEscena.h"

namespace
{
	TFunction<FDateTime()>& RelojDePrueba()
	{
		static TFunction<FDateTime()> Reloj;
		return Reloj;
	}
}

int64 FRelojEscena::Ahora()
{
	const TFunction<FDateTime()>& Reloj = RelojDePrueba();
	return (Reloj ? Reloj() : FDateTime::Now()).GetTicks() / 1000;
}

void FRelojEscena::PonReloj(TFunction<FDateTime()> Reloj) { RelojDePrueba() = std::move(Reloj); }
