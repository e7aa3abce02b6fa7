#include "Market/UserWidMercado.h"

#include "Chart/GraficoStockActor.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Market/UserWidContenido.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidMercado)
{
	KPROP(TipoFila);
	KFUNC(ButFavoritos);
	KFUNC(ButIbex35);
	KFUNC(ButContinuo);
	KFUNC(ButBME);
	KFUNC(ButMAB);
	KFUNC(ButDowJones);
	KFUNC(ButNasdaq);
	KFUNC(ButCerrar);
	KFUNC(But15M);
	KFUNC(But30M);
}

FDatosGrafico* UUserWidMercado::ValorVentana() const
{
	UUserWidgetVetana* Ventana = VentanaValor.Get();
	return Ventana ? &Ventana->Valor : nullptr;
}

void UUserWidMercado::Selecciona(
    const TCHAR* Boton, int32 Codigo, const TCHAR* Plaza, const TCHAR* Clave, const TCHAR* Titulo, const TCHAR* Corto)
{
	Llamadas.Add(Boton);
	if (UMenuAnchor* Menu = ShellUtil::Hijo<UMenuAnchor>(this, TEXT("MenuMercados")))
	{
		Menu->Close();
	}
	CodigoLista = Codigo;
	if (FDatosGrafico* Valor = ValorVentana())
	{
		Valor->ISIN = Clave;
	}
	if (UTextBlock* Texto = TextoTitulo.Get())
	{
		Texto->SetText(FText::FromString(Titulo));
	}
	ShellUtil::PonTexto(this, TEXT("TextNombre"), Titulo);
	ShellUtil::PonTexto(this, TEXT("TextBlockMercado"), Corto);
	if (Plaza)
	{
		PideMercado(Clave, Plaza);
	}
}

void UUserWidMercado::ButFavoritos()
{
	Selecciona(TEXT("ButFavoritos"), 10, nullptr, TEXT("Favoritos"), TEXT("Favoritos"), TEXT("Favoritos"));
}
void UUserWidMercado::ButIbex35() { Selecciona(TEXT("ButIbex35"), 1, TEXT("55"), TEXT("ES0SI0000005"), TEXT("IBEX 35"), TEXT("IBEX 35")); }
void UUserWidMercado::ButContinuo()
{
	Selecciona(TEXT("ButContinuo"), 1, TEXT("55"), TEXT("ESI500000000"), TEXT("MERCADO CONTINUO"), TEXT("M.CONTINUO"));
}
void UUserWidMercado::ButBME() { Selecciona(TEXT("ButBME"), 1, TEXT("55"), TEXT("BMEGrowth"), TEXT("BME Growth"), TEXT("BME GROW.")); }
void UUserWidMercado::ButMAB() { Selecciona(TEXT("ButMAB"), 1, TEXT("55"), TEXT("MAB"), TEXT("MAB"), TEXT("MAB")); }
void UUserWidMercado::ButDowJones()
{
	Selecciona(TEXT("ButDowJones"), 6, TEXT("145"), TEXT("US2605661048"), TEXT("DOW JONES"), TEXT("DOW JONES"));
}
void UUserWidMercado::ButNasdaq() { Selecciona(TEXT("ButNasdaq"), 7, TEXT("67"), TEXT("US6311011026"), TEXT("NASDAQ"), TEXT("NASDAQ")); }

void UUserWidMercado::ButCerrar()
{
	// Only the work window of a 3D chart has the list closed by its own button.
	if (AGraficoStockActor* Dueno = Monitor.Get())
	{
		Dueno->CierraVentana(0);
	}
}

void UUserWidMercado::But15M() { CodigoLista = 4; }

void UUserWidMercado::But30M() { CodigoLista = 5; }

const FDatosGrafico* UUserWidMercado::Fila(int32 Indice) const { return Filas.IsValidIndex(Indice) ? &Filas[Indice] : nullptr; }

void UUserWidMercado::RellenaLista() { Llamadas.Add(TEXT("RellenaLista")); }

void UUserWidMercado::AbreGraficoFila(int32 Indice)
{
	FilaConBotones = INDEX_NONE;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	if (const FDatosGrafico* Valor = Fila(Indice); Valor && Hud)
	{
		Hud->AbrirGrafico(nullptr, Valor, -1, 0);
	}
	RellenaLista();
}

