// The trade list: single trades, time groups, trade sizes, totals and the groups that open.
#include "Market/UserWidTickRow.h"
#include "Market/UserWidTicks.h"

#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"
#include <algorithm>

namespace
{
	// Rows of single trades when the list is built whole; a poll keeps one fewer.
	constexpr int32 MaximoFilasTicks = 2000;
	// Groups one walk builds, group rows kept, trades beneath one opened row.
	constexpr int32 MaximoGrupos = 2000;
	constexpr int32 MaximoFilasGrupo = 1000;
	constexpr int32 MaximoHijos = 1000;

	const TCHAR* const BotonesTicks[] = {TEXT("ButTicks"), TEXT("ButSec"), TEXT("But1M"), TEXT("But5M"), TEXT("But1H"), TEXT("ButVol")};

	// The cast cuts the decimals off instead of rounding: 1234.9 is shown as 1234 would be.
	FString Total(double Valor) { return UZendavoGameInstance::FormateaNumero(FString::FormatAsNumber(int64(Valor)), 0); }

	// Null is accepted because CreaFilaTick can return null and AgrupaTicks may pop such an entry
	// before the nulls are swept out.
	void Destruye(UUserWidTickRow* Fila)
	{
		if (Fila)
		{
			Fila->RemoveFromParent();
		}
	}
}

void UUserWidTicks::LimpiaBotonesTicks()
{
	for (const TCHAR* Boton : BotonesTicks)
	{
		PonTinte(Boton, false);
	}
}

// EnVivo is 0 just for the AgrupaTicks call, which makes it build the rows from Ticks instead of
// inserting TicksNuevos. That branch appends, so the old rows have to be reset first.
void UUserWidTicks::ButTick()
{
	LimpiaBotonesTicks();
	PonTinte(TEXT("ButTicks"), true);
	FilasTicks.Reset();
	VistaPendiente = 0;
	EnVivo = 0;
	AgrupaTicks();
	// Polling starts again even after a failed poll.
	EnVivo = 1;
}

// A handler only leaves its view number in VistaPendiente; AgrupaTicks reads it, rebuilds the list
// and puts it back to 0.
#define KALV_VISTA_TICKS(Handler, Boton, Vista)                                                                                            \
	void UUserWidTicks::Handler()                                                                                                          \
	{                                                                                                                                      \
		LimpiaBotonesTicks();                                                                                                              \
		PonTinte(TEXT(Boton), true);                                                                                                       \
		VistaPendiente = Vista;                                                                                                            \
		AgrupaTicks();                                                                                                                     \
	}
// Views 1 to 6 index the Pasos table in AgrupaTicks, with 4 and 5 set by But15M and But30M; 7
// groups by trade size.
KALV_VISTA_TICKS(ButSec, "ButSec", 1)
KALV_VISTA_TICKS(But1M, "But1M", 2)
KALV_VISTA_TICKS(But5M, "But5M", 3)
KALV_VISTA_TICKS(But1H, "But1H", 6)
KALV_VISTA_TICKS(ButVol, "ButVol", 7)
#undef KALV_VISTA_TICKS

void UUserWidTicks::But15M()
{
	VistaPendiente = 4;
	AgrupaTicks();
}

void UUserWidTicks::But30M()
{
	VistaPendiente = 5;
	AgrupaTicks();
}

// Returns null when the class does not load or its widget is not a UUserWidTickRow, so callers
// must cope with null. Tipo is 0 for a single trade, 1 for a group and 2 for a trade beneath an
// opened group. Lista and PrecioReferencia are assigned before Inicia so that they are already set
// when it runs.
UUserWidTickRow* UUserWidTicks::CreaFilaTick(const FDatosTick& Tick, int32 Numero, int32 Tipo)
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetTicksRow.WidgetTicksRow_C"));
	UUserWidTickRow* Fila = Clase ? Cast<UUserWidTickRow>(CreateWidget(this, Clase)) : nullptr;
	if (Fila == nullptr)
	{
		return nullptr;
	}
	Fila->Lista = this;
	Fila->PrecioReferencia = PrecioReferencia;
	Fila->Inicia(Tick, Numero, Tipo);
	return Fila;
}

