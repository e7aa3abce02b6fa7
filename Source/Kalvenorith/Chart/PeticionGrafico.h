#pragma once

#include "Core/CoreMinimal.h"

class FHttpModule;
class UObject;
class UZendavoGameInstance;

// What a chart data request brought back; Estado and Cuerpo mean nothing without bRespuesta.
struct FRespuestaGrafico
{
	bool bRespuesta = false;
	int32 Estado = 0;
	FString Cuerpo;
};

// One chart data request of the chart pane or the 3D monitor: the address of its kind for a value,
// and the value and kind it was sent for, so a reply for a value no longer shown changes nothing.
struct FPeticionGrafico
{
	// The kinds, each answered by a reply handler of the sender.
	enum ETipo : int32
	{
		Cotizacion = 0,
		Historico = 1,
		Intradia = 2,
		IntradiaDias = 3,
	};

	// The hosts the kinds go to, and the user's flag the quote carries.
	struct FServidores
	{
		// The quote.
		FString Datos;
		// The series pages.
		FString Web;
		// Today's series of the markets served by the intraday service.
		FString Intradia;
		bool bHif = false;

		static FServidores De(const UZendavoGameInstance& Juego);
	};

	static constexpr int32 NumTipos = 4;

	using FAlTerminar = TFunction<void(const FPeticionGrafico& Peticion, const FRespuestaGrafico& Respuesta)>;
	// A sender's reply handler; Cuerpo and Estado mean nothing without bRespuesta.
	template <typename T>
	using TManejador = void (T::*)(const FString& Cuerpo, int32 Estado, bool bRespuesta);

	int32 Tipo = Cotizacion;
	FString ISIN;
	FString Plaza;

	// False for a kind not listed or a code that is not plain letters and digits: such a request is
	// never sent.
	bool EsValida() const;
	// The path on its host, the codes percent-encoded; empty when not valid.
	FString Ruta() const;
	// The whole address; empty when not valid.
	FString Url(const FServidores& Servidores) const;
	// Whether a reply is read: one that came back only while the value shown is the one asked for;
	// none coming back is always read, for its notice.
	bool Acepta(const FRespuestaGrafico& Respuesta, const FString& ISINMostrado, const FString& PlazaMostrada) const;
	// One GET through Modulo; AlTerminar runs with the reply while Dueno lives. False, and nothing
	// sent, when not valid.
	bool Envia(FHttpModule& Modulo, const FServidores& Servidores, const UObject* Dueno, FAlTerminar AlTerminar) const;
	// Hands a reply to the handler of the kind the request was sent for, from one handler a kind in
	// the kinds' order.
	template <typename T>
	void Entrega(T& Dueno, const TManejador<T> (&Manejadores)[NumTipos], const FRespuestaGrafico& Respuesta) const
	{
		if (Tipo >= Cotizacion && Tipo <= IntradiaDias)
		{
			(Dueno.*Manejadores[Tipo])(Respuesta.Cuerpo, Respuesta.Estado, Respuesta.bRespuesta);
		}
	}
};
