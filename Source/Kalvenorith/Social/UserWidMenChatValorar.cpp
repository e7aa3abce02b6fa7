// The forum message's rating panel: the votes given, the five stars and the rate request.
#include "Http/Interfaces/IHttpResponse.h"
#include "Render2D/Texture2D.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "Social/UserWidMenChat.h"
#include "Social/UserWidMenPrivado.h"
#include "UMG/UMG.h"

namespace
{
	constexpr const TCHAR* ClaseVoto = TEXT("/Game/Geometry/Meshes/WidgetMenPrivado.WidgetMenPrivado_C");

	void Ver(const UUserWidget* W, const TCHAR* Nombre, ESlateVisibility V) { ShellUtil::Visibilidad(W, Nombre, V); }

	// Builds a vote path with Medio between the message id and the session. For "VotoUnreal", 70
	// and "&IdAmigo=4" it begins "/ForoUnreal?Tipo=VotoUnreal&IdMen=70&IdAmigo=4". J is a
	// reference, so callers must have a game instance.
	FString Ruta(const TCHAR* Tipo, int32 IdMen, const FString& Medio, const UZendavoGameInstance& J)
	{
		return FString::Printf(TEXT("/ForoUnreal?Tipo=%s&IdMen=%d"), Tipo, IdMen) + Medio + TEXT("&Uk=") + J.IkUser + TEXT("&ik=") +
		       FString::FromInt(J.Personaje.IdUser);
	}
}

// A missing game instance counts as not logged in. Callers rely on this: once false comes back,
// the game instance is known to exist and they dereference it without another test.
bool UUserWidMenChat::PideLogin() const
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J && J->Logeado != 0)
	{
		return false;
	}
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->ButLogin();
	}
	return true;
}

FString UUserWidMenChat::NombreValoracion(int32 N)
{
	const TCHAR* const Nombres[] = {TEXT("1-Malo"), TEXT("2-Regular"), TEXT("3-Normal"), TEXT("4-Bueno"), TEXT("5-Excelente")};
	// Ratings start at 1 and the array at 0, so 4 reads Nombres[3], "4-Bueno". Outside 1 to 5 the
	// result is empty and the array is not touched.
	return N >= 1 && N <= 5 ? FString(Nombres[N - 1]) : FString();
}

FString UUserWidMenChat::TextoEstadoVotos(const FString& Estado)
{
	if (Estado == TEXT("0"))
	{
		return FString();
	}
	if (Estado == TEXT("100"))
	{
		return TEXT("Te tiene ignorado");
	}
	if (Estado == TEXT("3"))
	{
		return TEXT("Ya has votado este mensaje");
	}
	if (Estado == TEXT("4"))
	{
		return TEXT("Tus votos:");
	}
	// A status that matches none of the cases above gets the vote limit text.
	return DemasiadosVotos;
}

