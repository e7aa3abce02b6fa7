/*
 * Draws a stock price chart and its text header as components attached to an actor: grid and axes,
 * price series, volume bars, price levels, then header texts. Redibuja is the full repaint. It
 * releases the previous pieces, has PintaEscalas settle the visible range and grid, builds new
 * meshes from Barras and ends with PintaCabecera. That order matters, because the header reads the
 * PrecioReferencia, MaximoVisible and MinimoVisible left by the earlier steps. Released components
 * can wait in two free lists, from which NuevaMalla and NuevoTexto take before creating anything.
 */
#include "Chart/GraficoMotorStock.h"

#include "Chart/GraficoStockActor.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/TextRenderComponent.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr uint32 Gris = 0xff787878u;
	// PintaCabecera addresses its texts by fixed slot, 0 to 24, so a new slot number needs a
	// larger count here or its text is silently dropped.
	constexpr int32 NumTextosCabecera = 25;
	// The header's "Max:" and "Min:" column from the right, the room the best prices leave before
	// it, and the room between their two sides that a narrow monitor gives up first.
	constexpr float ColumnaMaximo = 74.0f;
	constexpr float SeparacionCabecera = 8.0f;
	constexpr float HuecoMejoresPrecios = 20.0f;

	// The doubled percent sign prints as one, so 1.5 becomes "1.50%" before CambiaSeparadores gets
	// it. Corte is only passed through.
	FString Porcentaje(float Valor, int32 Corte)
	{
		return FGraficoMotor::CambiaSeparadores(FString::Printf(TEXT("%.2f%%"), static_cast<double>(Valor)), Corte);
	}
}

// Callers pass either a price and its base, or a percentage and 0. Equal values give blue.
// FormatoDark 0 gets the darker tints, and any other value gets the brighter ones.
FColor FGraficoMotorStock::ColorCambio(float Valor, float Referencia)
{
	const bool bSube = Valor > Referencia;
	const bool bBaja = Valor < Referencia;
	if (bSube)
	{
		return FormatoDark == 0 ? FColor(0, 40, 5) : FColor(0, 170, 0);
	}
	if (bBaja)
	{
		return FormatoDark == 0 ? FColor(70, 0, 0) : FColor(200, 0, 0);
	}
	return FColor(0, 0, 255);
}

// True means the type is known, not that Material is set: the actor's slot may itself be null.
// Unlisted types such as 5, a missing actor or a FormatoDark other than 0 and 1 return false with
// Material null, and CreaPieza then assigns nothing.
bool FGraficoMotorStock::MaterialDeTipo(int32 TipoColor, UMaterialInterface*& Material) const
{
	Material = nullptr;
	if (!Actor || (FormatoDark != 0 && FormatoDark != 1))
	{
		return false;
	}
	const bool bOscuro = FormatoDark == 1;
	const AGraficoStockActor& A = *Actor;
	switch (TipoColor)
	{
	case 0: Material = bOscuro ? A.MatReflexNegro.Get() : A.MatFondoBlanco.Get(); return true;
	case 1: Material = A.MaterialVerde.Get(); return true;
	case 2: Material = A.MatNeutro.Get(); return true;
	case 3: Material = A.MaterialRojo.Get(); return true;
	case 4:
	case 10: Material = A.MatFondoLineas.Get(); return true;
	// Type 6 changes with the theme while 7 always takes the dark variant, so in dark mode both
	// give the same material.
	case 6: Material = bOscuro ? A.MatIndiBolNegro.Get() : A.MatIndiBol.Get(); return true;
	case 7: Material = A.MatIndiBolNegro.Get(); return true;
	case 8: Material = A.MatVelaVerdeTrans.Get(); return true;
	case 9: Material = A.MatVelaRojaTrans.Get(); return true;
	default: return false;
	}
}

UProceduralMeshComponent* FGraficoMotorStock::NuevaMalla()
{
	// A pooled component may have been destroyed while it waited, so dead entries are discarded
	// until a live one turns up or the list runs out.
	while (!MallasLibres.IsEmpty())
	{
		UProceduralMeshComponent* M = MallasLibres.Pop().Get();
		if (M && IsValid(M))
		{
			// The previous user's material would otherwise survive whenever CreaPieza finds none
			// for the new type. The geometry needs no clearing here, since Suelta did it on the
			// way in.
			M->EmptyOverrideMaterials();
			M->SetVisibility(true);
			return M;
		}
	}
	UProceduralMeshComponent* M = NewObject<UProceduralMeshComponent>(Actor);
	// Counts real creations only; taking a component from the free list leaves it unchanged.
	++ComponentesCreados;
	M->AttachToComponent(RaizPiezas, FAttachmentTransformRules::KeepRelativeTransform);
	// Set before any section exists, so collision data for the mesh is cooked off the game thread
	// from the first build.
	M->bUseAsyncCooking = true;
	M->RegisterComponent();
	return M;
}

