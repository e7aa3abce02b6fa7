// The daily history view: the page once per record, the periods, the table and its statistics.
#include "Market/UserWidHistoRow.h"
#include "Market/UserWidTicks.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

namespace
{
	// LimpiaBotonesHistorico clears exactly these buttons, so a period button absent here would
	// keep its selected tint after another is picked.
	const TCHAR* const BotonesPeriodo[] = {
	    TEXT("But3Meses"), TEXT("ButEsteAno"), TEXT("But1Ano"), TEXT("But2Ano"), TEXT("But5Ano"), TEXT("But10Ano"), TEXT("ButAllAno")};

	FString Numero(const FString& Texto, int32 Corte) { return UZendavoGameInstance::FormateaNumero(Texto, Corte); }

	FString Porcentaje(float Valor, float Referencia)
	{
		return Numero(FString::Printf(TEXT("%.2f%%"), UZendavoGameInstance::CalculaDiferencia(Valor, Referencia)), 0);
	}

	FString Precio(float Valor) { return Numero(FString::Printf(TEXT("%.4f"), Valor), 1); }
}

FDateTime UUserWidTicks::MismoDiaAnosAtras(const FDateTime& Hoy, int32 Anos)
{
	// From 29 February 2024, one year back gives 28 February 2023, since 2023 has no 29th, while
	// four years back gives 29 February 2020.
	const int32 Anio = Hoy.GetYear() - Anos;
	int32 Dia = Hoy.GetDay();
	// 29 February of a common year is the 28th.
	if (Hoy.GetMonth() == 2 && Dia == 29 && !FDateTime::IsLeapYear(Anio))
	{
		Dia = 28;
	}
	return FDateTime(Anio, Hoy.GetMonth(), Dia);
}

void UUserWidTicks::ButHistorico()
{
	Llamadas.Add(TEXT("ButHistorico"));
	ModoHistorico = 1;
	ShellUtil::Visibilidad(this, TEXT("BoxBotonesHistorico"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxHistorico1"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("ScrollHisto"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("BoxBotonesTicks"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxTicks1"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("ScrollTicks"), ESlateVisibility::Collapsed);
	// The history is downloaded once per record: later visits find HistoricoCargado at 1 and show
	// the rows already built, with the period last chosen.
	if (Datos.HistoricoCargado == 0)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
		const FString Web = J ? J->UrlWeb : FString();
		if (!Datos.NombreLargo.IsEmpty())
		{
			EnviaPeticion(Web + TEXT("/GrafHisto/GrH") + Datos.ISIN + Datos.Plaza + TEXT(".html"), PeticionHistorico);
		}
		else
		{
			// The quote brings the name; the next visit asks for the history.
			EnviaPeticion(Web + TEXT("/DatHoy/TR") + Datos.ISIN + Datos.Plaza + TEXT(".html"), PeticionCotizacion);
		}
	}
	RepintaMarco();
}

// Checks the value and not the load number, because a history belongs to a value: opening another
// day of the same value does not make it stale.
void UUserWidTicks::RespuestaHistorico(FHttpResponsePtr Respuesta, bool bConectado, FString ISIN, FString Plaza)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
		{
			J->MuestraAviso(
			    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		}
		return;
	}
	ShellUtil::Visibilidad(this, TEXT("BorderCargandoHisto"), ESlateVisibility::Collapsed);
	// Another value's history would fill this one's table.
	if (Respuesta->GetResponseCode() != 200 || ISIN != Datos.ISIN || Plaza != Datos.Plaza)
	{
		return;
	}
	// The old bars are cleared first so that a repeated load cannot list days twice. The flag is
	// set only after a matching 200 reply, so after a failed one the next visit asks again.
	Datos.Diarias.Reset();
	UZendavoGameInstance::ParseaHistoricoDiario(Respuesta->GetContentAsString(), Datos);
	Datos.HistoricoCargado = 1;
	But3Meses();
}

void UUserWidTicks::LimpiaBotonesHistorico()
{
	for (const TCHAR* Boton : BotonesPeriodo)
	{
		PonTinte(Boton, false);
	}
}

