// The home panel's economic calendar: the week strip, the day request and reply, and the look of its three lists.
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Render2D/Texture2D.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

namespace
{
	// Upper limit for each of the three counts in a day reply. 1000 still passes; 1001 rejects the
	// whole reply, so a garbled number can't drive a huge loop.
	constexpr int64 MaxFilasDia = 1000;

	// Both tables share one index, 0 for Monday to 4 for Friday. The label with a day's full date
	// has the name in Dias plus "1", such as TextLunes1.
	const TCHAR* const Botones[5] = {TEXT("ButLunes"), TEXT("ButMartes"), TEXT("ButMiercoles"), TEXT("ButJueves"), TEXT("ButViernes")};
	const TCHAR* const Dias[5] = {TEXT("TextLunes"), TEXT("TextMartes"), TEXT("TextMiercoles"), TEXT("TextJueves"), TEXT("TextViernes")};

	const FLinearColor Blanco(1, 1, 1, 1);
	const FLinearColor Negro(0, 0, 0, 1);
	const FLinearColor Rojo(0.76f, 0, 0, 1);
	const FLinearColor Verde(0, 0.7f, 0, 1);

	// Takes the next field as a count. With the limit at 1000, "12" gives 12, "-3" gives 0 and
	// "1001" returns false, which makes the caller drop the reply.
	bool LeeCuentaDia(FLectorCampos& Lector, int32& Cuenta)
	{
		const std::u16string_view Campo = Lector.Siguiente();
		int64 Valor = 0;
		// The field is read before Agotado is asked, so a reply that ends where a count should
		// stand fails here.
		if (Lector.Agotado() || !FLectorCampos::TextoAEntero(Campo, Valor) || Valor > MaxFilasDia)
		{
			return false;
		}
		// A count of 0 or below leaves its list empty and the next part follows.
		Cuenta = Valor > 0 ? static_cast<int32>(Valor) : 0;
		return true;
	}

	// "0" when the target was lowered, read as decimal-comma numbers; an equal one counts as raised.
	FString Direccion(const FString& Anterior, const FString& Objetivo)
	{
		// From "12,5" to "11,0" the answer is "0", which AplicaAspectoAgenda paints red; from
		// "11,0" to "12,5" it is "1", painted green.
		return UZendavoGameInstance::TextoAFloat(Anterior) > UZendavoGameInstance::TextoAFloat(Objetivo) ? TEXT("0") : TEXT("1");
	}

	// A text missing from the row's design is skipped, so a design may leave out some of the names
	// passed in.
	void PonColor(const UUserWidget* Fila, const TCHAR* Nombre, const FLinearColor& Color)
	{
		if (UTextBlock* Texto = ShellUtil::Hijo<UTextBlock>(Fila, Nombre))
		{
			Texto->SetColorAndOpacity(FSlateColor(Color));
		}
	}

	void PonFondo(const UUserWidget* Fila, const FLinearColor& Color)
	{
		if (UBorder* Borde = ShellUtil::Hijo<UBorder>(Fila, TEXT("Border")))
		{
			Borde->SetBrushColor(Color);
		}
	}

	// Each listed text takes the face of the first one at a new size.
	void PonFuentes(const UUserWidget* Fila, std::initializer_list<const TCHAR*> Nombres, int32 Tamano)
	{
		// The list must hold at least one name, since its first entry is read without a check. If
		// that text is missing from the row, none of the listed texts change.
		const UTextBlock* Modelo = ShellUtil::Hijo<UTextBlock>(Fila, *Nombres.begin());
		if (Modelo == nullptr)
		{
			return;
		}
		// This is a copy, so the face and other settings come from the first text and just the
		// size differs.
		FSlateFontInfo Fuente = Modelo->GetFont();
		Fuente.Size = Tamano;
		for (const TCHAR* Nombre : Nombres)
		{
			if (UTextBlock* Texto = ShellUtil::Hijo<UTextBlock>(Fila, Nombre))
			{
				Texto->SetFont(Fuente);
			}
		}
	}

	void AnadeFila(const UUserWidget* Panel, const TCHAR* Caja, UUserWidget* Fila)
	{
		// With no box or no row nothing is added, and the record simply has no place on screen.
		UVerticalBox* Lista = ShellUtil::Hijo<UVerticalBox>(Panel, Caja);
		if (UVerticalBoxSlot* Ranura = Lista && Fila ? Lista->AddChildToVerticalBox(Fila) : nullptr)
		{
			Ranura->SetPadding(FMargin(0, 6, 0, 0));
		}
	}
}

