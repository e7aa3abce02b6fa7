// The saved window sets: restoring the desktop's set and a window's geometry, saving the windows and the 3D monitors.

#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/Components/WidgetComponent.h"
#include "Market/UserWidInformacion.h"
#include "Market/UserWidMercado.h"
#include "Market/UserWidNoticias.h"
#include "Market/UserWidTicks.h"
#include "Session/GraficoDefectoDef.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/HUDZendavoInterno.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChat.h"
#include "Json/JsonObjectConverter.h"

using namespace HUDZendavoInterno;

namespace
{
	// The dark flag and the text size of a monitor's content; 0 and 0 when it shows none of that class.
	template <typename T>
	FIntPoint FormatosDe(const UObject* Contenido)
	{
		// A null content also ends in 0 and 0, since Cast passes null through.
		const T* Panel = Cast<T>(Contenido);
		return Panel ? FIntPoint(Panel->Oscuro, Panel->Grande) : FIntPoint(0, 0);
	}

	// The forum panel names its flags apart: its theme and its text-size step.
	template <>
	FIntPoint FormatosDe<UUserWidChat>(const UObject* Contenido)
	{
		const UUserWidChat* Panel = Cast<UUserWidChat>(Contenido);
		return Panel ? FIntPoint(Panel->Dark, Panel->TamanoTexto) : FIntPoint(0, 0);
	}
}

// Runs once per session: SesionLista stops later calls, which would otherwise close the user's
// windows and open the saved set again.
void AHUDZendavo::RestauraVentanas()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr || J->SesionLista)
	{
		return;
	}
	CierraVentanas();
	FGraficoDefectoDef Defecto;
	Defecto.GraficoAjustadoDividendo = 1;
	Defecto.TipoGrafico = 4;
	Defecto.MostrarAlarmas = 1;
	Defecto.MostrarCarteras = 1;
	Defecto.MostrarPrimer = 1;
	Defecto.VerPivotsPoint = 1;
	Defecto.MostrarSoportes = 1;
	Defecto.MostrarUltimo = 1;
	Defecto.VeoCotizacion = 1;
	Defecto.FormatoDark = 0;
	Defecto.FormatoLarge = 0;
	Defecto.MostrarPosiciones = 1;
	Defecto.Logaritmico = 0;
	// The reading starts from the defaults, so a field absent from the text keeps its default.
	// Defecto is replaced only if the whole text converts, so a failed reading cannot leave
	// half-filled settings.
	FGraficoDefectoDef Leido = Defecto;
	if (FJsonObjectConverter::JsonObjectStringToUStruct(J->VenGraficoIns.Para1String, &Leido))
	{
		Defecto = Leido;
	}
	J->GraficoDefecto = Defecto;

	VentanasGuardadas = FDatosVentanas();
	FDatosVentanas Leidas;
	if (FJsonObjectConverter::JsonObjectStringToUStruct(J->VentanasValor2D, &Leidas))
	{
		VentanasGuardadas = Leidas;
	}
	for (int32 I = 0; I != VentanasGuardadas.Ventanas && I < VentanasGuardadas.Tipo.Num(); ++I)
	{
		switch (VentanasGuardadas.Tipo[I])
		{
		case 0: AbrirForo(nullptr, nullptr, I); break;
		case 1: AbrirGrafico(nullptr, nullptr, I, 0); break;
		case 2: AbrirTicks(nullptr, nullptr, I, 0); break;
		case 3: AbrirMercado(FString(), FString(), FString(), I); break;
		case 4: AbrirCarteras(I); break;
		case 5: AbrirAlarmas(I); break;
		case 6: AbrirUsuario(I, FString(), 0, 0); break;
		case 7: AbrirInformacion(nullptr, nullptr, I); break;
		case 8: AbrirNoticias(nullptr, nullptr, I); break;
		case 12: AbrirMalla(I, FString(), 0); break;
		case 13: AbrirTecnico(nullptr, nullptr, I); break;
		default: break;
		}
	}
	// Set before a pending link is handed over, so the session already counts as ready when
	// DeepLink runs.
	J->SesionLista = true;
	if (!J->DeepLinkPendiente.IsEmpty())
	{
		// The link is held back only while an automatic login can still happen: AutoLogin is on, a
		// user name and password are stored, and Logeado is not yet 1. With an empty password, for
		// instance, it is delivered at once.
		const bool Entregar = !J->AutoLogin || J->Personaje.NombreUser.IsEmpty() || J->Pass.IsEmpty() || J->Logeado == 1;
		if (Entregar)
		{
			J->DeepLink(J->DeepLinkPendiente);
		}
	}
	J->PedirDiaCompleto = true;
	if (UScrollBox* Barra = ShellUtil::Hijo<UScrollBox>(MenuAbajo, TEXT("ScrollBoxVenMin")))
	{
		Barra->ScrollToStart();
	}
}

