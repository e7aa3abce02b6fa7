#pragma once

#include "Http/HttpModule.h"
#include "Session/DatosAlarma.h"
#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UUserWidAlarmaRow;
class UUserWidgetVetana;
class UZendavoGameInstance;

// One line of the alarm list.
struct FFilaAlarma
{
	TObjectPtr<UUserWidAlarmaRow> Fila;
	FDatosAlarma Alarma;
	// A live quote changed the line and its row is not refreshed yet.
	int32 Cambiado = 0;
};

// The alarm window: every alarm of the user, one row each in the order the server sends them; price
// and volume rows follow the live quotes, event rows count unseen events, and each alarm's three
// notice options are switched here. After every load it replaces the game instance's alarm list.
class UUserWidAlarma : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidAlarma, UUserWidget)

public:
	static constexpr const TCHAR* RutaFila = TEXT("/Game/Geometry/Meshes/WidgetAlarmaRow.WidgetAlarmaRow_C");
	static constexpr const TCHAR* RutaDialogoBorrar = TEXT("/Game/Geometry/Meshes/DialogoBorrarCambiar.DialogoBorrarCambiar_C");
	static constexpr const TCHAR* RutaDialogoAlarma = TEXT("/Game/Geometry/Meshes/DialogoAlarma.DialogoAlarma_C");

	TArray<FFilaAlarma> Filas;
	int32 Oscuro = 0;
	// 1 large text, any other value normal; the frame may store 0, 1 or 2.
	int32 Grande = 0;
	int32 Ancho = -1;
	int32 Alto = -1;
	UUserWidgetVetana* Ventana = nullptr;
	FHttpModule* Http = nullptr;
	// Loads sent so far; only the reply to the newest one is read.
	int32 Cargas = 0;

	void NativeConstruct() override;
	// Ends the rows' flashes; the base widget's per-frame update is not needed.
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

	// The list: its request, reply and rows.
	void PideAlarmas();
	void EnviarPeticion(FString Ruta, int32 Tipo);
	void RespuestaAlarmas(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado, int32 Carga);
	void ParseaAlarmas(const FString& Texto);
	void RehacerLista();
	UUserWidAlarmaRow* CreaFila(FFilaAlarma& Linea);

	// Called by the game instance.
	void ActualizaValor(FDatosGrafico Cotizacion);
	void AvisaForoNuevo(FMensajeForo Mensaje);
	void AvisaMensajeUsuario(FMensajeForo Mensaje);
	void AvisaVentaNueva(FDatosGrafico Cotizacion);
	void AlarmaVista(FString Clave, int32 Tipo);

	// Called by the rows with their index; an index outside the list does nothing.
	void ModAviso(int32 Indice);
	void ModEmail(int32 Indice);
	void ModTop(int32 Indice);
	void BorrarAlarma(int32 Indice);
	void ModificarAlarma(int32 Indice);
	void VerBotonesValor(int32 Indice, int32 Mostrar);
	FColor& ColorCambio(FColor& Out, float A, float B) const;
	// The rows' change colour; the unchanged blue for a row without its window.
	static FColor CambioDe(const UUserWidAlarma* Ventana, float A, float B);

	void OcultaCabecera3d();
	void ButDark();
	void AplicaTema();
	void ButLarge();
	void AplicaTamano();
	// Lays the content out for a frame of that size; the third argument is not used.
	void AjustaTamano(float AnchoNuevo, float AltoNuevo, int32 Marca);
	void ButCerrar() {}
	void ButValor() {}

private:
	UZendavoGameInstance* Juego() const;
	// One notice option of a line: the state its toggle is about to take is sent, and put back
	// when the server did not take it.
	void ModOpcion(int32 Indice, const TCHAR* Toggle, int32 FDatosAlarma::*Campo, const TCHAR* Estado);
	void RespuestaOpcion(
	    FHttpResponsePtr Respuesta, bool bConectado, int32 IdAlarma, int32 FDatosAlarma::*Campo, int32 Anterior, const TCHAR* Toggle);
};
