/*
 * Fills, previews and sends the trade dialog in its four modes. Each Abrir method runs Prepara
 * first and then sets the figures, the date and the portfolio; a changed figure reaches Calcula
 * through SpinPrecioChange; ButComprar has ComponePeticion read the boxes and EnviarPeticion post
 * the route. The widgets hold the figures, while the members keep the mode, the codes and the ids.
 * SpinPrecio and SpinPrecioActual swap meaning between modes, so the Abrir methods and Calcula
 * have to agree on which one is the purchase price. IdsCarteras runs parallel to the combo box's
 * options.
 */
#include "Portfolio/UserWidDialogoComprar.h"

#include "Portfolio/UserWidCartera.h"
#include "Session/ZendavoGameInstance.h"
#include "Session/ZendavoGameInstanceComun.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

#include <cmath>

IMPLEMENT_KALV_CLASS(UUserWidDialogoComprar)
{
	KFUNC(ButComprar);
	KFUNC(ButCerrar);
	// NativeConstruct binds this handler to the spin boxes by its name, so the two have to match.
	KFUNC(SpinPrecioChange);
	KFUNC(Calcula);
}

namespace
{

	// The spin boxes whose change recomputes the preview.
	const TCHAR* const SpinsCalculo[] = {TEXT("SpinPrecio"), TEXT("SpinTitulos"), TEXT("SpinComisiones"), TEXT("SpinDividendos")};

	// Green for a gain, red for a loss and blue for neither.
	const FColor ColorGana(0, 150, 0, 255);
	const FColor ColorPierde(255, 0, 0, 255);
	const FColor ColorIgual(0, 0, 255, 255);

	// A spin box's value as a whole number, as the request prints it.
	FString Redondo(float Valor) { return FString::Printf(TEXT("%.0f"), static_cast<double>(Valor)); }

	// Converting a float that is no number or lies outside the int32 range is undefined in C++.
	// Infinities and non-numbers therefore become 0, and the rest is held within 2.0e9 either way,
	// inside the limit of 2147483647. Fractions are cut: 2.9 gives 2.
	int32 Entero(float Valor)
	{
		if (!std::isfinite(Valor))
		{
			return 0;
		}
		return static_cast<int32>(FMath::Clamp(Valor, -2.0e9f, 2.0e9f));
	}
}

UZendavoGameInstance* UUserWidDialogoComprar::Juego() const { return ShellUtil::GetJuego(this); }

// A missing spin box reads as 0, so the preview and the request go on without it.
float UUserWidDialogoComprar::Spin(const TCHAR* Nombre) const
{
	const USpinBox* Caja = ShellUtil::Hijo<USpinBox>(this, Nombre);
	return Caja ? Caja->GetValue() : 0.0f;
}

void UUserWidDialogoComprar::PonSpin(const TCHAR* Nombre, float Valor)
{
	if (USpinBox* Caja = ShellUtil::Hijo<USpinBox>(this, Nombre))
	{
		Caja->SetValue(Valor);
	}
}

// The date is spread over three boxes, which ComponePeticion joins again.
void UUserWidDialogoComprar::PonFecha(const FDateTime& Fecha)
{
	PonSpin(TEXT("SpinDia"), static_cast<float>(Fecha.GetDay()));
	PonSpin(TEXT("SpinMes"), static_cast<float>(Fecha.GetMonth()));
	PonSpin(TEXT("SpinAno"), static_cast<float>(Fecha.GetYear()));
}