void UUserWidMercado::AbreForoFila(int32 Indice)
{
	FilaConBotones = INDEX_NONE;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	if (const FDatosGrafico* Valor = Fila(Indice); Valor && Hud)
	{
		Hud->AbrirForo(nullptr, Valor, -1);
	}
	RellenaLista();
}

void UUserWidMercado::AbreTicksFila(int32 Indice)
{
	FilaConBotones = INDEX_NONE;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	if (const FDatosGrafico* Valor = Fila(Indice); Valor && Hud)
	{
		Hud->AbrirTicks(nullptr, Valor, -1, 0);
	}
	RellenaLista();
}

void UUserWidMercado::AbreMundoFila(int32 Indice)
{
	FilaConBotones = INDEX_NONE;
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (const FDatosGrafico* Valor = Fila(Indice); Valor && J)
	{
		J->Modo = 5;
		J->ISIN = Valor->ISIN;
		J->PlazaDefecto = Valor->Plaza;
		// The value goes through the game instance: a name from the server is no travel option.
		UGameplayStatics::OpenLevel(this, FName(TEXT("/Game/FirstPersonBP/Maps/FirstPersonExampleMap")), true, FString());
	}
	RellenaLista();
}

void UUserWidMercado::BorraFavorito(int32 Indice)
{
	FilaConBotones = INDEX_NONE;
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const FDatosGrafico* Valor = Fila(Indice);
	if (Valor && J)
	{
		const int32 IdValor = Valor->IdValor;
		const int32 Cual = J->Favoritos.IndexOfByPredicate([IdValor](const FDatosGrafico& F) { return F.IdValor == IdValor; });
		if (Cual != INDEX_NONE)
		{
			J->Favoritos.RemoveAt(Cual);
		}
		if (UUserWidContenido* Inicio = J->HUD.IsValid() ? Cast<UUserWidContenido>(J->HUD->Contenido.Get()) : nullptr)
		{
			Inicio->ActualizaFavoritos();
		}
		EnviaPeticion(TEXT("/CotizacionComprar?Tipo=Unreal&Estado=FavoritoBorro&IdVal=") + FString::FromInt(IdValor) + TEXT("&Uk=") +
		                  J->IkUser + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser),
		    PeticionBorrado);
	}
	RellenaLista();
}

void UUserWidMercado::EnviaPeticion(FString Ruta, int32 Tipo)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	FHttpModule& Modulo = J && J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get();
	FString Url = (J ? J->UrlServidor : FString()) + Ruta + TEXT("&hif=1");
	Url.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	if (Tipo == PeticionBorrado)
	{
		Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidMercado::RespuestaBorrado);
	}
	Peticion->SetURL(Url);
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Peticion->ProcessRequest();
}

void UUserWidMercado::RespuestaBorrado(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	// The entry stays until the server has removed it too.
	if (bConectado && Respuesta.IsValid() && Respuesta->GetResponseCode() == 200)
	{
		Llamadas.Add(TEXT("RespuestaBorrado"));
		ButFavoritos();
	}
}

void UUserWidMercado::ActualizaValor(FDatosGrafico Cotizacion)
{
	for (FDatosGrafico& Fila : Filas)
	{
		if (Fila.ISIN.Equals(Cotizacion.ISIN) && Fila.Plaza.Equals(Cotizacion.Plaza))
		{
			Fila = Cotizacion;
		}
	}
}

void UUserWidMercado::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidMercado::PideMercado(FString ListaISIN, FString ListaPlaza)
{
	Llamadas.Add(TEXT("PideMercado ") + ListaISIN + TEXT(" ") + ListaPlaza);
}

void UUserWidMercado::AplicaTema() { Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro)); }

void UUserWidMercado::AplicaTamano() { Llamadas.Add(FString::Printf(TEXT("AplicaTamano %d"), Grande)); }

void UUserWidMercado::AjustaTamano(float Ancho, float Alto, int32 Marca)
{
	TamanoAjustado = FVector2D(Ancho, Alto);
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(Ancho), double(Alto), Marca));
}

void UUserWidMercado::ButPosi() { Llamadas.Add(TEXT("ButPosi")); }