UTextRenderComponent* FGraficoMotorStock::NuevoTexto()
{
	while (!TextosLibres.IsEmpty())
	{
		UTextRenderComponent* T = TextosLibres.Pop().Get();
		if (T && IsValid(T))
		{
			// As a new component: left-aligned, white, at the root, shown.
			T->SetHorizontalAlignment(EHTA_Left);
			T->SetTextRenderColor(FColor::White);
			T->SetRelativeTransform(FTransform());
			T->SetText(FText::FromString(FString()));
			T->SetVisibility(true);
			return T;
		}
	}
	UTextRenderComponent* T = NewObject<UTextRenderComponent>(Actor);
	++ComponentesCreados;
	T->SetText(FText::FromString(FString()));
	T->AttachToComponent(RaizPiezas, FAttachmentTransformRules::KeepRelativeTransform);
	T->RegisterComponent();
	return T;
}

// Accepts null and already destroyed components, so callers can pass piece fields without testing
// them. With ReutilizaComponentes off everything is destroyed; with it on, meshes and texts are
// hidden and kept, and other kinds are still destroyed.
void FGraficoMotorStock::Suelta(UActorComponent* Componente)
{
	if (!Componente || !IsValid(Componente))
	{
		return;
	}
	if (!ReutilizaComponentes)
	{
		DestruyeComponente(Componente);
		return;
	}
	if (UProceduralMeshComponent* M = Cast<UProceduralMeshComponent>(Componente))
	{
		// The same mesh can arrive twice in one repaint, because PiezasGrafico may hold a copy of
		// PiezaActual that shares its component. Listing it twice would hand one mesh to two
		// pieces.
		if (!MallasLibres.Contains(M))
		{
			M->ClearAllMeshSections();
			M->SetVisibility(false);
			MallasLibres.Add(M);
		}
	}
	else if (UTextRenderComponent* T = Cast<UTextRenderComponent>(Componente))
	{
		if (!TextosLibres.Contains(T))
		{
			T->SetVisibility(false);
			TextosLibres.Add(T);
		}
	}
	else
	{
		DestruyeComponente(Componente);
	}
}

// Empties the list as well as releasing the components. With bTextos false the texts of each piece
// are left alone, which suits pieces that only ever received a mesh.
void FGraficoMotorStock::SueltaPiezas(TArray<FPiezaGrafico3D>& Lista, bool bTextos)
{
	for (FPiezaGrafico3D& P : Lista)
	{
		Suelta(P.Malla.Get());
		if (bTextos)
		{
			Suelta(P.Texto1.Get());
			Suelta(P.Texto2.Get());
		}
	}
	Lista.Empty();
}

// Destroys only the components waiting for reuse. Pieces on display are not in these lists, so the
// chart stays as it is.
void FGraficoMotorStock::SueltaReserva()
{
	for (const TObjectPtr<UProceduralMeshComponent>& M : MallasLibres)
	{
		DestruyeComponente(M.Get());
	}
	for (const TObjectPtr<UTextRenderComponent>& T : TextosLibres)
	{
		DestruyeComponente(T.Get());
	}
	MallasLibres.Empty();
	TextosLibres.Empty();
}

// Outside 3D mode the piece still gets its offsets and Activa but no mesh, so drawing code can run
// the same way and test Activa against 1. The offsets are those in force now; a later pan does not
// reach the stored values.
void FGraficoMotorStock::CreaPieza(FPiezaGrafico3D* Pieza, int32 TipoColor)
{
	if (!Pieza)
	{
		return;
	}
	Pieza->DesplazaX = AjuXpan;
	Pieza->DesplazaZ = AjuYpan;
	Pieza->Activa = Modo3D;
	if (Modo3D != 1 || !Actor)
	{
		return;
	}
	UProceduralMeshComponent* M = NuevaMalla();
	Pieza->Malla = M;
	UMaterialInterface* Material = nullptr;
	if (MaterialDeTipo(TipoColor, Material))
	{
		M->SetMaterial(0, Material);
	}
}

// Unlike CreaPieza this does not look at Modo3D. Texto1 is overwritten without releasing its old
// component, so release that first when reusing a piece.
void FGraficoMotorStock::CreaTexto(FPiezaGrafico3D* Pieza)
{
	if (Pieza && Actor)
	{
		Pieza->Texto1 = NuevoTexto();
	}
}

