// The ticker wall once built: column sorts, wheel scrolling, flash ends and live quotes.
#include "Scene/ActorTicker.h"

#include "Engine/GameFramework/World.h"
#include "Scene/MeshBoton.h"
#include "Scene/MeshCotizacion.h"
#include "Scene/RelojEscena.h"

namespace
{
	bool Mismo(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }

	// The market counts too: the same ISIN quoted on another market is a different row.
	bool DelValor(const FDatosGrafico& Fila, const FDatosGrafico& Valor)
	{
		return Mismo(Fila.ISIN, Valor.ISIN) && Mismo(Fila.Plaza, Valor.Plaza);
	}

	// Negative, zero or positive as A sorts before, with or after B in a column.
	int32 Compara(int32 Columna, bool bSubasta, const FDatosGrafico& A, const FDatosGrafico& B)
	{
		// Compares instead of subtracting, because a difference of 64-bit ticks or volumes might
		// not fit the int32 result.
		const auto Signo = [](auto X, auto Y) { return X < Y ? -1 : (Y < X ? 1 : 0); };
		switch (Columna)
		{
		case 1: return FCString::Stricmp(*A.NombreLargo, *B.NombreLargo);
		case 2: return Signo(A.Ultimo, B.Ultimo);
		case 3: return Signo(A.Diferencia, B.Diferencia);
		case 4: return Signo(A.FechaHora.GetTicks(), B.FechaHora.GetTicks());
		// Column 5 follows its header: it sorts by DiferenciaCompra while the auction is on and by
		// volume otherwise.
		default: return bSubasta ? Signo(A.DiferenciaCompra, B.DiferenciaCompra) : Signo(A.Volumen, B.Volumen);
		}
	}
}

// One direction flag serves all columns and flips on each call. From 0, the first click sorts
// ascending, and the next sorts descending even if it is on another column.
void AActorTicker::OrdenaColumna(int32 Columna)
{
	const bool bAscendente = OrdenAscendente == 0;
	OrdenAscendente = bAscendente ? 1 : 0;
	const bool bSubasta = EnSubasta == 1;
	Filas.Sort(
	    [&](const TObjectPtr<UMeshCotizacion>& A, const TObjectPtr<UMeshCotizacion>& B)
	    {
		    const int32 C = Compara(Columna, bSubasta, A->Datos, B->Datos);
		    // Equal rows give false in both directions, as a sort predicate requires.
		    return bAscendente ? C < 0 : C > 0;
	    });
	// The sort only reorders Filas, so the rows must then be laid out again.
	ColocaLista();
}

void AActorTicker::ClickedBotLista1(UPrimitiveComponent*, FKey) { OrdenaColumna(1); }
void AActorTicker::ClickedBotLista2(UPrimitiveComponent*, FKey) { OrdenaColumna(2); }
void AActorTicker::ClickedBotLista3(UPrimitiveComponent*, FKey) { OrdenaColumna(3); }
void AActorTicker::ClickedBotLista4(UPrimitiveComponent*, FKey) { OrdenaColumna(4); }
void AActorTicker::ClickedBotLista5(UPrimitiveComponent*, FKey) { OrdenaColumna(5); }
void AActorTicker::TocuhBotLista1(ETouchIndex::Type, UPrimitiveComponent*) { OrdenaColumna(1); }
void AActorTicker::TocuhBotLista2(ETouchIndex::Type, UPrimitiveComponent*) { OrdenaColumna(2); }
void AActorTicker::TocuhBotLista3(ETouchIndex::Type, UPrimitiveComponent*) { OrdenaColumna(3); }
void AActorTicker::TocuhBotLista4(ETouchIndex::Type, UPrimitiveComponent*) { OrdenaColumna(4); }
void AActorTicker::TocuhBotLista5(ETouchIndex::Type, UPrimitiveComponent*) { OrdenaColumna(5); }

void AActorTicker::CustomOnWheelDown()
{
	if (ScrollActivo)
	{
		// Only queued here; Tick takes one step per frame. A step down and a step up that are both
		// still waiting cancel out.
		++RuedaPendiente;
	}
}

void AActorTicker::CustomOnWheelUp()
{
	if (ScrollActivo)
	{
		--RuedaPendiente;
	}
}

// Walls other than kind 2 can always rest, since their Tick does nothing. The list must keep
// ticking while wheel steps wait or a row's flash has yet to end, or neither would finish.
bool AActorTicker::KalvTickCanRest() const
{
	if (Tipo != 2 || RuedaPendiente != 0)
	{
		return Tipo != 2;
	}
	for (const TObjectPtr<UMeshCotizacion>& Fila : Filas)
	{
		if (Fila && Fila->TiempoFlash != 0.0f)
		{
			return false;
		}
	}
	return true;
}

