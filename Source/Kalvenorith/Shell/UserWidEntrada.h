#pragma once

#include "UMG/UserWidget.h"

// The help and entry overlay: large shortcuts, each handing over to the HUD operation of the same
// role. It holds no logic of its own.
class UUserWidEntrada : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidEntrada, UUserWidget)

public:
	void NativeConstruct() override;

	// Reflected handlers.
	void ButConfi();
	void ButBuscarValor();
	void ButMercado();
	void ButCarteras();
	void ButAlarmas();
	void ButFavorito();
	void ButForo();
	void ButCerrar();
	void Button3D();
	void Button2D();
	void ButtonCambio2();
	void ButEco();
	void ButUser3d();
	void ButMovimiento();
	void ButPersonaje();
	void SubirCamara();
	void BajarCamara();
	void ButSelfi();

	struct FAcceso
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
		// The HUD operation, called by name.
		const TCHAR* OperacionHUD;
		// Only with the 3D scene.
		bool b3D;
	};
	static const TArray<FAcceso>& Accesos();

private:
	void LlamaHUD(const TCHAR* Operacion) const;
};
