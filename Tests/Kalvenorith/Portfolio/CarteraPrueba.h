// What the portfolio window's tests share: its reply written as the data server writes it, the
// desktop with a session on which the HUD opens the window, and the texts and colours it shows.
#pragma once

#include "../Shell/ShellTestSupport.h"
#include "Portfolio/USerWidCarteraRow.h"
#include "Portfolio/UserWidCartera.h"
#include "Portfolio/UserWidCarteraResRow.h"
#include "Portfolio/UserWidCarteraValorRow.h"
#include "Portfolio/UserWidDialogoBorrarModi.h"
#include "Portfolio/UserWidDialogoComprar.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"

#include <initializer_list>

namespace PruebaCartera
{
	inline FString Campos(std::initializer_list<FString> Lista)
	{
		FString T;
		for (const FString& C : Lista)
		{
			T += C + TEXT("[");
		}
		return T;
	}

	inline FString Cartera(const FString& Nombre, int32 Id) { return Campos({Nombre, FString::FromInt(Id)}); }

	// An open position's ten fields; by default 100 shares bought at 10 with 5 of commissions and 20
	// of dividends.
	struct FPosicion
	{
		int32 Id = 1;
		int32 Cartera = 1;
		FString ISIN = TEXT("ES0113900J37");
		FString Plaza = TEXT("55");
		FString Titulos = TEXT("100");
		FString Precio = TEXT("10");
		FString Comisiones = TEXT("5");
		FString Fecha = TEXT("05/03/2024 10:30:00");
		FString Dividendos = TEXT("20");
		FString Marca = TEXT("0");

		FString Texto() const
		{
			return Campos(
			    {FString::FromInt(Id), FString::FromInt(Cartera), Marca, ISIN, Plaza, Titulos, Precio, Comisiones, Fecha, Dividendos});
		}
	};

	// A closed result's eleven fields.
	struct FResultado
	{
		int32 Id = 1;
		int32 Cartera = 1;
		FString ISIN = TEXT("ES0113900J37");
		FString Plaza = TEXT("55");
		FString Titulos = TEXT("100");
		FString Compra = TEXT("10");
		FString Venta = TEXT("12");
		FString Comisiones = TEXT("5");
		FString FechaCompra = TEXT("05/03/2024 10:30:00");
		FString FechaVenta = TEXT("07/05/2024 16:15:00");
		FString Dividendos = TEXT("20");

		FString Texto() const
		{
			return Campos({FString::FromInt(Id), FString::FromInt(Cartera), ISIN, Plaza, Titulos, Compra, Venta, Comisiones, FechaCompra,
			    FechaVenta, Dividendos});
		}
	};

	// A twenty-field quote record; the long name adds " SA" to the short one.
	inline FString Cotizacion(const FString& ISIN, const FString& Nombre, const FString& Anterior, const FString& Ultimo,
	    const FString& Plaza = TEXT("55"), const FString& Hora = TEXT("2024-03-05 09:05:07"))
	{
		return Campos({ISIN, Nombre + TEXT(" SA"), TEXT("x"), Plaza, TEXT("101"), Anterior, Ultimo, Ultimo, Anterior, TEXT("1.000"),
		    TEXT("9"), Hora, Anterior, Nombre, TEXT("3"), TEXT("y"), Ultimo, TEXT("100"), Ultimo, TEXT("200")});
	}

	// The four sections: the counts, then the records as given.
	inline FString Respuesta(const TArray<FString>& Carteras, const TArray<FPosicion>& Posiciones, const TArray<FResultado>& Resultados,
	    const TArray<FString>& Cotizaciones)
	{
		FString T = FString::FromInt(Carteras.Num()) + TEXT("[");
		for (const FString& C : Carteras)
		{
			T += C;
		}
		T += FString::FromInt(Posiciones.Num()) + TEXT("[");
		for (const FPosicion& P : Posiciones)
		{
			T += P.Texto();
		}
		T += FString::FromInt(Resultados.Num()) + TEXT("[");
		for (const FResultado& R : Resultados)
		{
			T += R.Texto();
		}
		T += FString::FromInt(Cotizaciones.Num()) + TEXT("[");
		for (const FString& Q : Cotizaciones)
		{
			T += Q;
		}
		return T;
	}

