#pragma once

#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"

// What the game instance's sources share: the notice of a failed send, the address and reply
// checks, the comparisons of texts and values, and the reader of replies that hold quote records.
namespace JuegoComun
{
	inline const TCHAR* const TituloErrorServidor = TEXT("Error en Servidor");
	inline const TCHAR* const MensajeErrorEnvio = TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo.");

	// Only a scheme picks the host: a path that merely holds "http" somewhere is still a path.
	inline bool EsDireccionAbsoluta(const FString& Ruta)
	{
		return Ruta.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase) || Ruta.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase);
	}

	inline bool SinRespuesta(const FHttpResponsePtr& Respuesta, bool bConectado) { return !bConectado || !Respuesta.IsValid(); }

	inline bool MismoTexto(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }

	inline bool MismoValor(const FDatosGrafico& A, const FDatosGrafico& B)
	{
		return MismoTexto(A.ISIN, B.ISIN) && MismoTexto(A.Plaza, B.Plaza);
	}

	// A reply read field by field, some of whose fields are twenty-field quote records.
	struct FLectorRespuesta
	{
		explicit FLectorRespuesta(const FString& InTexto) : Texto(InTexto), Lector(InTexto) {}

		bool Sigue() const { return !Lector.Agotado(); }
		// A twenty-field quote record that starts right after the current field.
		FDatosGrafico Cotizacion()
		{
			const int32 Corchete = Lector.Posicion();
			FDatosGrafico Registro = UZendavoGameInstance::ParseaDatosGrafico(Texto, Corchete + 1, Corchete);
			const bool bCortado = Registro.PosicionFin <= Corchete || Registro.PosicionFin >= Texto.Len();
			Lector = FLectorCampos(Texto, bCortado ? Texto.Len() : Registro.PosicionFin);
			return Registro;
		}

		const FString& Texto;
		FLectorCampos Lector;
	};
}