// One pass over Ticks, with PorTamano giving the place of each size in Volumenes. It holds
// indexes, not pointers, because Volumenes moves its entries as it grows; the sort must wait until
// the pass is over, as it makes those indexes stale. Sizes 100, 50, 100 give 100 with two trades,
// then 50 with one.
void UUserWidTicks::CalculaVolumenes()
{
	Volumenes.Reset();
	TMap<int64, int32> PorTamano;
	for (const FDatosTick& T : Ticks)
	{
		const int64 Importe = int64(double(T.Volumen) * double(T.Precio));
		if (const int32* Donde = PorTamano.Find(T.Volumen))
		{
			FVolumenTick& V = Volumenes[*Donde];
			++V.NumOperaciones;
			V.Importe += Importe;
		}
		else
		{
			// Num() is read before the Add, so it is the index the new entry is about to take.
			PorTamano.Add(T.Volumen, Volumenes.Num());
			Volumenes.Add({1, T.Volumen, Importe});
		}
	}
	// Most traded first; the stable sort leaves sizes with equal counts in the order they first
	// appear in Ticks.
	std::stable_sort(Volumenes.begin(), Volumenes.end(),
	    [](const FVolumenTick& A, const FVolumenTick& B) { return A.NumOperaciones > B.NumOperaciones; });
}

// Compares the time of day only, since group labels carry a made-up date. PasoGrupo is the step of
// the last grouping built, so the label must come from that same list.
bool UUserWidTicks::EnGrupo(const FDateTime& Hora, const FDateTime& Grupo) const
{
	if (Hora.GetHour() != Grupo.GetHour())
	{
		return false;
	}
	if (PasoGrupo == 101)
	{
		return Hora.GetMinute() == Grupo.GetMinute() && Hora.GetSecond() == Grupo.GetSecond();
	}
	// The end is exclusive: with a step of 5, the label 10:15 takes 10:15:00 to 10:19:59.
	return Grupo.GetMinute() <= Hora.GetMinute() && Hora.GetMinute() < Grupo.GetMinute() + PasoGrupo;
}

