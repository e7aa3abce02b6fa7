/*
 * Shows the quote of one security on a mesh, with a chart on the kinds that have one. PideValor
 * asks for the quote; its reply goes to PonValor, which sets up the chart engine, paints through
 * ActualizaValor and asks for the price series. The series replies are parsed into the engine's
 * record and painted by Repinta. Datos is the screen's record, and Grafico.Datos points at the
 * record the engine draws, the same one after a full PonValor on a chart screen. Iniciado tells
 * whether a quote has been taken, and PeriodoPendiente holds a period that waits for its series.
 */
#include "Scene/MeshCotizacion.h"

#include "Chart/PeticionGrafico.h"
#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Render2D/Canvas.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/Texture2D.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "Scene/RelojEscena.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

#include <algorithm>
#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogPantallaCotizacion, Log, All);

IMPLEMENT_KALV_CLASS(UMeshCotizacion)
{
	KPROP(Tipo);
	KPROP(Monitor);
	KPROP(FondoRojo);
	KPROP(FondoAzul);
	KPROP(FondoVerde);
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(TipoGrafico);
	KPROP(TipoMontana);
	KPROP(IconoSi);
	KPROP(TamaX);
	KPROP(TamaY);
	KPROP(Cabecera);
	KPROP(ColorGrafico);
	KPROP(ColorLinea);
	KPROP(ColorTexto);
	KPROP(ColorLineaGrafico);
	KPROP(ColorFondo);
	KPROP(ColorFondo1);
	KPROP(Imagen);
	KFUNC(CustomOnBeginMouseOverSkel);
	KFUNC(CustomOnEndMouseOverSkel);
	KFUNC(CustomOnInputTouchBegin);
	KFUNC(CustomOnInputTouchEnd);
	KFUNC(NotifyActorOnClicked);
	KFUNC(NotifyActorRelease);
}

namespace
{
	UTexture2D* Imagen2D(const TCHAR* Ruta) { return ConstructorHelpers::FObjectFinder<UTexture2D>(Ruta).Object; }

	// Each channel clamped and rounded to 8 bits, without a gamma curve.
	FColor Cuantiza(const FLinearColor& C)
	{
		// NaN and infinity become 0 first, as a NaN would pass through the clamp and has no
		// defined cast to uint8; 0.5 gives 127.5 + 0.5, so 128.
		const auto Canal = [](float V) { return static_cast<uint8>(std::clamp(std::isfinite(V) ? V : 0.0f, 0.0f, 1.0f) * 255.0f + 0.5f); };
		return FColor(Canal(C.R), Canal(C.G), Canal(C.B), Canal(C.A));
	}

	// The clamp of the engine's live-trade sizes, which are 32 bits there.
	int32 Tamano32(int64 V) { return static_cast<int32>(std::clamp<int64>(V, INT32_MIN, INT32_MAX)); }

	const FDateTime Inicio1900(1900, 1, 1, 9, 0, 0);
}

UMeshCotizacion::UMeshCotizacion()
{
	FondoRojo = Imagen2D(TEXT("/Game/Geometry/PantallaPequeRoja2.PantallaPequeRoja2"));
	FondoAzul = Imagen2D(TEXT("/Game/Geometry/PantallaPequeAzul2.PantallaPequeAzul2"));
	FondoVerde = Imagen2D(TEXT("/Game/Geometry/PantallaPequeVerde2.PantallaPequeVerde2"));
	Grafico = FGraficoMotorMesh();
	OnBeginCursorOver.AddDynamic(this, &UMeshCotizacion::CustomOnBeginMouseOverSkel);
	OnEndCursorOver.AddDynamic(this, &UMeshCotizacion::CustomOnEndMouseOverSkel);
	OnInputTouchBegin.AddDynamic(this, &UMeshCotizacion::CustomOnInputTouchBegin);
	OnInputTouchEnd.AddDynamic(this, &UMeshCotizacion::CustomOnInputTouchEnd);
	OnClicked.AddDynamic(this, &UMeshCotizacion::NotifyActorOnClicked);
	OnReleased.AddDynamic(this, &UMeshCotizacion::NotifyActorRelease);
	ModuloRed = &FHttpModule::Get();
}

UZendavoGameInstance* UMeshCotizacion::Juego() const
{
	UWorld* Mundo = GetWorld();
	return Mundo ? Mundo->GetGameInstance<UZendavoGameInstance>() : nullptr;
}

