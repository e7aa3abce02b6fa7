// The game instance's 3D world: the set-up of each level, its two data replies, the rooms and the
// deep links. Beside the game instance's own source.
#include "Chart/GraficoStockActor.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Scene/ActorAgenda.h"
#include "Scene/ActorNoticia.h"
#include "Scene/ActorTicker.h"
#include "Scene/ActorTicker3D.h"
#include "Scene/ActorTickerMadrid.h"
#include "Scene/MeshCotizacion.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Session/ZendavoGameInstanceComun.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"

namespace
{
	// A recommendation count above its limit reads no recommendations at all. The dividends carry
	// no count, so their limit simply ends the loop.
	constexpr int32 MaximoRecomendaciones = 19;
	constexpr int32 MaximoDividendos = 100;

	// An actor's tag is the first entry of its tag list; none: empty.
	FString Etiqueta(const AActor* Actor) { return Actor && !Actor->Tags.IsEmpty() ? Actor->Tags[0].ToString() : FString(); }

	// Matches anywhere in the tag, so a family name such as "A_Monitor3D" also finds its numbered
	// tags.
	bool Contiene(const FString& Etiqueta, const TCHAR* Parte) { return Etiqueta.Contains(Parte, ESearchCase::IgnoreCase); }

	// The number a tag carries after its first characters ("A_Monitor3D" + 3); 0 when there is none.
	int32 NumeroDeEtiqueta(const FString& Etiqueta, int32 Prefijo) { return UZendavoGameInstance::TextoAEntero(Etiqueta.Mid(Prefijo)); }

	// Calls Accion with each actor of type T whose first tag is not empty; later tags are ignored.
	// Actors come in the iterator's order, which AplicaListaMundo relies on to deal out its rows.
	template <typename T, typename FAccion>
	void ParaCadaConEtiqueta(UWorld* Mundo, FAccion&& Accion)
	{
		for (TActorIterator<T> It(Mundo); It; ++It)
		{
			T* Actor = *It;
			const FString Tag = Etiqueta(Actor);
			if (!Tag.IsEmpty())
			{
				Accion(Actor, Tag);
			}
		}
	}

	// Compares the whole first tag and returns the first match, so "GraficoWork1" does not find
	// "GraficoWork11". The result is null when the level has no such actor, and callers must test
	// it.
	template <typename T>
	T* BuscaPorEtiqueta(UWorld* Mundo, const FString& Nombre)
	{
		for (TActorIterator<T> It(Mundo); It; ++It)
		{
			T* Actor = *It;
			if (Actor && !Actor->Tags.IsEmpty() && Etiqueta(Actor).Equals(Nombre, ESearchCase::IgnoreCase))
			{
				return Actor;
			}
		}
		return nullptr;
	}

	// The world replies: a count before the first "[", quote records, then fields.
	struct FLectorMundo : JuegoComun::FLectorRespuesta
	{
		using FLectorRespuesta::FLectorRespuesta;

		// Hides the base reader's Cuenta, because here the count is the text's header and not a
		// field. It is not clamped: a negative count just makes the loop in Filas run zero times.
		int32 Cuenta() { return UZendavoGameInstance::TextoAEntero(FString(Lector.Cabecera())); }
		// Quote records into the rows; a record whose last price is 0 is read and dropped.
		void Filas(int32 Cuenta, TArray<FFilaMercado>& Filas, FDatosGrafico* Primero)
		{
			Filas.Empty();
			for (int32 I = 0; I < Cuenta && Sigue(); ++I)
			{
				FDatosGrafico Registro = Cotizacion();
				// Copied out before the price test and the move below, so the caller gets the
				// first record even when its row is dropped.
				if (I == 0 && Primero)
				{
					*Primero = Registro;
				}
				// Dropped records leave no gap, so row numbers can differ from positions in the
				// reply: with last prices 5, 0 and 7 the third record becomes row 1.
				if (Registro.Ultimo != 0.f)
				{
					FFilaMercado Fila;
					Fila.Datos = std::move(Registro);
					Filas.Add(std::move(Fila));
				}
			}
		}
	};

