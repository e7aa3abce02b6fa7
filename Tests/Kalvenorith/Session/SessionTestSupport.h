/*
 * Lets tests print engine strings and dates, collect logged notices and run a game instance whose
 * HTTP answers the test controls. FAvisosRegistrados gathers lines from its construction until its
 * destructor removes the listener. FSesionDePrueba puts its transport into the shared HTTP module
 * before it makes the game instance; Entrega then ticks that module so that answers reach the
 * game.
 */
#pragma once

#include "Core/CoreMinimal.h"
#include "Http/HttpModule.h"
#include "Http/HttpTestTransport.h"
#include "Session/ZendavoGameInstanceBP.h"

#include <ostream>

// Readable failure messages for engine texts and dates.
inline void PrintTo(const FString& Texto, std::ostream* Salida) { *Salida << '"' << Texto.ToUtf8() << '"'; }
inline void PrintTo(const FDateTime& Fecha, std::ostream* Salida) { *Salida << Fecha.ToString(TEXT("%Y-%m-%d %H:%M:%S")).ToUtf8(); }

// The notices the game instance shows, as they reach the log.
class FAvisosRegistrados
{
public:
	FAvisosRegistrados()
	{
		Id = FLogSink::AddListener(
		    [this](const FLogCategory& Categoria, ELogVerbosity, const FString& Texto)
		    {
			    if (Categoria.GetCategoryName() == FName(TEXT("LogZendavo")) && Texto.StartsWith(TEXT("Aviso ")))
			    {
				    Lineas.Add(Texto);
			    }
		    });
	}
	~FAvisosRegistrados() { FLogSink::RemoveListener(Id); }
	// A copy would share Id, so the first of the two to be destroyed would remove the listener for
	// both.
	FAvisosRegistrados(const FAvisosRegistrados&) = delete;
	FAvisosRegistrados& operator=(const FAvisosRegistrados&) = delete;

	TArray<FString> Lineas;

private:
	int32 Id = 0;
};

// A game instance talking to a test transport instead of the network.
class FSesionDePrueba
{
public:
	FSesionDePrueba() : Transporte(MakeShared<FHttpTestTransport>())
	{
		FHttpModule::Get().SetTransport(Transporte);
		Juego = NewObject<UZendavoGameInstance>();
		// Rooted because the raw Juego pointer does not protect the object from garbage
		// collection.
		Juego->AddToRoot();
		Juego->ModuloHttp = &FHttpModule::Get();
		Juego->UrlServidor = TEXT("http://datos.prueba:8421");
	}
	~FSesionDePrueba()
	{
		if (IsValid(Juego))
		{
			Juego->RemoveFromRoot();
		}
		FHttpModule::Get().SetTransport(nullptr);
		CollectGarbage();
	}
	FSesionDePrueba(const FSesionDePrueba&) = delete;
	FSesionDePrueba& operator=(const FSesionDePrueba&) = delete;

	void Entrega() { FHttpModule::Get().Tick(0.0f); }

	TSharedPtr<FHttpTestTransport> Transporte;
	UZendavoGameInstance* Juego = nullptr;
};