// The common first step of the four Abrir methods. It empties the preview and rebuilds the
// portfolio list, so figures and selections have to be set after it.
void UUserWidDialogoComprar::Prepara(int32 NuevoModo, const FDatosGrafico& Valor, const TCHAR* Operacion)
{
	Modo = NuevoModo;
	ISIN = Valor.ISIN;
	Plaza = Valor.Plaza;
	ShellUtil::PonTexto(this, TEXT("TextComprar"), Operacion);
	ShellUtil::PonTexto(this, TEXT("TextCabecera"), FString(Operacion) + TEXT(" ") + Valor.NombreLargo);
	if (USpinBox* Precio = ShellUtil::Hijo<USpinBox>(this, TEXT("SpinPrecio")))
	{
		Precio->SetKeyboardFocus();
	}
	// AbrirComprar leaves the preview blank; the other three methods end in Calcula, which fills
	// it again.
	for (const TCHAR* Campo : {TEXT("EditableCoste"), TEXT("EditablePlus"), TEXT("EditableRenta")})
	{
		ShellUtil::PonTexto(this, Campo, FString());
	}
	IdsCarteras.Empty();
	UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(this, TEXT("ComboMenuCartera"));
	if (Combo)
	{
		Combo->ClearOptions();
	}
	if (const UZendavoGameInstance* J = Juego())
	{
		for (const TUniquePtr<FDatosCartera>& Cartera : J->Carteras)
		{
			// A null entry is left out of both lists, which keeps option n of the combo box at
			// IdsCarteras[n]. Portfolios 7, null and 9 give ids 7 and 9 at indices 0 and 1.
			if (Cartera)
			{
				IdsCarteras.Add(Cartera->IdCartera);
				if (Combo)
				{
					Combo->AddOption(Cartera->Nombre);
				}
			}
		}
	}
}

// Relies on the ids and options that Prepara has just filled.
void UUserWidDialogoComprar::EligeCartera(int32 IdCartera)
{
	UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(this, TEXT("ComboMenuCartera"));
	if (Combo == nullptr)
	{
		return;
	}
	// By id, not by name: two portfolios may share a name.
	const int32 Indice = IdsCarteras.Find(IdCartera);
	if (Indice == INDEX_NONE)
	{
		// With nothing selected, ComponePeticion finds no valid index and the dialog sends nothing
		// until the user picks a portfolio.
		Combo->ClearSelection();
	}
	else
	{
		Combo->SetSelectedIndex(Indice);
	}
}

// Both prices start at the last quote, while shares and commissions start at 0 for the user to
// fill in.
void UUserWidDialogoComprar::AbrirComprar(const FDatosGrafico& Valor)
{
	Prepara(0, Valor, TEXT("Comprar"));
	ShellUtil::PonTexto(this, TEXT("TextPrecioCompra"), TEXT("Precio Compra:"));
	ShellUtil::PonTexto(this, TEXT("TextPrecioActual"), TEXT("Precio Actual:"));
	ShellUtil::PonTexto(this, TEXT("TextFechaVenta"), TEXT("Fecha Compra:"));
	PonSpin(TEXT("SpinPrecio"), Valor.Ultimo);
	PonSpin(TEXT("SpinPrecioActual"), Valor.Ultimo);
	PonSpin(TEXT("SpinTitulos"), 0.0f);
	PonSpin(TEXT("SpinComisiones"), 0.0f);
	PonSpin(TEXT("SpinDividendos"), 0.0f);
	if (UWidget* Dividendos = ShellUtil::Hijo(this, TEXT("SpinDividendos")))
	{
		// A purchase carries no dividends: the box is locked at 0 and ComponePeticion leaves the
		// parameter out in mode 0.
		Dividendos->SetIsEnabled(false);
	}
	PonFecha(FDateTime::Now());
	if (UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(this, TEXT("ComboMenuCartera")))
	{
		// An empty list has no first option to select; ComponePeticion then returns an empty
		// route.
		if (Combo->GetOptionCount() > 0)
		{
			Combo->SetSelectedIndex(0);
		}
		Combo->SetIsEnabled(true);
	}
	// The preview stays empty until the user changes a figure.
}