// Filters the bars already loaded and sends no request. FechaInicioHisto must be set before
// RellenaHistorico, which reads it as the lower limit.
void UUserWidTicks::Periodo(const TCHAR* Boton, FDateTime Inicio, const TCHAR* Titulo)
{
	LimpiaBotonesHistorico();
	PonTinte(Boton, true);
	FechaInicioHisto = Inicio;
	ShellUtil::PonTexto(this, TEXT("TextPeriodo"), Titulo);
	RellenaHistorico();
}

// Counts 90 days back from this moment, not three calendar months, and keeps the time of day.
// Pressed at 15:00, it leaves out a bar stamped 00:00 on the 90th day back.
void UUserWidTicks::But3Meses() { Periodo(TEXT("But3Meses"), FDateTime::Now() - FTimespan::FromDays(90), TEXT("3 months")); }

void UUserWidTicks::ButEsteAno() { Periodo(TEXT("ButEsteAno"), FDateTime(FDateTime::Now().GetYear(), 1, 1), TEXT("This year")); }

void UUserWidTicks::But1Ano() { Periodo(TEXT("But1Ano"), MismoDiaAnosAtras(FDateTime::Now(), 1), TEXT("1 Year")); }

void UUserWidTicks::But2Ano() { Periodo(TEXT("But2Ano"), MismoDiaAnosAtras(FDateTime::Now(), 2), TEXT("2 Years")); }

void UUserWidTicks::But5Ano() { Periodo(TEXT("But5Ano"), MismoDiaAnosAtras(FDateTime::Now(), 5), TEXT("5 Years")); }

void UUserWidTicks::But10Ano() { Periodo(TEXT("But10Ano"), MismoDiaAnosAtras(FDateTime::Now(), 10), TEXT("10 Years")); }

// All is simply a start 50 years back, so it passes through the same filter as the other periods.
void UUserWidTicks::ButAllAno() { Periodo(TEXT("ButAllAno"), MismoDiaAnosAtras(FDateTime::Now(), 50), TEXT("All")); }

UUserWidHistoRow* UUserWidTicks::CreaFilaHisto(const FBarraGrafico& Barra)
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetHistoRow.WidgetHistoRow_C"));
	// Yields null when the widget class cannot be loaded or is of another type; the caller then
	// leaves that day without a row.
	UUserWidHistoRow* Fila = Clase ? Cast<UUserWidHistoRow>(CreateWidget(this, Clase)) : nullptr;
	if (Fila == nullptr)
	{
		return nullptr;
	}
	Fila->Lista = this;
	// Fecha and Referencia are kept on the row because AbreDiaHistorico later reads them to load
	// that day's trades.
	Fila->Fecha = Barra.Fecha;
	Fila->Referencia = Barra.Referencia;
	Fila->Inicia(Barra);
	return Fila;
}