// Rebuilds or extends FilasTicks according to VistaPendiente and EnVivo, then refreshes the totals
// and the panel. View 0 with EnVivo set adds only TicksNuevos on top; the other paths start from
// Ticks.
void UUserWidTicks::AgrupaTicks()
{
	Llamadas.Add(FString::Printf(TEXT("AgrupaTicks %d"), VistaPendiente));
	if (VistaPendiente == 0)
	{
		if (EnVivo == 0)
		{
			for (const FDatosTick& T : Ticks)
			{
				FilasTicks.Add(CreaFilaTick(T, 0, 0));
				// Tested after the Add, so a whole build stops at 2001 rows.
				if (FilasTicks.Num() > MaximoFilasTicks)
				{
					break;
				}
			}
		}
		else
		{
			for (int32 I = 0; I < TicksNuevos.Num(); ++I)
			{
				const FDatosTick& T = TicksNuevos[I];
				ImporteTotal += double(T.Volumen) * double(T.Precio);
				VolumenTotal += double(T.Volumen);
				FilasTicks.Insert(CreaFilaTick(T, 1, 0), FMath::Min(I, FilasTicks.Num()));
				if (FilasTicks.Num() > MaximoFilasTicks)
				{
					Destruye(FilasTicks.Pop());
				}
			}
		}
	}
	else
	{
		ImporteTotal = 0.0;
		VolumenTotal = 0.0;
		OperacionesGrupo = 0;
		TArray<FDatosTick> Nuevas;
		if (VistaPendiente == 7)
		{
			PasoGrupo = 100;
			CalculaVolumenes();
			// Read backwards because the row loop below reads Nuevas backwards too; the two
			// reversals put the most traded size on top.
			for (int32 I = Volumenes.Num() - 1; I >= 0; --I)
			{
				FDatosTick E;
				E.Volumen = Volumenes[I].Volumen;
				E.NumOperaciones = Volumenes[I].NumOperaciones;
				E.Importe = Volumenes[I].Importe;
				Nuevas.Add(E);
			}
		}
		else
		{
			// Indexed by VistaPendiente. The values are minutes, except 101, which marks
			// one-second groups here and in EnGrupo.
			static constexpr int32 Pasos[] = {0, 101, 1, 5, 15, 30, 60};
			PasoGrupo = Pasos[FMath::Clamp(VistaPendiente, 1, 6)];
			const bool bSegundos = PasoGrupo == 101;
			// H, M and S are a clock that starts at 09:00:00 and only moves forward. Ticks is
			// walked from its end, so it must hold the newest trade first for the times to rise
			// along with the clock.
			int32 H = 9, M = 0, S = 0;
			int64 Acciones = 0;
			double Importe = 0.0;
			FDateTime Etiqueta;
			bool bEtiquetar = true;
			bool bCerrado = false;
			// Slots without trades add no group. The price is the average weighted by shares: 100
			// at 10 and 300 at 12 give 4600 / 400 = 11.5.
			const auto Cierra = [&]()
			{
				if (Importe != 0.0)
				{
					FDatosTick E;
					E.Volumen = Acciones;
					E.Hora = Etiqueta;
					E.Precio = Acciones != 0 ? float(Importe / double(Acciones)) : 0.0f;
					E.NumOperaciones = OperacionesGrupo;
					E.Importe = int64(Importe);
					Nuevas.Add(E);
				}
				Acciones = 0;
				Importe = 0.0;
				OperacionesGrupo = 0;
			};
			bool bFin = false;
			for (int32 I = Ticks.Num() - 1; I >= 0 && !bFin; --I)
			{
				const FDatosTick& T = Ticks[I];
				const int32 h = T.Hora.GetHour();
				const int32 m = T.Hora.GetMinute();
				const int32 s = T.Hora.GetSecond();
				while (true)
				{
					if (bEtiquetar)
					{
						// The label is redone after each step of the clock, so the one that stands
						// belongs to the slot where the trade lands. With 5-minute steps from
						// 09:00, a trade at 09:12 tries 09:00 and 09:05 and stays with 09:10.
						Etiqueta = FDateTime(2000, 1, 1, h, M, bSegundos ? S : 0);
						bEtiquetar = false;
					}
					const bool bDentro = bSegundos ? (h == H && m == M && s == S) : (h == H && M <= m && m < M + PasoGrupo);
					if (bDentro)
					{
						ImporteTotal += double(T.Volumen) * double(T.Precio);
						VolumenTotal += double(T.Volumen);
						Acciones += T.Volumen;
						Importe += double(T.Volumen) * double(T.Precio);
						++OperacionesGrupo;
						break;
					}
					if (bSegundos)
					{
						if (++S > 59)
						{
							S = 0;
							++M;
						}
					}
					else
					{
						// The minute steps all divide 60, so M reaches exactly 60 and the next
						// hour starts at minute 0.
						M += PasoGrupo;
					}
					if (M >= 60)
					{
						M = 0;
						++H;
					}
					// No trade has an hour this high. The limit ends the loop for a trade the
					// clock has already passed, which could never match.
					if (H > 30)
					{
						bFin = true;
						break;
					}
					// Etiqueta still names the slot just left, because the new label is made on
					// the next turn.
					Cierra();
					bEtiquetar = true;
					if (Nuevas.Num() > MaximoGrupos)
					{
						bFin = true;
						bCerrado = true;
						break;
					}
				}
			}
			// The last group has no later trade to close it.
			if (!bCerrado)
			{
				Cierra();
			}
		}
		FilasTicks.Reset();
		// Nuevas runs from oldest to newest for time groups; reading it backwards puts the newest
		// on top.
		for (int32 I = Nuevas.Num() - 1; I >= 0; --I)
		{
			FilasTicks.Add(CreaFilaTick(Nuevas[I], 0, 1));
			if (FilasTicks.Num() > MaximoFilasGrupo)
			{
				if (EnVivo == 0)
				{
					break;
				}
				Destruye(FilasTicks.Pop());
			}
		}
	}
	// Nulls go before the panel is filled, so the positions given to the rows have no gaps.
	FilasTicks.RemoveAll([](const TObjectPtr<UUserWidTickRow>& F) { return F == nullptr; });
	ShellUtil::PonTexto(this, TEXT("TextVolTicks"), Total(VolumenTotal));
	ShellUtil::PonTexto(this, TEXT("TextOpeTicks"), Total(double(Ticks.Num())));
	ShellUtil::PonTexto(this, TEXT("TextEurTicks"), Total(ImporteTotal));
	RellenaListaTicks();
	VistaPendiente = 0;
}