// SpinPrecio is the sale price here and starts at the last quote, while SpinPrecioActual holds
// what the position was bought at.
void UUserWidDialogoComprar::AbrirVender(const FDatosGrafico& Valor, const FDatosCartera& Posicion)
{
	Prepara(1, Valor, TEXT("Vender"));
	IdVal = Posicion.IdPosicion;
	ShellUtil::PonTexto(this, TEXT("TextPrecioCompra"), TEXT("Precio Venta:"));
	ShellUtil::PonTexto(this, TEXT("TextPrecioActual"), TEXT("Precio Compra:"));
	ShellUtil::PonTexto(this, TEXT("TextFechaVenta"), TEXT("Fecha Venta:"));
	PonSpin(TEXT("SpinPrecio"), Valor.Ultimo);
	PonSpin(TEXT("SpinPrecioActual"), Posicion.PrecioCompra);
	PonSpin(TEXT("SpinTitulos"), static_cast<float>(Posicion.Titulos));
	PonSpin(TEXT("SpinComisiones"), Posicion.Comisiones);
	PonSpin(TEXT("SpinDividendos"), Posicion.Dividendos);
	if (UWidget* Dividendos = ShellUtil::Hijo(this, TEXT("SpinDividendos")))
	{
		Dividendos->SetIsEnabled(true);
	}
	PonFecha(FDateTime::Now());
	EligeCartera(Posicion.IdCartera);
	if (UWidget* Combo = ShellUtil::Hijo(this, TEXT("ComboMenuCartera")))
	{
		// The position is sold out of the portfolio that holds it, so that portfolio is shown but
		// cannot be changed.
		Combo->SetIsEnabled(false);
	}
	// Comes last because it reads the boxes filled above.
	Calcula();
}

// The prices have the same roles as in a purchase: SpinPrecio is the purchase price to correct and
// SpinPrecioActual the last quote used to value the shares.
void UUserWidDialogoComprar::AbrirModificar(const FDatosGrafico& Valor, const FDatosCartera& Posicion)
{
	Prepara(2, Valor, TEXT("Modificar"));
	IdVal = Posicion.IdPosicion;
	ShellUtil::PonTexto(this, TEXT("TextPrecioCompra"), TEXT("Precio Compra:"));
	ShellUtil::PonTexto(this, TEXT("TextPrecioActual"), TEXT("Precio Actual:"));
	PonSpin(TEXT("SpinPrecio"), Posicion.PrecioCompra);
	PonSpin(TEXT("SpinPrecioActual"), Valor.Ultimo);
	PonSpin(TEXT("SpinTitulos"), static_cast<float>(Posicion.Titulos));
	PonSpin(TEXT("SpinComisiones"), Posicion.Comisiones);
	PonSpin(TEXT("SpinDividendos"), Posicion.Dividendos);
	if (UWidget* Dividendos = ShellUtil::Hijo(this, TEXT("SpinDividendos")))
	{
		Dividendos->SetIsEnabled(true);
	}
	PonFecha(Posicion.FechaCompra);
	EligeCartera(Posicion.IdCartera);
	if (UWidget* Combo = ShellUtil::Hijo(this, TEXT("ComboMenuCartera")))
	{
		// Unlike in a sale, another portfolio can be picked, and the request then carries its id.
		Combo->SetIsEnabled(true);
	}
	Calcula();
}

// The prices have the same roles as in a sale, but both come from the closed result. Valor
// supplies just the codes and the name, so its last quote plays no part.
void UUserWidDialogoComprar::AbrirModificarResultado(const FDatosGrafico& Valor, const FDatosCartera& Resultado)
{
	Prepara(3, Valor, TEXT("Modificar"));
	IdVal = Resultado.IdPosicion;
	ShellUtil::PonTexto(this, TEXT("TextPrecioCompra"), TEXT("Precio Venta:"));
	ShellUtil::PonTexto(this, TEXT("TextPrecioActual"), TEXT("Precio Compra:"));
	PonSpin(TEXT("SpinPrecio"), Resultado.PrecioVenta);
	PonSpin(TEXT("SpinPrecioActual"), Resultado.PrecioCompra);
	PonSpin(TEXT("SpinTitulos"), static_cast<float>(Resultado.Titulos));
	PonSpin(TEXT("SpinComisiones"), Resultado.Comisiones);
	PonSpin(TEXT("SpinDividendos"), Resultado.Dividendos);
	if (UWidget* Dividendos = ShellUtil::Hijo(this, TEXT("SpinDividendos")))
	{
		Dividendos->SetIsEnabled(true);
	}
	PonFecha(Resultado.FechaCompra);
	EligeCartera(Resultado.IdCartera);
	if (UWidget* Combo = ShellUtil::Hijo(this, TEXT("ComboMenuCartera")))
	{
		Combo->SetIsEnabled(true);
	}
	Calcula();
}