void FGraficoMotorStock::CreaTexto2(FPiezaGrafico3D* Pieza)
{
	if (Pieza && Actor)
	{
		Pieza->Texto2 = NuevoTexto();
	}
}

// Chart coordinates are divided by EscalaPiezas and shifted back by the pan: X 160 with a scale of
// 2 and a pan of 10 lands at 70. Chart Y goes to the world's Z axis and depth to Y, and the 90
// degree yaw turns the text into that plane. Tamano is a uniform scale, not a font size.
void FGraficoMotorStock::PonTextoCabecera(UTextRenderComponent* Componente, FString Texto, float X, float Y, float Tamano, uint32 Color)
{
	if (!Componente)
	{
		return;
	}
	Componente->SetText(FText::FromString(Texto));
	Componente->SetTextRenderColor(FColor(Color));
	Componente->SetRelativeTransform(FTransform(
	    FRotator(0.0, 90.0, 0.0), FVector(X / EscalaPiezas - AjuXpan, ProfundidadCabecera, Y / EscalaPiezas - AjuYpan), FVector(Tamano)));
}

// For both flags 0 means redraw; any other value keeps the existing grid or intraday axis pieces
// on screen. The level pieces are released in every case.
void FGraficoMotorStock::PintaEscalas(int32 SinRejilla, int32 SinEjeIntradia)
{
	if (SinRejilla == 0)
	{
		SueltaPiezas(PiezasLineas, true);
	}
	if (SinEjeIntradia == 0)
	{
		SueltaPiezas(PiezasEje, true);
	}
	SueltaPiezas(PiezasNiveles, true);
	// An empty visible range would put both limit lines at one height, so the data's own maximum
	// and minimum replace it. The change is kept in the members, and PintaCabecera shows it later.
	if (MaximoVisible == MinimoVisible && Datos)
	{
		MaximoVisible = Datos->Maximo;
		MinimoVisible = Datos->Minimo;
	}
	if (SinRejilla == 0)
	{
		// The two limit lines also serve as a ruler: PintaLineaPrecio returns the height it used,
		// and the difference between them is the span to divide.
		float YMax = PintaLineaPrecio(MaximoVisible, 0, 0xff000000u, FString(), 0);
		if (YMax == 0.0f)
		{
			YMax = 1.0f;
		}
		const float YMin = PintaLineaPrecio(MinimoVisible, 0, 0xff000000u, FString(), 0);
		// Heights grow upwards in 3D mode and downwards otherwise, so the subtraction is reversed
		// to keep the span positive.
		float Tramo = Modo3D == 1 ? YMax - YMin : YMin - YMax;
		if (Tramo == 0.0f)
		{
			Tramo = 1.0f;
		}
		// N is the number of inner lines at roughly 60 units apart. The loop then shrinks the gap
		// until one more interval fits, so the lines split the span evenly. For a span of 600, N
		// is 10, G stops at 54, Q is 11 and Paso is about 54.5: ten lines making eleven equal
		// gaps.
		const int32 N = static_cast<int32>(std::floor(Tramo / 60.0f));
		int32 G = 59;
		while (G > 1 && static_cast<int32>(std::floor(Tramo / static_cast<float>(G))) == N)
		{
			--G;
		}
		const int32 Q = static_cast<int32>(std::floor(Tramo / static_cast<float>(G)));
		const float Paso = Q != 0 ? Tramo / static_cast<float>(Q) : Tramo;
		// Stops at 20 lines however tall the span is. A span under 60 has N = 0 and gets no inner
		// lines.
		for (int32 I = 0; I < 20 && I < N; ++I)
		{
			const float Y = (Modo3D == 1 ? YMax : YMin) - static_cast<float>(I + 1) * Paso;
			// PintaLineaPrecio wants a price, so the computed height is converted back first.
			PintaLineaPrecio(YAPrecio(Y), 1, 0xff000000u, FString(), 0);
		}
	}
	if (!Datos)
	{
		return;
	}
	if (Datos->Historico != 0)
	{
		PintaEjeTiempoHistorico(2);
	}
	else if (SinEjeIntradia == 0)
	{
		PintaEjeTiempoIntradia(2);
	}
}

