#pragma once

#include "Http/HttpModule.h"
#include "Market/FilaAgenda.h"
#include "Market/FilaDividendo.h"
#include "Market/FilaMercado.h"
#include "Market/FilaRecomendacion.h"
#include "Market/NoticiaHome.h"
#include "Session/DatosGrafico.h"
#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UScrollBox;
class UUserWidCartera;
class UUserWidChat;
class UUserWidGrafico;
class UUserWidMercadoRow;

// The home panel of the 2D desktop: section tabs, an embedded chart with commands on its value,
// indices, important values, crypto, movers, favourites, news, the day's calendar, an embedded
// forum and a summary of the user's portfolios.
class UUserWidContenido : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidContenido, UUserWidget)

public:
	// The home reply as read: news items, then the kept quote records with their place among all
	// records of the four lists (a place decides the section).
	struct FNoticiaLeida
	{
		FString Imagen;
		FString Enlace;
		FString Titulo;
		FString Descripcion;
		FString Fecha;
		FString Nombre;
		FString Valor;
		int32 Medio = -1;
	};
	struct FRespuestaHome
	{
		TArray<FNoticiaLeida> Noticias;
		TArray<FDatosGrafico> Filas;
		TArray<int32> Posiciones;
	};
	// The day reply as read.
	struct FRespuestaAgenda
	{
		TArray<FFilaAgenda> Agenda;
		TArray<FFilaRecomendacion> Recomendaciones;
		TArray<FFilaDividendo> Dividendos;
	};
	// Monday to Friday of the week of a day, and the one whose calendar is chosen (0 Monday).
	struct FSemana
	{
		FDateTime Dias[5];
		int32 Elegido = 0;
	};

	static constexpr int32 NumSecciones = 8;
	// Largest picture body a news item decodes.
	static constexpr int32 MaxBytesImagen = 8 * 1024 * 1024;

	FHttpModule* HttpModule = nullptr;
	// The embedded chart pane.
	TObjectPtr<UUserWidGrafico> GrafCanvas0;
	// The embedded portfolio window, which writes the "TextCartera..." summary; made by VerCarteras.
	TObjectPtr<UUserWidCartera> Cartera;
	TObjectPtr<UUserWidChat> Chat;
	UScrollBox* ScrollMensajes = nullptr;
	int32 TamanoGrafico = 700;
	TArray<FNoticiaHome> Noticias;
	TArray<FFilaMercado> Filas;
	// For each row of Filas, its place among the records of the reply.
	TArray<int32> PosicionesFilas;
	FDateTime UltimaCotizacion = FDateTime::Now();
	float PosForos = 0.0f;
	float PosSuben = 0.0f;
	float PosImportantes = 0.0f;
	float PosFavoritos = 0.0f;
	bool Seleccionando = false;
	bool Construido = false;
	int32 FormatoDark = 1;
	int32 FormatoLarge = 0;
	TArray<FFilaAgenda> FilasAgenda;
	TArray<FFilaRecomendacion> FilasRecomendacion;
	TArray<FFilaDividendo> FilasDividendo;
	// Numbers of the newest home and day requests: only their replies are applied.
	int32 UltimaPeticionHome = 0;
	int32 UltimaPeticionAgenda = 0;
	// The login state whose pending deep link was last handed on; -1 none yet.
	int32 DeepLinkSesion = -1;
	TArray<FString> Llamadas;

	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

	// Called by the HUD and the game instance.
	void PedirHome();
	void ActualizaValor(FDatosGrafico& Cotizacion);
	void PonValor(FDatosGrafico Valor);
	void NuevoMensajeForo(FMensajeForo Mensaje);
	void ActualizaFavoritos();
	void AjustaTamano(int32 Ancho, int32 Alto);
	// Embeds the portfolio window the first time, then asks it for the portfolios again.
	void VerCarteras();
	void PideCarteras();

	// Requests and replies.
	void EnviarPeticion(FString Ruta, int32 Tipo);
	void RespuestaHome(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void PideImagen(FString Direccion, int32 Tipo);
	void RespuestaImagen(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaAgenda(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	UUserWidMercadoRow* CreaFila(const FDatosGrafico& Valor);
	void ColocaFilas();

	// Looks.
	void AplicaTema();
	void AplicaTamano();
	void AplicaAspectoAgenda();
	void ReiniciaDiasSemana();
	void ReiniciaSecciones();

	// Handlers bound by name.
	void ButDark();
	void ButLarge();
	void ButLista();
	void ButListaPongo();
	void ButComprar();
	void ButPosi();
	void MouseDownGrafico();
	void ButAlarma();
	void ButCarteras();
	void ButVerCartera();
	void MouseDownChat();
	void ButFavorito();
	void MouseDownTick();
	void ButMalla();
	void ButAyuda();
	void ButPosiciones();
	void ButAddFavorito();
	void ButMercado1();
	void ButMercado2();
	void ButMercado3();
	void ButMercado4();
	void ButMercado5();
	void ButMercado6();
	void ButVerNoticiasTodas();
	void ButIndices();
	void ButFavoritosMen();
	void ButForos();
	void ButNoticias();
	void ButImportantes();
	void ButSuben();
	void ButAgenda();
	void ButDividendos();
	void ButLunes();
	void ButMartes();
	void ButMiercoles();
	void ButJueves();
	void ButViernes();
	void MyOnUserScrolledCallback(float scrollValue);
	FEventReply MouseMovePanel(FGeometry MyGeometry, const FPointerEvent& MouseEvent);

	// The section watch on given border positions (Border, BorderFavoritos, BorderForos,
	// BorderNoticias, BorderImportantes, BorderMasSuben, BorderAgenda, relative to the page).
	void VigilaSecciones(const float (&Y)[7], float scrollValue);
	// The tab the last handler highlighted; -1 none.
	int32 SeccionMarcada = -1;

	// Pure readers and writers of the requests and replies.
	static FString RutaHome(const TArray<FDatosGrafico>& Favoritos);
	static FString RutaAgenda(const FString& Fecha);
	// False for a reply that does not parse whole: nothing of it is applied.
	static bool LeeRespuestaHome(const FString& Texto, FRespuestaHome& Salida);
	static bool LeeRespuestaAgenda(const FString& Texto, FRespuestaAgenda& Salida);
	static FSemana SemanaDe(const FDateTime& Ahora);
	// The section box of a place in the reply.
	static const TCHAR* CajaDePosicion(int32 Posicion);
	// The logo texture of a media code; null for a code without one.
	static const TCHAR* LogoDeMedio(int32 Medio);
	static const TCHAR* BanderaDePais(const FString& Pais);

private:
	void Seccion(int32 Indice);
	void Mercado(const TCHAR* Clave);
	void AbreBuscarValor(int32 Modo, const TCHAR* Titulo);
	void DiaSemana(int32 Dia);
	void PonSemana(const FSemana& Semana);
	void AplicaRespuestaHome(FRespuestaHome&& Leida);
	void AplicaRespuestaAgenda(FRespuestaAgenda&& Leida);
	void DeepLinkPendiente();
	void PonDisposicion(bool bDeUltimaAPrimera);
	const FDatosGrafico* ValorGrafico() const;
};