void AActorTicker::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (Tipo != 2)
	{
		return;
	}
	const float Ahora = GetWorld() ? static_cast<float>(GetWorld()->GetTimeSeconds()) : 0.0f;
	for (const TObjectPtr<UMeshCotizacion>& Fila : Filas)
	{
		// TiempoFlash is the world time at which the flash ends, with 0 for none. It is cleared
		// first, then the row is refreshed with its own data.
		if (Fila->TiempoFlash != 0.0f && Fila->TiempoFlash < Ahora)
		{
			Fila->TiempoFlash = 0.0f;
			Fila->ActualizaValor(Fila->Datos, 0);
		}
	}
	const int32 N = Filas.Num();
	// The rows that can scroll; the thumb's travel is split over them.
	const float Recorrido = static_cast<float>(N - FilasVisibles);
	const auto Mueve = [this](float Paso)
	{
		for (const TObjectPtr<UMeshCotizacion>& Fila : Filas)
		{
			Fila->PosicionY += Paso;
			ColocaFila(Fila.Get());
		}
	};
	if (RuedaPendiente > 0)
	{
		// With 35 rows and 10 visible, steps are allowed while 10 + PasosScroll is below 35, so at
		// most 25. The test also ensures that Recorrido is above 0 before the division below: each
		// step lowers the thumb by 198 / 25 = 7.92.
		if (static_cast<float>(FilasVisibles) + PasosScroll < static_cast<float>(N))
		{
			Mueve(SaltoLista);
			PasosScroll += 1.0f;
			Scroll->SetRelativeLocation(FVector(4.2, -117, ScrollYInit - 198.0f / Recorrido * PasosScroll));
		}
		// Counted down even at the end of the list, so that surplus wheel steps are dropped and
		// the tick can rest.
		--RuedaPendiente;
	}
	else if (RuedaPendiente < 0)
	{
		if (PasosScroll > 0.0f)
		{
			Mueve(-SaltoLista);
			PasosScroll -= 1.0f;
			// Rows that can scroll down leave rows to scroll back over: Recorrido is above 0 here.
			Scroll->SetRelativeLocation(FVector(4.2, -117, ScrollYInit - (Recorrido > 0.0f ? 205.0f / Recorrido * PasosScroll : 0.0f)));
		}
		++RuedaPendiente;
	}
}

// True from 8:30 to 8:59 and from 17:30 to 17:34, whole minutes included: 17:34:59 is inside,
// while 9:00 and 17:35 are not.
bool AActorTicker::EsHoraSubasta(const FDateTime& Hora)
{
	const int32 H = Hora.GetHour();
	const int32 M = Hora.GetMinute();
	return (H == 8 && M >= 30) || (H == 17 && M >= 30 && M <= 34);
}

// Sends a quote to whatever shows its value: the monitor in kind 0, matching screens in kind 3,
// matching rows in kind 2. Other kinds only log the call.
void AActorTicker::ActualizaValor(FDatosGrafico Valor)
{
	Llamadas.Add(TEXT("ActualizaValor ") + Valor.ISIN);
	switch (Tipo)
	{
	case 0:
		if (Mismo(Monitor->ISIN, Valor.ISIN) && Mismo(Monitor->Plaza, Valor.Plaza))
		{
			Monitor->ActualizaValor(std::move(Valor), 0);
		}
		return;
	case 2: break;
	case 3:
		for (const TObjectPtr<UMeshCotizacion>& Pantalla : Filas)
		{
			if (DelValor(Pantalla->Datos, Valor))
			{
				// Passed without a move, since the loop goes on and several screens may show the
				// same value.
				Pantalla->ActualizaValor(Valor, 0);
			}
		}
		return;
	default: return;
	}
	// Checked when a quote arrives, not in Tick, so the header changes with the first quote after
	// the auction starts or ends.
	const int32 Subasta = EsHoraSubasta(FRelojEscena::Fecha()) ? 1 : 0;
	if (Subasta != EnSubasta)
	{
		EnSubasta = Subasta;
		if (BotonLista5)
		{
			BotonLista5->Texto = Subasta == 1 ? TEXT("Subasta") : TEXT("Volumen");
			BotonLista5->ColorFondo = Subasta == 1 ? FLinearColor(FColor(255, 0, 0)) : FLinearColor(FColor(70, 70, 70));
			BotonLista5->Pinta();
		}
		for (const TObjectPtr<UMeshCotizacion>& Fila : Filas)
		{
			// Only rows of market 55 switch to the auction view; they are redrawn at once with the
			// data they already hold.
			if (Mismo(Fila->Datos.Plaza, TEXT("55")))
			{
				Fila->VerCompra = Subasta;
				Fila->ActualizaValor(Fila->Datos, 0);
			}
		}
	}
	// Runs after the switch above, so the quoted row is updated with the right VerCompra.
	for (const TObjectPtr<UMeshCotizacion>& Fila : Filas)
	{
		if (DelValor(Fila->Datos, Valor))
		{
			Fila->ActualizaValor(Valor, 0);
		}
	}
}
