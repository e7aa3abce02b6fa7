#pragma once

// What the HUD's sources share: short visibility names, text compared without case, widgets of a
// layout class, the slot of a named child and a reply's arrival. Only the HUD includes it.
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

namespace HUDZendavoInterno
{
	inline constexpr ESlateVisibility Visible = ESlateVisibility::Visible;
	inline constexpr ESlateVisibility Colapsado = ESlateVisibility::Collapsed;
	inline constexpr ESlateVisibility Oculto = ESlateVisibility::Hidden;

	using ShellUtil::Visibilidad;

	// Names, ISINs and markets compare without case; two empty texts are equal.
	inline bool Igual(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }

	// A widget of a layout class made for the HUD's world; null when the class does not load or is of another kind.
	template <typename T>
	T* CreaDe(const AHUDZendavo* Hud, const TCHAR* Ruta)
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
		return Clase ? CreateWidget<T>(Hud->GetWorld(), Clase) : nullptr;
	}

	inline UVerticalBoxSlot* RanuraVertical(UUserWidget* Menu, const TCHAR* Nombre)
	{
		UWidget* W = ShellUtil::Hijo(Menu, Nombre);
		return W ? Cast<UVerticalBoxSlot>(W->Slot) : nullptr;
	}

	inline UCanvasPanelSlot* RanuraLienzo(UUserWidget* Menu, const TCHAR* Nombre)
	{
		UWidget* W = ShellUtil::Hijo(Menu, Nombre);
		return W ? Cast<UCanvasPanelSlot>(W->Slot) : nullptr;
	}

	inline constexpr const TCHAR* ErrorServidor = TEXT("Error en Servidor");
	inline constexpr const TCHAR* ErrorEnvio = TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo.");

	// True when a request of the game instance J got its reply; one that got none shows the server's error notice.
	inline bool HayRespuesta(UZendavoGameInstance* J, const FHttpResponsePtr& Respuesta, bool bConectado)
	{
		if (J == nullptr)
		{
			return false;
		}
		if (!bConectado || !Respuesta)
		{
			J->MuestraAviso(0, ErrorServidor, ErrorEnvio, FString());
			return false;
		}
		return true;
	}
}