// Does nothing unless the actor is of Tipo 9, data is present and some bar is visible
// (PrimeraBarraVisible is -1 when none is). The flags go straight to PintaEscalas.
void FGraficoMotorStock::Redibuja(int32 SinRejilla, int32 SinEjeIntradia)
{
	if (!Actor || Actor->Tipo != 9 || PrimeraBarraVisible == -1 || !Datos)
	{
		return;
	}
	FDatosGrafico& D = *Datos;
	PiezaActual->Activa = Modo3D;
	SueltaPiezas(PiezasGrafico, false);
	// PiezaActual may share its mesh with an entry just released above. Both releases come before
	// any new mesh is requested, so the duplicate test in Suelta still finds it in the free list.
	Suelta(PiezaActual->Malla.Get());
	PiezaActual = MakeUnique<FPiezaGrafico3D>();

	FinBarrasVisibles = Barras.Num();
	PintaEscalas(SinRejilla, SinEjeIntradia);

	const float Rango = PrecioArriba - PrecioAbajo;
	// Units per price. A zero range gives 0, which puts every price on the margin line instead of
	// dividing by zero. With prices 10 to 20, Alto 400 and a margin of 5, a price of 15 is drawn
	// at 205.
	const float L = Rango != 0.0f ? Alto / Rango : 0.0f;
	const auto YDe = [&](float P) { return (P - PrecioAbajo) * L + static_cast<float>(MargenSuperior); };
	// Zero stands for "not chosen yet"; the first bar that reaches Referencia fixes the value for
	// the rest of the repaint.
	PrecioReferencia = 0.0f;
	float M = AnchoVela * 0.5f;
	const int32 Primera = std::max(0, PrimeraBarraVisible);
	const auto XDe = [&](const FBarraGrafico& B)
	{
		// The position is truncated to a whole unit, and PosicionAux keeps that of the last bar
		// converted.
		PosicionAux = static_cast<int32>((B.PosicionX + PosicionPrimeraBarra) * D.PixelesPorUnidad + D.DesplazamientoX);
		return static_cast<float>(PosicionAux);
	};
	const auto Referencia = [&](const FBarraGrafico& B)
	{
		if (PrecioReferencia == 0.0f)
		{
			// A single intraday session, or intraday data with Intervalo 1, is compared with the
			// previous close in Anterior. Otherwise the close of the first bar drawn is the base.
			PrecioReferencia = (D.Historico == 0 && (D.VariosDias == 0 || D.Intervalo == 1)) ? D.Anterior : B.Cierre;
		}
	};

	if (TipoGrafico == 0 || TipoGrafico == 4)
	{
		int32 TipoArea = 1;
		bool bPrimera = true;
		float X0 = 0.0f;
		float Y0 = 0.0f;
		for (int32 I = Primera; I < FinBarrasVisibles; ++I)
		{
			const float X = XDe(Barras[I]);
			if (!(X > 0.0f && X < Ancho))
			{
				continue;
			}
			const float Y = YDe(Barras[I].Cierre);
			if (bPrimera)
			{
				Referencia(Barras[I]);
				// The whole line has one colour, chosen from the last price against the reference,
				// not segment by segment. TipoArea picks the matching fill: 1 goes with 8, 3 with
				// 9 and 6 with 7.
				const int32 Tipo = D.Ultimo > PrecioReferencia ? 1 : (D.Ultimo < PrecioReferencia ? 3 : 6);
				TipoArea = Tipo == 1 ? 8 : (Tipo == 3 ? 9 : 7);
				// The mesh is requested only once a bar falls inside the width, so an empty chart
				// takes no component.
				CreaPieza(PiezaActual.get(), Tipo);
				X0 = X;
				Y0 = Y;
				bPrimera = false;
			}
			PosicionAuxY = Y;
			// Each segment is a band 5 units thick, 2.5 either side of the close. The first one
			// starts and ends on the same point and so has no width.
			PiezaActual->AnadeSegmento(X0, Y0 - 2.5f, X, Y0 + 2.5f, Y - 2.5f, Y + 2.5f, ProfundidadCabecera + 0.1f);
			X0 = X;
			Y0 = Y;
		}
		PiezaActual->ActualizaMalla();
		if (!bPrimera)
		{
			// Stores a copy that shares the mesh, while PiezaActual keeps pointing to it too.
			PiezasGrafico.Add(*PiezaActual);
		}
		if (TipoGrafico == 4)
		{
			// Type 4 is the line plus a filled area. The line's piece is already stored, so
			// PiezaActual can be replaced without losing its mesh.
			PiezaActual = MakeUnique<FPiezaGrafico3D>();
			FPiezaGrafico3D& Area = *PiezaActual;
			CreaPieza(&Area, TipoArea);
			const float Prof = ProfundidadCabecera + 0.1f;
			int32 Puntos = 0;
			for (int32 I = Primera; I < FinBarrasVisibles; ++I)
			{
				const float X = XDe(Barras[I]);
				if (!(X > 0.0f && X < Ancho))
				{
					continue;
				}
				const float Y = YDe(Barras[I].Cierre);
				PosicionAuxY = Y;
				if (Area.Activa != 1)
				{
					continue;
				}
				// Every bar adds a bottom and a top vertex, in that order; the triangle indices
				// below depend on it. From the second bar on, two triangles join the new pair to
				// the previous one, so three bars give six vertices and four triangles.
				Area.Vertices.Add(Area.Punto(X, 0.0f, Prof));
				Area.Vertices.Add(Area.Punto(X, Y, Prof));
				if (Puntos > 0)
				{
					Area.AnadeTrianguloTira(0, 2, 3, Area.NumBloques - 1);
					Area.AnadeTrianguloTira(3, 1, 0, Area.NumBloques - 1);
				}
				++Area.NumBloques;
				++Puntos;
			}
			Area.ActualizaMalla();
			PiezasGrafico.Add(Area);
		}
	}
	else if (TipoGrafico == 2 || TipoGrafico == 5)
	{
		const bool bHA = TipoGrafico == 5;
		// Moves the body 0.8 to the right so that it sits around the wick. With AnchoVela 10, M is
		// 4.2, the body runs from X - 4.2 to X + 5.8 and the wick from X + 0.4 to X + 1.5. The
		// volume bars below reuse M and therefore line up with the bodies.
		M -= 0.8f;
		FPiezaGrafico3D Baja;
		FPiezaGrafico3D Sube;
		// All candles share two meshes, one per colour, so the number of components does not grow
		// with the number of bars.
		CreaPieza(&Baja, 3);
		CreaPieza(&Sube, 1);
		const float Prof = ProfundidadCabecera + 0.2f;
		for (int32 I = Primera; I < FinBarrasVisibles; ++I)
		{
			const FBarraGrafico& B = Barras[I];
			const float X = XDe(B);
			if (!(X - M > 0.0f))
			{
				continue;
			}
			// Must come before the Escala test: with Escala 2 no candle is drawn, but the
			// reference line and header still need this value.
			Referencia(B);
			if (Escala == 2)
			{
				continue;
			}
			const float Abre = bHA ? B.HAApertura : B.Apertura;
			const float Cierra = bHA ? B.HACierre : B.Cierre;
			const float Alto1 = bHA ? B.HAMaximo : B.Maximo;
			const float Bajo1 = bHA ? B.HAMinimo : B.Minimo;
			// Type 5 takes its shape from the HA values but its colour from the plain open and
			// close. In both types an unchanged price counts as rising.
			const bool bSube = bHA ? !(B.Apertura > B.Cierre) : Cierra >= Abre;
			FPiezaGrafico3D& P = bSube ? Sube : Baja;
			P.AnadeRectangulo(X - M, YDe(std::min(Abre, Cierra)), X - M + AnchoVela, YDe(std::max(Abre, Cierra)), Prof);
			P.AnadeRectangulo(X + 0.4f, YDe(Bajo1), X + 1.5f, YDe(Alto1), Prof);
		}
		Sube.ActualizaMalla();
		Baja.ActualizaMalla();
		PiezasGrafico.Add(std::move(Baja));
		PiezasGrafico.Add(std::move(Sube));
	}

	if (CheckTiempo == 1 && D.VolumenMaximo > 0)
	{
		// The largest volume fills a fifth of the height. With Alto 500 and VolumenMaximo 2000, K
		// is 0.05 and a volume of 1000 is drawn 50 high.
		const float K = Alto * 0.2f / static_cast<float>(D.VolumenMaximo);
		FPiezaGrafico3D Sube;
		FPiezaGrafico3D Baja;
		CreaPieza(&Sube, FormatoDark == 1 ? 8 : 1);
		CreaPieza(&Baja, FormatoDark == 1 ? 9 : 3);
		// Series, candles and volume each have their own depth, so overlapping surfaces do not
		// flicker against each other.
		const float Prof = ProfundidadCabecera + 0.3f;
		// Starts at 1 at the earliest because the colour compares each close with that of the bar
		// before it. An equal close counts as rising.
		for (int32 I = std::max(1, Primera); I < FinBarrasVisibles; ++I)
		{
			const FBarraGrafico& B = Barras[I];
			const float X = XDe(B);
			if (!(X > 0.0f && X < Ancho) || B.Volumen <= 0)
			{
				continue;
			}
			FPiezaGrafico3D& P = Barras[I - 1].Cierre > B.Cierre ? Baja : Sube;
			P.AnadeRectangulo(X - M, 0.5f, X - M + AnchoVela, static_cast<float>(B.Volumen) * K, Prof);
		}
		Sube.ActualizaMalla();
		Baja.ActualizaMalla();
		PiezasGrafico.Add(std::move(Sube));
		PiezasGrafico.Add(std::move(Baja));
	}

	constexpr uint32 Rojo = 0xffff0000u;
	constexpr uint32 Verde = 0xff00ff00u;
	if (D.Historico != 0)
	{
		PintaLineaPrecio(PrecioReferencia, 8, 0xff969696u, FString(), 0);
		if (!D.PreciosVenta.IsEmpty())
		{
			for (int32 I = 0; I < 5; ++I)
			{
				// The first level of each side has its own line class, 6, and the other four share
				// 7. The index tests allow either side to hold fewer than five prices.
				const int32 Clase = I == 0 ? 6 : 7;
				if (D.PreciosVenta.IsValidIndex(I))
				{
					PintaLineaPrecio(D.PreciosVenta[I], Clase, Rojo, FString(), 0);
				}
				if (D.PreciosCompra.IsValidIndex(I))
				{
					PintaLineaPrecio(D.PreciosCompra[I], Clase, Verde, FString(), 0);
				}
			}
		}
	}
	else
	{
		// A single session uses the previous close even if no bar reached Referencia. With several
		// days the value set while drawing the series stays.
		if (D.VariosDias == 0)
		{
			PrecioReferencia = D.Anterior;
		}
		PintaLineaPrecio(PrecioReferencia, 8, 0xff969696u, FString(), 0);
		PintaResistenciasSoportes(Rojo, Verde);
	}
	PintaCabecera();
}