// IndiceVentana is a place in the open list and IndiceGuardado one in the saved arrays; the two
// can differ. A negative saved index changes nothing. Each array is checked on its own, so a set
// with a short or missing array still restores the rest.
void AHUDZendavo::AplicaVentanaGuardada(int32 IndiceVentana, int32 IndiceGuardado)
{
	if (!VentanasAbiertas.IsValidIndex(IndiceVentana))
	{
		return;
	}
	UUserWidgetVetana* W = VentanasAbiertas[IndiceVentana].Get();
	const FDatosVentanas& G = VentanasGuardadas;
	if (W == nullptr || IndiceGuardado < 0)
	{
		return;
	}
	if (G.GuardoSizeVentana.IsValidIndex(IndiceGuardado))
	{
		W->PonerTamano(G.GuardoSizeVentana[IndiceGuardado].X, G.GuardoSizeVentana[IndiceGuardado].Y);
	}
	if (G.GuardoPosVentana.IsValidIndex(IndiceGuardado))
	{
		W->Mover(G.GuardoPosVentana[IndiceGuardado].X, G.GuardoPosVentana[IndiceGuardado].Y);
	}
	// The box colour and caption are set before the saved dark flag is applied; in the other order
	// they would overwrite what ButDark changes on them.
	if (UBorder* Caja = ShellUtil::Hijo<UBorder>(W, TEXT("BorderCaja")))
	{
		Caja->SetBrushColor(FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("9CBCFFCC"))));
	}
	ShellUtil::PonTexto(W, TEXT("TextDark"), TEXT("Dark"));
	if (G.FormatoDark.IsValidIndex(IndiceGuardado) && G.FormatoDark[IndiceGuardado] == 1)
	{
		W->ButDark();
	}
	W->PonerDarkTodo();
	if (G.FormatoLarge.IsValidIndex(IndiceGuardado))
	{
		W->FormatoLarge = G.FormatoLarge[IndiceGuardado];
		W->PonerTamanoTexto();
	}
	// The four values are taken together or not at all, so old and saved geometry are not mixed.
	if (G.WidDerecha.IsValidIndex(IndiceGuardado) && G.WidArriba.IsValidIndex(IndiceGuardado) && G.DifXWid.IsValidIndex(IndiceGuardado) &&
	    G.DifYWid.IsValidIndex(IndiceGuardado))
	{
		W->Geometria.WidDerecha = G.WidDerecha[IndiceGuardado];
		W->Geometria.WidArriba = G.WidArriba[IndiceGuardado];
		W->Geometria.DifXWid = G.DifXWid[IndiceGuardado];
		W->Geometria.DifYWid = G.DifYWid[IndiceGuardado];
	}
	// Comes after the size and position, so the frame has its saved geometry before it is folded
	// away. Only state 2 is acted on here; on a phone the window is minimised whatever state was
	// saved.
	if (G.IsMaxiMini.IsValidIndex(IndiceGuardado) && G.IsMaxiMini[IndiceGuardado] == 2)
	{
		W->ButMinimize();
	}
	if (EsMovilHUD)
	{
		W->ButMinimize();
	}
	if (G.Nombre.IsValidIndex(IndiceGuardado))
	{
		ShellUtil::PonTexto(W, TEXT("TextNombreCabecera"), G.Nombre[IndiceGuardado]);
		ShellUtil::PonTexto(W->VentanaMini.Get(), TEXT("TextNombreCabecera"), G.Nombre[IndiceGuardado]);
	}
}

// Fields missing from the set come back empty, so an index such as -1 gives a record with no ISIN,
// market or name.
FDatosGrafico AHUDZendavo::Guardado(int32 I) const
{
	FDatosGrafico Registro;
	const FDatosVentanas& G = VentanasGuardadas;
	Registro.ISIN = G.ISIN.IsValidIndex(I) ? G.ISIN[I] : FString();
	Registro.Plaza = G.Plaza.IsValidIndex(I) ? G.Plaza[I] : FString();
	Registro.NombreLargo = G.Nombre.IsValidIndex(I) ? G.Nombre[I] : FString();
	return Registro;
}