void UUserWidTicks::RellenaHistorico()
{
	FilasHisto.Reset();
	float Maximo = 0.0f;
	float Minimo = 0.0f;
	float PrimerCierre = 0.0f;
	double SumaVolumen = 0.0;
	int32 Dias = 0;
	// Walks from the last bar backwards and stops at the first one not later than the start, so
	// Diarias has to be in ascending date order. This also makes FilasHisto newest first.
	for (int32 I = Datos.Diarias.Num() - 1; I >= 0 && Datos.Diarias[I].Fecha > FechaInicioHisto; --I)
	{
		const FBarraGrafico& Barra = Datos.Diarias[I];
		if (UUserWidHistoRow* Fila = CreaFilaHisto(Barra))
		{
			FilasHisto.Add(Fila);
		}
		// The first bar seeds both extremes; starting from 0 would leave the minimum at 0 for
		// positive prices.
		Maximo = Dias == 0 ? Barra.Maximo : FMath::Max(Maximo, Barra.Maximo);
		Minimo = Dias == 0 ? Barra.Minimo : FMath::Min(Minimo, Barra.Minimo);
		SumaVolumen += double(Barra.Volumen);
		++Dias;
		// Overwritten on each pass, so it ends as the close of the oldest day in the period. With
		// closes 10, 11, 12 from oldest to newest, it finishes at 10.
		PrimerCierre = Barra.Cierre;
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const FColor Neutro = J ? (Oscuro == 1 ? J->ColoresFilaOscuro : J->ColoresFilaClaro)[2] : FColor(0xff000000u);
	if (Dias == 0)
	{
		// A period without a day has no first close, no return and no average.
		for (const TCHAR* Nombre : {TEXT("TextRenta"), TEXT("TextPrimerDia"), TEXT("TextMax"), TEXT("TextMin"), TEXT("TextMedia")})
		{
			ShellUtil::PonTexto(this, Nombre, TEXT("--"));
		}
		for (const TCHAR* Nombre : {TEXT("BorderTexDif"), TEXT("BorderTexMax"), TEXT("BorderTexMin")})
		{
			ShellUtil::PonColorContenido(this, Nombre, Neutro);
		}
	}
	else
	{
		// The return runs from the oldest close to the quote's last price, not to the close of the
		// newest bar.
		const float Ultimo = Datos.Ultimo;
		ShellUtil::PonTexto(this, TEXT("TextRenta"), Porcentaje(Ultimo, PrimerCierre));
		ShellUtil::PonColorContenido(this, TEXT("BorderTexDif"), ColorCambio(Ultimo, PrimerCierre));
		ShellUtil::PonTexto(this, TEXT("TextPrimerDia"), Precio(PrimerCierre));
		ShellUtil::PonTexto(this, TEXT("TextMax"), Precio(Maximo) + TEXT("(") + Porcentaje(Maximo, PrimerCierre) + TEXT(")"));
		ShellUtil::PonColorContenido(this, TEXT("BorderTexMax"), ColorCambio(Maximo, PrimerCierre));
		ShellUtil::PonTexto(this, TEXT("TextMin"), Precio(Minimo) + TEXT("(") + Porcentaje(Minimo, PrimerCierre) + TEXT(")"));
		ShellUtil::PonColorContenido(this, TEXT("BorderTexMin"), ColorCambio(Minimo, PrimerCierre));
		// The average is cut to a whole number: volumes of 100, 200 and 400 give 700 / 3, shown as
		// 233.
		ShellUtil::PonTexto(this, TEXT("TextMedia"), Numero(FString::FormatAsNumber(int64(SumaVolumen / double(Dias))), 0));
	}
	// Restarts the stripes so the newest day has the same one after each refill.
	AlternaFila = 0;
	VaciaLista(TEXT("ScrollHisto"));
	UPanelWidget* Lista = ShellUtil::Hijo<UPanelWidget>(this, TEXT("ScrollHisto"));
	for (int32 I = 0; I < FilasHisto.Num(); ++I)
	{
		UUserWidHistoRow* Fila = FilasHisto[I];
		// The rows are new, so they have not seen the last AjustaTamano and need the stored width
		// now.
		Fila->AjustaAncho(Ancho);
		if (Lista)
		{
			Lista->AddChild(Fila);
		}
		// AbreDiaHistorico looks a row up by this position in FilasHisto, so it must be renewed
		// whenever the table is rebuilt.
		Fila->Indice = I;
		Fila->PonAlterna(AlternaFila);
		AlternaFila = AlternaFila == 0 ? 1 : 0;
	}
}

void UUserWidTicks::AbreDiaHistorico(int32 Indice)
{
	const UUserWidHistoRow* Fila = FilasHisto.IsValidIndex(Indice) ? FilasHisto[Indice].Get() : nullptr;
	if (Fila == nullptr)
	{
		return;
	}
	VaciaLista(TEXT("ScrollTicks"));
	// Has to precede PideTicks, which keeps a reference that is not 0 when the day is in the past.
	// The changes of that day's trades are then measured against the row's own reference, not
	// today's.
	PrecioReferencia = Fila->Referencia;
	const FDateTime Dia = Fila->Fecha;
	ButTicksCambio();
	PideTicks(Dia, 1);
}