void UUserWidDialogoComprar::NativeConstruct()
{
	Super::NativeConstruct();
	// Keeps the links from being made again when the widget is constructed a second time.
	if (Construido != 0)
	{
		return;
	}
	UZendavoGameInstance* J = Juego();
	Http = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
	ShellUtil::EnlazaBoton(this, TEXT("ButComprar"), this, TEXT("ButComprar"));
	ShellUtil::EnlazaPulsado(this, TEXT("ButCancel"), this, TEXT("ButCerrar"));
	ShellUtil::EnlazaPulsado(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	for (const TCHAR* Nombre : SpinsCalculo)
	{
		if (USpinBox* Caja = ShellUtil::Hijo<USpinBox>(this, Nombre))
		{
			FOnSpinBoxValueChangedEvent::FDelegate Enlace;
			Enlace.BindUFunction(this, FName(TEXT("SpinPrecioChange")));
			// AddUnique leaves out a link to the same function that is already there, so one
			// change runs Calcula once.
			Caja->OnValueChanged.AddUnique(Enlace);
		}
	}
	if (J)
	{
		// Raised while the dialog is open. ButCerrar and RespuestaComprar, the two ways out, lower
		// it again.
		J->TecladoShow = true;
	}
	// The set-up ran before the dialog was on screen: the price takes the keys once it is.
	if (USpinBox* Precio = ShellUtil::Hijo<USpinBox>(this, TEXT("SpinPrecio")))
	{
		Precio->SetKeyboardFocus();
	}
	Construido = 1;
}

void UUserWidDialogoComprar::SpinPrecioChange(float) { Calcula(); }

// Reads each figure afresh from the boxes, so it can run after any change and in any mode.
void UUserWidDialogoComprar::Calcula()
{
	// Modes 0 and 2 value the shares at the current price, modes 1 and 3 at the sale price.
	const bool bVenta = Modo == 1 || Modo == 3;
	const float Compra = Spin(bVenta ? TEXT("SpinPrecioActual") : TEXT("SpinPrecio"));
	const float Valoracion = Spin(bVenta ? TEXT("SpinPrecio") : TEXT("SpinPrecioActual"));
	const float Titulos = Spin(TEXT("SpinTitulos"));
	const float Comisiones = Spin(TEXT("SpinComisiones"));
	const float Dividendos = Spin(TEXT("SpinDividendos"));
	// Commissions add to the cost and dividends to the value. 100 shares bought at 9.8 with
	// commissions of 20 cost 1000; at 11 with dividends of 50 they are worth 1150, a gain of 150
	// and a return of 1150 * 100 / 1000 - 100 = 15.
	const float Coste = Titulos * Compra + Comisiones;
	const float Valor = Titulos * Valoracion + Dividendos;
	const float Ganancia = Valor - Coste;
	// A return has nothing to divide by at a cost of 0; a gain that is no number counts as none.
	const bool bSinGanancia = !(Ganancia < 0.0f || Ganancia > 0.0f);
	const float Renta = bSinGanancia || Coste == 0.0f ? 0.0f : Valor * 100.0f / Coste - 100.0f;
	// The box named for the cost shows Valor, what the operation is worth.
	ShellUtil::PonTexto(this, TEXT("EditableCoste"), UUserWidCartera::TextoMiles(Valor));
	ShellUtil::PonTexto(this, TEXT("EditablePlus"), UZendavoGameInstance::FormateaPrecio(Ganancia, 0));
	// A very small cost can push the division out of the float range; a return that is not finite
	// is shown as 0.
	ShellUtil::PonTexto(this, TEXT("EditableRenta"), UUserWidCartera::TextoPorCiento(std::isfinite(Renta) ? Renta : 0.0f));
	// A gain of 0, or one that is no number, fails both comparisons and takes ColorIgual.
	const FColor Color = Ganancia > 0.0f ? ColorGana : (Ganancia < 0.0f ? ColorPierde : ColorIgual);
	ShellUtil::PonColorContenido(this, TEXT("BorderPlus"), Color);
	ShellUtil::PonColorContenido(this, TEXT("BorderRenta"), Color);
}

// Returns the route without the server's address, which EnviarPeticion puts in front. An empty
// string makes ButComprar send nothing.
FString UUserWidDialogoComprar::ComponePeticion() const
{
	const UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(this, TEXT("ComboMenuCartera"));
	const int32 Elegida = Combo ? Combo->GetSelectedIndex() : INDEX_NONE;
	const UZendavoGameInstance* J = Juego();
	if (J == nullptr || !IdsCarteras.IsValidIndex(Elegida))
	{
		return FString();
	}
	// The price keeps four decimals, while shares, commissions and dividends are rounded to whole
	// numbers: a price of 12.34 goes as 12.3400 and a commission of 7.6 as 8.
	const FString Precio = FString::Printf(TEXT("%.4f"), static_cast<double>(Spin(TEXT("SpinPrecio"))));
	// Day 7 of month 3 prints as 7/3, without leading zeros, followed by the year.
	const FString Fecha =
	    FString::Printf(TEXT("%d/%d/%d"), Entero(Spin(TEXT("SpinDia"))), Entero(Spin(TEXT("SpinMes"))), Entero(Spin(TEXT("SpinAno"))));
	FString Ruta;
	if (Modo == 0)
	{
		// The codes come from a reply: encoded, they cannot add parameters.
		Ruta = TEXT("/CotizacionComprar?Tipo=Unreal&Estado=Com&ISIN=") + FGenericPlatformHttp::UrlEncode(ISIN) + TEXT("&Plaza=") +
		       FGenericPlatformHttp::UrlEncode(Plaza);
	}
	else
	{
		// Modes 1 to 3 act on an existing record, which IdVal identifies, so the codes of the
		// value are not sent.
		const TCHAR* Estado = Modo == 1 ? TEXT("VenUnReal") : (Modo == 2 ? TEXT("ModUnReal") : TEXT("ModResUnReal"));
		Ruta = FString::Printf(TEXT("/CotizacionComprar?Tipo=Unreal&Estado=%s&IdVal=%d"), Estado, IdVal);
	}
	Ruta += TEXT("&Precio=") + Precio + TEXT("&Titulos=") + Redondo(Spin(TEXT("SpinTitulos"))) + TEXT("&Comisiones=") +
	        Redondo(Spin(TEXT("SpinComisiones")));
	if (Modo != 0)
	{
		Ruta += TEXT("&Dividendos=") + Redondo(Spin(TEXT("SpinDividendos")));
	}
	Ruta += TEXT("&Fecha=") + Fecha + TEXT("&IdCartera=") + FString::FromInt(IdsCarteras[Elegida]);
	return Ruta + TEXT("&Uk=") + J->IkUser + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser);
}