// Fecha goes in as its label shows it, day/month/year, the form PonSemana writes.
FString UUserWidContenido::RutaAgenda(const FString& Fecha) { return TEXT("/UsersFavoritosUnreal?Tipo=11&Fecha=") + Fecha; }

const TCHAR* UUserWidContenido::BanderaDePais(const FString& Pais)
{
	if (Pais == TEXT("0"))
	{
		return TEXT("/Game/Geometry/Grafico/Banderas/Bandera0.Bandera0");
	}
	// Three codes share one flag. A code not listed here returns null, and the row then keeps the
	// picture its design came with.
	if (Pais == TEXT("1") || Pais == TEXT("4") || Pais == TEXT("5"))
	{
		return TEXT("/Game/Geometry/Grafico/Banderas/Bandera1.Bandera1");
	}
	if (Pais == TEXT("2"))
	{
		return TEXT("/Game/Geometry/Grafico/Banderas/Bandera2.Bandera2");
	}
	if (Pais == TEXT("3"))
	{
		return TEXT("/Game/Geometry/Grafico/Banderas/Bandera3.Bandera3");
	}
	return nullptr;
}

namespace
{
	// Reads the whole reply into Salida; false as soon as it does not parse.
	bool LeeEntera(const FString& Texto, UUserWidContenido::FRespuestaAgenda& Salida)
	{
		// The reply has three parts in fixed order: calendar, recommendations, dividends. Each is
		// a count followed by that many records. The order of the reads below is the format
		// itself: adding, dropping or moving one shifts all fields after it.
		FLectorCampos Lector(Texto);
		int32 A = 0;
		if (!LeeCuentaDia(Lector, A))
		{
			return false;
		}
		for (int32 I = 0; I < A; ++I)
		{
			FFilaAgenda F;
			F.Id = Lector.LeeTexto();
			// Read with its time, unlike the dates of the other two lists, because the row shows
			// the hour and is shaded once that moment has passed.
			F.FechaHora = UZendavoGameInstance::TextoAFechaHora(Lector.LeeTexto());
			F.Pais = Lector.LeeTexto();
			F.Importancia = Lector.LeeTexto();
			F.Nombre = Lector.LeeTexto();
			F.Resultado = Lector.LeeTexto();
			F.Dato = Lector.LeeTexto();
			F.Previsto = Lector.LeeTexto();
			F.Anterior = Lector.LeeTexto();
			// Asked once after the record's last field, so a record cut short is never added.
			if (Lector.Agotado())
			{
				return false;
			}
			Salida.Agenda.Add(std::move(F));
		}
		int32 R = 0;
		if (!LeeCuentaDia(Lector, R))
		{
			return false;
		}
		for (int32 I = 0; I < R; ++I)
		{
			FFilaRecomendacion F;
			F.Id = Lector.LeeTexto();
			F.Fecha = UZendavoGameInstance::TextoAFecha(Lector.LeeTexto());
			F.Valor = Lector.LeeTexto();
			F.ISIN = Lector.LeeTexto();
			F.Plaza = Lector.LeeTexto();
			F.Broker = Lector.LeeTexto();
			F.Anterior = Lector.LeeTexto();
			F.Objetivo = Lector.LeeTexto();
			F.Diferencia = Lector.LeeTexto();
			if (Lector.Agotado())
			{
				return false;
			}
			// Not a field of the reply: it is worked out from the two prices just read, and must
			// therefore come after both.
			F.Direccion = Direccion(F.Anterior, F.Objetivo);
			Salida.Recomendaciones.Add(std::move(F));
		}
		int32 D = 0;
		if (!LeeCuentaDia(Lector, D))
		{
			return false;
		}
		for (int32 I = 0; I < D; ++I)
		{
			FFilaDividendo F;
			F.Id = Lector.LeeTexto();
			F.FechaDescuento = UZendavoGameInstance::TextoAFecha(Lector.LeeTexto());
			F.FechaAbono = UZendavoGameInstance::TextoAFecha(Lector.LeeTexto());
			F.Valor = Lector.LeeTexto();
			F.ISIN = Lector.LeeTexto();
			F.Plaza = Lector.LeeTexto();
			F.Importe = Lector.LeeTexto();
			F.Rentabilidad = Lector.LeeTexto();
			if (Lector.Agotado())
			{
				return false;
			}
			Salida.Dividendos.Add(std::move(F));
		}
		return true;
	}
}

