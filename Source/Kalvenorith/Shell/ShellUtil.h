#pragma once

#include "Http/HttpModule.h"
#include "UMG/UMG.h"

#include <unordered_map>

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
	// The same for a check box's change of state, handed on with the new state.
	bool EnlazaCasilla(const UUserWidget* Widget, const TCHAR* Nombre, UObject* Destino, const TCHAR* Funcion);

	// Sets the visibility of a named child; a missing child is skipped.
	void Visibilidad(const UUserWidget* Widget, const TCHAR* Nombre, ESlateVisibility Visibilidad);

	// Sets the text of a named text block or text box; a missing child is skipped.
	void PonTexto(const UUserWidget* Widget, const TCHAR* Nombre, const FString& Texto);
	void PonTexto(UWidget* Hijo, const FString& Texto);

	// Colours of named children, a missing one skipped. A text block takes the colour's channels as
	// linear values; a border's brush and content colours are converted from sRGB.
	void PonColorTexto(const UUserWidget* Widget, const TCHAR* Nombre, const FColor& Color);
	void PonColorFondo(const UUserWidget* Widget, const TCHAR* Nombre, const FColor& Color);
	void PonColorContenido(const UUserWidget* Widget, const TCHAR* Nombre, const FColor& Color);
	void PonColorTexto(UWidget* Texto, const FColor& Color);
	void PonColorFondo(UWidget* Borde, const FColor& Color);
	void PonColorContenido(UWidget* Borde, const FColor& Color);
	// A cell: its border's brush and the colour of what it holds.
	void PonColoresCelda(UWidget* Borde, const FColor& Fondo, const FColor& Contenido);

	// The named children of a user widget, found in one walk of its tree, for a widget that looks the
	// same children up again and again (a list row). Children added later are not in it.
	class FHijos
	{
	public:
		explicit FHijos(const UUserWidget* Widget);
		UWidget* Busca(const TCHAR* Nombre) const;
		template <typename T>
		T* Busca(const TCHAR* Nombre) const
		{
			return Cast<T>(Busca(Nombre));
		}

	private:
		TMap<FName, UWidget*> PorNombre;
		// Callers pass the same literals again and again: the text's address finds them without
		// making a name. The text is compared too, so a reused buffer never finds another's child.
		struct FVisto
		{
			FString Nombre;
			UWidget* Widget = nullptr;
		};
		mutable std::unordered_map<const TCHAR*, FVisto> PorTexto;
	};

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

	// A downloaded picture for the rows that asked for it: false for a failed, refused or oversized
	// reply. Otherwise the address it answers, and its texture decoded once (null for an empty body,
	// whose rows hide their image, or bytes that are no picture).
	bool ImagenDescargada(const UObject* Contexto, const FHttpRequestPtr& Peticion, const FHttpResponsePtr& Respuesta, bool bConectado,
	    int32 MaxBytes, FString& Url, UTexture2D*& Textura);

	// The pointer's shape over the scene: the first player controller's cursor of the object's world.
	void PonCursor(const UObject* Contexto, EMouseCursor::Type Tipo);
}