	void MuestraLogo(UWorld* Mundo, const FString& ISIN)
	{
		const FString Buscado = TEXT("logo3d_") + ISIN;
		ParaCadaConEtiqueta<AActor>(Mundo,
		    [&](AActor* Actor, const FString& Tag)
		    {
			    if (Contiene(Tag, *Buscado))
			    {
				    if (USceneComponent* Raiz = Actor->GetRootComponent())
				    {
					    // The second true passes the visibility on to the child components, so a
					    // logo made of several parts appears whole.
					    Raiz->SetVisibility(true, true);
				    }
			    }
		    });
	}
}

AGraficoStockActor* UZendavoGameInstance::BuscaActorGrafico(FString Nombre)
{
	return BuscaPorEtiqueta<AGraficoStockActor>(GetWorld(), Nombre);
}

AActorTicker* UZendavoGameInstance::BuscaActorTicker(FString Nombre) { return BuscaPorEtiqueta<AActorTicker>(GetWorld(), Nombre); }

AActorAgenda* UZendavoGameInstance::BuscaActorAgenda(FString Nombre) { return BuscaPorEtiqueta<AActorAgenda>(GetWorld(), Nombre); }

AActorNoticia* UZendavoGameInstance::BuscaActorNoticia(FString Nombre) { return BuscaPorEtiqueta<AActorNoticia>(GetWorld(), Nombre); }