// These kinds ask for series and draw the chart. PonValor lists the same four when it sets up the
// engine, with 7 set apart, so a new chart kind has to be added in both places.
bool UMeshCotizacion::TieneGrafico() const { return Tipo == 1 || Tipo == 3 || Tipo == 5 || Tipo == 7; }

FDatosGrafico& UMeshCotizacion::Dibujado() { return Grafico.Datos ? *Grafico.Datos : Datos; }

UMaterialInstanceDynamic* UMeshCotizacion::PonMaterial(int32 TipoMat, int32 Slot)
{
	UMaterialInstanceDynamic* Resultado = UMaterialInstanceDynamic::Create(
	    LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Bolsas/BolsaMadrid/Materials/M_Disolve_Inst.M_Disolve_Inst")), this);
	// Once a quote is shown the texture it is painted on stays.
	if (Iniciado == 0)
	{
		UTextureRenderTarget2D* Nueva = NewObject<UTextureRenderTarget2D>(this);
		Nueva->ClearColor = ColorFondo;
		Nueva->InitCustomFormat(static_cast<uint32>(std::max(TamaX, 0)), static_cast<uint32>(std::max(TamaY, 0)), PF_B8G8R8A8, true);
		Textura = Nueva;
	}
	MaterialPuesto = 1;
	TipoMaterial = TipoMat;
	struct FMaterialTipo
	{
		const TCHAR* Ruta;
		bool bSpecular;
	};
	// TipoMat is the index, so the order of the rows matters, and the range check below must match
	// their number.
	static const FMaterialTipo Materiales[] = {{TEXT("/Game/Bolsas/BolsaMadrid/Materials/M_Disolve_Inst2.M_Disolve_Inst2"), true},
	    {TEXT("/Game/Bolsas/BolsaMadrid/Materials/M_Disolve_Inst3.M_Disolve_Inst3"), true},
	    {TEXT("/Game/Geometry/GraficoFondoAzul.GraficoFondoAzul"), false},
	    {TEXT("/Game/Geometry/GraficoFondoAzul.GraficoFondoAzul"), true}};
	if (TipoMat < 0 || TipoMat > 3)
	{
		return Resultado;
	}
	UMaterialInstanceDynamic* Material =
	    UMaterialInstanceDynamic::Create(LoadObject<UMaterialInterface>(nullptr, Materiales[TipoMat].Ruta), this);
	if (!Material)
	{
		return Resultado;
	}
	Material->SetTextureParameterValue(FName(TEXT("Base Texture")), Textura.Get());
	if (Materiales[TipoMat].bSpecular)
	{
		Material->SetScalarParameterValue(FName(TEXT("Specular")), 0.5f);
	}
	SetMaterial(Slot, Material);
	return Material;
}

void UMeshCotizacion::PonValor(FDatosGrafico Valor, int32 SinCarga)
{
	ISIN = Valor.ISIN;
	Plaza = Valor.Plaza;
	// Kind 7 is set up by its first value alone and then keeps its engine, settings and period for
	// later values; kinds 1, 3 and 5 start afresh each time.
	if (Tipo == 1 || Tipo == 3 || Tipo == 5 || (Tipo == 7 && Configurado == 0))
	{
		// A fresh engine: the former series, scale and settings go.
		Grafico = FGraficoMotorMesh();
		FGraficoMotorMesh& G = Grafico;
		const bool bCompacto = Tipo == 3 || Tipo == 5;
		G.Modo3D = 0;
		G.OrigenX = 25.0f;
		// Cabecera 1 moves the chart of kinds 1 and 7 down by 90 and shortens it by the same 90,
		// so the bottom stays put: 410 + 550 and 320 + 640 both end at 960. Kind 3 ends at 530 and
		// kind 5 at 390.
		G.OrigenY = bCompacto ? 210.0f : (Cabecera == 1 ? 410.0f : 320.0f);
		G.AnchoTotal = 1110.0f;
		G.AltoTotal = Tipo == 3 ? 320.0f : (Tipo == 5 ? 180.0f : (Cabecera == 1 ? 550.0f : 640.0f));
		G.MargenSuperior = Tipo == 5 ? 0 : 25;
		G.Ancho = G.AnchoTotal - static_cast<float>(G.AnchoEscala);
		G.Alto = G.AltoTotal - 2.0f * static_cast<float>(G.MargenSuperior);
		G.TamanoFuente = 12;
		G.CheckTiempo = 1;
		G.FormatoDark = 1;
		// Sizes at the text scale alone: the screen has no large format.
		G.FormatoLarge = 0;
		G.SeparacionEtiquetas = 90;
		G.TipoGrafico = TipoGrafico;
		G.ColorTendencia = TipoMontana;
		G.ColorRelleno = ColorGrafico;
		G.ColorLineal = ColorLineaGrafico;
		G.PonTema();
		// These colours are set after PonTema so that the theme cannot replace them.
		G.ColorVerde = FColor(0xff047532u);
		G.ColorRojo = FColor(0xffa51414u);
		G.ColorBlue = FColor(0xff2580e0u);
		G.ColorTema10 = FColor(0xff04c532u);
		G.ColorMarco = Cuantiza(ColorLinea);
		G.ColorFondo = Cuantiza(ColorFondo);
		Configurado = 1;
		// An hour of 11 gives 1, an hour of 12 gives 5. Valor is changed before it is copied, so
		// the engine's record and the one ActualizaValor stores below agree.
		Valor.Intervalo = Valor.FechaHora.GetHour() < 12 ? 1 : 5;
		// The engine draws this record for the rest of the call.
		G.DatosPropios = Valor;
		G.Datos = &G.DatosPropios;
	}
	// Makes the next ActualizaValor store its record whole instead of treating it as a tick; with
	// SinCarga 1 that is left to whatever call comes next.
	Iniciado = 0;
	if (!Textura)
	{
		PonMaterial(0, 1);
	}
	if (SinCarga == 1)
	{
		return;
	}
	// Copied before ActualizaValor, because on a kept engine Grafico.Datos points at Datos, which
	// that call overwrites.
	const FDatosGrafico Previo = Grafico.Datos ? *Grafico.Datos : FDatosGrafico();
	ActualizaValor(Valor, 1);
	if (!TieneGrafico())
	{
		return;
	}
	Grafico.ISIN = Datos.ISIN;
	Grafico.Plaza = Datos.Plaza;
	Grafico.Datos = &Datos;
	if (Datos.Historico == 0 && Datos.VariosDias == 0)
	{
		Datos.FechaInicio = Inicio1900;
	}
	Datos.VariosDias = 0;
	// The flags go down together with the arrays: the period methods read them to decide between
	// recutting a loaded series and asking for one.
	Datos.IntradiaCargado = 0;
	Datos.HistoricoCargado = 0;
	Datos.Intradia.Empty();
	Datos.Diarias.Empty();
	// A kept layout shows the new value over the period of the one before.
	if (Previo.Ultimo != 0.0f)
	{
		Datos.Historico = Previo.Historico;
		Datos.Intervalo = Previo.Intervalo;
		Datos.Periodo = Previo.Periodo;
		Datos.FechaInicio = Previo.FechaInicio;
		Datos.FechaFin = Previo.FechaFin;
	}
	PideSerie(Datos.Historico != 0 ? CanalHistorico : CanalIntradia);
}

// A first record is stored whole and forces a full paint; on chart screens a later one goes to the
// engine as a tick. The panel is then painted on each call that has a price and a texture, the
// chart just when the panel changed, the engine asked for it or Forzar is 1.
void UMeshCotizacion::ActualizaValor(FDatosGrafico Valor, int32 Forzar)
{
	if (Iniciado == 0)
	{
		Datos = Valor;
		Iniciado = 1;
		Forzar = 1;
	}
	else if (TieneGrafico())
	{
		// The engine takes the price into the record it draws; the panel tells a new price from
		// the one it showed.
		const float Mostrado = Datos.Ultimo;
		const bool bPropio = Grafico.Datos == &Datos;
		if (Grafico.ActualizaTick(Valor.Ultimo, Valor.Volumen, Valor.FechaHora, Valor.Maximo, Valor.Minimo, Valor.Venta,
		        Tamano32(Valor.VentaVolumen), Valor.Compra, Tamano32(Valor.CompraVolumen)) == 1)
		{
			Forzar = 1;
		}
		if (bPropio)
		{
			// With 10.00 shown and 10.05 arriving, Datos would already say 10.05 and the panel
			// would see no change; putting 10.00 back lets PintaCotizacion compare it with Valor.
			Datos.Ultimo = Mostrado;
		}
	}
	// A price of 0 counts as no quote: the record may have been stored, but the texture keeps what
	// it had.
	if (Datos.Ultimo == 0.0f || !Textura)
	{
		return;
	}
	Textura->ClearColor = ColorFondo;
	UCanvas* Lienzo = nullptr;
	FVector2D Tamano;
	FDrawToRenderTargetContext Contexto;
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(this, Textura.Get(), Lienzo, Tamano, Contexto);
	const bool bCambio = PintaCotizacion(Valor, 0, 0, Lienzo, Forzar);
	Grafico.ISIN = Datos.ISIN;
	Grafico.Plaza = Datos.Plaza;
	if (TieneGrafico() && (bCambio || Forzar == 1))
	{
		Grafico.Recalcula(0);
		Grafico.PintaGrafico(Lienzo, 0, 0);
	}
	UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(this, Contexto);
	// The canvas belongs to the drawing that has just ended, so the engine must not keep a pointer
	// to it.
	Grafico.Canvas = nullptr;
}

void UMeshCotizacion::Repinta(int32 Forzar)
{
	// Before the first quote there is nothing to paint again.
	if (Iniciado == 1)
	{
		ActualizaValor(Datos, Forzar);
	}
}

void UMeshCotizacion::PideValor()
{
	if (ISIN.Len() <= 5)
	{
		return;
	}
	if (!ShellUtil::EsCodigo(ISIN) || !ShellUtil::EsCodigo(Plaza))
	{
		UE_LOG(LogPantallaCotizacion, Warning, TEXT("Quote screen: no quote request for \"%s\" \"%s\""), *ISIN, *Plaza);
		return;
	}
	EnviaPeticion(
	    TEXT("/ValoresPidoUnreal?Tipo=4&&ISIN=") + FPlatformHttp::UrlEncode(ISIN) + TEXT("&Plaza=") + FPlatformHttp::UrlEncode(Plaza),
	    CanalValor);
}

FString UMeshCotizacion::RutaSerie(int32 Canal, const FString& ValorISIN, const FString& ValorPlaza) const
{
	const UZendavoGameInstance* J = Juego();
	if (!J)
	{
		return FString();
	}
	return FPeticionGrafico{Canal, ValorISIN, ValorPlaza}.Url(FPeticionGrafico::FServidores::De(*J));
}

void UMeshCotizacion::PideSerie(int32 Canal, const FString& ValorISIN, const FString& ValorPlaza)
{
	const FString Ruta = RutaSerie(Canal, ValorISIN, ValorPlaza);
	if (Ruta.IsEmpty())
	{
		UE_LOG(LogPantallaCotizacion, Warning, TEXT("Quote screen: no series request for \"%s\" \"%s\""), *ValorISIN, *ValorPlaza);
		return;
	}
	EnviaPeticion(Ruta, Canal);
}

void UMeshCotizacion::PideSerie(int32 Canal) { PideSerie(Canal, Datos.ISIN, Datos.Plaza); }

// With the history loaded the period is applied at once; otherwise the code waits in
// PeriodoPendiente and RespuestaHistorico applies it. Code 0 means nothing pending there, so in
// that case the series is just loaded.
void UMeshCotizacion::PonPeriodoHistorico(int32 Codigo)
{
	FDatosGrafico& D = Dibujado();
	if (D.HistoricoCargado != 0)
	{
		D.PreparaHistorico(Codigo);
		Grafico.Recalcula(0);
		Repinta(1);
		return;
	}
	PideSerie(CanalHistorico);
	PeriodoPendiente = Codigo;
}

void UMeshCotizacion::PonDiasIntradia(int32 Dias)
{
	FDatosGrafico& D = Dibujado();
	if (D.IntradiaCargado != 0)
	{
		// A record that already holds several days, or a request for one day, can be served from
		// what is loaded. Otherwise, say 5 days asked with one loaded, the several-day page is
		// requested and RespuestaIntradiaDias calls back here with the 5.
		if (D.VariosDias == 1 || Dias == 1)
		{
			Grafico.PreparaIntradia(Dias);
			Repinta(1);
		}
		else
		{
			PideSerie(CanalIntradiaDias);
			PeriodoPendiente = Dias;
		}
		return;
	}
	if (Dias == 1)
	{
		D.FechaInicio = Inicio1900;
	}
	else
	{
		PeriodoPendiente = Dias;
	}
	PideSerie(CanalIntradia);
}

void UMeshCotizacion::PonTipoGrafico(FString Nombre)
{
	Grafico.PonTipoPorNombre(Nombre);
	Grafico.Redibuja(0, 0);
}

void UMeshCotizacion::EnviaPeticion(FString Ruta, int32 Canal)
{
	if (!UZendavoGameInstance::EsDireccionAbsoluta(Ruta))
	{
		const UZendavoGameInstance* J = Juego();
		if (!J)
		{
			UE_LOG(LogPantallaCotizacion, Warning, TEXT("Quote screen: no game instance to send a request to"));
			return;
		}
		// A relative path must already have its query, because the last parameter is joined with
		// an ampersand.
		Ruta = J->UrlServidor + Ruta + TEXT("&hif=1");
	}
	FHttpModule& Modulo = ModuloRed ? *ModuloRed : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// The channel values must stay contiguous from CanalValor to CanalIntradiaDias; a channel
	// outside that range is sent without a handler.
	if (Canal >= CanalValor && Canal <= CanalIntradiaDias)
	{
		// The weak binding drops the call if the screen is gone. ISIN and Plaza are copied at
		// sending time, so the reply can be compared with what the screen shows by then.
		Peticion->OnProcessRequestComplete().BindWeakLambda(this,
		    [this, Canal, Enviado = ISIN, EnviadoPlaza = Plaza](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
		    {
			    // A reply for a value the screen no longer shows changes nothing; a missing one is always told.
			    if (bConectado && R.IsValid() && (Enviado != ISIN || EnviadoPlaza != Plaza))
			    {
				    UE_LOG(LogPantallaCotizacion, Display, TEXT("Quote screen: a reply for %s %s, now showing %s %s; dropped"), *Enviado,
				        *EnviadoPlaza, *ISIN, *Plaza);
				    return;
			    }
			    switch (Canal)
			    {
			    case CanalValor: RespuestaValor(P, R, bConectado); break;
			    case CanalHistorico: RespuestaHistorico(P, R, bConectado); break;
			    case CanalIntradia: RespuestaIntradia(P, R, bConectado); break;
			    default: RespuestaIntradiaDias(P, R, bConectado); break;
			    }
		    });
	}
	UZendavoGameInstance::PreparaPeticion(*Peticion, Ruta);
	Peticion->SetVerb(TEXT("GET"));
	// The screen's requests say they take JSON.
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Peticion->ProcessRequest();
}

void UMeshCotizacion::AvisoSinRespuesta() const
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->MuestraAviso(
		    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
	}
}

// Cuerpo is filled only when this returns true. A lost connection shows the user a notice, while a
// status other than 200 ends quietly and leaves the screen as it was.
bool UMeshCotizacion::CuerpoDe(const FHttpResponsePtr& R, bool bConectado, FString& Cuerpo) const
{
	if (!bConectado || !R.IsValid())
	{
		AvisoSinRespuesta();
		return false;
	}
	if (R->GetResponseCode() != 200)
	{
		return false;
	}
	Cuerpo = R->GetContentAsString();
	return true;
}

void UMeshCotizacion::RespuestaValor(FHttpRequestPtr, FHttpResponsePtr R, bool bConectado)
{
	FString Cuerpo;
	if (!CuerpoDe(R, bConectado, Cuerpo))
	{
		return;
	}
	FDatosGrafico Registro = UZendavoGameInstance::ParseaDatosGrafico(Cuerpo, 0, 0);
	// A record of another value, or one that could not be read, leaves the screen as it is.
	if (Registro.ISIN != ISIN || Registro.Plaza != Plaza)
	{
		UE_LOG(LogPantallaCotizacion, Warning, TEXT("Quote screen: the quote reply for %s %s holds \"%s\" \"%s\"; ignored"), *ISIN, *Plaza,
		    *Registro.ISIN, *Registro.Plaza);
		return;
	}
	PonValor(std::move(Registro), 0);
}

void UMeshCotizacion::RespuestaHistorico(FHttpRequestPtr, FHttpResponsePtr R, bool bConectado)
{
	FString Cuerpo;
	if (!CuerpoDe(R, bConectado, Cuerpo))
	{
		return;
	}
	if (!Grafico.Datos)
	{
		return;
	}
	Grafico.ParseaHistorico(Cuerpo);
	if (PeriodoPendiente != 0)
	{
		if (Dibujado().HistoricoCargado != 0)
		{
			Dibujado().PreparaHistorico(PeriodoPendiente);
			Grafico.Recalcula(0);
			Repinta(1);
		}
		else
		{
			PideSerie(CanalHistorico);
		}
		// A history that is still not loaded has just been asked for once more. The pending code
		// is cleared in either case, so a second failure does not start a third request.
		PeriodoPendiente = 0;
	}
	Repinta(1);
}

void UMeshCotizacion::RespuestaIntradia(FHttpRequestPtr, FHttpResponsePtr R, bool bConectado)
{
	FString Cuerpo;
	if (!CuerpoDe(R, bConectado, Cuerpo))
	{
		return;
	}
	if (!Grafico.Datos)
	{
		return;
	}
	Grafico.ParseaIntradia(Cuerpo, 0);
	FDatosGrafico& D = Dibujado();
	// A day without trades yet goes on to the several-day page, and so do its later today-replies.
	if (D.Intradia.IsEmpty())
	{
		D.RangoAmpliado = 1;
	}
	if (D.RangoAmpliado == 1)
	{
		// Nothing is repainted on this path: RespuestaIntradiaDias paints when its page arrives.
		PideSerie(CanalIntradiaDias, ISIN, Plaza);
	}
	else
	{
		Repinta(1);
	}
}

void UMeshCotizacion::RespuestaIntradiaDias(FHttpRequestPtr, FHttpResponsePtr R, bool bConectado)
{
	FString Cuerpo;
	if (!CuerpoDe(R, bConectado, Cuerpo))
	{
		return;
	}
	if (!Grafico.Datos)
	{
		return;
	}
	Grafico.ParseaIntradia(Cuerpo, 1);
	if (PeriodoPendiente != 0)
	{
		PonDiasIntradia(PeriodoPendiente);
		// Cleared after the call, which sets it again if it has to ask once more; otherwise each
		// reply could lead to another request without end.
		PeriodoPendiente = 0;
	}
	Repinta(1);
}

namespace
{
	void PonCursor(UWorld* Mundo, EMouseCursor::Type Cursor)
	{
		if (APlayerController* PC = Mundo ? Mundo->GetFirstPlayerController() : nullptr)
		{
			PC->CurrentMouseCursor = Cursor;
		}
	}
}

void UMeshCotizacion::CustomOnBeginMouseOverSkel(UPrimitiveComponent*)
{
	Encima = true;
	PonCursor(GetWorld(), EMouseCursor::Hand);
	Repinta(0);
}

void UMeshCotizacion::CustomOnEndMouseOverSkel(UPrimitiveComponent*)
{
	Encima = false;
	// Leaving the screen cancels the press, so a release after that opens nothing.
	Pulsado = false;
	PonCursor(GetWorld(), EMouseCursor::Crosshairs);
	Repinta(0);
}

void UMeshCotizacion::CustomOnInputTouchBegin(ETouchIndex::Type, UPrimitiveComponent* Actor) { NotifyActorOnClicked(Actor, FKey()); }

void UMeshCotizacion::CustomOnInputTouchEnd(ETouchIndex::Type, UPrimitiveComponent*) { NotifyActorRelease(nullptr, FKey()); }

// A press just notes the time; NotifyActorRelease decides whether it was short enough to open
// something. Touches go through the same two methods.
void UMeshCotizacion::NotifyActorOnClicked(UPrimitiveComponent*, FKey)
{
	Pulsado = true;
	TiempoPulsado = FRelojEscena::Ahora();
}

void UMeshCotizacion::NotifyActorRelease(UPrimitiveComponent*, FKey)
{
	if (!Pulsado)
	{
		return;
	}
	Pulsado = false;
	// A press of exactly PulsacionCorta still counts as short. Pulsado is already down, so one
	// press opens a chart at most once.
	if (FRelojEscena::Ahora() - TiempoPulsado > FRelojEscena::PulsacionCorta)
	{
		return;
	}
	UZendavoGameInstance* J = Juego();
	if (!J)
	{
		return;
	}
	if (Tipo == 0 || Tipo == 5)
	{
		J->AbrirGraficoPrin(Datos);
	}
	else if (Tipo == 4)
	{
		J->AbrirGraficoWork(Datos);
	}
}
