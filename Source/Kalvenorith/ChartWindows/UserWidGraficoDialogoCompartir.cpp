/*
 * Checks the text the user types and passes it to the pane, which does the saving. On opening, the
 * dialog takes its pane from the game instance and its mode from that pane, and adapts its labels.
 * While typing, a warning follows the length; on confirming, a refusal keeps the text from being
 * sent. The pane is held weakly, so each button tests it first, and closing is left to the pane.
 */
#include "ChartWindows/UserWidGraficoDialogoCompartir.h"

#include "ChartWindows/UserWidGrafico.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidGraficoDialogoCompartir)
{
	// NativeConstruct binds its events to these functions by name, so a renamed one must change in
	// both places.
	KFUNC(ButCerrar);
	KFUNC(ButOK);
	KFUNC(ButCheckCompartir);
	KFUNC(OnLoginTextChanged);
}

FString UUserWidGraficoDialogoCompartir::Rechazo(int32 Modo, const FString& Texto)
{
	if (Modo == 1)
	{
		// A name of 3 characters is refused and one of 4 passes. Its upper length is not refused
		// here; Aviso just warns from 100 on. A comment passes with 5 to 799 characters.
		return Texto.Len() < 4 ? FString(TEXT("Tienes que poner un nombre de mas de 4 Caracteres")) : FString();
	}
	if (Texto.Len() >= 800)
	{
		return TEXT("NO SE PUEDE ENVIAR HAY MAS DE 800 CARACTERES");
	}
	return Texto.Len() < 5 ? FString(TEXT("Hay que poner un comentario de mas de 5 Caracteres")) : FString();
}

FString UUserWidGraficoDialogoCompartir::Aviso(int32 Modo, const FString& Texto)
{
	if (Modo == 1 && Texto.Len() >= 100)
	{
		return TEXT("Has sobrepasado los 100 caracteres en el mensaje");
	}
	if (Modo == 0 && Texto.Len() >= 800)
	{
		return TEXT("Has sobrepasado los 800 caracteres en el mensaje");
	}
	return FString();
}

void UUserWidGraficoDialogoCompartir::NativeConstruct()
{
	Super::NativeConstruct();
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	ShellUtil::EnlazaBoton(this, TEXT("ButCancel"), this, TEXT("ButCerrar"));
	ShellUtil::EnlazaBoton(this, TEXT("ButOk"), this, TEXT("ButOK"));
	if (UCheckBox* Check = ShellUtil::Hijo<UCheckBox>(this, TEXT("CheckExtenderA")))
	{
		FOnCheckBoxComponentStateChanged::FDelegate Enlace;
		Enlace.BindUFunction(this, FName(TEXT("ButCheckCompartir")));
		// The widget may be constructed more than once, and AddUnique keeps one click from calling
		// the handler twice.
		Check->OnCheckStateChanged.AddUnique(Enlace);
	}
	if (UMultiLineEditableTextBox* Caja = ShellUtil::Hijo<UMultiLineEditableTextBox>(this, TEXT("TextoDibu")))
	{
		FOnEditableTextChangedEvent::FDelegate Enlace;
		Enlace.BindUFunction(this, FName(TEXT("OnLoginTextChanged")));
		Caja->OnTextChanged.AddUnique(Enlace);
	}
	// Both hand-over fields are taken, so no later menu reads a stale opener.
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	UUserWidGrafico* Pane = J ? J->TomaAbridoresMenu().Grafico : nullptr;
	Grafico = Pane;
	Modo = 0;
	// Without a pane the dialog stays in mode 0 and its buttons do nothing.
	if (!Pane)
	{
		return;
	}
	Modo = Pane->TipoCompartir;
	if (Modo == 1)
	{
		ShellUtil::PonTexto(this, TEXT("TextBlockInfoArriba"), TEXT("Escribe un Nombre: (Max 100 Carac)"));
		ShellUtil::PonTexto(this, TEXT("TextBlockLineaA"), TEXT("Compartir Configuracion con los usuarios"));
		ShellUtil::PonTexto(this, TEXT("TextCabecera"), TEXT("GUARDAR CONFIGURACION"));
	}
	else if (!Pane->TextoCompartir.IsEmpty())
	{
		ShellUtil::PonTexto(this, TEXT("TextoDibu"), Pane->TextoCompartir);
	}
}

void UUserWidGraficoDialogoCompartir::ButOK()
{
	UUserWidGrafico* Pane = Grafico.Get();
	const UMultiLineEditableTextBox* Caja = ShellUtil::Hijo<UMultiLineEditableTextBox>(this, TEXT("TextoDibu"));
	if (!Pane || !Caja)
	{
		return;
	}
	const FString Texto = Caja->GetText().ToString();
	const FString Motivo = Rechazo(Modo, Texto);
	if (!Motivo.IsEmpty())
	{
		// The reason is shown and the dialog stays open with the text as typed.
		ShellUtil::PonTexto(this, TEXT("TextInfo"), Motivo);
		return;
	}
	const UCheckBox* Check = ShellUtil::Hijo<UCheckBox>(this, TEXT("CheckExtenderA"));
	// Ticked offers it to everybody, which the server reads as 0.
	const int32 Publico = Check && Check->IsChecked() ? 0 : 1;
	Pane->TextoCompartir = Texto;
	// The pane remembers the text as typed, while the copy sent has each "]" turned into "-":
	// "a]b" goes out as "a-b".
	Pane->GuardarXml(Texto.Replace(TEXT("]"), TEXT("-")), Publico, Modo == 1 ? 1 : 0);
}

void UUserWidGraficoDialogoCompartir::ButCheckCompartir(bool)
{
	if (UUserWidGrafico* Pane = Grafico.Get())
	{
		Pane->Repintar();
	}
}

void UUserWidGraficoDialogoCompartir::OnLoginTextChanged(const FText& Texto)
{
	ShellUtil::PonTexto(this, TEXT("TextInfo"), Aviso(Modo, Texto.ToString()));
}

void UUserWidGraficoDialogoCompartir::ButCerrar()
{
	if (UUserWidGrafico* Pane = Grafico.Get())
	{
		Pane->CerrarMenuCompartir();
	}
}