// Modo decides how the level is filled. Modes 1, 2 and 4 send one request and stop; modes 0 and 5
// send theirs and go on to hand out the favourites already held; mode 3 sends none and only trims
// and lists actors. PantallasMundo is rebuilt in every mode, before the branch.
void UZendavoGameInstance::PreparaMundo()
{
	UWorld* Mundo = GetWorld();
	// The walls, boards and monitors hand their own screens their quotes; the price update hands
	// them to every other quote screen of the level.
	PantallasMundo.Empty();
	for (TActorIterator<AActor> It(Mundo); It; ++It)
	{
		AActor* Actor = *It;
		if (Actor->IsA<AActorTicker>() || Actor->IsA<AActorTickerMadrid>() || Actor->IsA<AActorTicker3D>() ||
		    Actor->IsA<AGraficoStockActor>())
		{
			continue;
		}
		for (const TObjectPtr<UActorComponent>& Componente : Actor->OwnedComponents)
		{
			if (UMeshCotizacion* Pantalla = Cast<UMeshCotizacion>(Componente.Get()))
			{
				PantallasMundo.Add(Pantalla);
			}
		}
	}
	const auto PideLista = [this](const TCHAR* Plaza, const TCHAR* Indice)
	{ EnviaPeticion(FString(TEXT("/UsersFavoritosUnreal?Tipo=0&Plaza=")) + Plaza + TEXT("&Merca=") + Indice, 4); };
	switch (Modo)
	{
	case 1: PideLista(TEXT("145"), TEXT("US2605661048")); return;
	case 2: PideLista(TEXT("67"), TEXT("US6311011026")); return;
	case 4: PideLista(TEXT("55"), TEXT("ES0SI0000005")); return;
	// The same request as mode 4, but with a break: the monitors below are filled at once from
	// Favoritos, without waiting for the reply.
	case 0: PideLista(TEXT("55"), TEXT("ES0SI0000005")); break;
	case 5: EnviaPeticion(TEXT("/ValoresPidoUnreal?Tipo=1&ISIN=") + ISIN + TEXT("&Plaza=") + PlazaDefecto, 5); break;
	default: break;
	}
	if (Mundo == nullptr)
	{
		return;
	}
	if (Modo == 3)
	{
		// Smaller work spaces drop their outer monitors; destroyed first, so no list ever holds them.
		const auto Destruye = [](AActor* Actor)
		{
			// The searches return null for an actor the level lacks, and such a monitor is simply
			// skipped.
			if (Actor)
			{
				Actor->Destroy();
			}
		};
		const auto DestruyeGraficos = [&](int32 Desde, int32 Hasta)
		{
			for (int32 N = Desde; N <= Hasta; ++N)
			{
				Destruye(BuscaActorGrafico(TEXT("GraficoWork") + FString::FromInt(N)));
			}
		};
		// The three tests add up. Type 2 loses charts 11 to 18; type 1 also loses 9, 10 and the
		// agenda; type 0 also loses 5 to 8 and the index ticker. Any other type keeps them all,
		// and charts below 5 are never touched.
		if (TipoWorkSpace >= 0 && TipoWorkSpace <= 2)
		{
			DestruyeGraficos(11, 18);
		}
		if (TipoWorkSpace == 0 || TipoWorkSpace == 1)
		{
			DestruyeGraficos(9, 10);
			Destruye(BuscaActorAgenda(TEXT("ActorAgenda")));
		}
		if (TipoWorkSpace == 0)
		{
			DestruyeGraficos(5, 8);
			Destruye(BuscaActorTicker(TEXT("TickerTexturaIndices")));
		}
		GraficosMundo.Empty();
		for (TActorIterator<AGraficoStockActor> It(Mundo); It; ++It)
		{
			GraficosMundo.Add(*It);
		}
		TickersMundo.Empty();
		for (TActorIterator<AActorTicker> It(Mundo); It; ++It)
		{
			TickersMundo.Add(*It);
		}
		// Mode 3 leaves MonitoresMundo as it was and skips the favourites and the logo.
		return;
	}

	GraficosMundo.Empty();
	for (TActorIterator<AGraficoStockActor> It(Mundo); It; ++It)
	{
		GraficosMundo.Add(*It);
	}
	MonitoresMundo.Empty();
	for (TActorIterator<AActorTickerMadrid> It(Mundo); It; ++It)
	{
		It->PonFavoritos(Favoritos);
	}
	// N counts from 1, so monitor 3 shows Favoritos[2]. A tag without a number gives 0, and that,
	// like a number past the end of the list, makes the monitor ask for its own value.
	const auto Favorito = [this](AActorTicker3D* Monitor, int32 N)
	{
		if (N >= 1 && N <= Favoritos.Num())
		{
			Monitor->ActualizaValor(Favoritos[N - 1]);
		}
		else
		{
			Monitor->PideValor();
		}
	};
	ParaCadaConEtiqueta<AActorTicker3D>(Mundo,
	    [&](AActorTicker3D* Monitor, const FString& Tag)
	    {
		    if (Contiene(Tag, TEXT("A_Monitor3D")))
		    {
			    MonitoresMundo.Add(Monitor);
			    // 11 is the length of "A_Monitor3D", so "A_Monitor3D3" yields 3. The cut is right
			    // only while the tag begins with that name, and the number must change with it.
			    Favorito(Monitor, NumeroDeEtiqueta(Tag, 11));
		    }
		    if (Contiene(Tag, TEXT("TickerArriba3d")))
		    {
			    MonitoresMundo.Add(Monitor);
			    // 14 is the length of "TickerArriba3d", under the same rule.
			    Favorito(Monitor, NumeroDeEtiqueta(Tag, 14));
		    }
	    });
	MuestraLogo(Mundo, ISIN);
	TickersMundo.Empty();
	for (TActorIterator<AActorTicker> It(Mundo); It; ++It)
	{
		TickersMundo.Add(*It);
	}
}

// In mode 4 the charts stand in the level, and every one tagged "GraficoPrin" takes the quote. In
// the other modes the HUD opens the chart, and without a HUD nothing happens.
void UZendavoGameInstance::AbrirGraficoPrin(FDatosGrafico Datos)
{
	if (Modo == 4)
	{
		ParaCadaConEtiqueta<AGraficoStockActor>(GetWorld(),
		    [&](AGraficoStockActor* Grafico, const FString& Tag)
		    {
			    if (Contiene(Tag, TEXT("GraficoPrin")))
			    {
				    Grafico->PideValor(Datos);
			    }
		    });
		return;
	}
	if (AHUDZendavo* Hud = HUD.Get())
	{
		// The pointer is to this call's own copy of the quote, so it is valid only until this
		// function returns.
		Hud->AbrirGrafico(nullptr, &Datos, INDEX_NONE, 0);
	}
}

