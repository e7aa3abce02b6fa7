/*
 * Finds a user widget's children by name and acts on them: binding their events and setting their
 * text, colours and visibility, with nothing changed when the child is missing or of another
 * class. The setters that take a name resolve it through Hijo and hand the widget to the matching
 * overload that takes a pointer. FHijos answers the same look-ups from a map filled once. The
 * asset functions reduce a value code to path characters before building a path, and GetJuego
 * leads from a context object to the game instance, which ImagenDescargada needs for decoding.
 */
#include "Shell/ShellUtil.h"

#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"

namespace ShellUtil
{
	UZendavoGameInstance* GetJuego(const UObject* Contexto)
	{
		// A widget made by the game instance reaches it through its owner even without a level.
		for (int32 Paso = 0; Contexto != nullptr && Paso < 8; ++Paso)
		{
			if (UZendavoGameInstance* Juego = Cast<UZendavoGameInstance>(const_cast<UObject*>(Contexto)))
			{
				return Juego;
			}
			// Only user widgets are climbed; an object of another kind leaves the loop and is
			// asked through UGameplayStatics below.
			const UUserWidget* Widget = Cast<UUserWidget>(const_cast<UObject*>(Contexto));
			if (Widget == nullptr)
			{
				break;
			}
			// One step up the chain of owners, eight at most, so a circular chain still ends. A
			// null owner ends the loop too and gives null.
			Contexto = Widget->GetOwningObject();
		}
		return Contexto ? Cast<UZendavoGameInstance>(UGameplayStatics::GetGameInstance(Contexto)) : nullptr;
	}

	UWidget* Hijo(const UUserWidget* Widget, const TCHAR* Nombre)
	{
		return IsValid(Widget) ? Widget->GetWidgetFromName(FName(Nombre)) : nullptr;
	}

	bool EnlazaBoton(const UUserWidget* Widget, const TCHAR* Nombre, UObject* Destino, const TCHAR* Funcion)
	{
		UButton* Boton = Hijo<UButton>(Widget, Nombre);
		if (Boton == nullptr || Destino == nullptr)
		{
			return false;
		}
		Boton->SetCursor(EMouseCursor::Hand);
		FOnButtonClickedEvent::FDelegate Enlace;
		Enlace.BindUFunction(Destino, FName(Funcion));
		// AddUnique keeps one binding per object and function, so a widget that runs its set-up
		// twice still gets one call per click.
		Boton->OnClicked.AddUnique(Enlace);
		return true;
	}

	bool EnlazaPulsado(const UUserWidget* Widget, const TCHAR* Nombre, UObject* Destino, const TCHAR* Funcion)
	{
		UButton* Boton = Hijo<UButton>(Widget, Nombre);
		if (Boton == nullptr || Destino == nullptr)
		{
			return false;
		}
		Boton->SetCursor(EMouseCursor::Hand);
		FOnButtonPressedEvent::FDelegate Enlace;
		Enlace.BindUFunction(Destino, FName(Funcion));
		Boton->OnPressed.AddUnique(Enlace);
		return true;
	}

	bool EnlazaCasilla(const UUserWidget* Widget, const TCHAR* Nombre, UObject* Destino, const TCHAR* Funcion)
	{
		UCheckBox* Casilla = Hijo<UCheckBox>(Widget, Nombre);
		if (Casilla == nullptr || Destino == nullptr)
		{
			return false;
		}
		Casilla->SetCursor(EMouseCursor::Hand);
		FOnCheckBoxComponentStateChanged::FDelegate Enlace;
		Enlace.BindUFunction(Destino, FName(Funcion));
		Casilla->OnCheckStateChanged.AddUnique(Enlace);
		return true;
	}

	void Visibilidad(const UUserWidget* Widget, const TCHAR* Nombre, ESlateVisibility Visible)
	{
		if (UWidget* W = Hijo(Widget, Nombre))
		{
			W->SetVisibility(Visible);
		}
	}

	void PonTexto(const UUserWidget* Widget, const TCHAR* Nombre, const FString& Texto) { PonTexto(Hijo(Widget, Nombre), Texto); }