// The dialog stays open after sending; RespuestaComprar closes it once the operation is recorded.
void UUserWidDialogoComprar::ButComprar()
{
	const FString Ruta = ComponePeticion();
	if (!Ruta.IsEmpty())
	{
		EnviarPeticion(Ruta, 1);
	}
}

void UUserWidDialogoComprar::EnviarPeticion(FString Ruta, int32 Tipo)
{
	const UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// Http is set in NativeConstruct; the fallbacks serve a call made before it ran.
	FHttpModule& Modulo = Http ? *Http : (J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	if (Tipo == 1)
	{
		Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidDialogoComprar::RespuestaComprar);
	}
	UZendavoGameInstance::PreparaPeticion(*Peticion, J->UrlServidor + Ruta);
	Peticion->SetVerb(TEXT("POST"));
	Peticion->ProcessRequest();
}

void UUserWidDialogoComprar::RespuestaComprar(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = Juego();
	if (!bConectado || !Respuesta)
	{
		if (J)
		{
			J->MuestraAviso(0, JuegoComun::TituloErrorServidor, JuegoComun::MensajeErrorEnvio, FString());
		}
		return;
	}
	// Anything but a recorded operation leaves the figures for another try.
	if (Respuesta->GetResponseCode() != 200 || !Respuesta->GetContentAsString().Equals(TEXT("0"), ESearchCase::IgnoreCase))
	{
		return;
	}
	if (J)
	{
		if (AHUDZendavo* Hud = J->HUD.Get())
		{
			Hud->AbrirCarteras(-2);
		}
		// Lowered just for a recorded operation. After a failure the dialog is still open and in
		// use, so the flag stays raised.
		J->TecladoShow = false;
	}
	RemoveFromParent();
}

// Closes without sending anything. A request already on its way is not cancelled.
void UUserWidDialogoComprar::ButCerrar()
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->TecladoShow = false;
	}
	RemoveFromParent();
}
