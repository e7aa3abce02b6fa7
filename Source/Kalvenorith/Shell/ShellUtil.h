#pragma once

#include "UMG/UMG.h"

class UZendavoGameInstance;

// Helpers the shell's widgets and actors share: named children, bound buttons, visibilities.
namespace ShellUtil
{
	// The game's instance reached from any object of a level, or null.
	UZendavoGameInstance* GetJuego(const UObject* Contexto);

	// The named child of a user widget, or null when the widget or the child is missing.
	UWidget* Hijo(const UUserWidget* Widget, const TCHAR* Nombre);
	template <typename T>
	T* Hijo(const UUserWidget* Widget, const TCHAR* Nombre)
	{
		return Cast<T>(Hijo(Widget, Nombre));
	}

	// Gives the named button the hand cursor and binds its click by name to a reflected function of
	// Destino. False when the button is missing.
	bool EnlazaBoton(const UUserWidget* Widget, const TCHAR* Nombre, UObject* Destino, const TCHAR* Funcion);
	// The same for the button's press rather than its click.
	bool EnlazaPulsado(const UUserWidget* Widget, const TCHAR* Nombre, UObject* Destino, const TCHAR* Funcion);

	// Sets the visibility of a named child; a missing child is skipped.
	void Visibilidad(const UUserWidget* Widget, const TCHAR* Nombre, ESlateVisibility Visibilidad);

	// Sets the text of a named text block or text box; a missing child is skipped.
	void PonTexto(const UUserWidget* Widget, const TCHAR* Nombre, const FString& Texto);

	// A value code as it may go into an asset path: letters, digits and "_" only, so that a code from a
	// reply or a room cannot reach another folder.
	FString CodigoDeRuta(const FString& Codigo);

	// The logo texture of a value ("/Game/Geometry/Logos/M_<code>"), or the generic logo when the
	// value has none of its own; null only for an empty code.
	UTexture2D* LogoDeValor(const FString& Codigo);
	// The poster material of a value ("/Game/Acciones/Materials/Carteles/cartel_<code>_Mat"); null
	// when the value has none, so the mesh keeps its own material.
	UMaterialInterface* CartelDeValor(const FString& Codigo);

	// A value code that may go into a request as it is: plain letters and digits, at least one.
	bool EsCodigo(const FString& Codigo);
}