// Turns the open windows into parallel arrays, writes them as JSON into the game instance and
// saves. Without a session it calls for the login and stores nothing.
void AHUDZendavo::ButSave()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	if (J->Logeado == 0)
	{
		ButLogin();
		return;
	}
	// A set holds the first ten windows of the list.
	constexpr int32 MaximoVentanas = 10;
	TArray<const UUserWidgetVetana*> Abiertas;
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : VentanasAbiertas)
	{
		// Null entries take up none of the ten places.
		if (Entrada && Abiertas.Num() < MaximoVentanas)
		{
			Abiertas.Add(Entrada.Get());
		}
	}
	FDatosVentanas Set;
	Set.Ventanas = Abiertas.Num();
	// Each pass adds exactly one element to each array, blank where it does not apply, so one
	// index means the same window in all of them. A new field must follow this too, or later
	// windows would read their neighbour's value.
	for (const UUserWidgetVetana* W : Abiertas)
	{
		const int32 Tipo = W->Tipo;
		Set.Tipo.Add(Tipo);
		FString Documento;
		if (Tipo == 1 && W->WindGrafico)
		{
			Documento = W->WindGrafico->GuardarXml(FString(), 0, 2);
		}
		else if (Tipo == 12 && W->WindMalla)
		{
			Documento = W->WindMalla->GuardarXml();
		}
		Set.ConfiXML.Add(Documento);
		FString Codigo = W->Valor.ISIN;
		FString Mercado = W->Valor.Plaza;
		// A forum window not tied to a stock is saved without codes, even if its frame still holds
		// those of an earlier one.
		if (Tipo == 0 && !(W->WindChat && W->WindChat->ForoValor == 1))
		{
			Codigo.Empty();
			Mercado.Empty();
		}
		else if (Tipo == 6)
		{
			// A user page reuses the two code fields: another user's name goes in ISIN and their
			// number in Plaza. The user's own page leaves both empty.
			const bool Ajena = W->WindUser && W->WindUser->OtroUsuario == 1;
			Codigo = Ajena ? W->WindUser->NombreUsuario : FString();
			// A plain number: separators would read back as another number.
			Mercado = Ajena ? FString::FromInt(W->WindUser->IdUsuario) : FString();
		}
		Set.ISIN.Add(Codigo);
		Set.Plaza.Add(Mercado);
		Set.GuardoPosVentana.Add(W->DamePosicion());
		Set.GuardoSizeVentana.Add(W->DameTamano());
		Set.IsWindow.Add(W->EnVentanaNativa);
		Set.IsMaxiMini.Add(W->Geometria.IsMaxiMini);
		Set.FormatoDark.Add(W->FormatoDark);
		Set.FormatoLarge.Add(W->FormatoLarge);
		Set.WidDerecha.Add(W->Geometria.WidDerecha);
		Set.WidArriba.Add(W->Geometria.WidArriba);
		Set.DifXWid.Add(W->Geometria.DifXWid);
		Set.DifYWid.Add(W->Geometria.DifYWid);
		const UTextBlock* Titulo = ShellUtil::Hijo<UTextBlock>(W, TEXT("TextNombreCabecera"));
		Set.Nombre.Add(Titulo ? Titulo->GetText().ToString() : FString());
	}
	FString Json;
	FJsonObjectConverter::UStructToJsonObjectString(Set, Json);
	J->VentanasValor2D = Json;
	// Emptied and read back from the text just written, so the copy in memory holds what a later
	// load of that text would give.
	J->Ventanas2D = FDatosVentanas();
	FJsonObjectConverter::JsonObjectStringToUStruct(J->VentanasValor2D, &J->Ventanas2D);
	J->GuardarPartida();
}