bool UUserWidContenido::LeeRespuestaAgenda(const FString& Texto, FRespuestaAgenda& Salida)
{
	// LeeEntera appends to the lists, so whatever the caller left in Salida has to go first.
	Salida = FRespuestaAgenda();
	// Nothing of a reply that does not parse whole is kept.
	if (!LeeEntera(Texto, Salida))
	{
		// By now some records may already be in: a reply cut in its dividends has filled the
		// calendar and the recommendations.
		Salida = FRespuestaAgenda();
		return false;
	}
	return true;
}

void UUserWidContenido::ReiniciaDiasSemana()
{
	for (int32 I = 0; I < 5; ++I)
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(this, Botones[I]))
		{
			// The style is taken as a copy, changed and set again; changing the copy alone would
			// not reach the button.
			FButtonStyle Estilo = Boton->GetStyle();
			Estilo.Normal.TintColor = FSlateColor(FLinearColor(0.76f, 0.76f, 0.76f, 1.0f));
			Boton->SetStyle(Estilo);
		}
		PonColor(this, Dias[I], Negro);
	}
}

// Selects a day and requests its calendar. Dia indexes the tables unchecked, so it must be 0 to 4;
// the five handlers pass constants and SemanaDe caps its choice at 4.
void UUserWidContenido::DiaSemana(int32 Dia)
{
	// All five days are reset first, so the previously chosen one need not be remembered.
	ReiniciaDiasSemana();
	if (UButton* Boton = ShellUtil::Hijo<UButton>(this, Botones[Dia]))
	{
		FButtonStyle Estilo = Boton->GetStyle();
		Estilo.Normal.TintColor = FSlateColor(FLinearColor(0.06f, 0.17f, 0.86f, 1.0f));
		// The hover tint follows the normal one, so the chosen button keeps its colour under the
		// cursor.
		Estilo.Hovered.TintColor = Estilo.Normal.TintColor;
		Boton->SetStyle(Estilo);
	}
	PonColor(this, Dias[Dia], Blanco);
	// The date comes from the label on screen, so PonSemana must have filled it before. Type 1
	// numbers the request as a day request: after quick clicks on Tuesday and Thursday, Tuesday's
	// reply is dropped.
	const UTextBlock* Fecha = ShellUtil::Hijo<UTextBlock>(this, *(FString(Dias[Dia]) + TEXT("1")));
	EnviarPeticion(RutaAgenda(Fecha ? Fecha->GetText().ToString() : FString()), 1);
}

void UUserWidContenido::ButLunes() { DiaSemana(0); }
void UUserWidContenido::ButMartes() { DiaSemana(1); }
void UUserWidContenido::ButMiercoles() { DiaSemana(2); }
void UUserWidContenido::ButJueves() { DiaSemana(3); }
void UUserWidContenido::ButViernes() { DiaSemana(4); }

void UUserWidContenido::RespuestaAgenda(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		// No answer at all brings up a notice and leaves the lists as they are. An answer with
		// another code than 200 goes on below without a notice.
		if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
		{
			J->MuestraAviso(
			    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		}
		return;
	}
	Llamadas.Add(FString::Printf(TEXT("RespuestaAgenda %d"), Respuesta->GetResponseCode()));
	FRespuestaAgenda Leida;
	// A failed day keeps the rows shown and the lists that still reach them.
	if (Respuesta->GetResponseCode() == 200 && LeeRespuestaAgenda(Respuesta->GetContentAsString(), Leida))
	{
		AplicaRespuestaAgenda(std::move(Leida));
	}
	// Runs for a refused reply too: the rows still shown get the current theme, and their past or
	// coming state is judged again.
	AplicaAspectoAgenda();
}

