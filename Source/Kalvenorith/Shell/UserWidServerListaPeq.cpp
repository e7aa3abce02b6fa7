/*
 * Opens whatever a small list entry stands for when it is clicked. Tipo decides how Indice is
 * read: as a room id to connect to, or as a position in the session's favourites, checked against
 * the list at click time because it may have shrunk.
 */
#include "Shell/UserWidServerListaPeq.h"

#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidServerListaPeq) { KFUNC(ButClick); }

void UUserWidServerListaPeq::NativeConstruct()
{
	Super::NativeConstruct();
	ShellUtil::EnlazaBoton(this, TEXT("Button"), this, TEXT("ButClick"));
}

void UUserWidServerListaPeq::PonFavorito(int32 NuevoIndice, FString NuevoISIN, FString NuevaPlaza)
{
	Tipo = 1;
	Indice = NuevoIndice;
	ISIN = std::move(NuevoISIN);
	Plaza = std::move(NuevaPlaza);
}

void UUserWidServerListaPeq::ButClick()
{
	UZendavoGameInstance* Juego = ShellUtil::GetJuego(this);
	if (Juego == nullptr)
	{
		return;
	}
	if (Tipo == 0)
	{
		Juego->ConectaServidor(Indice);
		return;
	}
	if (Tipo != 1 || !Juego->Favoritos.IsValidIndex(Indice))
	{
		return;
	}
	// Taken by value, so the entry stays valid even if opening the chart changes Favoritos.
	const FDatosGrafico Favorito = Juego->Favoritos[Indice];
	AHUDZendavo* Hud = Juego->HUD.Get();
	if (Hud && Hud->Modo2D)
	{
		Hud->AbrirGrafico(nullptr, &Favorito, INDEX_NONE, 0);
	}
	else
	{
		Juego->AbrirGraficoWork(Favorito);
	}
}
