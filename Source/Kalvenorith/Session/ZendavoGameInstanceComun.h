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

	// A reply read field by field, some of whose fields are twenty-field quote records. Its lists are
	// counted by the server; a count never makes the reader loop past the text.
	struct FLectorRespuesta
	{
		explicit FLectorRespuesta(const FString& InTexto) : Texto(InTexto), Lector(InTexto) {}

		bool Sigue() const { return !Lector.Agotado(); }
		int32 Entero() { return UZendavoGameInstance::TextoAEntero(Lector.LeeTexto()); }
		float Decimal() { return UZendavoGameInstance::TextoAFloat(Lector.LeeTexto()); }
		FString Cadena() { return Lector.LeeTexto(); }
		void Salta(int32 Campos = 1) { Lector.Salta(Campos); }
		int32 Cuenta()
		{
			const int32 N = Entero();
			return Lector.Agotado() || N < 0 ? 0 : N;
		}
		// A twenty-field quote record that starts right after the current field.
		FDatosGrafico Cotizacion()
		{
			FDatosGrafico Registro;
			Cotizacion(Registro);
			return Registro;
		}
		// The same; false when the text ends inside the record, and nothing is read after it.
		bool Cotizacion(FDatosGrafico& Registro)
		{
			const int32 Corchete = Lector.Posicion();
			Registro = UZendavoGameInstance::ParseaDatosGrafico(Texto, Corchete + 1, Corchete);
			const bool bCortado = Registro.PosicionFin <= Corchete || Registro.PosicionFin >= Texto.Len();
			Lector = FLectorCampos(Texto, bCortado ? Texto.Len() : Registro.PosicionFin);
			return !bCortado;
		}

		const FString& Texto;
		FLectorCampos Lector;
	};
}
