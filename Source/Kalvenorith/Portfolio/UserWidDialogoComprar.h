#pragma once

#include "Http/HttpModule.h"
#include "Session/DatosCartera.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class UZendavoGameInstance;

// The trade dialog: buys a value into one of the user's portfolios, sells an open position, or
// corrects an open position or a closed result. It previews what the operation is worth while the
// figures change, and on confirmation sends one request; once the server has recorded it, the
// portfolios reload and the dialog closes. It validates nothing: the server decides.
class UUserWidDialogoComprar : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidDialogoComprar, UUserWidget)

public:
	// The value traded, from the quote record of the set-up.
	FString ISIN;
	FString Plaza;
	int32 Construido = 0;
	// 0 buy, 1 sell an open position, 2 modify an open position, 3 modify a closed result.
	int32 Modo = 0;
	// The position or result sold or modified.
	int32 IdVal = 0;
	FHttpModule* Http = nullptr;
	// The ids of the portfolios the combo box lists, in its order: the request names the one picked
	// by its id, and a login that refills the session's list meanwhile does not shift them.
	TArray<int32> IdsCarteras;

	void AbrirComprar(const FDatosGrafico& Valor);
	void AbrirVender(const FDatosGrafico& Valor, const FDatosCartera& Posicion);
	void AbrirModificar(const FDatosGrafico& Valor, const FDatosCartera& Posicion);
	void AbrirModificarResultado(const FDatosGrafico& Valor, const FDatosCartera& Resultado);

	void NativeConstruct() override;

	void ButComprar();
	void ButCerrar();
	// Bound to the price, shares, commissions and dividends; the value itself is read again.
	void SpinPrecioChange(float Valor);

	// The value, gain and return of the operation and their colour.
	void Calcula();
	// The request of the current mode; empty when no portfolio is picked, and nothing is sent.
	FString ComponePeticion() const;
	// Kind 1 completes in RespuestaComprar; other kinds have no completion.
	void EnviarPeticion(FString Ruta, int32 Tipo);
	void RespuestaComprar(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);

private:
	UZendavoGameInstance* Juego() const;
	// What every set-up shares: the mode, the value, the texts and the portfolios.
	void Prepara(int32 NuevoModo, const FDatosGrafico& Valor, const TCHAR* Operacion);
	// The portfolio of the record, by its id; none selected when the user has no such portfolio.
	void EligeCartera(int32 IdCartera);
	void PonFecha(const FDateTime& Fecha);
	float Spin(const TCHAR* Nombre) const;
	void PonSpin(const TCHAR* Nombre, float Valor);
};