void AHUDZendavo::ButSave3d()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	const bool Valor = J->Modo == 5;
	const bool Oficina = J->Modo == 3;
	// Monitors are gathered only in modes 5 and 3; in other modes the method goes straight to
	// GuardarPartida.
	if (Valor || Oficina)
	{
		const FString Marca = Valor ? TEXT("Grafico") : TEXT("GraficoWork");
		// What a monitor's widget shows, first match first; the office tests fewer contents.
		struct FContenido
		{
			UClass* Clase;
			int32 Tipo;
			bool EnOficina;
		};
		const FContenido Contenidos[] = {{ClaseTicks.Get(), 2, true}, {ClaseChat.Get(), 0, true}, {ClaseInfo.Get(), 7, false},
		    {ClaseNoticias.Get(), 8, false}, {ClaseTecnico.Get(), 13, false}, {ClaseMercado.Get(), 3, true}, {ClaseGrafico.Get(), 1, true}};
		FDatosActorGra Set;
		for (const TWeakObjectPtr<AGraficoStockActor>& Entrada : J->GraficosMundo)
		{
			const AGraficoStockActor* A = Entrada.Get();
			// The mark is looked for anywhere in the first tag, ignoring case: "GraficoWork2"
			// passes in both modes, "Grafico2" only in mode 5.
			if (A == nullptr || A->Tags.IsEmpty() || !A->Tags[0].ToString().Contains(Marca, ESearchCase::IgnoreCase))
			{
				continue;
			}
			const UClass* Mostrada = A->MyWidgetGra ? A->MyWidgetGra->WidgetClass : nullptr;
			const UObject* Contenido = A->MyWidgetGra ? A->MyWidgetGra->Widget.Get() : nullptr;
			// 10 stays when no class in the table matches, including a monitor without a widget.
			int32 Tipo = 10;
			for (const FContenido& C : Contenidos)
			{
				// The test on C.Clase matters: an unset class would otherwise equal the null class
				// of a monitor that shows nothing.
				if (C.Clase && Mostrada == C.Clase && (Valor || C.EnOficina))
				{
					Tipo = C.Tipo;
					break;
				}
			}
			Set.Tipo.Add(Tipo);
			// The chart engine in use: the pane's for a chart window, the monitor's own otherwise.
			const FGraficoMotor* Motor = &A->Motor;
			FIntPoint Formatos(A->Motor.FormatoDark, 0);
			switch (Tipo)
			{
			case 1:
			{
				const UUserWidGrafico* Pane = Cast<UUserWidGrafico>(Contenido);
				// A chart window without its pane or canvas leaves no engine, and the fields read
				// from the engine are then saved as zeros and default dates.
				Motor = Pane && Pane->GrafCanvas ? &Pane->GrafCanvas->Motor : nullptr;
				Formatos = FIntPoint(Motor ? Motor->FormatoDark : 0, 0);
				break;
			}
			case 2: Formatos = FormatosDe<UUserWidTicks>(Contenido); break;
			case 0: Formatos = FormatosDe<UUserWidChat>(Contenido); break;
			case 7: Formatos = FormatosDe<UUserWidInformacion>(Contenido); break;
			case 8: Formatos = FormatosDe<UUserWidNoticias>(Contenido); break;
			case 3: Formatos = FormatosDe<UUserWidMercado>(Contenido); break;
			// The technical summary keeps no formats of its own yet.
			case 13: Formatos = FIntPoint(0, 0); break;
			default: break;
			}
			const FDatosGrafico* Datos = Motor ? Motor->Datos : nullptr;
			Set.FormatoDark.Add(Formatos.X);
			Set.FormatoLarge.Add(Formatos.Y);
			Set.Intradia.Add(Datos ? Datos->Historico : 0);
			Set.TipoGrafico.Add(Motor ? Motor->TipoGrafico : 0);
			Set.Desde.Add(Datos ? Datos->FechaInicio : FDateTime());
			Set.Hasta.Add(Datos ? Datos->FechaFin : FDateTime());
			Set.Nombre.Add(A->Tags[0].ToString());
			Set.ISIN.Add(A->ISIN);
			Set.Plaza.Add(A->Plaza);
			// Grows together with the arrays, so it equals their length; skipped actors leave no
			// gap.
			++Set.Actores;
		}
		// The two modes write to separate texts, so saving the office does not overwrite the other
		// set.
		FString& Destino = Valor ? J->VentanasValorDef : J->VentanasWorkDef;
		FJsonObjectConverter::UStructToJsonObjectString(Set, Destino);
		J->ActoresGuardados = FDatosActorGra();
		FJsonObjectConverter::JsonObjectStringToUStruct(Destino, &J->ActoresGuardados);
	}
	J->GuardarPartida();
}