void UZendavoGameInstance::AbrirGraficoWork(FDatosGrafico Datos)
{
	static const TCHAR* const Monitores[] = {
	    TEXT("GraficoWorkPrin1"), TEXT("GraficoWorkPrin2"), TEXT("GraficoWorkChat"), TEXT("GraficoWorkTicker")};
	// Monitores is static, so the lambda can read it without a capture. Charts and tickers share
	// these names but need different calls, hence the two loops below.
	const auto EsMonitor = [](const FString& Tag)
	{
		for (const TCHAR* Nombre : Monitores)
		{
			if (Tag.Equals(Nombre, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	};
	UWorld* Mundo = GetWorld();
	ParaCadaConEtiqueta<AGraficoStockActor>(Mundo,
	    [&](AGraficoStockActor* Grafico, const FString& Tag)
	    {
		    // The whole tag is compared here: with Contiene, "GraficoWork1" would also take charts
		    // 10 to 18.
		    if (Tag.Equals(TEXT("GraficoWork1"), ESearchCase::IgnoreCase) || EsMonitor(Tag))
		    {
			    Grafico->PideValor(Datos);
		    }
	    });
	ParaCadaConEtiqueta<AActorTicker>(Mundo,
	    [&](AActorTicker* Pared, const FString& Tag)
	    {
		    if (EsMonitor(Tag))
		    {
			    Pared->RecargaMonitor(Datos);
		    }
	    });
}

void UZendavoGameInstance::AplicaListaMundo(const FString& Cuerpo)
{
	FLectorMundo Lector(Cuerpo);
	// The count is an argument, so it is read from the header before Filas starts on the records.
	Lector.Filas(Lector.Cuenta(), FilasMundo, nullptr);
	UWorld* Mundo = GetWorld();
	MonitoresMundo.Empty();
	// Rows are dealt in the order the actors are visited, and the tag numbers play no part. For a
	// lower, an upper and a lower monitor, the first shows row 0 and moves J to 1; the upper then
	// shows row 1 without moving it, and the last shows row 1 too.
	int32 J = 0;
	ParaCadaConEtiqueta<AActorTicker3D>(Mundo,
	    [&](AActorTicker3D* Monitor, const FString& Tag)
	    {
		    if (Contiene(Tag, TEXT("A_Monitor3D")))
		    {
			    MonitoresMundo.Add(Monitor);
			    if (J < FilasMundo.Num())
			    {
				    Monitor->ActualizaValor(FilasMundo[J].Datos);
			    }
			    ++J;
		    }
		    // The monitor above shows the row the next one below will show.
		    if (Contiene(Tag, TEXT("TickerArriba3d")))
		    {
			    MonitoresMundo.Add(Monitor);
			    if (J < FilasMundo.Num())
			    {
				    Monitor->ActualizaValor(FilasMundo[J].Datos);
			    }
		    }
	    });
	// Reset first, so a level without a board does not keep the one found before. If several
	// match, the last one visited stays.
	TickerMadrid.Reset();
	ParaCadaConEtiqueta<AActorTickerMadrid>(Mundo,
	    [&](AActorTickerMadrid* Tablero, const FString& Tag)
	    {
		    if (Contiene(Tag, TEXT("TickerMadrid")))
		    {
			    TickerMadrid = Tablero;
		    }
	    });
	MuestraLogo(Mundo, ISIN);
}

// The reply is read strictly in sequence: quote records, seven texts, the recommendation count and
// its entries, then the dividends. Each read moves the position on, so a field added or dropped
// here shifts everything after it.
void UZendavoGameInstance::AplicaValorMundo(const FString& Cuerpo)
{
	FLectorMundo Lector(Cuerpo);
	const int32 Cuenta = Lector.Cuenta();
	// ValorMundo takes the first record; when the reply holds none, its quote keeps what an
	// earlier reply left.
	Lector.Filas(Cuenta, FilasMundo, &ValorMundo);
	// Replaced even without a quote record: appending would double them on a repeated reply.
	ValorMundo.Recomendaciones.Empty();
	ValorMundo.Dividendos.Empty();
	// A reference, not a copy: reading goes on where the quote records ended, and Lector.Sigue
	// sees the same position.
	FLectorCampos& L = Lector.Lector;
	for (int32 I = 0; I < 7; ++I)
	{
		ValorMundo.Textos[I] = L.LeeTexto();
	}
	ValorMundo.Textos[6].ReplaceInline(TEXT("<br>"), TEXT("\r\n"));
	const int32 Recomendaciones = TextoAEntero(L.LeeTexto());
	// For a count outside the range no entries are read, and reading goes on at the field right
	// after the count.
	if (Recomendaciones >= 1 && Recomendaciones <= MaximoRecomendaciones)
	{
		for (int32 I = 0; I < Recomendaciones && Lector.Sigue(); ++I)
		{
			FBarraGrafico Barra;
			Barra.Etiqueta = L.LeeTexto();
			Barra.Cierre = TextoAFloat(L.LeeTexto());
			Barra.Apertura = TextoAFloat(L.LeeTexto());
			Barra.Fecha = LeeFecha(L.LeeTexto());
			ValorMundo.Recomendaciones.Add(std::move(Barra));
		}
	}
	for (int32 I = 0; I < MaximoDividendos; ++I)
	{
		const FString Fecha = L.LeeTexto();
		// This list ends at the end of the text, at an empty date or at the closing brace of the
		// reply, whichever comes first.
		if (L.Agotado() || Fecha.IsEmpty() || Fecha == TEXT("}"))
		{
			break;
		}
		const FString Importe = L.LeeTexto();
		L.Salta();
		// Tested once the whole entry has been read, so one cut short by the end of the text is
		// not added.
		if (L.Agotado())
		{
			break;
		}
		FBarraGrafico Barra;
		Barra.Fecha = LeeFecha(Fecha);
		Barra.Cierre = TextoAFloat(Importe);
		ValorMundo.Dividendos.Add(std::move(Barra));
	}

	UWorld* Mundo = GetWorld();
	TickersMundo.Empty();
	ParaCadaConEtiqueta<AActorTicker>(Mundo,
	    [&](AActorTicker* Pared, const FString& Tag)
	    {
		    // Only tickers with this tag are listed here, while PreparaMundo lists every
		    // AActorTicker.
		    if (Contiene(Tag, TEXT("TickerTextura")))
		    {
			    TickersMundo.Add(Pared);
		    }
	    });
	ParaCadaConEtiqueta<AGraficoStockActor>(Mundo,
	    [&](AGraficoStockActor* Grafico, const FString& Tag)
	    {
		    if (Tag.Equals(TEXT("GraficoInfo"), ESearchCase::IgnoreCase))
		    {
			    Grafico->ActualizaInformacion(ValorMundo);
		    }
	    });
	MonitoresMundo.Empty();
	ParaCadaConEtiqueta<AActorTicker3D>(Mundo,
	    [&](AActorTicker3D* Monitor, const FString& Tag)
	    {
		    if (Contiene(Tag, TEXT("TickerArribaPri")))
		    {
			    MonitoresMundo.Add(Monitor);
			    // Row 0 is the first record with a nonzero price, which need not be the one held
			    // in ValorMundo.
			    if (!FilasMundo.IsEmpty())
			    {
				    Monitor->ActualizaValor(FilasMundo[0].Datos);
			    }
		    }
		    if (Contiene(Tag, TEXT("TickerArribaSector")))
		    {
			    // 18 is the length of "TickerArribaSector". These numbers index the rows from 0,
			    // unlike the favourites: "TickerArribaSector2" shows the third row.
			    const int32 N = NumeroDeEtiqueta(Tag, 18);
			    // Hidden first and shown again only when it has a row, so a monitor left over from
			    // a longer reply disappears.
			    Monitor->SetActorHiddenInGame(true);
			    if (N >= 0 && N < FilasMundo.Num())
			    {
				    MonitoresMundo.Add(Monitor);
				    Monitor->ActualizaValor(FilasMundo[N].Datos);
				    Monitor->SetActorHiddenInGame(false);
			    }
		    }
	    });
	MuestraLogo(Mundo, ISIN);
	const FString Codigo = ShellUtil::CodigoDeRuta(ISIN);
	// An object path names the package and then the object inside it, so the code appears twice:
	// "ABC" ends in cartel_ABC_Mat.cartel_ABC_Mat.
	const FString RutaCartel = TEXT("/Game/Acciones/Materials/Carteles/cartel_") + Codigo + TEXT("_Mat.cartel_") + Codigo + TEXT("_Mat");
	ParaCadaConEtiqueta<AActor>(Mundo,
	    [&](AActor* Actor, const FString& Tag)
	    {
		    if (!Contiene(Tag, TEXT("CartelLamina")))
		    {
			    return;
		    }
		    if (UStaticMeshComponent* Malla = Actor->FindComponentByClass<UStaticMeshComponent>())
		    {
			    // No poster for the value: no override, and the mesh shows its own material.
			    Malla->SetMaterial(0, Codigo.IsEmpty() ? nullptr : LoadObject<UMaterialInterface>(nullptr, *RutaCartel));
		    }
	    });
}

// A failed connection or a missing reply shows the notice. A reply with a status other than 200 is
// dropped without one, and the world stays as it was.
void UZendavoGameInstance::ListaMundoRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (JuegoComun::SinRespuesta(Respuesta, bConectado))
	{
		MuestraAviso(0, JuegoComun::TituloErrorServidor, JuegoComun::MensajeErrorEnvio, FString());
		return;
	}
	if (Respuesta->GetResponseCode() == 200)
	{
		AplicaListaMundo(Respuesta->GetContentAsString());
	}
}

// Fails in the same way as ListaMundoRecibida; only the reader of the body differs.
void UZendavoGameInstance::ValorMundoRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (JuegoComun::SinRespuesta(Respuesta, bConectado))
	{
		MuestraAviso(0, JuegoComun::TituloErrorServidor, JuegoComun::MensajeErrorEnvio, FString());
		return;
	}
	if (Respuesta->GetResponseCode() == 200)
	{
		AplicaValorMundo(Respuesta->GetContentAsString());
	}
}

void UZendavoGameInstance::LeeServidores(const FString& Cuerpo)
{
	FLectorCampos Lector(Cuerpo);
	const int32 Cuenta = TextoAEntero(FString(Lector.Cabecera()));
	// Reads one room, field by field in the text's order. The limit is read even when it is not
	// kept, or ISIN and Plaza would each take the field before their own.
	const auto Lee = [&](FDatosServidor& Sala, bool bNueva)
	{
		Sala.Id = TextoAEntero(Lector.LeeTexto());
		Sala.Nombre = Lector.LeeTexto();
		Sala.Host = Lector.LeeTexto();
		Sala.Puerto = TextoAEntero(Lector.LeeTexto());
		Sala.Usuarios = TextoAEntero(Lector.LeeTexto());
		// A refresh keeps the limit it had.
		const int32 Limite = TextoAEntero(Lector.LeeTexto());
		if (bNueva)
		{
			Sala.MaxUsuarios = Limite;
		}
		Sala.ISIN = Lector.LeeTexto();
		Sala.Plaza = Lector.LeeTexto();
	};
	// With 3 rooms held, a count of 5 empties the list and reads it anew, while a count of 3
	// refreshes the records in place. The refresh goes by position: the first room in the text
	// overwrites the first record, its Id included.
	if (Cuenta != Servidores.Num())
	{
		Servidores.Empty();
		// A count the body does not hold reads no further rooms than the text has.
		for (int32 I = 0; I < Cuenta && !Lector.Agotado(); ++I)
		{
			FDatosServidor Sala;
			Lee(Sala, true);
			// A room the text cuts short is dropped instead of being listed half filled.
			if (Lector.Agotado())
			{
				break;
			}
			Servidores.Add(std::move(Sala));
		}
		return;
	}
	for (FDatosServidor& Sala : Servidores)
	{
		Lee(Sala, false);
	}
}

void UZendavoGameInstance::ServidoresRecibidos(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (JuegoComun::SinRespuesta(Respuesta, bConectado))
	{
		MuestraAviso(0, JuegoComun::TituloErrorServidor, JuegoComun::MensajeErrorEnvio, FString());
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	// A body of 10 characters or fewer is not parsed. The rooms already held stay, and the HUD is
	// still refilled from them.
	if (Cuerpo.Len() > 10)
	{
		LeeServidores(Cuerpo);
	}
	if (AHUDZendavo* Hud = HUD.Get())
	{
		Hud->TiempoServidores = 0.f;
		Hud->RellenaServidores();
	}
}

// Joins the room with this Id, if the user is logged in and the room has a place free; without a
// login it calls the HUD's ButLogin instead. An Id that is not in the list does nothing.
void UZendavoGameInstance::ConectaServidor(int32 Id)
{
	if (Logeado == 0)
	{
		if (AHUDZendavo* Hud = HUD.Get())
		{
			Hud->ButLogin();
		}
		return;
	}
	for (int32 I = 0; I < Servidores.Num(); ++I)
	{
		if (Servidores[I].Id != Id)
		{
			continue;
		}
		// The limit itself counts as full: 50 users of 50 are refused, 49 are let in.
		if (Servidores[I].Usuarios >= Servidores[I].MaxUsuarios)
		{
			MuestraAviso(1, TEXT("Servidor Completo"),
			    TEXT("Se ha superado el limite de usuarios en el servidor. Pruebe mas tarde o entre en otro servidor."), FString());
			continue;
		}
		// A copy: showing the screen may not change the list, but the record must outlive this call.
		const FDatosServidor Sala = Servidores[I];
		const FString Direccion = Sala.Host + TEXT(":") + FString::FromInt(Sala.Puerto);
		// The room's ISIN picks the mode. Modo, ISIN and PlazaDefecto are set before the level
		// opens because PreparaMundo builds its request from them.
		if (!Sala.ISIN.Equals(TEXT("ES0SI0000005"), ESearchCase::IgnoreCase))
		{
			Modo = 5;
			ISIN = Sala.ISIN;
			PlazaDefecto = Sala.Plaza;
		}
		else
		{
			Modo = 0;
			ISIN = TEXT("ES0SI0000005");
			PlazaDefecto = TEXT("55");
		}
		// Given "host:port" in place of a level name, OpenLevel travels to that server. The travel
		// happens later, so the lines below still run in the present level.
		UGameplayStatics::OpenLevel(this, FName(Direccion), true, Sala.Nombre);
		ServerNombre = Sala.Nombre;
		ServerID = Sala.Id;
		// The id is held in two places, and both must be set before the save; FalloRed clears both
		// as well.
		ZendavoVariables.ServerID = Sala.Id;
		TickerMadrid.Reset();
		GuardarPartida();
		UClass* Clase = LoadClass<UUserWidgetAviso>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetConectando.WidgetConectando_C"));
		UWorld* Mundo = GetWorld();
		// Without the class or a world there is no waiting screen, but the connection goes ahead.
		if (UUserWidgetAviso* Pantalla = Clase && Mundo ? CreateWidget<UUserWidgetAviso>(Mundo, Clase) : nullptr)
		{
			Pantalla->Mensaje = TEXT("Conectando al servidor ") + Sala.Nombre;
			// Kept so that FalloRed can write the failure on this same screen.
			WidgetConectando = Pantalla;
			Pantalla->AddToViewport(0);
		}
		return;
	}
}

void UZendavoGameInstance::FalloRed(UWorld* Mundo, UNetDriver* Driver, ENetworkFailure::Type Tipo, const FString& Error)
{
	UE_LOG(LogZendavo, Warning, TEXT("Network failure: %s"), *Error);
	if (GEngine)
	{
		GEngine->HandleDisconnect(GetWorld(), Driver);
	}
	Modo = 0;
	// A room never entered is not the room in use, and must not be joined again after the next login.
	if (ServerID != -1 || ZendavoVariables.ServerID != -1)
	{
		ServerID = -1;
		ZendavoVariables.ServerID = -1;
		GuardarPartida();
	}
	// The screen may never have been created or may be gone by now, so it is tested before the
	// text is set.
	if (UUserWidget* Pantalla = WidgetConectando.Get())
	{
		ShellUtil::PonTexto(Pantalla, TEXT("TextMensaje3"), TEXT("No se pudo conectar al servidor"));
	}
}

// Follows a link to a forum or a chart once the session is ready. Before that the link waits in
// DeepLinkPendiente, where a newer one replaces it; an empty link never disturbs the one waiting.
void UZendavoGameInstance::DeepLink(FString Enlace)
{
	if (!SesionLista && !Enlace.IsEmpty())
	{
		DeepLinkPendiente = Enlace;
		return;
	}
	if (Enlace.IsEmpty())
	{
		return;
	}
	// Up to the first "#" at or after Inicio, or to the end.
	const auto HastaAlmohadilla = [&Enlace](int32 Inicio)
	{
		const int32 Almohadilla = Enlace.Find(TEXT("#"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Inicio);
		return Almohadilla == INDEX_NONE ? Enlace.Mid(Inicio) : Enlace.Mid(Inicio, Almohadilla - Inicio);
	};
	const bool bForos = Enlace.Contains(TEXT("foros"), ESearchCase::IgnoreCase);
	const bool bGrafico = Enlace.Contains(TEXT("graficoapp"), ESearchCase::IgnoreCase);
	FString Codigo;
	// Tested before the plain form because "foros" is also found inside "forosapp", where a search
	// for "foros/" would find nothing. The 9 skips "forosapp/", so "forosapp/ABC#x" gives "ABC".
	if (Enlace.Contains(TEXT("forosapp"), ESearchCase::IgnoreCase))
	{
		Codigo = HastaAlmohadilla(Enlace.Find(TEXT("forosapp/"), ESearchCase::IgnoreCase) + 9);
	}
	else if (bForos)
	{
		// This form keeps everything after "foros/", a "#" included.
		Codigo = Enlace.Mid(Enlace.Find(TEXT("foros/"), ESearchCase::IgnoreCase) + 6);
	}
	// Not an else: when a link holds both words, the chart's code replaces the forum's. The 11
	// skips "graficoapp/".
	if (bGrafico)
	{
		Codigo = HastaAlmohadilla(Enlace.Find(TEXT("graficoapp/"), ESearchCase::IgnoreCase) + 11);
	}
	AHUDZendavo* Hud = HUD.Get();
	if (Hud && bForos)
	{
		Hud->PideDatosEmpresaForo(Codigo);
	}
	if (Hud && bGrafico)
	{
		Hud->PideDatosEmpresaGrafico(Codigo);
	}
	FOutputDeviceNull Nulo;
	// Called by name because BorrarDeepLink is declared in the derived UZendavoGameInstanceBP,
	// which this class does not know. The null device discards any output of the call.
	CallFunctionByNameWithArguments(TEXT("BorrarDeepLink"), Nulo, nullptr, true);
	// Emptied here as well, so the link is consumed even if the instance has no function of that
	// name.
	DeepLinkPendiente.Empty();
}
