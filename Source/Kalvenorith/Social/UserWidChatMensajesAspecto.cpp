// The message list's looks: the two colour sets of a row, its text styles, the change colour, the
// new-message highlight and its fade, the thread-reply border and the emoji conversion.
#include "Engine/GameFramework/World.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidMenChat.h"
#include "UMG/UMG.h"

namespace
{
	// A border colour written as sRGB hexadecimal, as the border takes it.
	FLinearColor Borde(const TCHAR* Hex) { return FLinearColor(FColor::FromHex(Hex)); }
	// The byte goes through FColor and so through the sRGB curve, unlike in Gris: BordeGris(35) is
	// about 0.017 in linear light, while Gris(35) would be 0.137.
	FLinearColor BordeGris(uint8 N) { return FLinearColor(FColor(N, N, N, 255)); }
	// A text colour written as hexadecimal: each byte over 255, used as it is.
	FLinearColor Texto(const TCHAR* Hex) { return FColor::FromHex(Hex).ReinterpretAsLinear(); }
	FLinearColor Gris(float N) { return FLinearColor(N / 255.f, N / 255.f, N / 255.f, 1.f); }
	const FLinearColor Cian(0.f, 200.f / 255.f, 240.f / 255.f, 1.f);
	const FLinearColor Negro(0.f, 0.f, 0.f, 1.f);
	const FLinearColor ColorSeparador(0.4f, 0.3f, 0.3f, 0.4f);

	void ColorBorde(const UUserWidget* Fila, const TCHAR* Nombre, const FLinearColor& Color)
	{
		if (UBorder* B = ShellUtil::Hijo<UBorder>(Fila, Nombre))
		{
			B->SetBrushColor(Color);
		}
	}

	void ColorTexto(const UUserWidget* Fila, const TCHAR* Nombre, const FLinearColor& Color)
	{
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(Fila, Nombre))
		{
			T->SetColorAndOpacity(FSlateColor(Color));
		}
	}

	void ColorImagen(const UUserWidget* Fila, const TCHAR* Nombre, const FLinearColor& Color)
	{
		if (UImage* I = ShellUtil::Hijo<UImage>(Fila, Nombre))
		{
			I->SetColorAndOpacity(Color);
		}
	}

	// The fade of a live row's border: each rule's colour becomes the next, newest last.
	struct FPasoDesvanecido
	{
		FLinearColor De;
		FLinearColor A;
	};
}

// Builds the key into the HUD's EstilosTexto from size, highlight and theme: size 1, dark, plain
// gives RichTextStyle14W, and size 0, light, highlighted gives RichTextStylePre. A quote shares
// one table between highlighted and plain rows, except at size 2 in the dark: RichTextStylePre14W
// against RichTextStyle14W.
FString UUserWidChatMensajes::TablaEstilo(int32 Tamano, bool bOscuro, bool bDestacado, bool bRespuesta)
{
	FString Nombre;
	if (bRespuesta)
	{
		// The largest size quotes in the plain 14 point sets, the highlighted dark one in its own.
		Nombre = Tamano == 2 ? (bOscuro && bDestacado ? TEXT("RichTextStylePre14") : TEXT("RichTextStyle14"))
		                     : (Tamano == 1 ? TEXT("RichTextStyleIta14") : TEXT("RichTextStyleIta"));
	}
	else
	{
		Nombre = bDestacado ? TEXT("RichTextStylePre") : TEXT("RichTextStyle");
		Nombre += Tamano == 2 ? TEXT("18") : (Tamano == 1 ? TEXT("14") : TEXT(""));
	}
	return bOscuro ? Nombre + TEXT("W") : Nombre;
}