// Numbers the rows afresh after any insertion or removal, because Despliega and CierraGrupo take
// positions in FilasTicks. The numbering is done even when the panel is not found.
void UUserWidTicks::RellenaListaTicks()
{
	AlternaFila = 0;
	VaciaLista(TEXT("ScrollTicks"));
	UPanelWidget* Lista = ShellUtil::Hijo<UPanelWidget>(this, TEXT("ScrollTicks"));
	for (int32 I = 0; I < FilasTicks.Num(); ++I)
	{
		UUserWidTickRow* Fila = FilasTicks[I];
		if (Fila == nullptr)
		{
			continue;
		}
		if (Lista)
		{
			Lista->AddChild(Fila);
		}
		Fila->Indice = I;
		Fila->PonAlterna(AlternaFila);
		AlternaFila = AlternaFila == 0 ? 1 : 0;
	}
}

void UUserWidTicks::CierraGrupo(int32 Padre)
{
	// The group is taken as a pointer before RemoveAll starts shifting positions.
	const UUserWidTickRow* Grupo = FilasTicks.IsValidIndex(Padre) ? FilasTicks[Padre].Get() : nullptr;
	// Its own trades go, whatever place the group has come to since it was opened.
	FilasTicks.RemoveAll(
	    [Grupo](const TObjectPtr<UUserWidTickRow>& F)
	    {
		    if (F && F->Tipo == 2 && F->FilaPadre.Get() == Grupo)
		    {
			    F->RemoveFromParent();
			    return true;
		    }
		    return false;
	    });
}

// A Desplegado of -1 opens the group and any other value closes it. Coincide is used only during
// the call, so callers can pass a temporary lambda.
void UUserWidTicks::Despliega(int32 Indice, int32 Desplegado, TFunctionRef<bool(const FDatosTick&)> Coincide)
{
	UUserWidTickRow* Grupo = FilasTicks.IsValidIndex(Indice) ? FilasTicks[Indice].Get() : nullptr;
	if (Grupo == nullptr)
	{
		return;
	}
	if (Desplegado == -1)
	{
		int32 Donde = Indice + 1;
		for (const FDatosTick& T : Ticks)
		{
			// After n children the difference is n + 1, so the loop stops once 1000 are in.
			if (Donde - Indice > MaximoHijos)
			{
				break;
			}
			if (Coincide(T))
			{
				if (UUserWidTickRow* Hijo = CreaFilaTick(T, Indice, 2))
				{
					Hijo->FilaPadre = Grupo;
					// Donde moves on only after an insertion, which keeps the children in the
					// order of Ticks directly under their group.
					FilasTicks.Insert(Hijo, Donde++);
				}
			}
		}
	}
	else
	{
		CierraGrupo(Indice);
	}
	RellenaListaTicks();
}

void UUserWidTicks::DespliegaGrupoHora(int32 Indice, FDateTime Hora, int32 Desplegado)
{
	Despliega(Indice, Desplegado, [this, Hora](const FDatosTick& T) { return EnGrupo(T.Hora, Hora); });
}

void UUserWidTicks::DespliegaGrupoVolumen(int32 Indice, int64 Volumen, int32 Desplegado)
{
	// The size alone identifies the group, as CalculaVolumenes makes one entry per size.
	Despliega(Indice, Desplegado, [Volumen](const FDatosTick& T) { return T.Volumen == Volumen; });
}
