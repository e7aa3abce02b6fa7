// What the social tests share: a logged-in desktop with the test transport, forum windows opened
// through the HUD, replies built in the message lists' layouts, and picture bytes.
#pragma once

#include "../Shell/ShellTestSupport.h"

#include "ImageWrapper/IImageWrapperModule.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidMenChat.h"

namespace PruebaForo
{
	// One record of the general layout; an answered message adds the four quoted fields.
	struct FRegistro
	{
		int32 Id = 1;
		FString ISIN = TEXT("ES0113900J37");
		FString Plaza = TEXT("55");
		FString NombreValor = TEXT("SAN");
		int32 Autor = 7;
		FString Variacion = TEXT("1,25");
		FString Adjunto = TEXT("0");
		FString Imagen;
		int32 Destacado = 0;
		int32 VotosUsuario = 0;
		int32 PuntosUsuario = 0;
		FString Nombre = TEXT("ana");
		FString Foto = TEXT("Fotos/ana.png");
		FString Texto = TEXT("Hola");
		FString Hora = TEXT("10:15");
		int32 Responde = 0;
		FString TextoRespuesta = TEXT("Pregunta");
		FString AutorRespuesta = TEXT("luis");
		FString NumRespuestas = TEXT("2");
		FString HoraRespuesta = TEXT("09:00");
		int32 VotosMensaje = 0;
		int32 PuntosMensaje = 0;

		FString Campos() const
		{
			FString T = FString::Printf(TEXT("%d[%s[%s[%s[%d[%s[%s[%s[%d[%d[%d[%s[%s[%s[%s[%d["), Id, *ISIN, *Plaza, *NombreValor, Autor,
			    *Variacion, *Adjunto, *Imagen, Destacado, VotosUsuario, PuntosUsuario, *Nombre, *Foto, *Texto, *Hora, Responde);
			if (Responde != 0)
			{
				T += TextoRespuesta + TEXT("[") + AutorRespuesta + TEXT("[") + NumRespuestas + TEXT("[") + HoraRespuesta + TEXT("[");
			}
			return T + FString::Printf(TEXT("%d[%d["), VotosMensaje, PuntosMensaje);
		}
	};

	// A reply of the general layout: the count, then the records.
	inline FString Pagina(const TArray<FRegistro>& Registros, int32 Cuenta = -1)
	{
		FString T = FString::Printf(TEXT("%d["), Cuenta < 0 ? Registros.Num() : Cuenta);
		for (const FRegistro& R : Registros)
		{
			T += R.Campos();
		}
		return T;
	}

	// Records 1..N of one author on Santander, newest (N) first as the server sends them.
	inline TArray<FRegistro> Mensajes(int32 N, int32 Desde = 1)
	{
		TArray<FRegistro> Lista;
		for (int32 I = Desde + N - 1; I >= Desde; --I)
		{
			FRegistro R;
			R.Id = I;
			R.Texto = FString::Printf(TEXT("Mensaje %d"), I);
			Lista.Add(R);
		}
		return Lista;
	}

	// A small PNG of that size.
	inline TArray<uint8> Png(int32 Ancho, int32 Alto)
	{
		TArray<uint8> Pixeles;
		Pixeles.SetNumZeroed(Ancho * Alto * 4);
		for (int32 I = 0; I < Ancho * Alto; ++I)
		{
			Pixeles[I * 4 + 0] = 40;
			Pixeles[I * 4 + 1] = 120;
			Pixeles[I * 4 + 2] = 200;
			Pixeles[I * 4 + 3] = 255;
		}
		IImageWrapperModule& Modulo = FImageWrapperModule::Get();
		TSharedPtr<IImageWrapper> Imagen = Modulo.CreateImageWrapper(EImageFormat::PNG);
		Imagen->SetRaw(Pixeles.GetData(), Pixeles.Num(), Ancho, Alto, ERGBFormat::BGRA, 8);
		TArray<uint8> Bytes;
		for (const uint8 B : Imagen->GetCompressed())
		{
			Bytes.Add(B);
		}
		return Bytes;
	}
}