	void PonTexto(UWidget* W, const FString& Texto)
	{
		// These classes each have their own SetText, so the widget's class picks the branch. Null
		// or another class falls through all three and changes nothing.
		if (UTextBlock* Bloque = Cast<UTextBlock>(W))
		{
			Bloque->SetText(FText::FromString(Texto));
		}
		else if (UEditableTextBase* Caja = Cast<UEditableTextBase>(W))
		{
			Caja->SetText(FText::FromString(Texto));
		}
		else if (URichTextBlock* Rico = Cast<URichTextBlock>(W))
		{
			Rico->SetText(FText::FromString(Texto));
		}
	}

	void PonColorTexto(const UUserWidget* Widget, const TCHAR* Nombre, const FColor& Color) { PonColorTexto(Hijo(Widget, Nombre), Color); }

	void PonColoresCelda(UWidget* Borde, const FColor& Fondo, const FColor& Contenido)
	{
		PonColorFondo(Borde, Fondo);
		PonColorContenido(Borde, Contenido);
	}

	void PonColorTexto(UWidget* Texto, const FColor& Color)
	{
		if (UTextBlock* Bloque = Cast<UTextBlock>(Texto))
		{
			// The channels are only divided by 255: 128 becomes about 0.50 here, while the sRGB
			// conversion used for borders would make it about 0.22. Swapping one for the other
			// visibly changes the shade.
			Bloque->SetColorAndOpacity(FSlateColor(Color.ReinterpretAsLinear()));
		}
	}

	void PonColorFondo(const UUserWidget* Widget, const TCHAR* Nombre, const FColor& Color) { PonColorFondo(Hijo(Widget, Nombre), Color); }

	void PonColorContenido(const UUserWidget* Widget, const TCHAR* Nombre, const FColor& Color)
	{
		PonColorContenido(Hijo(Widget, Nombre), Color);
	}

	void PonColorFondo(UWidget* W, const FColor& Color)
	{
		if (UBorder* Borde = Cast<UBorder>(W))
		{
			Borde->SetBrushColor(FLinearColor(Color));
		}
	}

	void PonColorContenido(UWidget* W, const FColor& Color)
	{
		if (UBorder* Borde = Cast<UBorder>(W))
		{
			Borde->SetContentColorAndOpacity(FLinearColor(Color));
		}
	}

	FHijos::FHijos(const UUserWidget* Widget)
	{
		// Without a valid widget or a tree the map stays empty, and Busca then returns null for
		// any name.
		if (IsValid(Widget) && Widget->WidgetTree)
		{
			// The first of a name wins, as a look-up by name finds it.
			Widget->WidgetTree->ForEachWidget(
			    [this](UWidget* W)
			    {
				    if (PorNombre.Find(W->GetFName()) == nullptr)
				    {
					    PorNombre.Add(W->GetFName(), W);
				    }
			    });
		}
	}

	UWidget* FHijos::Busca(const TCHAR* Nombre) const
	{
		// Turned away first, because the text comparison below would read through the null
		// pointer.
		if (Nombre == nullptr)
		{
			return nullptr;
		}
		UWidget* Encontrado = nullptr;
		const auto Visto = PorTexto.find(Nombre);
		// A buffer that held "Fila1" and now holds "Fila2" has the same address but fails the
		// comparison, so it is looked up by name and its entry replaced.
		if (Visto != PorTexto.end() && FCString::Strcmp(*Visto->second.Nombre, Nombre) == 0)
		{
			Encontrado = Visto->second.Widget;
		}
		else
		{
			UWidget* const* W = PorNombre.Find(FName(Nombre));
			Encontrado = W ? *W : nullptr;
			// A miss is stored as well, as null, so asking again for a child the tree lacks makes
			// no new FName. The text is copied because the caller's buffer may change afterwards.
			PorTexto[Nombre] = FVisto{FString(Nombre), Encontrado};
		}
		return Encontrado && IsValid(Encontrado) ? Encontrado : nullptr;
	}

	namespace
	{
		// Plain ASCII ranges, so an accented letter counts as neither letter nor digit.
		bool LetraODigito(TCHAR C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9'); }
	}

