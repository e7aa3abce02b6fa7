// What the alarm window's tests share: its reply written as the data server writes it, and the
// desktop with a session on which the HUD opens the window.
#pragma once

#include "CarteraPrueba.h"
#include "ChartWindows/UserWidToogle.h"
#include "Portfolio/UserWidAlarma.h"
#include "Portfolio/UserWidAlarmaRow.h"
#include "Portfolio/UserWidDialogoAlarma.h"

namespace PruebaAlarma
{
	using PruebaCartera::Campos;

	// One alarm's nine fields.
	struct FAlarma
	{
		int32 Id = 1;
		int32 Tipo = 0;
		FString Clave = TEXT("ES0113900J37");
		FString Detalle = TEXT("55");
		FString Umbral = TEXT("10");
		int32 Aviso = 1;
		int32 Top = 0;
		int32 Email = 0;
		FString Marca = TEXT("7");

		FString Texto() const
		{
			return Campos({FString::FromInt(Id), Marca, Clave, Detalle, Umbral, FString::FromInt(Tipo), FString::FromInt(Aviso),
			    FString::FromInt(Top), FString::FromInt(Email)});
		}
	};

	// A twenty-field quote record with its volume and trade time; the long name adds " SA".
	inline FString Cotizacion(const FString& ISIN, const FString& Nombre, const FString& Anterior, const FString& Ultimo,
	    const FString& Volumen = TEXT("1.000"), const FString& Plaza = TEXT("55"), const FString& Hora = TEXT("2024-03-05 09:05:07"))
	{
		return Campos({ISIN, Nombre + TEXT(" SA"), TEXT("x"), Plaza, TEXT("101"), Anterior, Ultimo, Ultimo, Anterior, Volumen, TEXT("9"),
		    Hora, Anterior, Nombre, TEXT("3"), TEXT("y"), Ultimo, TEXT("100"), Ultimo, TEXT("200")});
	}

	inline FString Respuesta(const TArray<FAlarma>& Alarmas, const TArray<FString>& Cotizaciones)
	{
		FString T = FString::FromInt(Alarmas.Num()) + TEXT("[");
		for (const FAlarma& A : Alarmas)
		{
			T += A.Texto();
		}
		T += FString::FromInt(Cotizaciones.Num()) + TEXT("[");
		for (const FString& Q : Cotizaciones)
		{
			T += Q;
		}
		return T;
	}

	inline FDatosGrafico Vivo(const TCHAR* ISIN, float Ultimo, const FDateTime& Hora, const TCHAR* Plaza = TEXT("55"))
	{
		FDatosGrafico Q;
		Q.ISIN = ISIN;
		Q.Plaza = Plaza;
		Q.Ultimo = Ultimo;
		Q.FechaHora = Hora;
		return Q;
	}
}

// The home desktop with a logged-in user, on which the HUD opens the alarm window.
class FAlarmaPrueba : public FCarteraPrueba
{
protected:
	// The HUD's alarm window, laid out, with its request sent; null with the fault reported.
	UUserWidAlarma* AbreAlarmas()
	{
		Juego->Logeado = 1;
		Juego->IkUser = TEXT("clave");
		Juego->Personaje.IdUser = 7;
		Juego->UrlServidor = TEXT("http://datos.prueba");
		Hud->AbrirAlarmas(-1);
		Marco = Hud->VentanasAbiertas.IsEmpty() ? nullptr : Hud->VentanasAbiertas.Last().Get();
		UUserWidAlarma* Ventana = Marco && Marco->Tipo == 5 ? Marco->WindAlarmas.Get() : nullptr;
		EXPECT_NE(Ventana, nullptr);
		FUIDriver::AdvanceTime(2.f / 60.f);
		return Ventana;
	}

	// The window's pending list requests, oldest first.
	TArray<int32> CargasPendientes() const
	{
		TArray<int32> Salida;
		for (const int32 I : Transporte->PendingIndices())
		{
			if ((*Transporte)[I].Url.Contains(TEXT("/CarterasUnreal?Tipo=1")))
			{
				Salida.Add(I);
			}
		}
		return Salida;
	}

	// Answers the newest list request, the one the window reads.
	void RespondeAlarmas(const FString& Cuerpo, int32 Codigo = 200)
	{
		const TArray<int32> Pendientes = CargasPendientes();
		ASSERT_FALSE(Pendientes.IsEmpty());
		EXPECT_TRUE(Transporte->Respond(Pendientes.Last(), Codigo, Cuerpo));
		FUIDriver::AdvanceTime(2.f / 60.f);
	}

	// Opened, or reloaded when it is open, with that reply.
	UUserWidAlarma* AbreAlarmasCon(const FString& Cuerpo)
	{
		UUserWidAlarma* Ventana = Marco && Marco->WindAlarmas ? Marco->WindAlarmas.Get() : nullptr;
		if (Ventana)
		{
			Ventana->PideAlarmas();
		}
		else
		{
			Ventana = AbreAlarmas();
		}
		RespondeAlarmas(Cuerpo);
		return Ventana;
	}

	static UUserWidAlarmaRow* FilaDe(const UUserWidAlarma* V, int32 I)
	{
		return V->Filas.IsValidIndex(I) ? V->Filas[I].Fila.Get() : nullptr;
	}

	static UUserWidToogle* Toggle(const UUserWidget* W, const TCHAR* Nombre) { return ShellUtil::Hijo<UUserWidToogle>(W, Nombre); }

	static bool ImagenVisible(const UUserWidToogle* T)
	{
		const UWidget* I = T ? ShellUtil::Hijo(T, TEXT("Image")) : nullptr;
		return I && I->GetVisibility() == ESlateVisibility::Visible;
	}

	float Ahora() const { return static_cast<float>(Hud->GetWorld()->GetTimeSeconds()); }
};
