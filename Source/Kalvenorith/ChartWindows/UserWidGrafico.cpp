#include "ChartWindows/UserWidGrafico.h"

#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/World.h"
#include "Http/HttpModule.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/Panels.h"

IMPLEMENT_KALV_CLASS(UUserWidGrafico)
{
	KPROP(DatosValor);
	KPROP(GraficoInfor);
	KPROP(GrafCanvas);
	KPROP(CanvasArray);
	KFUNC(ButCerrar);
}

void UUserWidGrafico::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	GraficoInfor = Cast<UUserWidGraficoInfor>(GetWidgetFromName(TEXT("GraficoInfor")));
}

namespace
{
	// Values that go into a request: plain letters and digits only.
	bool EsCodigo(const FString& Codigo)
	{
		if (Codigo.IsEmpty())
		{
			return false;
		}
		for (int32 I = 0; I < Codigo.Len(); ++I)
		{
			const TCHAR C = Codigo[I];
			if (!((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9')))
			{
				return false;
			}
		}
		return true;
	}

	bool EsAbsoluta(const FString& Ruta) { return Ruta.StartsWith(TEXT("http://")) || Ruta.StartsWith(TEXT("https://")); }

	// Kinds that hold the waiting state until they complete.
	bool EsDeDatos(int32 Tipo) { return (Tipo >= 0 && Tipo <= 3) || Tipo == 52 || Tipo == 60 || Tipo == 62; }

	bool MercadoDelServicio(const FString& Plaza) { return Plaza == TEXT("65") || Plaza == TEXT("67"); }

	// Adds a child that fills the named vertical box of a widget.
	bool Rellena(UUserWidget* Dueno, const TCHAR* Caja, UWidget* Hijo)
	{
		UVerticalBox* Box = Dueno ? Cast<UVerticalBox>(Dueno->GetWidgetFromName(Caja)) : nullptr;
		if (!Box || !Hijo)
		{
			return false;
		}
		if (UVerticalBoxSlot* Slot = Box->AddChildToVerticalBox(Hijo))
		{
			Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		}
		return true;
	}
}

void UUserWidGrafico::CreaCanvas()
{
	UClass* ClaseSplit = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/SplitGrafico.SplitGrafico_C"));
	UClass* ClaseCanvas = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/GraficoCanvas.GraficoCanvas_C"));
	UUserWidget* Split = ClaseSplit ? CreateWidget<UUserWidget>(GetWorld(), ClaseSplit) : nullptr;
	UGraficoCanvas* Canvas = ClaseCanvas ? Cast<UGraficoCanvas>(CreateWidget<UUserWidget>(GetWorld(), ClaseCanvas)) : nullptr;
	if (!Split || !Canvas || !Rellena(this, TEXT("VerticalBoxSplit"), Split) || !Rellena(Split, TEXT("VerticalBoxCanvas"), Canvas))
	{
		UE_LOG(LogTemp, Error, TEXT("Chart pane: the splitter or the chart canvas layout is missing"));
		return;
	}
	Divisor = Split;
	GrafCanvas = Canvas;
	Canvas->Grafico = this;
	Canvas->EnlazaBotones();
}

void UUserWidGrafico::CopiaDefectos()
{
	UZendavoGameInstance* J = Juego();
	if (!J || !GrafCanvas)
	{
		return;
	}
	FGraficoDefectoDef& G = J->GraficoDefecto;
	for (int32* Campo :
	    {&G.MostrarAlarmas, &G.MostrarCarteras, &G.VerPivotsPoint, &G.MostrarSoportes, &G.MostrarUltimo, &G.MostrarPosiciones})
	{
		if (*Campo == -1)
		{
			*Campo = 1;
		}
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	M.AjustoDividendos = G.GraficoAjustadoDividendo;
	M.TipoGrafico = G.TipoGrafico;
	M.MostrarAlarmas = G.MostrarAlarmas;
	M.MostrarCarteras = G.MostrarCarteras;
	M.MostrarPrimer = G.MostrarPrimer;
	M.VerPivotsPoint = G.VerPivotsPoint;
	M.MostrarSoportes = G.MostrarSoportes;
	M.MostrarUltimo = G.MostrarUltimo;
	M.VeoCotizacion = G.VeoCotizacion;
	M.FormatoDark = G.FormatoDark;
	M.FormatoLarge = G.FormatoLarge;
	M.MostrarPosiciones = G.MostrarPosiciones;
}

// The canvases' engines own the indicators and release them with the canvases.
UUserWidGrafico::~UUserWidGrafico() = default;

UZendavoGameInstance* UUserWidGrafico::Juego() const { return ShellUtil::GetJuego(this); }

void UUserWidGrafico::NativeConstruct()
{
	Super::NativeConstruct();
	Llamadas.Add(TEXT("PideCotizacion ") + DatosValor.ISIN);
	if (Construido == 0)
	{
		TamanoInicial = FVector2D(990, 520);
		DesplazamientoGrafico = FVector2D(0, 0);
		if (!GrafCanvas)
		{
			CreaCanvas();
			CopiaDefectos();
		}
		if (GrafCanvas)
		{
			GrafCanvas->Grafico = this;
			if (UWidget* Circulo = GrafCanvas->GetWidgetFromName(TEXT("CircularEspera")))
			{
				CircularEspera = Circulo;
				Circulo->SetVisibility(ESlateVisibility::Hidden);
			}
		}
		if (ActorGrafico.IsValid())
		{
			PonerDatos(DatosValor, ActorGrafico.Get());
		}
		else if (!DatosValor.ISIN.IsEmpty())
		{
			PedirCotizacion();
		}
		if (UZendavoGameInstance* J = Juego(); J && J->ConfiguracionDefecto != 0 && !ModoForo && !J->ConfiguracionXML.IsEmpty())
		{
			ConfiguracionPendiente = J->ConfiguracionXML;
		}
	}
	if (ModoMalla)
	{
		MenuVisible = 0;
	}
}

void UUserWidGrafico::PedirCotizacion()
{
	if (GrafCanvas)
	{
		GrafCanvas->Motor.ISIN = DatosValor.ISIN;
		GrafCanvas->Motor.Plaza = DatosValor.Plaza;
	}
	EnviarPeticion(RutaPeticion(PeticionValor), PeticionValor);
}

FString UUserWidGrafico::RutaPeticion(int32 Tipo) const
{
	const FDatosGrafico& D = GrafCanvas && GrafCanvas->Motor.Datos && Tipo != PeticionValor ? *GrafCanvas->Motor.Datos : DatosValor;
	const FString& ISIN = Tipo == PeticionValor || !GrafCanvas ? D.ISIN : GrafCanvas->Motor.ISIN;
	const FString& Plaza = Tipo == PeticionValor || !GrafCanvas ? D.Plaza : GrafCanvas->Motor.Plaza;
	if (!EsCodigo(ISIN) || !EsCodigo(Plaza))
	{
		return FString();
	}
	const FString I = FPlatformHttp::UrlEncode(ISIN);
	const FString P = FPlatformHttp::UrlEncode(Plaza);
	switch (Tipo)
	{
	case PeticionValor: return TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=") + I + TEXT("&Plaza=") + P;
	case PeticionHistorico: return TEXT("/GrafHisto/GrH") + I + P + TEXT(".html");
	case PeticionIntradia:
		return MercadoDelServicio(Plaza) ? TEXT("/DatosIntradia.aspx?ISIN=") + I + TEXT("&Plaza=") + P
		                                 : TEXT("/GrafIntraPruNu/GrINu") + I + P + TEXT(".html");
	case PeticionIntradiaDias: return TEXT("/GrafIntraHis/InTodNew") + I + P + TEXT(".html");
	default: return FString();
	}
}

bool UUserWidGrafico::EnviarPeticion(FString Ruta, int32 Tipo)
{
	UZendavoGameInstance* J = Juego();
	if (Ruta.IsEmpty() || !J)
	{
		UE_LOG(LogTemp, Warning, TEXT("Chart pane: no request of kind %d for \"%s\""), Tipo, *DatosValor.ISIN);
		return false;
	}
	if (!EsAbsoluta(Ruta))
	{
		const bool bServicio = Tipo == PeticionIntradia && Ruta.StartsWith(TEXT("/DatosIntradia.aspx"));
		const bool bWeb = Tipo == PeticionHistorico || Tipo == PeticionIntradiaDias || (Tipo == PeticionIntradia && !bServicio);
		Ruta = (bServicio ? J->UrlIntradia : bWeb ? J->UrlWeb : J->UrlServidor) + Ruta;
	}
	if (Tipo == PeticionValor)
	{
		Ruta += J->Personaje.TrEsp == 1 ? TEXT("&hif=1") : TEXT("&hif=0");
	}
	FHttpModule& Modulo = J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	const bool bDatos = EsDeDatos(Tipo);
	if ((Tipo >= PeticionValor && Tipo <= PeticionIntradiaDias) || bDatos)
	{
		const FString ISIN = GrafCanvas ? GrafCanvas->Motor.ISIN : DatosValor.ISIN;
		const FString Plaza = GrafCanvas ? GrafCanvas->Motor.Plaza : DatosValor.Plaza;
		Peticion->OnProcessRequestComplete().BindWeakLambda(this,
		    [this, Tipo, bDatos, ISIN, Plaza](FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
		    {
			    // Waiting ends with the last request, whatever became of it.
			    if (bDatos)
			    {
				    TerminaEspera();
			    }
			    const bool bRespuesta = bConectado && Respuesta.IsValid();
			    const int32 Estado = bRespuesta ? Respuesta->GetResponseCode() : 0;
			    const FString Cuerpo = bRespuesta ? Respuesta->GetContentAsString() : FString();
			    // A reply for a value the pane no longer shows changes nothing.
			    const bool bVigente = !GrafCanvas || (GrafCanvas->Motor.ISIN == ISIN && GrafCanvas->Motor.Plaza == Plaza);
			    if (bRespuesta && !bVigente)
			    {
				    return;
			    }
			    switch (Tipo)
			    {
			    case PeticionValor: RespuestaValor(Cuerpo, Estado, bRespuesta); break;
			    case PeticionHistorico: RespuestaHistorico(Cuerpo, Estado, bRespuesta); break;
			    case PeticionIntradia: RespuestaIntradia(Cuerpo, Estado, bRespuesta); break;
			    case PeticionIntradiaDias: RespuestaIntradiaDias(Cuerpo, Estado, bRespuesta); break;
			    default: break;
			    }
		    });
	}
	if (bDatos)
	{
		EmpiezaEspera();
	}
	Peticion->SetURL(Ruta);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Peticion->ProcessRequest();
	return true;
}

void UUserWidGrafico::EmpiezaEspera()
{
	++PeticionesEnCurso;
	Esperando = 1;
	VerEspera(true);
}

void UUserWidGrafico::TerminaEspera()
{
	PeticionesEnCurso = FMath::Max(0, PeticionesEnCurso - 1);
	if (PeticionesEnCurso == 0)
	{
		Esperando = 0;
		VerEspera(false);
	}
}

void UUserWidGrafico::VerEspera(bool bVisible)
{
	if (CircularEspera)
	{
		CircularEspera->SetVisibility(bVisible ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
	}
}

void UUserWidGrafico::AvisoSinRespuesta() const
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->MuestraAviso(
		    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
	}
}

bool UUserWidGrafico::SerieUtilizable(int32 Estado, bool bRespuesta) const
{
	if (!bRespuesta)
	{
		AvisoSinRespuesta();
		return false;
	}
	return Estado == 200 && GrafCanvas && GrafCanvas->Motor.Datos;
}

void UUserWidGrafico::RespuestaValor(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (!bRespuesta)
	{
		AvisoSinRespuesta();
		return;
	}
	HoraUltimaRespuesta = FDateTime::Now();
	if (Estado != 200 || !GrafCanvas)
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	const FDatosGrafico* Antes = M.Datos;
	const bool bHabia = Antes != nullptr;
	FDatosGrafico Vista;
	if (bHabia)
	{
		Vista = *Antes;
	}
	FDatosGrafico* Nuevo = M.ParseaCotizacion(Cuerpo);
	if (!Nuevo || Nuevo == Antes)
	{
		UE_LOG(LogTemp, Warning, TEXT("Chart pane: the quote reply is not for %s"), *M.ISIN);
		return;
	}
	if (!bHabia)
	{
		PonerDatos(*Nuevo);
		return;
	}
	Nuevo->Historico = Vista.Historico;
	Nuevo->Periodo = Vista.Periodo;
	Nuevo->Intervalo = Vista.Intervalo;
	Nuevo->FechaInicio = Vista.FechaInicio;
	Nuevo->FechaFin = Vista.FechaFin;
	PonerDatos(*Nuevo);
	if (VentanaPadre)
	{
		VentanaPadre->Valor = *M.Datos;
	}
	M.Datos->FechaInicio = Vista.FechaInicio;
	M.Datos->Intervalo = Vista.Intervalo;
}

void UUserWidGrafico::PonerDatos(FDatosGrafico Registro, AGraficoStockActor* Objeto)
{
	Llamadas.Add(TEXT("PonerDatos ") + Registro.ISIN);
	if (Objeto)
	{
		ActorGrafico = Objeto;
	}
	if (!GrafCanvas)
	{
		DatosValor = Registro;
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	if (!M.Datos)
	{
		M.Datos = &M.DatosPropios;
	}
	*M.Datos = Registro;
	if (VentanaPadre)
	{
		VentanaPadre->Valor = Registro;
	}
	if (!Objeto || ValorCambiado)
	{
		if (Registro.Historico == 0)
		{
			const int32 Intervalo = ModoInicio ? 1 : (Registro.FechaHora.GetHour() > 11 ? 5 : 1);
			Registro.Intervalo = Intervalo;
			M.Datos->Intervalo = Intervalo;
		}
		DatosValor = Registro;
		M.ISIN = Registro.ISIN;
		M.Plaza = Registro.Plaza;
		if (!DocumentoPendiente.IsEmpty())
		{
			CargarXml(DocumentoPendiente);
			IndicadoresPuestos = 1;
		}
		else if (ConfiguracionPendiente.IsEmpty())
		{
			if (ModoTecnico)
			{
				PedirHistorico(24);
			}
			else
			{
				const int32 Tipo = Registro.Historico ? PeticionHistorico : PeticionIntradia;
				EnviarPeticion(RutaPeticion(Tipo), Tipo);
			}
		}
		else if (!VentanaPadre || VentanaPadre->Geometria.IsMaxiMini != 2)
		{
			CargarXml(ConfiguracionPendiente);
			ConfiguracionPendiente.Reset();
			IndicadoresPuestos = 1;
		}
	}
	Construido = 1;
	M.ISIN = Registro.ISIN;
	M.Plaza = Registro.Plaza;
	if (CanvasArray.IsEmpty() && !IndicadoresPuestos)
	{
		PonerIndicadoresDefecto();
	}
	if (!RepintadoSuspendido)
	{
		M.Recalcula(0);
	}
}

void UUserWidGrafico::PonerIndicadoresDefecto()
{
	if (!GrafCanvas)
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	CanvasPropio = GrafCanvas.Get();
	const auto Crea = [this, &M](int32 Tipo, std::initializer_list<float> Valores, uint32 Color)
	{
		FGraficoIndicador Plantilla;
		Plantilla.Indicador = Tipo;
		int32 I = 0;
		for (const float V : Valores)
		{
			Plantilla.Lineas[I].Valor = V;
			Plantilla.Lineas[I].Color = Color;
			++I;
		}
		FGraficoIndicador* Nuevo = M.CreaIndicador(Plantilla);
		if (Nuevo)
		{
			IndicadoresPropios.Add(Nuevo);
		}
		return Nuevo;
	};
	Crea(ETipoIndicador::EMA, {100.0f}, 0xff00ffff);
	Crea(ETipoIndicador::EMA, {50.0f}, 0xff0000ff);
	UZendavoGameInstance* J = Juego();
	const bool bMovil = J && (J->Mobile || J->EsMovil);
	if (!ModoInicio && !bMovil)
	{
		if (FGraficoIndicador* B = Crea(ETipoIndicador::BOLL, {20.0f, 2.0f, -2.0f}, 0xffa907e4))
		{
			B->Lineas[0].RellenarColor = 0xff00ffff;
			B->Lineas[1].Visible = false;
			B->Lineas[2].Visible = false;
		}
	}
	IndicadoresPuestos = 1;
}

void UUserWidGrafico::CargarXml(const FString& Documento) { Llamadas.Add(TEXT("CargarXml ") + FString::FromInt(Documento.Len())); }

void UUserWidGrafico::PedirValor(const FDatosGrafico& Registro)
{
	if (GrafCanvas)
	{
		FGraficoMotor& M = GrafCanvas->Motor;
		if (FDatosGrafico* D = M.Datos)
		{
			if (D->Historico == 0 && D->VariosDias == 0)
			{
				D->FechaInicio = FDateTime(1900, 1, 1, 9);
			}
			D->VariosDias = 0;
			D->IntradiaCargado = 0;
			D->HistoricoCargado = 0;
			D->Intradia.Reset();
			D->Diarias.Reset();
		}
		M.ISIN = Registro.ISIN;
		M.Plaza = Registro.Plaza;
	}
	ValorCambiado = 1;
	DatosValor.ISIN = Registro.ISIN;
	DatosValor.Plaza = Registro.Plaza;
	EnviarPeticion(RutaPeticion(PeticionValor), PeticionValor);
}

void UUserWidGrafico::RespuestaHistorico(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (!SerieUtilizable(Estado, bRespuesta))
	{
		return;
	}
	GrafCanvas->Motor.ParseaHistorico(Cuerpo);
	const int32 Pendiente = PeriodoPendiente;
	PeriodoPendiente = 0;
	if (Pendiente == 100 || Pendiente == 0)
	{
		Refresca();
	}
	else
	{
		PedirHistorico(Pendiente);
	}
}

void UUserWidGrafico::RespuestaIntradia(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (!SerieUtilizable(Estado, bRespuesta))
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	M.ParseaIntradia(Cuerpo, 0);
	if (M.Datos->Intradia.IsEmpty())
	{
		SinIntradiaHoy = true;
		EnviarPeticion(RutaPeticion(PeticionIntradiaDias), PeticionIntradiaDias);
		return;
	}
	if (PeriodoPendiente)
	{
		if (DiasPendientes > 1)
		{
			EnviarPeticion(RutaPeticion(PeticionIntradiaDias), PeticionIntradiaDias);
			return;
		}
		M.PreparaIntradia(FMath::Max(1, DiasPendientes));
		PeriodoPendiente = 0;
	}
	if (IntervaloPendiente)
	{
		M.Datos->Intervalo = IntervaloPendiente;
		IntervaloPendiente = 0;
	}
	Refresca();
}

void UUserWidGrafico::RespuestaIntradiaDias(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (!SerieUtilizable(Estado, bRespuesta))
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	// A second several-day page would adjust the older bars a second time.
	if (M.Datos->VariosDias == 0)
	{
		M.ParseaIntradia(Cuerpo, 1);
	}
	const int32 Pendiente = PeriodoPendiente;
	PeriodoPendiente = 0;
	if (Pendiente == 100)
	{
		Refresca();
	}
	else if (Pendiente != 0)
	{
		PedirIntradia(Pendiente);
	}
	if (ValorCambiado)
	{
		M.Recalcula(0);
		ValorCambiado = 0;
	}
	if (SinIntradiaHoy)
	{
		M.PreparaIntradia(2);
	}
	RecalcularIndicadores();
	Repintar();
}

void UUserWidGrafico::Refresca()
{
	if (GrafCanvas && GrafCanvas->Motor.Datos && !RepintadoSuspendido)
	{
		GrafCanvas->Motor.Recalcula(0);
	}
	Repintar();
}

void UUserWidGrafico::RecalcularIndicadores()
{
	if (Esperando || !GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	Llamadas.Add(TEXT("RecalcularIndicadores"));
	GrafCanvas->Motor.Recalcula(0);
}

void UUserWidGrafico::PedirHistorico(int32 Codigo)
{
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	FDatosGrafico& D = *M.Datos;
	PeriodoHistorico = Codigo;
	M.MargenEscala = 0.15f;
	if (D.HistoricoCargado && Codigo != 0)
	{
		if (Codigo != 100)
		{
			D.PreparaHistorico(Codigo);
			M.Recalcula(0);
		}
		else if (!RepintadoSuspendido)
		{
			M.Recalcula(0);
		}
		RecalcularIndicadores();
		if (!ModoTecnico)
		{
			Repintar();
		}
		return;
	}
	if (Codigo != 0)
	{
		PeriodoPendiente = Codigo;
	}
	EnviarPeticion(RutaPeticion(PeticionHistorico), PeticionHistorico);
}

void UUserWidGrafico::PedirIntradia(int32 Codigo)
{
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	FDatosGrafico& D = *M.Datos;
	M.MargenEscala = 0.15f;
	const bool bHoy = D.IntradiaCargado != 0;
	const bool bVarios = D.VariosDias != 0;
	if (bHoy && !bVarios && Codigo != 1 && Codigo != 1000)
	{
		PeriodoPendiente = Codigo;
		EnviarPeticion(RutaPeticion(PeticionIntradiaDias), PeticionIntradiaDias);
		return;
	}
	if (bHoy)
	{
		if (Codigo != 100)
		{
			M.PreparaIntradia(Codigo);
		}
		else if (!RepintadoSuspendido)
		{
			M.Recalcula(0);
		}
		Repintar();
		RecalcularIndicadores();
		return;
	}
	if (Codigo == 1)
	{
		D.FechaInicio = FDateTime(1900, 1, 1, 9);
	}
	else if (Codigo != 0)
	{
		PeriodoPendiente = Codigo;
	}
	EnviarPeticion(RutaPeticion(PeticionIntradia), PeticionIntradia);
}

void UUserWidGrafico::ActualizarCotizacion(float Ultimo, int32 Volumen, FDateTime Hora, float Maximo, float Minimo, float Venta,
    int32 VolumenVenta, float Compra, int32 VolumenCompra)
{
	Llamadas.Add(FString::Printf(TEXT("ActualizarCotizacion %.4f %d"), Ultimo, Volumen));
}

void UUserWidGrafico::ButCerrar() { Llamadas.Add(TEXT("ButCerrar")); }

void UUserWidGrafico::CargarGraficoCompartido(int32 Id) { Llamadas.Add(FString::Printf(TEXT("CargarGraficoCompartido %d"), Id)); }

void UUserWidGrafico::GuardarDefecto() { Llamadas.Add(TEXT("GuardarDefecto")); }

FString UUserWidGrafico::GuardarXml(FString Nombre, int32 Indice, int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("GuardarXml %d %d"), Indice, Modo));
	return ConfiguracionGuardada;
}

int32 UUserWidGrafico::Veces(const FString& Nombre) const
{
	int32 N = 0;
	for (const FString& L : Llamadas)
	{
		N += L == Nombre || L.StartsWith(Nombre + TEXT(" "));
	}
	return N;
}

void UUserWidGrafico::Repintar()
{
	Llamadas.Add(TEXT("Repintar"));
	if (Ocupado || RepintadoSuspendido || Esperando || !GrafCanvas)
	{
		return;
	}
	if (GrafCanvas->Pintando == 1)
	{
		// A second request while one is pending also lifts a suspension left behind.
		RepintadoSuspendido = 0;
		return;
	}
	FGraficoMotor& Principal = GrafCanvas->Motor;
	// With nothing to paint yet no repaint is left pending, so the first one with data goes through.
	if (!Principal.Datos)
	{
		return;
	}
	GrafCanvas->Pintando = 1;
	++Repintados;
	const auto Pide = [](UGraficoCanvas* C)
	{
		for (UCanvasRenderTarget2D* T : {C->CanvasGrafico.Get(), C->CanvasRender.Get(), C->CanvasRenderBorderTop.Get()})
		{
			if (T)
			{
				T->UpdateResource();
			}
		}
	};
	Pide(GrafCanvas);
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (Panel)
		{
			Panel->Motor.Datos = Principal.Datos;
			Pide(Panel);
		}
	}
}

void UUserWidGrafico::Recalcular(int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("Recalcular %d"), Modo));
	if (!Ocupado && !RepintadoSuspendido && GrafCanvas && GrafCanvas->Motor.Datos)
	{
		EstadoMalla = 2;
		// Mode 0 also recomputes every indicator.
		GrafCanvas->Motor.Recalcula(Modo);
	}
}

void UUserWidGrafico::AbrirMenuDibujo(FDatosDibujo* Dibujo)
{
	Llamadas.Add(TEXT("AbrirMenuDibujo ") + (Dibujo ? Dibujo->Nombre : FString()));
	DibujoMenu = Dibujo;
}

void UUserWidGrafico::CerrarMenuDibujo(int32 Marca)
{
	Llamadas.Add(FString::Printf(TEXT("CerrarMenuDibujo %d"), Marca));
	DibujoMenu = nullptr;
	const auto Suelta = [](UGraficoCanvas* C)
	{
		if (!C)
		{
			return;
		}
		FGraficoMotor& M = C->Motor;
		if (FDatosDibujo* D = M.DibujoSeleccionado ? M.DibujoSeleccionado : M.DibujoActivo)
		{
			D->Seleccionado = 0;
			D->Agarre = -1;
			D->Creando = 0;
		}
		M.DibujoSeleccionado = nullptr;
		M.DibujoActivo = nullptr;
	};
	Suelta(GrafCanvas);
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		Suelta(Panel);
	}
	Repintar();
}

void UUserWidGrafico::VerMenuPrincipal(int32 Modo) { Llamadas.Add(FString::Printf(TEXT("VerMenuPrincipal %d"), Modo)); }

void UUserWidGrafico::QuitarFilaIndicador(UGraficoCanvas* Canvas)
{
	Llamadas.Add(TEXT("QuitarFilaIndicador"));
	if (!Canvas || !CanvasArray.Contains(Canvas))
	{
		return;
	}
	if (!Canvas->Motor.Indicadores.IsEmpty())
	{
		SueltaIndicador(Canvas->Motor.Indicadores[0]);
	}
	CanvasArray.Remove(Canvas);
	Canvas->RemoveFromParent();
	if (DibujoMenu && Canvas->Motor.Dibujos.Contains(DibujoMenu))
	{
		DibujoMenu = nullptr;
	}
	Canvas->LimpiaDibujos();
	Canvas->Motor.LiberaIndicadores();
	if (CanvasArray.IsEmpty() && Divisor)
	{
		ShellUtil::Visibilidad(Cast<UUserWidget>(Divisor), TEXT("VerticalBoxIndicadores"), ESlateVisibility::Collapsed);
	}
	RehacerListaIndicadores();
}

void UUserWidGrafico::AjustaCanvas(UGraficoCanvas* Canvas, FVector2D Tamano)
{
	if (!Canvas || Tamano.X < 1.0 || Tamano.Y < 1.0)
	{
		return;
	}
	const float W = static_cast<float>(Tamano.X);
	const float H = static_cast<float>(Tamano.Y);
	if (W == Canvas->TamanoX && H == Canvas->TamanoY)
	{
		return;
	}
	Canvas->TamanoX = W;
	Canvas->TamanoY = H;
	Canvas->Motor.AnchoTotal = W;
	Canvas->Motor.AltoTotal = H;
	const float S = Canvas->Motor.EscalaTexto > 0.0f ? Canvas->Motor.EscalaTexto : 1.0f;
	if (Canvas->CanvasGrafico)
	{
		Canvas->CanvasGrafico->ResizeTarget(static_cast<uint32>(W), static_cast<uint32>(H));
	}
	if (Canvas->CanvasRender)
	{
		Canvas->CanvasRender->ResizeTarget(static_cast<uint32>(W), static_cast<uint32>(H));
	}
	if (Canvas->CanvasRenderBorderTop)
	{
		Canvas->CanvasRenderBorderTop->ResizeTarget(static_cast<uint32>(W), static_cast<uint32>(18.0f * S));
	}
}