	namespace
	{
		// The asset of the code at Carpeta/Antes<code>Despues, else the generic one of that kind (none
		// without a generic name). Looked up first, so a value without its own asks for no missing one.
		template <typename T>
		T* DeCodigo(const FString& Codigo, const TCHAR* Carpeta, const TCHAR* Antes, const TCHAR* Despues, const TCHAR* Generico)
		{
			const FString Limpio = CodigoDeRuta(Codigo);
			// A code with no usable character, such as "../", is empty by now and gives null; the
			// generic asset is not tried for it.
			if (Limpio.IsEmpty())
			{
				return nullptr;
			}
			const FString Nombre = Antes + Limpio + Despues;
			// An object path names the package and then the object in it: code "AB1" with
			// "cartel_" and "_Mat" ends in "cartel_AB1_Mat.cartel_AB1_Mat".
			const FString Ruta = FString(Carpeta) + Nombre + TEXT(".") + Nombre;
			if (FAssetRegistry::Exists(Ruta))
			{
				return LoadObject<T>(nullptr, *Ruta);
			}
			return Generico ? LoadObject<T>(nullptr, *(FString(Carpeta) + Generico + TEXT(".") + Generico)) : nullptr;
		}
	}

	UTexture2D* LogoDeValor(const FString& Codigo)
	{
		return DeCodigo<UTexture2D>(Codigo, TEXT("/Game/Geometry/Logos/"), TEXT("M_"), TEXT(""), TEXT("M_Generico"));
	}

	UMaterialInterface* CartelDeValor(const FString& Codigo)
	{
		return DeCodigo<UMaterialInterface>(Codigo, TEXT("/Game/Acciones/Materials/Carteles/"), TEXT("cartel_"), TEXT("_Mat"), nullptr);
	}

	FString CodigoDeRuta(const FString& Codigo)
	{
		FString Limpio;
		for (int32 I = 0; I < Codigo.Len(); ++I)
		{
			const TCHAR C = Codigo[I];
			// Other characters are dropped rather than refused: "A/B.1" becomes "AB1" and so
			// shares the asset of "AB1".
			if (LetraODigito(C) || C == '_')
			{
				Limpio.AppendChar(C);
			}
		}
		return Limpio;
	}

	bool EsCodigo(const FString& Codigo)
	{
		if (Codigo.IsEmpty())
		{
			return false;
		}
		for (int32 I = 0; I < Codigo.Len(); ++I)
		{
			// One bad character refuses the whole code, and "_" is among them: "A_1" is kept whole
			// by CodigoDeRuta but is false here.
			if (!LetraODigito(Codigo[I]))
			{
				return false;
			}
		}
		return true;
	}

	void PonCursor(const UObject* Contexto, EMouseCursor::Type Tipo)
	{
		UWorld* Mundo = Contexto ? Contexto->GetWorld() : nullptr;
		if (APlayerController* PC = Mundo ? Mundo->GetFirstPlayerController() : nullptr)
		{
			PC->CurrentMouseCursor = Tipo;
		}
	}

	bool ImagenDescargada(const UObject* Contexto, const FHttpRequestPtr& Peticion, const FHttpResponsePtr& Respuesta, bool bConectado,
	    int32 MaxBytes, FString& Url, UTexture2D*& Textura)
	{
		UZendavoGameInstance* J = GetJuego(Contexto);
		// A false return leaves Url and Textura as the caller passed them, so they may be read
		// only after true.
		if (!bConectado || !Respuesta.IsValid() || !Peticion.IsValid() || Respuesta->GetResponseCode() != 200 || J == nullptr)
		{
			return false;
		}
		const TArray<uint8>& Cuerpo = Respuesta->GetContent();
		// Measured before decoding, so an oversized body never reaches the decoder; a body of
		// exactly MaxBytes is accepted.
		if (Cuerpo.Num() > MaxBytes)
		{
			return false;
		}
		Url = Peticion->GetURL();
		Textura = Cuerpo.IsEmpty() ? nullptr : J->DecodificaImagen(Cuerpo);
		return true;
	}
}