void UUserWidContenido::AplicaRespuestaAgenda(FRespuestaAgenda&& Leida)
{
	// Without this the new rows would be added below those of the previous day.
	for (const TCHAR* Caja : {TEXT("VerticalBoxAgenda"), TEXT("VerticalBoxReco"), TEXT("VerticalBoxDividendos")})
	{
		if (UPanelWidget* Lista = ShellUtil::Hijo<UPanelWidget>(this, Caja))
		{
			Lista->ClearChildren();
		}
	}
	FilasAgenda = std::move(Leida.Agenda);
	FilasRecomendacion = std::move(Leida.Recomendaciones);
	FilasDividendo = std::move(Leida.Dividendos);
	UWorld* Mundo = GetWorld();
	UClass* ClaseAgenda = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetAgenda.WidgetAgenda_C"));
	UClass* ClaseReco = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidRecomendaciones.WidRecomendaciones_C"));
	UClass* ClaseDiv = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidDividendos.WidDividendos_C"));
	// Taken by reference because the widget is stored back into the record. A record whose widget
	// can't be made stays in the list with a null Fila, which AplicaAspectoAgenda skips.
	for (FFilaAgenda& F : FilasAgenda)
	{
		F.Fila = ClaseAgenda && Mundo ? CreateWidget<UUserWidget>(Mundo, ClaseAgenda) : nullptr;
		if (F.Fila == nullptr)
		{
			continue;
		}
		ShellUtil::PonTexto(F.Fila, TEXT("TextNombre"), F.Nombre);
		ShellUtil::PonTexto(F.Fila, TEXT("TextAnterior"), F.Anterior);
		ShellUtil::PonTexto(F.Fila, TEXT("TextPrevisto"), F.Previsto);
		ShellUtil::PonTexto(F.Fila, TEXT("TextDato"), F.Dato);
		// Both parts are padded to two digits: five past nine shows as 09:05.
		ShellUtil::PonTexto(F.Fila, TEXT("TextHora"), FString::Printf(TEXT("%.2d:%.2d"), F.FechaHora.GetHour(), F.FechaHora.GetMinute()));
		if (const TCHAR* Ruta = BanderaDePais(F.Pais))
		{
			UImage* Bandera = ShellUtil::Hijo<UImage>(F.Fila, TEXT("Image1"));
			if (UTexture2D* Textura = Bandera ? LoadObject<UTexture2D>(nullptr, Ruta) : nullptr)
			{
				Bandera->SetBrushFromTexture(Textura, false);
			}
		}
		// Importance "1" shows Image3 and "2" shows Image3 and Image4. Other values leave both as
		// the design has them.
		if (F.Importancia == TEXT("1") || F.Importancia == TEXT("2"))
		{
			ShellUtil::Visibilidad(F.Fila, TEXT("Image3"), ESlateVisibility::Visible);
		}
		if (F.Importancia == TEXT("2"))
		{
			ShellUtil::Visibilidad(F.Fila, TEXT("Image4"), ESlateVisibility::Visible);
		}
		AnadeFila(this, TEXT("VerticalBoxAgenda"), F.Fila);
	}
	for (FFilaRecomendacion& F : FilasRecomendacion)
	{
		F.Fila = ClaseReco && Mundo ? CreateWidget<UUserWidget>(Mundo, ClaseReco) : nullptr;
		if (F.Fila == nullptr)
		{
			continue;
		}
		// Texts are filled in here without colours; those come from AplicaAspectoAgenda, which
		// RespuestaAgenda calls next.
		ShellUtil::PonTexto(F.Fila, TEXT("TextValor"), F.Valor);
		ShellUtil::PonTexto(F.Fila, TEXT("TextBroker"), F.Broker);
		ShellUtil::PonTexto(F.Fila, TEXT("TextAnterior"), F.Anterior);
		ShellUtil::PonTexto(F.Fila, TEXT("TextObjetivo"), F.Objetivo);
		ShellUtil::PonTexto(F.Fila, TEXT("TextDif"), F.Diferencia);
		AnadeFila(this, TEXT("VerticalBoxReco"), F.Fila);
	}
	for (FFilaDividendo& F : FilasDividendo)
	{
		F.Fila = ClaseDiv && Mundo ? CreateWidget<UUserWidget>(Mundo, ClaseDiv) : nullptr;
		if (F.Fila == nullptr)
		{
			continue;
		}
		ShellUtil::PonTexto(F.Fila, TEXT("TextValor"), F.Valor);
		ShellUtil::PonTexto(F.Fila, TEXT("TextDescuento"), F.FechaDescuento.ToString(TEXT("%d/%m/%Y")));
		ShellUtil::PonTexto(F.Fila, TEXT("TextAbono"), F.FechaAbono.ToString(TEXT("%d/%m/%Y")));
		ShellUtil::PonTexto(F.Fila, TEXT("TextDividendo"), F.Importe);
		ShellUtil::PonTexto(F.Fila, TEXT("TextRenta"), F.Rentabilidad);
		AnadeFila(this, TEXT("VerticalBoxDividendos"), F.Fila);
	}
}

