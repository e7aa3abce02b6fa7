/*
 * Prepares strings for the social views: encodes what goes into a query, joins paths to a base,
 * escapes what a rich-text block shows, checks relative paths and reads links and times. The
 * helpers are static and keep no state between calls.
 */
#include "Social/TextoForo.h"

#include "Core/String.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

FString FTextoForo::CodificaMensaje(const FString& Texto)
{
	// The replacement must come before the percent-encoding, which would turn the ampersand into
	// %26 and leave nothing to find. So "a&b" becomes "aaajikijb".
	FString Cambiado = Texto.Replace(TEXT("&"), TEXT("aajikij"), ESearchCase::CaseSensitive);
	Cambiado.ReplaceInline(TEXT("'"), TEXT("\""), ESearchCase::CaseSensitive);
	return FGenericPlatformHttp::UrlEncode(Cambiado);
}

FString FTextoForo::CodificaParametro(const FString& Texto) { return FGenericPlatformHttp::UrlEncode(Texto); }

FString FTextoForo::ConBase(const FString& Base, const FString& Ruta)
{
	if (Ruta.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase) || Ruta.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase))
	{
		return Ruta;
	}
	return Base + Ruta;
}

void FTextoForo::Envia(const TSharedRef<IHttpRequest>& Peticion, const FString& Base, const FString& Ruta)
{
	UZendavoGameInstance::PreparaPeticion(*Peticion, ConBase(Base, Ruta));
	// Set after PreparaPeticion, so POST stands whatever verb that call may leave.
	Peticion->SetVerb(TEXT("POST"));
	Peticion->ProcessRequest();
}

FString FTextoForo::SpanEmoji(int32 N) { return FString::Printf(TEXT("<span class=\"Emo%d\">&emsp;</span>"), N); }

FString FTextoForo::EscapaTextoRico(const FString& Texto)
{
	// The spans are looked for once: most texts hold none.
	const bool bSpans = Texto.Contains(TEXT("<span"), ESearchCase::IgnoreCase);
	TArray<FString> Spans;
	if (bSpans)
	{
		for (int32 N = 1; N <= NumEmojis; ++N)
		{
			Spans.Add(SpanEmoji(N));
		}
	}
	FString Salida;
	Salida.GetStorage().reserve(Texto.GetStorage().size() + 16);
	const std::u16string& Fuente = Texto.GetStorage();
	const int32 Longitud = Texto.Len();
	for (int32 I = 0; I < Longitud;)
	{
		const TCHAR C = Fuente[static_cast<size_t>(I)];
		if (bSpans && C == u'<')
		{
			const FString* Encontrado = nullptr;
			// Only a complete span with a number from 1 to 46 matches, in any letter case; other
			// tags fall through to the switch and are escaped. The quotation mark after the number
			// keeps Emo1 from matching the start of Emo12.
			for (const FString& S : Spans)
			{
				if (I + S.Len() <= Longitud && Texto.Mid(I, S.Len()).Equals(S, ESearchCase::IgnoreCase))
				{
					Encontrado = &S;
					break;
				}
			}
			if (Encontrado)
			{
				Salida += Texto.Mid(I, Encontrado->Len());
				// Jumping over the whole span keeps its own "<" and "&" from being escaped.
				I += Encontrado->Len();
				continue;
			}
		}
		switch (C)
		{
		case u'&': Salida += TEXT("&amp;"); break;
		case u'<': Salida += TEXT("&lt;"); break;
		case u'>': Salida += TEXT("&gt;"); break;
		default: Salida.GetStorage().push_back(C); break;
		}
		++I;
	}
	return Salida;
}

bool FTextoForo::EsRutaRelativa(const FString& Ruta)
{
	// Empty text has to be refused here, as the loop below would find no bad character in it and
	// accept it.
	if (Ruta.IsEmpty() || Ruta.StartsWith(TEXT("/")) || Ruta.Contains(TEXT("..")) || Ruta.Contains(TEXT("//")))
	{
		return false;
	}
	for (const TCHAR C : Ruta.GetStorage())
	{
		const bool bValido = (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') || C == u'_' || C == u'-' ||
		                     C == u'.' || C == u'/';
		if (!bValido)
		{
			return false;
		}
	}
	return true;
}

FString FTextoForo::PrimerEnlace(const FString& Texto)
{
	const int32 Inicio = Texto.Find(TEXT("https"), ESearchCase::IgnoreCase);
	if (Inicio == INDEX_NONE)
	{
		return FString();
	}
	const int32 Fin = Texto.Find(TEXT(" "), ESearchCase::CaseSensitive, ESearchDir::FromStart, Inicio);
	return Fin == INDEX_NONE ? Texto.Mid(Inicio) : Texto.Mid(Inicio, Fin - Inicio);
}

FString FTextoForo::HoraDeTicks(int64 Ticks)
{
	// A tick is 100 nanoseconds, and the remainders drop whole days, hours and minutes:
	// 336610000000 ticks give 9 hours, 561 % 60 = 21 minutes and 33661 % 60 = 1 second, shown as
	// 9:21:01.
	const int64 Horas = (Ticks / 36000000000LL) % 24;
	const int64 Minutos = (Ticks / 600000000LL) % 60;
	const int64 Segundos = (Ticks / 10000000LL) % 60;
	return FString::Printf(
	    TEXT("%lld:%02lld:%02lld"), static_cast<long long>(Horas), static_cast<long long>(Minutos), static_cast<long long>(Segundos));
}

void FTextoForo::AvisoSinRespuesta(const UObject* Contexto)
{
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(Contexto))
	{
		J->MuestraAviso(
		    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
	}
}
