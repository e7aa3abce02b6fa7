#pragma once

#include "Core/CoreMinimal.h"
#include "Http/Interfaces/IHttpRequest.h"

class UObject;

// The texts of the social views: what goes into a request, what a rich-text row shows, and what
// of a reply may become an address.
class FTextoForo
{
public:
	// A typed message as it goes after "&Men=": "&" becomes "aajikij", an apostrophe a double
	// quotation mark, then every byte of its UTF-8 but letters, digits and "-_.~" is percent-encoded.
	static FString CodificaMensaje(const FString& Texto);
	// A field of a reply (an ISIN, a market code) as it goes into a query.
	static FString CodificaParametro(const FString& Texto);
	// The data server's address in front of a path, unless the path is already a web address.
	static FString ConBase(const FString& Base, const FString& Ruta);
	// Sends a request of the social views: the base in front as above, blanks as "%20", POST with the
	// terminal's headers and no body.
	static void Envia(const TSharedRef<IHttpRequest>& Peticion, const FString& Base, const FString& Ruta);
	// A text as the rich-text blocks show it: every "&", "<" and ">" escaped, so that nobody's text
	// restyles the list, except the server's emoji spans, which the emoji conversion turns into images.
	static FString EscapaTextoRico(const FString& Texto);
	// A path that may follow one of the web server's folders: letters, digits and "_", "-", ".", "/";
	// no "..", no "//", no leading "/", no scheme, query or fragment. An empty path is not one.
	static bool EsRutaRelativa(const FString& Ruta);
	// The text's first "https" link, up to the next space or the end; empty without one.
	static FString PrimerEnlace(const FString& Texto);
	// The clock time of date-time ticks: hours without a leading zero, two-digit minutes and seconds.
	static FString HoraDeTicks(int64 Ticks);
	// The notice of a social request that got no response.
	static void AvisoSinRespuesta(const UObject* Contexto);
	// The span of emoji N (1 to 46) as the server sends it inside a message text.
	static FString SpanEmoji(int32 N);
	static constexpr int32 NumEmojis = 46;
};
