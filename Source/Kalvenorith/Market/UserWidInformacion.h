#pragma once

#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;

// The company information of one value: a header with its name and logo, one of four sections
// (general data of the day, profile, dividends, recommendations) and links to outside pages.
class UUserWidInformacion : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidInformacion, UUserWidget)

public:
	// The value shown and the company data of the last reply.
	FDatosGrafico Valor;
	int32 Oscuro = 0;
	// The 3D chart monitor that shows the window on its surface; null elsewhere.
	TWeakObjectPtr<AGraficoStockActor> Monitor;
	int32 Grande = 0;
	// 0 general data, 1 profile, 2 dividends, 3 recommendations.
	int32 Seccion = 0;
	// The rows of the section shown, in the order they were added.
	TArray<TObjectPtr<UUserWidget>> Filas;
	int32 AlternaFila = 0;
	// Content size: the width already less 10; -1 until the first AjustaTamano.
	int32 Ancho = -1;
	int32 Alto = -1;
	FHttpModule* ModuloRed = nullptr;
	TArray<FString> Llamadas;

	void NativeConstruct() override;

	// Keeps the value and asks for its company data; nothing while the scene belongs to one value.
	void PideGeneral(FString ValorISIN, FString ValorPlaza);
	// Keeps the record and asks for its company data.
	void PideDividendos(FDatosGrafico Datos);
	// A live quote of the value shown: its figures and the header change, the company data and
	// the section shown stay. Another value's record is taken whole.
	void PonValor(FDatosGrafico Datos);
	void OcultaCabecera3d();

	void EnviaPeticion(FString Ruta, int32 Canal);
	void RespuestaDatos(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	// Reads a company reply into Datos: N quote records (the last one of Datos' value is taken),
	// eight texts, recommendations, dividends. False when the text holds no count, its records are
	// cut or none is Datos' value; nothing is read outside the text.
	static bool LeeRespuesta(const FString& Cuerpo, FDatosGrafico& Datos);

	void PintaCabecera();
	void LimpiaBotones();
	void PintaGeneral();
	// The rows of the section shown, built again.
	void PintaSeccion();

	// Reflected handlers.
	void ButGeneral();
	void ButPerfil();
	void ButDividendos();
	void ButRemenda();
	void ButCortas();
	void ButFinanciera();
	void ButPrivi();
	void ButRelevante();
	void ButCerrar();
	void ButNombre();
	void ButValor();
	void ButDark();
	void ButLarge();

	// Look.
	void AplicaTema();
	void AplicaTamano();
	void AplicaFuentes();
	void AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca);

	// The address an outside link button opens: the regulator's page by tax id, or the growth
	// market's page of the company for its listing codes.
	FString EnlaceExterno(int32 Boton) const;

	static bool MismoValor(const FDatosGrafico& A, const FString& ISIN, const FString& Plaza);

private:
	UUserWidget* AnadeFila(const TCHAR* Clase);
	UUserWidget* FilaGeneral(const FString& Nombre, const FString& Dato);
	void VaciaFilas();
	void Selecciona(const TCHAR* Boton);
	void AbreEnlace(int32 Boton);
};