// Restyles the message and its quote separately, reading the theme from Dark, so Dark must be set
// before the call. Without a row or a HUD nothing changes, and a key missing from EstilosTexto
// leaves that text block with the style it had.
void UUserWidChatMensajes::PonEstilos(UUserWidMenChat* Fila, int32 Tamano)
{
	if (Fila == nullptr)
	{
		return;
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	if (Hud == nullptr)
	{
		return;
	}
	const bool bDestacado = Fila->Mensaje.MarcaAutor == 1;
	for (const bool bRespuesta : {false, true})
	{
		URichTextBlock* Rico = ShellUtil::Hijo<URichTextBlock>(Fila, bRespuesta ? TEXT("RichMensajeRespuesta") : TEXT("RichMensaje"));
		const TObjectPtr<UDataTable>* Tabla = Hud->EstilosTexto.Find(TablaEstilo(Tamano, Dark == 1, bDestacado, bRespuesta));
		if (Rico && Tabla && *Tabla)
		{
			Rico->SetTextStyleSet(Tabla->Get());
		}
	}
}

void UUserWidChatMensajes::PonerTextoGrande(UUserWidMenChat* Fila) { PonEstilos(Fila, 0); }

void UUserWidChatMensajes::PonerTextoPequeno(UUserWidMenChat* Fila) { PonEstilos(Fila, 1); }

void UUserWidChatMensajes::PonerTextoMuyGrande(UUserWidMenChat* Fila) { PonEstilos(Fila, 2); }

void UUserWidChatMensajes::PonerEstiloTexto(UUserWidMenChat* Fila)
{
	PonEstilos(Fila, TamanoTexto == 1 || TamanoTexto == 2 ? TamanoTexto : 0);
}

// Switches the list to dark before it looks at the row, so a null row still changes the mode;
// PonerEstiloTexto below reads Dark to choose its tables.
void UUserWidChatMensajes::PonerColoresDark(UUserWidMenChat* Fila, int32 En3D)
{
	Dark = 1;
	if (Fila == nullptr)
	{
		return;
	}
	ColorBorde(Fila, TEXT("Border1"), Borde(En3D == 1 ? TEXT("7F7F7Faa") : TEXT("4F4F4Faa")));
	ColorBorde(Fila, TEXT("BorderRespuesta"), Borde(TEXT("5E5F5FFF")));
	ColorBorde(Fila, TEXT("BorderRespuesta1"), Borde(TEXT("5E5F5FFF")));
	PonerEstiloTexto(Fila);
	ColorBorde(Fila, TEXT("Border"), BordeGris(En3D == 1 ? 65 : 35));
	ColorTexto(Fila, TEXT("UserName"), Cian);
	ColorTexto(Fila, TEXT("Hora"), Gris(180));
	ColorTexto(Fila, TEXT("Ticker"), FLinearColor(0.f, 1.f, 1.f, 1.f));
	ColorTexto(Fila, TEXT("TextEstrellasPun"), Gris(200));
	ColorTexto(Fila, TEXT("UserNameRespuesta"), Cian);
	for (const TCHAR* Nombre : {TEXT("Ticker_1"), TEXT("HoraRespuesta"), TEXT("RespuetasNum")})
	{
		ColorTexto(Fila, Nombre, Gris(180));
	}
	ColorTexto(Fila, TEXT("TextEstrellasNum"), Gris(150));
	ColorTexto(Fila, TEXT("VerTodas"), Cian);
	ColorTexto(Fila, TEXT("ButLinkNoticia"), Cian);
	ColorTexto(Fila, TEXT("TextEstrellasPunMen"), Gris(200));
	ColorTexto(Fila, TEXT("TextEstrellasNumMen"), Gris(150));
	ColorImagen(Fila, TEXT("Separator"), ColorSeparador);
	ColorTexto(Fila, TEXT("Porcentaje"), ColorCambio(Fila->Mensaje.Porcentaje, true));
}

// The light twin of PonerColoresDark. Both must cover the same child names, or a row switched from
// one theme to the other would keep a colour of the old one.
void UUserWidChatMensajes::PonerColoresLight(UUserWidMenChat* Fila, int32 En3D)
{
	Dark = 0;
	if (Fila == nullptr)
	{
		return;
	}
	ColorBorde(Fila, TEXT("Border1"), Borde(TEXT("CACACA88")));
	ColorBorde(Fila, TEXT("BorderRespuesta"), Borde(TEXT("EBEEF7FF")));
	ColorBorde(Fila, TEXT("BorderRespuesta1"), Borde(TEXT("EBEEF7FF")));
	PonerEstiloTexto(Fila);
	ColorBorde(Fila, TEXT("Border"), Borde(En3D == 1 ? TEXT("ddddddff") : TEXT("ffffffff")));
	for (const TCHAR* Nombre : {TEXT("UserName"), TEXT("Ticker"), TEXT("UserNameRespuesta"), TEXT("VerTodas"), TEXT("ButLinkNoticia")})
	{
		ColorTexto(Fila, Nombre, Texto(TEXT("111111FF")));
	}
	ColorTexto(Fila, TEXT("Hora"), Texto(TEXT("151515FF")));
	for (const TCHAR* Nombre :
	    {TEXT("TextEstrellasPun"), TEXT("Ticker_1"), TEXT("HoraRespuesta"), TEXT("RespuetasNum"), TEXT("TextEstrellasPunMen")})
	{
		ColorTexto(Fila, Nombre, Negro);
	}
	ColorTexto(Fila, TEXT("TextEstrellasNum"), Gris(60));
	ColorTexto(Fila, TEXT("TextEstrellasNumMen"), Gris(60));
	ColorImagen(Fila, TEXT("Separator"), ColorSeparador);
	ColorTexto(Fila, TEXT("Porcentaje"), ColorCambio(Fila->Mensaje.Porcentaje, false));
}

// Paints the whole theme first and the mode's border after it, because both theme methods set
// Border too and would wipe the highlight.
void UUserWidChatMensajes::AplicaAspecto(UUserWidMenChat* Fila, int32 Modo)
{
	if (Dark == 1)
	{
		PonerColoresDark(Fila, AnfitrionEn3D() ? 1 : 0);
	}
	else
	{
		PonerColoresLight(Fila, AnfitrionEn3D() ? 1 : 0);
	}
	if (Modo == 0)
	{
		// Marks that a fade is running. The colour below has to equal the last De of Oscuro or
		// Claro in Desvanece, since the fade finds its place by comparing colours.
		bDesvaneciendo = true;
		ColorBorde(Fila, TEXT("Border"), Dark == 1 ? Borde(TEXT("aa1818FF")) : FLinearColor(FColor(252, 211, 132, 255)));
	}
	else if (Modo == 26)
	{
		// A fixed grey that stays: Desvanece skips rows whose Modo is not 0.
		ColorBorde(Fila, TEXT("Border"), BordeGris(Dark == 1 ? 90 : 200));
	}
}

void UUserWidChatMensajes::Desvanece()
{
	const UWorld* Mundo = GetWorld();
	const float Ahora = Mundo ? float(Mundo->GetTimeSeconds()) : 0.0f;
	// Steps are more than four seconds of world time apart: after one at 10.0, a call at 14.0 does
	// nothing and one at 14.1 goes on.
	if (Ahora <= UltimoDesvanecido + 4.0f)
	{
		return;
	}
	UltimoDesvanecido = Ahora;
	// Lowered here and raised again by the last loop if some border still has a step to go, so the
	// flag falls by itself once the fades are over.
	bDesvaneciendo = false;
	if (Filas.Num() < 2)
	{
		return;
	}
	// Listed from the last step to the first. A light highlight runs from 252,211,132 to
	// 255,226,169 to 255,240,191 to white, so three steps finish it.
	const FPasoDesvanecido Claro[] = {{FLinearColor(FColor(255, 240, 191, 255)), FLinearColor(FColor(255, 255, 255, 255))},
	    {FLinearColor(FColor(255, 226, 169, 255)), FLinearColor(FColor(255, 240, 191, 255))},
	    {FLinearColor(FColor(252, 211, 132, 255)), FLinearColor(FColor(255, 226, 169, 255))}};
	const FPasoDesvanecido Oscuro[] = {{Borde(TEXT("500a0EaF")), BordeGris(35)}, {Borde(TEXT("880E0EFF")), Borde(TEXT("500a0EaF"))},
	    {Borde(TEXT("aa1818FF")), Borde(TEXT("880E0EFF"))}};
	for (int32 I = Filas.Num() - 1; I >= 0; --I)
	{
		UBorder* B = Filas[I].Modo == 0 ? Filas[I].Borde : nullptr;
		if (B == nullptr)
		{
			continue;
		}
		// Tried newest last: a row moves one step per call.
		for (const FPasoDesvanecido& Paso : Dark == 1 ? Oscuro : Claro)
		{
			// The exact comparison holds because both sides come from the same conversion. A dark
			// border at 880E0EFF fails the first test, becomes 500a0EaF at the second and fails
			// the third; in the reverse order it would run on to grey 35 in this same call.
			if (B->GetBrushColor() == Paso.De)
			{
				B->SetBrushColor(Paso.A);
			}
		}
		for (const FPasoDesvanecido& Paso : Dark == 1 ? Oscuro : Claro)
		{
			bDesvaneciendo = bDesvaneciendo || B->GetBrushColor() == Paso.De;
		}
	}
}

// Swaps the spans one emoji number at a time: the span of number 3 becomes an img tag with the id
// EmojiChat3.
FString UUserWidChatMensajes::ConvierteEmojis(const FString& Texto)
{
	FString Salida = Texto;
	for (int32 N = 1; N <= FTextoForo::NumEmojis; ++N)
	{
		Salida.ReplaceInline(FTextoForo::SpanEmoji(N), FString::Printf(TEXT("<img id=\"EmojiChat%d\"/>"), N), ESearchCase::IgnoreCase);
	}
	return Salida;
}

// The escape must come first, or it would also treat the img tags added by ConvierteEmojis. The
// search for a span spares plain messages the loop over the emoji numbers.
FString UUserWidChatMensajes::TextoRico(const FString& Texto)
{
	const FString Escapado = FTextoForo::EscapaTextoRico(Texto);
	return Escapado.Contains(TEXT("<span"), ESearchCase::IgnoreCase) ? ConvierteEmojis(Escapado) : Escapado;
}