void UUserWidMenChat::ButValorar()
{
	if (PideLogin())
	{
		return;
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	EnviarPeticion(Ruta(TEXT("VotoVerUnreal"), Mensaje.IdMensaje, FString(), *J), 0);
}

// The reply holds a status, a count and then four fields per vote: stars, name, one that is
// skipped, and date. The reads below must keep that order, since the reader moves forward with
// each one.
void UUserWidMenChat::RespuestaVerVotos(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		FTextoForo::AvisoSinRespuesta(this);
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	if (Cuerpo.IsEmpty() || Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	FLectorCampos Lector(Cuerpo);
	const FString Estado(Lector.Cabecera());
	int64 Cuenta = 0;
	FLectorCampos::TextoAEntero(Lector.Siguiente(), Cuenta);
	UVerticalBox* Votos = ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalBoxVotos"));
	if (Votos)
	{
		Votos->SetVisibility(ESlateVisibility::Visible);
		// Rows from an earlier opening are removed first, or the votes would be listed twice.
		Votos->ClearChildren();
	}
	UClass* Clase = LoadClass<UUserWidget>(nullptr, ClaseVoto);
	// A record cut short ends the list: the count cannot reach past the text.
	for (int64 I = 0; I < Cuenta && Votos && Clase; ++I)
	{
		int64 Estrellas = 0;
		FLectorCampos::TextoAEntero(Lector.Siguiente(), Estrellas);
		const FString Nombre = Lector.LeeTexto();
		Lector.Salta();
		const FString Fecha = Lector.LeeTexto();
		// Tested after the whole record is read and before its row is made, so a truncated record
		// adds no half-filled row.
		if (Lector.Agotado())
		{
			break;
		}
		UUserWidget* Fila = CreateWidget<UUserWidget>(this, Clase);
		if (Fila == nullptr)
		{
			break;
		}
		ShellUtil::PonTexto(Fila, TEXT("TextNombre"), Nombre);
		ShellUtil::PonTexto(Fila, TEXT("TextFecha"), Fecha);
		Votos->AddChild(Fila);
		Ver(Fila, TEXT("RichTexMensa"), ESlateVisibility::Collapsed);
		for (int32 E = 1; E <= 5; ++E)
		{
			// A vote of 3 makes Image1, Image2 and Image3 visible and leaves Image4 and Image5 as
			// the widget's design has them.
			if (Estrellas >= E)
			{
				Ver(Fila, *FString::Printf(TEXT("Image%d"), E), ESlateVisibility::Visible);
			}
		}
		Ver(Fila, TEXT("Separator"), ESlateVisibility::Visible);
		if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(Fila, TEXT("Border")))
		{
			Fondo->SetBrushColor(FLinearColor(1.f, 1.f, 1.f, 0.f));
		}
	}
	const FString Texto = TextoEstadoVotos(Estado);
	// A status other than "0" brings a text, which takes the place of the rating controls. With
	// "0" those controls are left alone.
	if (!Texto.IsEmpty())
	{
		ShellUtil::PonTexto(this, TEXT("TextBlockInfoVoto"), Texto);
		Ver(this, TEXT("TextBlockInfoVoto"), ESlateVisibility::Visible);
		Ver(this, TEXT("HorizontalBoxValorar"), ESlateVisibility::Collapsed);
	}
	// The panel appears once the votes and the text are in place, so opening it depends on a valid
	// reply.
	Ver(this, TEXT("PanelValorar"), ESlateVisibility::Visible);
}

void UUserWidMenChat::EligeEstrellas(int32 N)
{
	for (int32 E = 1; E <= 5; ++E)
	{
		if (UButton* Estrella = ShellUtil::Hijo<UButton>(this, *FString::Printf(TEXT("Button%dValorar"), E)))
		{
			// The style is copied, changed and set back, which keeps the brush sizes and margins
			// of the design and replaces just the pictures.
			FButtonStyle Estilo = Estrella->GetStyle();
			// With N = 3, stars 1 to 3 get TexturaEstrellaBu and stars 4 and 5 get
			// TexturaEstrellaVa.
			UTexture2D* Textura = E <= N ? TexturaEstrellaBu.Get() : TexturaEstrellaVa.Get();
			Estilo.Normal.SetResourceObject(Textura);
			// The star under the pointer shows the choice too.
			Estilo.Hovered.SetResourceObject(Textura);
			Estilo.Pressed.SetResourceObject(Textura);
			Estrella->SetStyle(Estilo);
		}
	}
	// Remembered for OnButtonValorar, which sends this number.
	Valoracion = N;
	ShellUtil::PonTexto(this, TEXT("TextValorar"), NombreValoracion(N));
}

void UUserWidMenChat::OnButton1Valorar() { EligeEstrellas(1); }

void UUserWidMenChat::OnButton2Valorar() { EligeEstrellas(2); }

void UUserWidMenChat::OnButton3Valorar() { EligeEstrellas(3); }

void UUserWidMenChat::OnButton4Valorar() { EligeEstrellas(4); }

void UUserWidMenChat::OnButton5Valorar() { EligeEstrellas(5); }

void UUserWidMenChat::OnButtonValorar()
{
	// The login test comes first, so a logged-out user gets the login window even with no star
	// chosen. Valoracion 0 means no choice yet, and nothing is sent.
	if (PideLogin() || Valoracion == 0)
	{
		return;
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// The rating travels in the IdAmigo parameter: four stars give "&IdAmigo=4".
	EnviarPeticion(Ruta(TEXT("VotoUnreal"), Mensaje.IdMensaje, FString::Printf(TEXT("&IdAmigo=%d"), Valoracion), *J), 1);
	// The controls are hidden before the reply arrives, so the same vote is not sent twice by a
	// second click.
	Ver(this, TEXT("HorizontalBoxValorar"), ESlateVisibility::Collapsed);
}

void UUserWidMenChat::RespuestaVotar(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		FTextoForo::AvisoSinRespuesta(this);
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	// The body "0" means the vote was accepted; a different body shows the vote limit text.
	const bool bTomado = Respuesta->GetContentAsString().Equals(TEXT("0"), ESearchCase::IgnoreCase);
	ShellUtil::PonTexto(this, TEXT("TextBlockInfoVoto"), bTomado ? VotoCorrecto : DemasiadosVotos);
	Ver(this, TEXT("TextBlockInfoVoto"), ESlateVisibility::Visible);
}

void UUserWidMenChat::OnButtonCerrarValorar()
{
	// Clearing the choice means a star has to be picked again before the next vote can be sent.
	Valoracion = 0;
	Ver(this, TEXT("PanelValorar"), ESlateVisibility::Collapsed);
	Ver(this, TEXT("VerticalBoxVotos"), ESlateVisibility::Collapsed);
}
