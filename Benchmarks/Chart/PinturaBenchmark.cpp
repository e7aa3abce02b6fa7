// What painting a whole chart costs: PintaGrafico of a year of candles with volume, an SMA and
// Bollinger bands over them, and RSI and MACD panes, into a 990x520 chart (panes 990x130) and a
// 1920x1080 one (panes 1920x270), against cairo drawing the same primitives straight onto image
// surfaces, measured in the same run. "x_cairo" is the chart's median time over the floor's.
//
// The floor's primitives are read off the painted chart: every candle's wick and body and every
// volume bar where the engine left them, the overlays' and panes' drawn points as segments, the
// bands and fills as triangles, the grid and time marks as lines with their labels, and the
// frame, scale columns, zones and captions as rectangles and texts.
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/GraficoMotorCanvas.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "SueloIndicador.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
	// Leaves the line's other fields at their defaults; Crea copies the result into an indicator
	// template.
	FLineaIndicador Linea(float Valor, uint32 Color)
	{
		FLineaIndicador L;
		L.Valor = Valor;
		L.Color = Color;
		return L;
	}

	// Copies the lines into the template from slot 0 in the order given, and that order matters:
	// DePrecios and DePanel take the main series' colour from Lineas[0]. The list must not be
	// longer than the template's Lineas, as the index is not checked.
	FGraficoIndicador* Crea(FGraficoMotor& M, int32 Tipo, std::initializer_list<FLineaIndicador> Lineas)
	{
		FGraficoIndicador Plantilla;
		Plantilla.Indicador = Tipo;
		int32 I = 0;
		for (const FLineaIndicador& L : Lineas)
		{
			Plantilla.Lineas[I++] = L;
		}
		return M.CreaIndicador(Plantilla);
	}

	// The chart and its two panes, sized for one target.
	struct FEscena
	{
		// HP is the height of each indicator pane, a quarter of the chart: 520 gives 130 and 1080
		// gives 270.
		int32 W, H, HP;
		FGraficoMotorCanvas Motor;
		TObjectPtr<UGraficoCanvas> Paneles[2];
		TObjectPtr<UTextureRenderTarget2D> Destino;
		TObjectPtr<UTextureRenderTarget2D> DestinosPanel[2];

		FEscena(int32 InW, int32 InH) : W(InW), H(InH), HP(InH / 4)
		{
			FDatosGrafico& D = Motor.DatosPropios;
			// The engine reads the series it holds itself, and both panes below get the same
			// pointer, so the scene has to stay in place while they are in use.
			Motor.Datos = &D;
			D.Plaza = TEXT("55");
			Motor.FormatoLarge = 0;
			Motor.AnchoEscala = 54;
			Motor.AnchoTotal = static_cast<float>(W);
			Motor.AltoTotal = static_cast<float>(H);
			// The plot is what remains beside the scale column: 990 - 54 = 936 pixels, or 1866 for
			// the wide chart. AnchoEscala must already be set here.
			Motor.Ancho = static_cast<float>(W - Motor.AnchoEscala);
			Motor.Alto = static_cast<float>(H - 2 * Motor.MargenSuperior);
			Motor.TipoGrafico = 2;
			Motor.CheckTiempo = 1;
			Motor.VerPivotsPoint = 0;
			Motor.MostrarSoportes = 0;
			Crea(Motor, ETipoIndicador::SMA, {Linea(50, 0xff000000u)});
			Crea(Motor, ETipoIndicador::BOLL, {Linea(20, 0xff2580e0u), Linea(2, 0xff2580e0u), Linea(-2, 0xff2580e0u)});
			uint32 Estado = 11;
			// A linear congruential generator with a fixed seed, so each run builds the same
			// candles. The state wraps at 32 bits; its upper 24 bits over 2^24 give a value from 0
			// up to but not including 1, which a float holds exactly.
			const auto Azar = [&Estado]()
			{
				Estado = Estado * 1664525u + 1013904223u;
				return static_cast<float>(Estado >> 8) / 16777216.0f;
			};
			float Precio = 20.0f;
			FDateTime Dia(2024, 1, 2);
			for (int32 I = 0; I < 250; ++I)
			{
				// Only weekends are skipped, so 250 bars from Tuesday 2 January end on Monday 16
				// December 2024.
				while (Dia.GetDayOfWeek() == EDayOfWeek::Saturday || Dia.GetDayOfWeek() == EDayOfWeek::Sunday)
				{
					Dia += FTimespan::FromDays(1);
				}
				FBarraGrafico B;
				B.Fecha = Dia;
				B.Apertura = Precio;
				// Each step lies between -0.576 and +0.624, a slight upward drift, and the close
				// never goes below 2. The draws are taken in a fixed order (close, high, low,
				// volume); adding or moving one changes all the candles after it.
				Precio = std::max(2.0f, Precio + (Azar() - 0.48f) * 1.2f);
				B.Cierre = Precio;
				// The wicks are added outside the body, so the high is never under the open or
				// close and the low never over them. A wick is shorter than 0.6, which keeps lows
				// above 1.4.
				B.Maximo = std::max(B.Apertura, B.Cierre) + Azar() * 0.6f;
				B.Minimo = std::min(B.Apertura, B.Cierre) - Azar() * 0.6f;
				B.Volumen = 1000 + static_cast<int64>(Azar() * 9000.0f);
				D.Diarias.Add(B);
				Dia += FTimespan::FromDays(1);
			}
			D.HistoricoCargado = 1;
			D.Historico = 1;
			// The view opens before the first bar and closes ten days after the last, so the whole
			// year falls inside it.
			D.FechaInicio = FDateTime(2023, 12, 27, 9);
			D.FechaFin = D.Diarias.Last().Fecha + FTimespan::FromDays(10);
			D.Ultimo = D.Diarias.Last().Cierre;
			D.Anterior = D.Diarias[D.Diarias.Num() - 2].Cierre;
			// The panes below calculate from Motor.Barras, so the main engine has to be
			// recalculated before they are built.
			Motor.Recalcula(0);

			const int32 Tipos[2] = {ETipoIndicador::RSI, ETipoIndicador::MACD};
			for (int32 K = 0; K < 2; ++K)
			{
				Paneles[K] = NewObject<UGraficoCanvas>();
				FGraficoMotorCanvas& P = Paneles[K]->Motor;
				P.Datos = &D;
				P.PanelIndicador = 1;
				P.MargenSuperior = 0;
				P.FormatoLarge = 0;
				P.AnchoEscala = Motor.AnchoEscala;
				P.AnchoTotal = static_cast<float>(W);
				P.AltoTotal = static_cast<float>(HP);
				P.Ancho = Motor.Ancho;
				P.Alto = 20.0f;
				FGraficoIndicador* I = K == 0 ? Crea(P, Tipos[K], {Linea(14, 0xff2580e0u)})
				                              : Crea(P, Tipos[K], {Linea(12, 0xff2580e0u), Linea(26, 0xffe08000u), Linea(9, 0xff808080u)});
				// The indicator is tied to its pane and to the shared series before it calculates,
				// and it takes the main chart's bars so that all three drawings cover the same
				// candles.
				I->Panel = Paneles[K].Get();
				I->Datos = &D;
				I->Calcula(Motor.Barras);
				DestinosPanel[K] = UKismetRenderingLibrary::CreateRenderTarget2D(nullptr, W, HP, RTF_RGBA8, FLinearColor::White);
			}
			Destino = UKismetRenderingLibrary::CreateRenderTarget2D(nullptr, W, H, RTF_RGBA8, FLinearColor::White);
		}

		// The engines release their own indicators; the panes' go now rather than with the panes.
		~FEscena()
		{
			for (TObjectPtr<UGraficoCanvas>& P : Paneles)
			{
				P->Motor.LiberaIndicadores();
			}
		}

		// Paints one engine into one target between a begin and end pair. The background tile is
		// part of the measured work, as the white paint is in PintaConCairo.
		void PintaUno(UTextureRenderTarget2D* Target, FGraficoMotorCanvas& M, int32 Alto)
		{
			UCanvas* Canvas = nullptr;
			FVector2D Tamano;
			FDrawToRenderTargetContext Contexto;
			UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, Target, Canvas, Tamano, Contexto);
			FCanvasTileItem Fondo(FVector2D(0, 0), FVector2D(W, Alto), FLinearColor(M.ColorFondo));
			Canvas->DrawItem(Fondo);
			M.PintaGrafico(Canvas, 0, 0);
			UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Contexto);
		}

		void Pinta()
		{
			PintaUno(Destino, Motor, H);
			for (int32 K = 0; K < 2; ++K)
			{
				PintaUno(DestinosPanel[K], Paneles[K]->Motor, HP);
			}
		}
	};

	// The same primitives, as cairo draws them.
	struct FPrimitivas
	{
		struct FLinea
		{
			double X1, Y1, X2, Y2, Grosor;
			FColor Color;
		};
		struct FRect
		{
			double X, Y, W, H;
			FColor Color;
		};
		struct FTri
		{
			double X[3], Y[3];
			FColor Color;
		};
		struct FTexto
		{
			double X, Y;
			std::string Texto;
		};
		// One list for each kind of primitive. PintaConCairo draws them kind by kind, rectangles
		// first and texts last, so the order of insertion counts only within a list.
		std::vector<FLinea> Lineas;
		std::vector<FRect> Rects;
		std::vector<FTri> Tris;
		std::vector<FTexto> Textos;

		// Joins the drawn points of a series, taking x from PixelX and y from Datos6[1]. A point
		// with PixelX -1 is passed over without breaking the line: x values 10, -1, 14 give one
		// segment from 10 to 14. Fewer than two drawn points give none.
		void Serie(const TArray<FBarraGrafico>& Puntos, FColor Color)
		{
			const FBarraGrafico* Previo = nullptr;
			for (const FBarraGrafico& P : Puntos)
			{
				if (P.PixelX == -1)
				{
					continue;
				}
				if (Previo)
				{
					Lineas.push_back({double(Previo->PixelX), Previo->Datos6[1], double(P.PixelX), P.Datos6[1], 1, Color});
				}
				Previo = &P;
			}
		}

		// A band as two triangles per step between two drawn outlines.
		void Banda(const std::vector<FVector2D>& A, const std::vector<FVector2D>& B, FColor Color)
		{
			// The two triangles of a step share the diagonal from B[I - 1] to A[I]. Three points
			// on each outline give two steps and four triangles; an empty or single-point outline
			// gives none.
			for (size_t I = 1; I < std::min(A.size(), B.size()); ++I)
			{
				Tris.push_back({{A[I - 1].X, A[I].X, B[I - 1].X}, {A[I - 1].Y, A[I].Y, B[I - 1].Y}, Color});
				Tris.push_back({{B[I - 1].X, B[I].X, A[I].X}, {B[I - 1].Y, B[I].Y, A[I].Y}, Color});
			}
		}

		// Adds a line across the plot for each level and stacks its labels 14 pixels apart in the
		// scale column: a level at y 60 with two labels puts them at 47 and 61.
		void Niveles(double Ancho, std::initializer_list<double> Ys, int32 Etiquetas)
		{
			for (const double Y : Ys)
			{
				Lineas.push_back({0, Y, Ancho, Y, 1, FColor(0xffebebebu)});
				for (int32 E = 0; E < Etiquetas; ++E)
				{
					Textos.push_back({Ancho + 4, Y - 13 + 14 * E, "12,3456"});
				}
			}
		}

		// Needs a chart that has been painted, since it reads the positions and time marks found
		// in the engine and its data; FSuelo paints the scene before calling it.
		void DePrecios(const FGraficoMotor& M)
		{
			const FDatosGrafico& D = *M.Datos;
			const double MS = M.MargenSuperior;
			Rects.push_back({M.Ancho, 0, double(M.AnchoEscala), MS + M.Alto, M.ColorFondo});
			for (int32 I = 0; I < 6; ++I)
			{
				// The six strips land on the same pixels, but each one is a fill of its own and
				// counts in "primitivas".
				Rects.push_back({0, MS + M.Alto, M.Ancho + M.AnchoEscala, 1, M.ColorMarco});
			}
			// The grid: the scale bounds and the inner levels, 60 pixels apart, each with two labels.
			for (double Y = MS; Y < MS + M.Alto; Y += 60)
			{
				// A plot 484 pixels high gets nine levels, 0 to 480 below the margin, and so nine
				// lines and eighteen labels.
				Niveles(M.Ancho, {Y}, 2);
			}
			for (const FPiezaGrafico3D& Marca : D.Piezas)
			{
				// The label starts 10 pixels left of its mark, so marks too close to the left edge
				// are left out, as are those that reach the scale column.
				if (Marca.X1 > 10 && Marca.X1 < M.Ancho)
				{
					Rects.push_back({Marca.X1, MS, 1, M.Alto, M.ColorMarco});
					Textos.push_back({Marca.X1 - 10, MS + M.Alto, Marca.Etiqueta.ToUtf8()});
				}
			}
			// The candle width is cut to whole pixels, and the wick's offset below is an integer
			// division: a body 5 wide at x 100 has its wick at 102.
			const int32 W = static_cast<int32>(M.AnchoVela);
			for (int32 I = std::max(0, M.PrimeraBarraVisible); I < M.Barras.Num(); ++I)
			{
				const FBarraGrafico& B = M.Barras[I];
				if (B.PixelX == -1)
				{
					continue;
				}
				const FColor C = B.Cierre >= B.Apertura ? M.ColorVerde : M.ColorRojo;
				const double X = B.Datos6[0] + W / 2;
				Lineas.push_back({X, M.PrecioAY(B.Maximo), X, M.PrecioAY(B.Minimo), 1, C});
				const double Y1 = M.PrecioAY(B.Cierre), Y2 = M.PrecioAY(B.Apertura);
				// Prices map to y, so whichever of open and close lies higher on the screen gives
				// the top, and the height stays positive for rising and falling candles alike.
				Rects.push_back({B.Datos6[0], std::min(Y1, Y2), double(W), std::fabs(Y2 - Y1), C});
				// The largest volume takes 15% of the plot height: with 400 pixels, a bar of half
				// that volume is 30 high, measured up from the base. The lower bound of 1 avoids
				// dividing by zero when there is no volume.
				const double HV = B.Volumen * (M.Alto * 0.15) / std::max<int64>(1, D.VolumenMaximo);
				Rects.push_back({B.Datos6[0], MS + M.Alto - HV, double(W), HV, M.ColorVolumenSube});
			}
			for (const FGraficoIndicador* I : M.Indicadores)
			{
				Textos.push_back({25, MS + 5, I->Nombre.ToUtf8()});
				Serie(I->Puntos, FColor(I->Lineas[0].Color));
				// The middle line comes from Serie in pixels already; the outer bands are prices
				// in Maximo and Minimo and go through PrecioAY. Both outlines grow together, so
				// equal indices are the same bar, as Banda expects.
				if (I->Indicador == ETipoIndicador::BOLL)
				{
					std::vector<FVector2D> Arriba, Abajo;
					for (const FBarraGrafico& P : I->Puntos)
					{
						if (P.PixelX != -1)
						{
							Arriba.emplace_back(P.PixelX, M.PrecioAY(P.Maximo));
							Abajo.emplace_back(P.PixelX, M.PrecioAY(P.Minimo));
						}
					}
					for (const std::vector<FVector2D>* Borde : {&Arriba, &Abajo})
					{
						for (size_t K = 1; K < Borde->size(); ++K)
						{
							Lineas.push_back({(*Borde)[K - 1].X, (*Borde)[K - 1].Y, (*Borde)[K].X, (*Borde)[K].Y, 1, FColor(0xff2580e0u)});
						}
					}
					// Alpha 51 of 255 is 0.2, so this fill is blended over the rectangles drawn
					// before it.
					Banda(Arriba, Abajo, FColor(25, 180, 230, 51));
				}
			}
			// The last price's level: a box, its label and dots across the pane.
			const double Y = M.PrecioAY(D.Ultimo);
			Rects.push_back({M.Ancho + 4, Y - 8, 45, 15, FColor(0xff0000ffu)});
			Textos.push_back({M.Ancho + 7, Y - 7, "28,4592"});
			// One dash every 6 pixels: 156 of them across a plot 936 wide. PintaConCairo counts
			// both ends of a level line, so each dash covers 4 pixels and leaves 2 free.
			for (double O = 0; O < M.Ancho; O += 6)
			{
				Lineas.push_back({O, Y, O + 3, Y, 1, FColor(0xff000000u)});
			}
		}

		// Reads the pane's first indicator without a check, so the pane must have one; FEscena
		// creates exactly one in each. Heights come from AltoTotal, the full pane, and not from
		// Alto.
		void DePanel(const FGraficoMotor& P)
		{
			const FGraficoIndicador& I = *P.Indicadores[0];
			const double Alto = P.AltoTotal;
			for (const FPiezaGrafico3D& Marca : P.Datos->Piezas)
			{
				if (Marca.X1 > 10 && Marca.X1 < P.Ancho)
				{
					Rects.push_back({Marca.X1, 0, 1, Alto, P.ColorMarco});
				}
			}
			// Everything in the loop is added twice: an RSI pane ends up with two scale columns,
			// four zones, six level lines and six labels. In a pane 130 high the levels are at
			// 32.5, 65 and 97.5.
			for (int32 Pasada = 0; Pasada < 2; ++Pasada)
			{
				Rects.push_back({P.Ancho + 3, 0, 54, Alto, P.ColorFondo});
				if (I.Indicador == ETipoIndicador::RSI)
				{
					Rects.push_back({0, 0, P.Ancho + 3, Alto * 0.25, FColor(255, 0, 0, 25)});
					Rects.push_back({0, Alto * 0.75, P.Ancho + 3, Alto, FColor(0, 255, 0, 25)});
				}
				Niveles(P.Ancho, {Alto * 0.25, Alto * 0.5, Alto * 0.75}, 1);
			}
			Lineas.push_back({0, Alto - 1, P.Ancho + 54, Alto - 1, 1, P.ColorMarco2});
			Lineas.push_back({P.Ancho, 0, P.Ancho, Alto, 1, P.ColorMarco2});
			Serie(I.Puntos, FColor(I.Lineas[0].Color));
			if (I.Indicador == ETipoIndicador::MACD)
			{
				std::vector<FVector2D> A, B;
				const double Y0 = P.PrecioAY(0.0f);
				// The two series are paired by index, and the shorter one sets the end. The x of
				// both is taken from the first.
				for (int32 K = 0; K < std::min(I.Puntos.Num(), I.Puntos2.Num()); ++K)
				{
					const FBarraGrafico& Punto = I.Puntos[K];
					if (Punto.PixelX == -1)
					{
						continue;
					}
					A.emplace_back(Punto.PixelX, P.PrecioAY(Punto.Cierre));
					B.emplace_back(Punto.PixelX, P.PrecioAY(I.Puntos2[K].Cierre));
					// The histogram bar runs from the zero line to the difference of the two
					// series: 0.30 and 0.10 put its end at the y of 0.20. The two triangles below
					// form a rectangle 4 pixels wide centred on the point.
					const double YH = P.PrecioAY(Punto.Cierre - I.Puntos2[K].Cierre);
					Tris.push_back({{Punto.PixelX - 2.0, Punto.PixelX + 2.0, Punto.PixelX + 2.0}, {Y0, Y0, YH}, P.ColorVerde});
					Tris.push_back({{Punto.PixelX - 2.0, Punto.PixelX + 2.0, Punto.PixelX - 2.0}, {Y0, YH, YH}, P.ColorVerde});
				}
				for (size_t K = 1; K < B.size(); ++K)
				{
					Lineas.push_back({B[K - 1].X, B[K - 1].Y, B[K].X, B[K].Y, 1, FColor(0xffe08000u)});
				}
				// Added after the whole histogram and not inside the loop, so triangles of one
				// colour stay together and PintaConCairo can fill them as one path.
				Banda(A, B, FColor(0, 255, 0, 76));
			}
			Textos.push_back({30, 2, I.Nombre.ToUtf8() + " 12,34"});
		}
	};

	// The FreeType face and cairo's wrapper around it. The font path and the pixel size are
	// resolved by the engine's own helpers. The face has to live as long as the wrapper that uses
	// it.
	struct FCairoFuente
	{
		FT_Library Biblioteca = nullptr;
		FT_Face Cara = nullptr;
		cairo_font_face_t* CaraCairo = nullptr;
		FCairoFuente()
		{
			FT_Init_FreeType(&Biblioteca);
			FT_New_Face(Biblioteca, FFontFileResolver::Resolve(TEXT("Slate/Fonts/Roboto-Regular.ttf")).ToUtf8().c_str(), 0, &Cara);
			CaraCairo = cairo_ft_font_face_create_for_ft_face(Cara, 0);
		}
		void Usa(cairo_t* Cr) const
		{
			cairo_set_font_face(Cr, CaraCairo);
			cairo_set_font_size(Cr, KalvFont::PointsToPixels(8.0f));
		}
	};

	const FCairoFuente& Fuente()
	{
		// Loaded on the first call and kept until the program ends, so later repaints do not open
		// the font again.
		static const FCairoFuente F;
		return F;
	}

	// Cairo takes channels from 0 to 1, so a byte of 51 becomes 0.2.
	void Color(cairo_t* Cr, FColor C) { cairo_set_source_rgba(Cr, C.R / 255.0, C.G / 255.0, C.B / 255.0, C.A / 255.0); }

	// Redraws the whole surface from the lists. Filling and stroking both clear the current path,
	// so each shape starts a new one.
	void PintaConCairo(cairo_surface_t* Superficie, const FPrimitivas& P)
	{
		cairo_t* Cr = cairo_create(Superficie);
		Fuente().Usa(Cr);
		cairo_set_source_rgb(Cr, 1, 1, 1);
		cairo_paint(Cr);
		for (const FPrimitivas::FRect& R : P.Rects)
		{
			Color(Cr, R.Color);
			cairo_rectangle(Cr, R.X, R.Y, R.W, R.H);
			cairo_fill(Cr);
		}
		// The triangle lists go as one path each colour run, as the canvas gathers them.
		for (size_t I = 0; I < P.Tris.size();)
		{
			const FColor C = P.Tris[I].Color;
			Color(Cr, C);
			for (; I < P.Tris.size() && P.Tris[I].Color == C; ++I)
			{
				const FPrimitivas::FTri& T = P.Tris[I];
				cairo_move_to(Cr, T.X[0], T.Y[0]);
				cairo_line_to(Cr, T.X[1], T.Y[1]);
				cairo_line_to(Cr, T.X[2], T.Y[2]);
				cairo_close_path(Cr);
			}
			cairo_fill(Cr);
		}
		cairo_set_line_cap(Cr, CAIRO_LINE_CAP_SQUARE);
		cairo_set_line_width(Cr, 1);
		for (const FPrimitivas::FLinea& L : P.Lineas)
		{
			Color(Cr, L.Color);
			// Level and upright lines are filled as rectangles that include both end pixels: x 10
			// to 13 covers four. Only slanted lines are stroked.
			if (L.X1 == L.X2 || L.Y1 == L.Y2)
			{
				cairo_rectangle(Cr, std::min(L.X1, L.X2), std::min(L.Y1, L.Y2), std::fabs(L.X2 - L.X1) + 1, std::fabs(L.Y2 - L.Y1) + 1);
				cairo_fill(Cr);
				continue;
			}
			// Half a pixel moves the line onto pixel centres, where a stroke one pixel wide covers
			// whole pixels and is not spread over two.
			cairo_move_to(Cr, L.X1 + 0.5, L.Y1 + 0.5);
			cairo_line_to(Cr, L.X2 + 0.5, L.Y2 + 0.5);
			cairo_stroke(Cr);
		}
		// Cairo places text by its baseline while the lists hold the top of each text, so the
		// ascent is added: a top of 100 with an ascent of 8 is drawn at 108. One measurement
		// serves for all, as the font does not change.
		cairo_font_extents_t Extents;
		cairo_font_extents(Cr, &Extents);
		cairo_set_source_rgb(Cr, 0, 0, 0);
		for (const FPrimitivas::FTexto& T : P.Textos)
		{
			cairo_move_to(Cr, T.X, T.Y + Extents.ascent);
			cairo_show_text(Cr, T.Texto.c_str());
		}
		cairo_destroy(Cr);
		// Completes pending drawing, so its cost falls inside the measured call and the pixels can
		// be read directly afterwards.
		cairo_surface_flush(Superficie);
	}

	// The cairo side of the comparison: the scene's primitives, collected once, and a surface for
	// the chart and each pane. It owns the surfaces and destroys them at the end, so it must not
	// be copied.
	struct FSuelo
	{
		FPrimitivas Principal;
		FPrimitivas Paneles[2];
		cairo_surface_t* Superficies[3] = {};

		explicit FSuelo(FEscena& E)
		{
			// The lists are read from positions that painting leaves behind, so this comes first.
			// It also keeps the cost of the scene's first paint out of the measured times.
			E.Pinta();
			Principal.DePrecios(E.Motor);
			for (int32 K = 0; K < 2; ++K)
			{
				Paneles[K].DePanel(E.Paneles[K]->Motor);
			}
			Superficies[0] = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, E.W, E.H);
			Superficies[1] = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, E.W, E.HP);
			Superficies[2] = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, E.W, E.HP);
		}
		~FSuelo()
		{
			for (cairo_surface_t* S : Superficies)
			{
				cairo_surface_destroy(S);
			}
		}
		void Pinta()
		{
			PintaConCairo(Superficies[0], Principal);
			PintaConCairo(Superficies[1], Paneles[0]);
			PintaConCairo(Superficies[2], Paneles[1]);
		}
		// Each triangle counts as one, even though a run of the same colour is filled in a single
		// call.
		size_t Primitivas() const
		{
			size_t N = 0;
			for (const FPrimitivas* P : {&Principal, &Paneles[0], &Paneles[1]})
			{
				N += P->Lineas.size() + P->Rects.size() + P->Tris.size() + P->Textos.size();
			}
			return N;
		}
	};

	void PintaGrafico(benchmark::State& Estado)
	{
		FEscena E(static_cast<int32>(Estado.range(0)), static_cast<int32>(Estado.range(1)));
		FSuelo Cairo(E);
		// The floor is measured before the benchmark loop, on surfaces of the same sizes as the
		// scene's targets.
		const double Suelo = Suelo::MedianaDe([&] { Cairo.Pinta(); }, 31);
		std::vector<double> Tiempos;
		for (auto _ : Estado)
		{
			const auto Inicio = std::chrono::steady_clock::now();
			E.Pinta();
			// The lap is closed before the pixels are touched, so the median covers the three
			// paints alone. A median of 900 us over a floor of 300 gives an "x_cairo" of 3.
			Tiempos.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - Inicio).count());
			benchmark::DoNotOptimize(E.Destino->GetRenderSurface()->GetData());
		}
		Estado.counters["primitivas"] = static_cast<double>(Cairo.Primitivas());
		Estado.counters["cairo_us"] = Suelo * 1e6;
		Estado.counters["x_cairo"] = Suelo::Mediana(Tiempos) / Suelo;
	}

	// Times the floor by itself through the library's own clock. The scene is still built and
	// painted once, because the primitives are taken from it.
	void PintaGraficoCairo(benchmark::State& Estado)
	{
		FEscena E(static_cast<int32>(Estado.range(0)), static_cast<int32>(Estado.range(1)));
		FSuelo Cairo(E);
		for (auto _ : Estado)
		{
			Cairo.Pinta();
			benchmark::DoNotOptimize(cairo_image_surface_get_data(Cairo.Superficies[0]));
		}
	}
}

// The arguments are the width and height of the chart; the pane height follows from the second.
BENCHMARK(PintaGrafico)->Args({990, 520})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(PintaGraficoCairo)->Args({990, 520})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
