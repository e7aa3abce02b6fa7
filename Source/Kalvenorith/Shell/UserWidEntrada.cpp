/*
 * Turns the overlay's buttons into calls on the HUD. NativeConstruct walks the Accesos table and
 * binds each widget to a reflected handler by name, leaving out the 3D entries when the session
 * has no scene. A pressed handler passes an operation name to LlamaHUD, which finds the HUD
 * through the game instance and calls the function by that name. The names are plain strings, so
 * the table, the KFUNC list and the HUD's own functions have to agree.
 */
#include "Shell/UserWidEntrada.h"

#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidEntrada)
{
	KFUNC(ButConfi);
	KFUNC(ButBuscarValor);
	KFUNC(ButMercado);
	KFUNC(ButCarteras);
	KFUNC(ButAlarmas);
	KFUNC(ButFavorito);
	KFUNC(ButForo);
	KFUNC(ButCerrar);
	KFUNC(Button3D);
	KFUNC(Button2D);
	KFUNC(ButtonCambio2);
	KFUNC(ButEco);
	KFUNC(ButUser3d);
	KFUNC(ButMovimiento);
	KFUNC(ButPersonaje);
	KFUNC(SubirCamara);
	KFUNC(BajarCamara);
	KFUNC(ButSelfi);
}

// Built once on the first call and shared by reference afterwards. The widget, handler and HUD
// names can differ: widget Button2Di runs handler Button2D, which calls MontaPantalla2D. The
// handlers repeat the HUD name as a literal, so renaming an operation means changing it here and
// there.
const TArray<UUserWidEntrada::FAcceso>& UUserWidEntrada::Accesos()
{
	static const TArray<FAcceso> Tabla = {
	    {TEXT("ButConfi"), TEXT("ButConfi"), TEXT("ButConfi"), false},
	    {TEXT("ButBuscarValor"), TEXT("ButBuscarValor"), TEXT("ButBuscarValor"), false},
	    {TEXT("ButMercado"), TEXT("ButMercado"), TEXT("ButMercados"), false},
	    {TEXT("ButCarteras"), TEXT("ButCarteras"), TEXT("ButCarteras"), false},
	    {TEXT("ButAlarmas"), TEXT("ButAlarmas"), TEXT("ButAlarmas"), false},
	    {TEXT("ButFavorito"), TEXT("ButFavorito"), TEXT("ButFavoritos"), false},
	    {TEXT("ButForo"), TEXT("ButForo"), TEXT("ButForo"), false},
	    {TEXT("Button3D"), TEXT("Button3D"), TEXT("MontaMundo3D"), true},
	    {TEXT("Button2Di"), TEXT("Button2D"), TEXT("MontaPantalla2D"), true},
	    {TEXT("ButtonCambio2"), TEXT("ButtonCambio2"), TEXT("ButtonCambio2"), true},
	    {TEXT("ButEco"), TEXT("ButEco"), TEXT("ButEco"), true},
	    {TEXT("ButUser3d"), TEXT("ButUser3d"), TEXT("ButUser3d"), true},
	    {TEXT("ButMovimiento"), TEXT("ButMovimiento"), TEXT("ButMovimiento"), true},
	    {TEXT("ButPersonaje"), TEXT("ButPersonaje"), TEXT("ButPersonaje"), true},
	    {TEXT("SubirCamara"), TEXT("SubirCamara"), TEXT("SubirCamara"), true},
	    {TEXT("BajarCamara"), TEXT("BajarCamara"), TEXT("BajarCamara"), true},
	    {TEXT("ButSelfi"), TEXT("ButSelfi"), TEXT("ButSelfi"), true},
	};
	return Tabla;
}

void UUserWidEntrada::NativeConstruct()
{
	Super::NativeConstruct();
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// The desktop build has no scene: its buttons stay unbound even when a layout shows them.
	const bool bCon3D = J && !J->Sin3D;
	for (const FAcceso& A : Accesos())
	{
		if (!A.b3D || bCon3D)
		{
			ShellUtil::EnlazaBoton(this, A.Boton, this, A.Funcion);
		}
	}
	// Closing involves no HUD operation, so it stays out of the table and is bound with or without
	// a scene. Two widgets share the one handler.
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrar_1"), this, TEXT("ButCerrar"));
}

// Does nothing when there is no game instance or no HUD. The output device discards whatever the
// call would print, so a misspelt operation name shows up only as a button that does nothing. The
// final true lets the call reach functions that are not marked as console commands.
void UUserWidEntrada::LlamaHUD(const TCHAR* Operacion) const
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		FOutputDeviceNull Nulo;
		Hud->CallFunctionByNameWithArguments(Operacion, Nulo, nullptr, true);
	}
}

void UUserWidEntrada::ButConfi() { LlamaHUD(TEXT("ButConfi")); }
void UUserWidEntrada::ButBuscarValor() { LlamaHUD(TEXT("ButBuscarValor")); }
void UUserWidEntrada::ButMercado() { LlamaHUD(TEXT("ButMercados")); }
void UUserWidEntrada::ButCarteras() { LlamaHUD(TEXT("ButCarteras")); }
void UUserWidEntrada::ButAlarmas() { LlamaHUD(TEXT("ButAlarmas")); }
void UUserWidEntrada::ButFavorito() { LlamaHUD(TEXT("ButFavoritos")); }
void UUserWidEntrada::ButForo() { LlamaHUD(TEXT("ButForo")); }
void UUserWidEntrada::ButCerrar() { RemoveFromParent(); }
void UUserWidEntrada::Button3D() { LlamaHUD(TEXT("MontaMundo3D")); }
void UUserWidEntrada::Button2D() { LlamaHUD(TEXT("MontaPantalla2D")); }
void UUserWidEntrada::ButtonCambio2() { LlamaHUD(TEXT("ButtonCambio2")); }
void UUserWidEntrada::ButEco() { LlamaHUD(TEXT("ButEco")); }
void UUserWidEntrada::ButUser3d() { LlamaHUD(TEXT("ButUser3d")); }
void UUserWidEntrada::ButMovimiento() { LlamaHUD(TEXT("ButMovimiento")); }
void UUserWidEntrada::ButPersonaje() { LlamaHUD(TEXT("ButPersonaje")); }
void UUserWidEntrada::SubirCamara() { LlamaHUD(TEXT("SubirCamara")); }
void UUserWidEntrada::BajarCamara() { LlamaHUD(TEXT("BajarCamara")); }
void UUserWidEntrada::ButSelfi() { LlamaHUD(TEXT("ButSelfi")); }
