#include "Shell/UserWidServerListaPeq.h"

IMPLEMENT_KALV_CLASS(UUserWidServerListaPeq)
{
	KPROP(Modo);
	KPROP(Indice);
	KPROP(ISIN);
	KPROP(Plaza);
}

void UUserWidServerListaPeq::PonFavorito(int32 NuevoIndice, FString NuevoISIN, FString NuevaPlaza)
{
	Modo = 1;
	Indice = NuevoIndice;
	ISIN = std::move(NuevoISIN);
	Plaza = std::move(NuevaPlaza);
}