	// The worked example: one portfolio and its one position, last price 12 against a previous close of 11.
	inline FString Ejemplo()
	{
		return Respuesta({Cartera(TEXT("Cartera Uno"), 1)}, {FPosicion{}}, {},
		    {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12"))});
	}

	inline float ValorSpin(const UUserWidget* Dialogo, const TCHAR* Nombre)
	{
		const USpinBox* Caja = ShellUtil::Hijo<USpinBox>(Dialogo, Nombre);
		EXPECT_NE(Caja, nullptr) << FString(Nombre).ToUtf8();
		return Caja ? Caja->GetValue() : -1.f;
	}

	inline FString TextoCaja(const UUserWidget* Dialogo, const TCHAR* Nombre)
	{
		const UWidget* Hijo = ShellUtil::Hijo(Dialogo, Nombre);
		if (const UTextBlock* Bloque = Cast<UTextBlock>(Hijo))
		{
			return Bloque->GetText().ToString();
		}
		const UEditableTextBase* Caja = Cast<UEditableTextBase>(Hijo);
		EXPECT_NE(Caja, nullptr) << FString(Nombre).ToUtf8();
		return Caja ? Caja->GetText().ToString() : FString();
	}

	// What a set-up left: the trade dialog's mode, value and record, and the confirmation's mode, id
	// and the name it shows, or its question where it asks for no name.
	inline FString Estado(const UUserWidDialogoComprar* D) { return FString::Printf(TEXT("%d %s %d"), D->Modo, *D->ISIN, D->IdVal); }
	inline FString Estado(const UUserWidDialogoBorrarModi* D)
	{
		const bool bNombre = ShellUtil::Hijo(D, TEXT("HorizontalBoxNombre"))->GetVisibility() == ESlateVisibility::Visible;
		return FString::Printf(TEXT("%d %d %s"), D->Modo, D->Id, *TextoCaja(D, bNombre ? TEXT("EditableNombre") : TEXT("TextTexto")));
	}

	inline FLinearColor ComoTexto(FColor Color) { return Color.ReinterpretAsLinear(); }
	inline FLinearColor ComoBorde(FColor Color) { return FLinearColor(Color); }
}

// The home desktop with a logged-in user, on which the HUD opens the portfolio window.
class FCarteraPrueba : public FEscritorioPrueba
{
protected:
	// The HUD's portfolio window, laid out, with its request sent; null with the fault reported.
	UUserWidCartera* Abre()
	{
		Juego->Logeado = 1;
		Juego->IkUser = TEXT("clave");
		Juego->Personaje.IdUser = 7;
		Juego->UrlServidor = TEXT("http://datos.prueba");
		Hud->AbrirCarteras(-1);
		Marco = Hud->VentanasAbiertas.IsEmpty() ? nullptr : Hud->VentanasAbiertas.Last().Get();
		UUserWidCartera* Ventana = Marco && Marco->Tipo == 4 ? Marco->WindCartera.Get() : nullptr;
		EXPECT_NE(Ventana, nullptr);
		FUIDriver::AdvanceTime(2.f / 60.f);
		return Ventana;
	}

	// Answers the window's pending request and lays the rows out.
	void Responde(const FString& Cuerpo, int32 Codigo = 200)
	{
		EXPECT_TRUE(Transporte->RespondByUrlPart(TEXT("/CarterasUnreal?Tipo=0"), Codigo, Cuerpo));
		FUIDriver::AdvanceTime(2.f / 60.f);
	}

	UUserWidCartera* AbreCon(const FString& Cuerpo)
	{
		UUserWidCartera* Ventana = Abre();
		Responde(Cuerpo);
		return Ventana;
	}

	static FString TextoDe(const UUserWidget* W, const TCHAR* Nombre)
	{
		const UTextBlock* Bloque = ShellUtil::Hijo<UTextBlock>(W, Nombre);
		EXPECT_NE(Bloque, nullptr) << FString(Nombre).ToUtf8();
		return Bloque ? Bloque->GetText().ToString() : FString();
	}

	static FLinearColor ColorTexto(const UUserWidget* W, const TCHAR* Nombre)
	{
		const UTextBlock* Bloque = ShellUtil::Hijo<UTextBlock>(W, Nombre);
		return Bloque ? Bloque->GetColorAndOpacity().GetSpecifiedColor() : FLinearColor::Transparent;
	}

	static FLinearColor ColorContenido(const UUserWidget* W, const TCHAR* Nombre)
	{
		const UBorder* Borde = ShellUtil::Hijo<UBorder>(W, Nombre);
		return Borde ? Borde->GetContentColorAndOpacity() : FLinearColor::Transparent;
	}

	static FLinearColor ColorFondo(const UUserWidget* W, const TCHAR* Nombre)
	{
		const UBorder* Borde = ShellUtil::Hijo<UBorder>(W, Nombre);
		return Borde ? Borde->GetBrushColor() : FLinearColor::Transparent;
	}

	static int32 Filas(const UUserWidget* W, const TCHAR* Caja)
	{
		const UPanelWidget* Panel = ShellUtil::Hijo<UPanelWidget>(W, Caja);
		return Panel ? Panel->GetChildrenCount() : -1;
	}

	// The first widget of that class on the viewport, a dialog the window opened.
	template <typename T>
	static T* EnPantalla()
	{
		for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
		{
			if (T* Dialogo = Cast<T>(W))
			{
				return Dialogo;
			}
		}
		return nullptr;
	}

	UUserWidgetVetana* Marco = nullptr;
};
