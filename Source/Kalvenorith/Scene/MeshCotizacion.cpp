#include "Scene/MeshCotizacion.h"

#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/CanvasTypes.h"
#include "Render2D/Font.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/TextureRenderTarget2D.h"

IMPLEMENT_KALV_CLASS(UMeshCotizacion)
{
	KPROP(TipoPantalla);
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(Cotizacion);
	KPROP(Textura);
	KPROP(MaterialPantalla);
}

UMeshCotizacion::UMeshCotizacion()
{
	Motor = FGraficoMotorMesh();
	Motor.Datos = &Motor.DatosPropios;
	Motor.Ancho = 1090.0f;
	Motor.AnchoTotal = 1110.0f;
	Motor.OrigenX = 25.0f;
	Motor.MargenSuperior = 25;
	Motor.SeparacionEtiquetas = 90;
	Motor.TamanoFuente = 12;
	Motor.FormatoDark = 1;
	Motor.CheckTiempo = 1;
	Motor.Modo3D = 0;
	Motor.OrigenY = 320.0f;
	Motor.AltoTotal = 640.0f;
	Motor.Alto = 560.0f;
	// The dark screen's own colours.
	Motor.ColorTexto = FColor::FromHex(TEXT("FFFFFFFF"));
	Motor.ColorFondo = FColor::FromHex(TEXT("101010FF"));
	Motor.ColorFondoGra = FColor::FromHex(TEXT("181818FF"));
	Motor.ColorMarco = FColor(0xff323232u);
	Motor.ColorMarco2 = FColor(0xff4b4b4bu);
	Motor.ColorLinea = FColor(0xffdcdcdcu);
	Motor.ColorVolumenBaja = FColor(0x46cd1414u);
	Motor.ColorVolumenSube = FColor(0x46269d73u);
	Motor.ColorFuente = TEXT("White");
}

UMaterialInstanceDynamic* UMeshCotizacion::PonMaterial(int32 Tipo, int32 Slot)
{
	if (!Textura)
	{
		Textura = UKismetRenderingLibrary::CreateRenderTarget2D(
		    this, TamanoTextura.X, TamanoTextura.Y, RTF_RGBA8, FLinearColor(FColor::FromHex(TEXT("101010FF"))));
	}
	UMaterialInterface* Padre =
	    LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Geometry/Grafico/PantallaCotizacion.PantallaCotizacion"));
	MaterialPantalla = UMaterialInstanceDynamic::Create(Padre, this);
	if (MaterialPantalla)
	{
		MaterialPantalla->SetTextureParameterValue(FName(TEXT("Base Texture")), Textura.Get());
	}
	Llamadas.Add(FString::Printf(TEXT("PonMaterial %d %d"), Tipo, Slot));
	return MaterialPantalla.Get();
}

void UMeshCotizacion::PonValor(FDatosGrafico Valor, int32 Forzado)
{
	ISIN = Valor.ISIN;
	Plaza = Valor.Plaza;
	Llamadas.Add(FString::Printf(TEXT("PonValor %s %d"), *Valor.ISIN, Forzado));
}

void UMeshCotizacion::ActualizaValor(FDatosGrafico Valor, int32 Forzado)
{
	if (PrimeraCotizacion == 0)
	{
		PrimeraCotizacion = 1;
	}
	Cotizacion = std::move(Valor);
	Llamadas.Add(FString::Printf(TEXT("ActualizaValor %s %d"), *Cotizacion.ISIN, Forzado));
	PintaTextura();
}

void UMeshCotizacion::PideValor()
{
	if (ISIN.Len() <= 5)
	{
		return;
	}
	Llamadas.Add(TEXT("PideValor ") + ISIN + TEXT(" ") + Plaza);
}

void UMeshCotizacion::PonPeriodoHistorico(int32 Codigo) { Llamadas.Add(FString::Printf(TEXT("PonPeriodoHistorico %d"), Codigo)); }

void UMeshCotizacion::PonDiasIntradia(int32 Dias) { Llamadas.Add(FString::Printf(TEXT("PonDiasIntradia %d"), Dias)); }

void UMeshCotizacion::PonTipoGrafico(FString Nombre)
{
	Motor.PonTipoPorNombre(Nombre);
	Llamadas.Add(TEXT("PonTipoGrafico ") + Nombre);
}

void UMeshCotizacion::PintaTextura()
{
	if (!Textura)
	{
		return;
	}
	UKismetRenderingLibrary::ClearRenderTarget2D(this, Textura.Get(), FLinearColor(Motor.ColorFondo));
	UCanvas* Lienzo = nullptr;
	FVector2D Tamano;
	FDrawToRenderTargetContext Contexto;
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(this, Textura.Get(), Lienzo, Tamano, Contexto);
	Motor.Canvas = Lienzo;
	if (Lienzo)
	{
		// The quote above the chart: name, last price and change.
		const FDatosGrafico& D = Cotizacion;
		const float Cambio = FGraficoMotor::CambioPorCiento(D.Ultimo, D.Anterior);
		const auto Texto = [&](float X, float Y, const FString& T, float Tamano1, const FColor& Color)
		{
			FCanvasTextItem Item(FVector2D(X, Y), FText::FromString(T), FSlateFontInfo(UFont::GetLargeFont(), Tamano1, FName(TEXT("Bold"))),
			    FLinearColor(Color));
			Lienzo->DrawItem(Item);
		};
		Texto(40.0f, 40.0f, D.NombreLargo.IsEmpty() ? D.ISIN : D.NombreLargo, 56.0f, Motor.ColorTexto);
		Texto(40.0f, 150.0f, FGraficoMotor::TextoValor(D.Ultimo, 4), 80.0f, Motor.ColorTexto);
		Texto(620.0f, 150.0f, FGraficoMotor::CambiaSeparadores(FString::Printf(TEXT("%.2f%%"), static_cast<double>(Cambio)), 0), 80.0f,
		    Motor.ColorCambio(Cambio, 0.0f));
		// Not every painter of the engine adds its origin: the chart is painted in a frame moved
		// there instead, with the engine's origin at 0 for the time it paints.
		const float X0 = Motor.OrigenX;
		const float Y0 = Motor.OrigenY;
		FCairoPainter* Pintor = Lienzo->Canvas ? &Lienzo->Canvas->GetPainter() : nullptr;
		if (Pintor)
		{
			Pintor->Save();
			Pintor->Translate(FVector2D(X0, Y0));
			// Bars that start before the pane are cut at its left edge.
			Pintor->ClipRect(FVector2D(0.0, -Y0), FVector2D(TamanoTextura.X, TamanoTextura.Y));
			Motor.OrigenX = 0.0f;
			Motor.OrigenY = 0.0f;
		}
		Motor.PintaGrafico(Lienzo, 0, 0);
		if (Pintor)
		{
			Pintor->Restore();
			Motor.OrigenX = X0;
			Motor.OrigenY = Y0;
		}
	}
	UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(this, Contexto);
	Motor.Canvas = nullptr;
}