// The desktop with a logged-in user and the web server's address set.
class FForoPrueba : public FEscritorioPrueba
{
protected:
	static constexpr const TCHAR* Servidor = TEXT("http://datos.prueba");
	static constexpr const TCHAR* Web = TEXT("http://web.prueba");

	void Prepara(UZendavoGameInstance& J) override
	{
		FEscritorioPrueba::Prepara(J);
		J.UrlServidor = Servidor;
		J.UrlWeb = Web;
	}

	void SetUp() override
	{
		FEscritorioPrueba::SetUp();
		Juego->Logeado = 1;
		Juego->IkUser = TEXT("clave");
		Juego->Personaje.IdUser = 42;
		Juego->Personaje.NombreUser = TEXT("demo");
	}

	static void Entrega() { FHttpModule::Get().Tick(0.f); }

	// Answers the first pending request whose address holds Parte, and delivers it.
	bool Responde(const FString& Parte, const FString& Cuerpo, int32 Codigo = 200)
	{
		const bool Hecho = Transporte->RespondByUrlPart(Parte, Codigo, Cuerpo);
		Entrega();
		return Hecho;
	}

	// Santander's forum window through the HUD; its first page still unanswered.
	UUserWidChat* AbreForo(const TCHAR* ISIN = TEXT("ES0113900J37"), const TCHAR* Nombre = TEXT("SANTANDER"))
	{
		const FDatosGrafico V = PruebaShell::Valor(ISIN, Nombre);
		const int32 I = Hud->AbrirForo(nullptr, &V, -1);
		EXPECT_NE(I, INDEX_NONE);
		UUserWidChat* Chat = I == INDEX_NONE ? nullptr : Hud->VentanasAbiertas[I]->WindChat.Get();
		EXPECT_NE(Chat ? Chat->ChatMensajes.Get() : nullptr, nullptr) << "the first page makes the list";
		return Chat;
	}

	// The forum window with its first page answered by that reply.
	UUserWidChatMensajes* ForoCon(const FString& Cuerpo, UUserWidChat** Chat = nullptr)
	{
		UUserWidChat* Foro = AbreForo();
		if (Chat)
		{
			*Chat = Foro;
		}
		EXPECT_TRUE(Responde(TEXT("/ForoUnreal?Tipo=0"), Cuerpo));
		return Foro ? Foro->ChatMensajes.Get() : nullptr;
	}

	static UWidget* HijoDe(const UUserWidget* W, const TCHAR* Nombre) { return W ? W->GetWidgetFromName(FName(Nombre)) : nullptr; }

	static FString TextoDe(const UUserWidget* W, const TCHAR* Nombre)
	{
		UWidget* H = HijoDe(W, Nombre);
		if (const UTextBlock* T = Cast<UTextBlock>(H))
		{
			return T->GetText().ToString();
		}
		if (const URichTextBlock* R = Cast<URichTextBlock>(H))
		{
			return R->GetText().ToString();
		}
		if (const UEditableTextBase* E = Cast<UEditableTextBase>(H))
		{
			return E->GetText().ToString();
		}
		return TEXT("<none>");
	}

	static bool Visible(const UUserWidget* W, const TCHAR* Nombre)
	{
		const UWidget* H = HijoDe(W, Nombre);
		EXPECT_NE(H, nullptr) << FString(Nombre).ToUtf8();
		return H && H->GetVisibility() != ESlateVisibility::Collapsed && H->GetVisibility() != ESlateVisibility::Hidden;
	}

	// The requests sent so far whose address holds Parte.
	TArray<FString> Pedidas(const FString& Parte) const
	{
		TArray<FString> Urls;
		for (const FHttpTestRequest& R : Transporte->Requests())
		{
			if (R.Url.Contains(Parte))
			{
				Urls.Add(R.Url);
			}
		}
		return Urls;
	}
};
