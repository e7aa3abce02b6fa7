#pragma once

#include "Session/DatosGrafico.h"
#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UUserWidChat;
class UUserWidChatMensajes;
class UUserWidGrafico;
class UUserWidMercado;
class UUserWidTicks;

// The chart's side panel, six tabs about the pane's value: its indicators and drawn objects, saved
// charts, chart configurations, the forum, trades and daily history, and a market list. The last
// five embed widgets made the first time their tab opens and kept afterwards.
class UUserWidGraficoInfor : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidGraficoInfor, UUserWidget)

public:
	// Tab codes; Restilo while a tab restyles its sub-menu without a request.
	enum EPestana : int32
	{
		PestanaIndicadores = 0,
		PestanaGraficos = 1,
		PestanaConfi = 2,
		PestanaForos = 3,
		PestanaTicks = 4,
		PestanaMercados = 5,
		Restilo = 10,
	};

	// The pane the panel belongs to; weak, the panel lives inside it.
	TWeakObjectPtr<UUserWidGrafico> Grafico;
	// The value the forum, trades and chart-list tabs were last filled for.
	FString ISIN;
	TObjectPtr<UUserWidChat> Foro;
	TObjectPtr<UUserWidTicks> Ticks;
	TObjectPtr<UUserWidMercado> Mercado;
	TObjectPtr<UUserWidChatMensajes> ListaConfi;
	TObjectPtr<UUserWidChatMensajes> ListaGraficos;
	// The forum messages the panel received, in order.
	TArray<FMensajeForo> MensajesRecibidos;
	int32 Pestana = 0;
	// The sub-list last shown: charts 0 own, 1 other users'; configurations 0 own, 1 all, 2 favourites.
	int32 SubMenuGraficos = 0;
	int32 SubMenuConfi = 0;
	// The size the pane last gave the tab contents.
	float Ancho = 0.0f;
	float Alto = 0.0f;
	bool Enlazado = false;
	// The markets tab has set up its list.
	bool MercadoPreparado = false;
	int32 FormatoDark = 0;
	int32 FormatoLarge = 0;
	// The calls the panel got, in order.
	TArray<FString> Llamadas;

	void NativeOnInitialized() override;
	void NativeConstruct() override;

	// A value picked in the embedded market list: the pane loads it.
	void SeleccionaValor(FDatosGrafico Valor);
	void NuevoMensajeForo(FMensajeForo Mensaje);
	// Stores the size and hands it to the embedded widgets that exist.
	void AjustaTamano(float NuevoAncho, float NuevoAlto);
	void AjustaTamano();
	void PonerFormatoDark(int32 Oscuro);
	void PonerFormatoLarge(int32 Grande);

	void ButIndicadores();
	void ButGraficos();
	void ButConfigurar();
	void ButForos();
	void ButTickers();
	void ButMercados();
	void ButMenUser();
	void ButMenUsuarios();
	void ButFavoritos();
	void ButSave();
	void ButCerrarVen();
	void ButCheck(bool che);

private:
	void Enlaza();
	// Steps 2 and 3 of every tab: the boxes, the tints, the header and its inset.
	void MuestraPestana(int32 Codigo);
	// The charts, configurations and trades tabs need a session; false when the login opened instead.
	bool ConSesion() const;
	// The sub-menu's look: the chosen label bold and its separator red.
	void RestilaSubMenu(int32 Elegido);
	// A message list made for a tab, added to its box.
	UUserWidChatMensajes* CreaLista(const TCHAR* Scroll, const TCHAR* Caja, int32 Autor);
	void TemaLista(UUserWidChatMensajes* Lista) const;
	// The pane's value and the session user's id.
	const FDatosGrafico* ValorPane() const;
	int32 Usuario() const;
	// "&Uk=" and "&ik=" of the session, which the list requests carry.
	FString SesionUsuario() const;
};