void FGraficoMotorStock::PintaCabecera()
{
	if (!Actor || Actor->Tipo != 9 || !Datos)
	{
		return;
	}
	const FDatosGrafico& D = *Datos;
	// Runs on the first call only; later repaints rewrite the same texts in place. They are
	// created directly instead of through NuevoTexto and belong to no piece list, so SueltaPiezas
	// does not touch them.
	if (Componentes.IsEmpty())
	{
		PiezaFondo = MakeUnique<FPiezaGrafico3D>();
		CreaPieza(PiezaFondo.get(), 0);
		PiezaFondo->AnadeRectangulo(-1.0f, 1.0f, 2.0f, 1.0f, ProfundidadCabecera);
		PiezaFondo->ActualizaMalla();
		PiezaFondo2 = MakeUnique<FPiezaGrafico3D>();
		CreaPieza(PiezaFondo2.get(), 1);
		for (int32 I = 0; I < NumTextosCabecera; ++I)
		{
			UTextRenderComponent* T = NewObject<UTextRenderComponent>(Actor);
			++ComponentesCreados;
			T->AttachToComponent(RaizPiezas, FAttachmentTransformRules::KeepRelativeTransform);
			T->RegisterComponent();
			T->SetText(FText::FromString(FString()));
			Componentes.Add(T);
		}
	}
	const auto Texto = [this](int32 I) { return Cast<UTextRenderComponent>(Componentes.IsValidIndex(I) ? Componentes[I].Get() : nullptr); };
	// Right alignment is only ever switched on, so a slot keeps it on later repaints. With it, X
	// marks where the text ends, which keeps number columns flush whatever their length. A missing
	// slot gives null, which PonTextoCabecera ignores.
	const auto Pon = [&](int32 I, FString T, float X, float Y, float Tamano, uint32 Color, bool bDerecha = false)
	{
		UTextRenderComponent* C = Texto(I);
		if (C && bDerecha)
		{
			C->SetHorizontalAlignment(EHTA_Right);
		}
		PonTextoCabecera(C, std::move(T), X, Y, Tamano, Color);
	};
	const auto Cambio = [&](float Valor, float Referencia) { return ColorCambio(Valor, Referencia).ToPackedARGB(); };
	// A field whose change flag is 1 is painted grey instead of its usual colour.
	const auto GrisSi = [](int32 Bandera, uint32 Color) { return Bandera == 1 ? Gris : Color; };
	const float R = Alto;
	const float W = Ancho;
	const uint32 CT = ColorTexto.ToPackedARGB();

	Pon(0, TituloCabecera + (D.Historico != 0 ? TEXT(" - Histórico Rent:") : TEXT(" - Intradia  Rent:")), 5.0f, R, 0.048f, CT);
	// Measured from the reference left by Redibuja, so it can differ from the change against
	// Anterior shown in slot 3.
	const float Ch = CambioPorCiento(D.Ultimo, PrecioReferencia);
	Pon(24, Porcentaje(Ch, 0), 160.0f, R, 0.048f, Cambio(Ch, 0.0f));
	Pon(5, D.Nombre, 5.0f, R + 50.0f, 0.1f, CT);

	// The actor's first tag selects the layout. A tag found in the table below gives the period
	// return header and leaves early; anything else, including no tag, gives the full quote
	// header.
	const FString Etiqueta = Actor->Tags.IsEmpty() ? FString() : Actor->Tags[0].ToString();
	const auto Titulo = [&](float Ultimo, float Base)
	{
		if (UMaterialInstanceDynamic* Placa = Actor->MatFondoTitulo.Get())
		{
			const FLinearColor Color = Ultimo > Base   ? FLinearColor(0.0f, 0.125f, 0.0f, 1.0f)
			                           : Ultimo < Base ? FLinearColor(0.25f, 0.0f, 0.0f, 1.0f)
			                                           : FLinearColor(0.0f, 0.0f, 1.0f, 1.0f);
			Placa->SetVectorParameterValue(FName(TEXT("Color")), Color);
		}
	};
	struct FSala
	{
		const TCHAR* Etiqueta;
		const TCHAR* Vista;
		const TCHAR* Rent;
		float X;
	};
	// X is how far left of the right edge the caption starts, so longer captions have larger
	// values.
	static const FSala Salas[] = {{TEXT("GraficoIntra2"), TEXT(" - Intradia 15 dias"), TEXT("Rent. 15 dias:"), 225.0f},
	    {TEXT("GraficoHisto1"), TEXT(" - Historico 3 meses"), TEXT("Rent. 3 Meses:"), 230.0f},
	    {TEXT("GraficoHisto2"), TEXT(" - Historico 12 meses"), TEXT("Rent. 12 Meses:"), 240.0f}};
	const FSala* Sala = nullptr;
	for (const FSala& S : Salas)
	{
		if (Etiqueta.Equals(S.Etiqueta, ESearchCase::IgnoreCase))
		{
			Sala = &S;
		}
	}
	if (Sala)
	{
		Pon(1, D.NombreLargo + Sala->Vista, 5.0f, R + 80.0f, 0.1f, 0xffffffffu);
		Pon(4, Sala->Rent, W - Sala->X, R + 51.0f, 0.07f, CT);
		// The return is measured from the first visible bar; with none visible there is none.
		if (Barras.IsValidIndex(PrimeraBarraVisible))
		{
			const float F = Barras[PrimeraBarraVisible].Cierre;
			Titulo(D.Ultimo, F);
			Pon(9, TextoNivel(F), W - 60.0f, R + 51.0f, 0.07f, Cambio(D.Ultimo, F), true);
			const float G = CambioPorCiento(D.Ultimo, F);
			Pon(3, Porcentaje(G, 0), W + 48.0f, R + 48.0f, 0.12f, Cambio(G, 0.0f), true);
			Pon(10, TEXT("Rent. Max:"), W - 110.0f, R + 33.0f, 0.05f, CT);
			Pon(11, TEXT("Rent. Min:"), W - 109.0f, R + 18.0f, 0.05f, CT);
			// The extremes of the visible range are coloured against the same first close as the
			// return, not against the previous day's close.
			Pon(12, TextoNivel(MaximoVisible), W - 2.0f, R + 33.0f, 0.05f, Cambio(MaximoVisible, F), true);
			Pon(13, TextoNivel(MinimoVisible), W - 2.0f, R + 18.0f, 0.05f, Cambio(MinimoVisible, F), true);
			Pon(14, Porcentaje(CambioPorCiento(MaximoVisible, F), 1), W + 43.0f, R + 33.0f, 0.05f, Cambio(MaximoVisible, F), true);
			Pon(15, Porcentaje(CambioPorCiento(MinimoVisible, F), 0), W + 43.0f, R + 18.0f, 0.05f, Cambio(MinimoVisible, F), true);
		}
		return;
	}
	Pon(1, D.NombreLargo, 5.0f, R + 80.0f, 0.1f, 0xffffffffu);
	Titulo(D.Ultimo, D.Anterior);
	const float C = CambioPorCiento(D.Ultimo, D.Anterior);
	const uint32 ColorC = GrisSi(CambioUltimo, Cambio(C, 0.0f));
	Pon(3, Porcentaje(C, 0), W * 0.5f + 45.0f, R + 48.0f, 0.12f, ColorC);
	Pon(2, TextoValor(D.Ultimo, 4), W * 0.5f - 85.0f, R + 48.0f, 0.12f, ColorC);
	const FDateTime& H = D.FechaHora;
	Pon(4, FString::Printf(TEXT("%.2d:%.2d:%.2d"), H.GetHour(), H.GetMinute(), H.GetSecond()), W - 30.0f, R + 52.0f, 0.08f,
	    GrisSi(CambioHora, CT));
	Pon(6, TEXT("Vol:"), 5.0f, R + 33.0f, 0.05f, CT);
	Pon(7, TEXT("Eur:"), 5.0f, R + 18.0f, 0.05f, CT);
	Pon(8, TextoValor(static_cast<float>(D.Volumen), 0), 90.0f, R + 33.0f, 0.05f, GrisSi(CambioUltimo, CT), true);
	// Type 501 gets neither the amount in slot 9 nor the best prices in slots 16 to 23.
	const bool bIndice = D.TipoValor == TEXT("501");
	if (!bIndice)
	{
		// An estimate: total volume at the last price, not the sum of what each trade paid. 1000
		// units at 12.5 show as 12500.
		Pon(9, TextoValor(static_cast<float>(D.Volumen) * D.Ultimo, 0), 90.0f, R + 18.0f, 0.05f, CT, true);
	}
	Pon(10, TEXT("Max:"), W - ColumnaMaximo, R + 33.0f, 0.05f, CT);
	Pon(11, TEXT("Min:"), W - ColumnaMaximo + 1.0f, R + 18.0f, 0.05f, CT);
	Pon(12, TextoValor(D.Maximo, 4), W - 2.0f, R + 33.0f, 0.05f, Cambio(D.Maximo, D.Anterior), true);
	Pon(13, TextoValor(D.Minimo, 4), W - 2.0f, R + 18.0f, 0.05f, Cambio(D.Minimo, D.Anterior), true);
	Pon(14, Porcentaje(CambioPorCiento(D.Maximo, D.Anterior), 1), W + 43.0f, R + 33.0f, 0.05f, Cambio(D.Maximo, D.Anterior), true);
	Pon(15, Porcentaje(CambioPorCiento(D.Minimo, D.Anterior), 0), W + 43.0f, R + 18.0f, 0.05f, Cambio(D.Minimo, D.Anterior), true);
	if (bIndice)
	{
		return;
	}
	// On a narrow monitor the best prices end before "Max:" and "Min:": the bid's side moves left
	// into the room between the two sides first, then both sides together.
	const float Sobra = std::max(0.0f, W * 0.5f + 150.0f - (W - ColumnaMaximo - SeparacionCabecera));
	const float VC = W * 0.5f - Sobra;
	// With W = 440, Sobra is 12 and only VC moves, to 208. With W = 400, Sobra is 32, so VC drops
	// to 168 and its side ends exactly at the limit of 318, while VV gives up the remaining 12 and
	// becomes 188.
	const float VV = W * 0.5f - std::max(0.0f, Sobra - HuecoMejoresPrecios);
	Pon(16, TEXT("Venta"), VV - 75.0f, R + 33.0f, 0.06f, CT);
	Pon(17, TEXT("Compra"), VC + 70.0f, R + 33.0f, 0.06f, CT);
	const float Y = R + 20.0f;
	Pon(18, TextoValor(static_cast<float>(D.VentaVolumen), 0), VV - 90.0f, Y, 0.05f, GrisSi(CambioVolumenVenta, CT), true);
	// Best prices are compared with the last trade, unlike the maximum and minimum, which are
	// compared with Anterior. Price and percentage share the colour, so both turn grey together.
	const uint32 ColorVenta = GrisSi(CambioVenta, Cambio(D.Venta, D.Ultimo));
	Pon(19, TextoValor(D.Venta, 4), VV - 40.0f, Y, 0.05f, ColorVenta, true);
	Pon(20, Porcentaje(CambioPorCiento(D.Venta, D.Ultimo), 0), VV, Y, 0.05f, ColorVenta, true);
	Pon(21, TextoValor(static_cast<float>(D.CompraVolumen), 0), VC + 63.0f, Y, 0.05f, GrisSi(CambioVolumenCompra, CT), true);
	const uint32 ColorCompra = GrisSi(CambioCompra, Cambio(D.Compra, D.Ultimo));
	Pon(22, TextoValor(D.Compra, 4), VC + 110.0f, Y, 0.05f, ColorCompra, true);
	Pon(23, Porcentaje(CambioPorCiento(D.Compra, D.Ultimo), 0), VC + 150.0f, Y, 0.05f, ColorCompra, true);
}