void UUserWidContenido::AplicaAspectoAgenda()
{
	const bool bOscuro = FormatoDark == 1;
	const int32 Mas = FormatoLarge == 1 ? 1 : 0;
	const FLinearColor Letra = bOscuro ? Blanco : Negro;
	// Dark rows have a fully transparent background, so what lies behind them shows through; light
	// rows are opaque white.
	const FLinearColor Fondo = bOscuro ? FLinearColor(0, 0, 0, 0) : Blanco;
	const FLinearColor Linea = bOscuro ? FLinearColor(0.05f, 0.05f, 0.05f, 1.0f) : FLinearColor(0.8f, 0.8f, 0.8f, 1.0f);
	// The base look of a row. It has to run before the row's special colours, since it would paint
	// over them.
	const auto Comun = [&](const UUserWidget* Fila, std::initializer_list<const TCHAR*> Textos)
	{
		PonFondo(Fila, Fondo);
		for (const TCHAR* Nombre : Textos)
		{
			PonColor(Fila, Nombre, Letra);
		}
		if (UImage* Separador = ShellUtil::Hijo<UImage>(Fila, TEXT("Separator")))
		{
			Separador->SetColorAndOpacity(Linea);
		}
	};
	// Taken once, so all rows are compared with the same moment.
	const FDateTime Ahora = FDateTime::Now();
	for (const FFilaAgenda& F : FilasAgenda)
	{
		if (F.Fila == nullptr)
		{
			continue;
		}
		Comun(F.Fila, {TEXT("TextHora"), TEXT("TextAnterior"), TEXT("TextPrevisto"), TEXT("TextDato"), TEXT("TextNombre")});
		// "2" is red and "1" is green; any other result keeps the letter colour that Comun gave.
		if (F.Resultado == TEXT("2"))
		{
			PonColor(F.Fila, TEXT("TextDato"), Rojo);
		}
		else if (F.Resultado == TEXT("1"))
		{
			PonColor(F.Fila, TEXT("TextDato"), Verde);
		}
		// Replaces the background from Comun with a faint blue. At 10:00 a 09:30 row gets it and a
		// 10:30 row does not, until this method runs again.
		if (F.FechaHora < Ahora)
		{
			PonFondo(F.Fila, FLinearColor(0.4f, 0.72f, 1.0f, 0.2f));
		}
		PonFuentes(F.Fila, {TEXT("TextHora"), TEXT("TextAnterior"), TEXT("TextPrevisto"), TEXT("TextDato")}, 10 + Mas);
		// The name has a call of its own to keep its own face and a size one above the rest: 11,
		// or 12 with large text.
		PonFuentes(F.Fila, {TEXT("TextNombre")}, 11 + Mas);
	}
	for (const FFilaRecomendacion& F : FilasRecomendacion)
	{
		if (F.Fila == nullptr)
		{
			continue;
		}
		Comun(F.Fila, {TEXT("TextValor"), TEXT("TextBroker"), TEXT("TextAnterior")});
		// The target and the difference are left out of Comun because their colour carries
		// meaning. A minus sign anywhere in the difference makes it red, so "-3,2" is red and "0"
		// is green.
		PonColor(F.Fila, TEXT("TextObjetivo"), F.Direccion == TEXT("0") ? Rojo : Verde);
		PonColor(F.Fila, TEXT("TextDif"), F.Diferencia.Contains(TEXT("-")) ? Rojo : Verde);
		PonFuentes(F.Fila, {TEXT("TextValor"), TEXT("TextBroker")}, 10 + Mas);
		PonFuentes(F.Fila, {TEXT("TextAnterior"), TEXT("TextObjetivo"), TEXT("TextDif")}, 9 + Mas);
	}
	for (const FFilaDividendo& F : FilasDividendo)
	{
		if (F.Fila == nullptr)
		{
			continue;
		}
		Comun(F.Fila, {TEXT("TextValor"), TEXT("TextDescuento"), TEXT("TextAbono"), TEXT("TextDividendo")});
		PonColor(F.Fila, TEXT("TextRenta"), Verde);
		PonFuentes(F.Fila, {TEXT("TextValor"), TEXT("TextDescuento"), TEXT("TextAbono")}, 10 + Mas);
		PonFuentes(F.Fila, {TEXT("TextDividendo"), TEXT("TextRenta")}, 9 + Mas);
	}
}
