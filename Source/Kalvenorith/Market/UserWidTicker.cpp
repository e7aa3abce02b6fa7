#include "Market/UserWidTicker.h"

#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidTicker)
{
	KPROP(Tipo);
	KPROP(Indice);
	KPROP(Valor);
}

void UUserWidTicker::AplicaTema(int32 NuevoTema)
{
	Tema = NuevoTema;
	Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), NuevoTema));
}

void UUserWidTicker::Inicia(FDatosGrafico Datos)
{
	if (Iniciado == 0)
	{
		Valor = std::move(Datos);
		Iniciado = 1;
	}
	else
	{
		// A live quote carries no names nor previous close: the entry keeps its own.
		Valor.Ultimo = Datos.Ultimo;
		Valor.Volumen = Datos.Volumen;
		Valor.FechaHora = Datos.FechaHora;
		Valor.Maximo = FMath::Max(Valor.Maximo, FMath::Max(Datos.Ultimo, Datos.Maximo));
		Valor.Minimo = Valor.Minimo == 0 ? Datos.Minimo : FMath::Min(Valor.Minimo, FMath::Min(Datos.Ultimo, Datos.Minimo));
		Valor.Venta = Datos.Venta;
		Valor.VentaVolumen = Datos.VentaVolumen;
		Valor.Compra = Datos.Compra;
		Valor.CompraVolumen = Datos.CompraVolumen;
	}
	Llamadas.Add(FString::Printf(TEXT("Inicia %s %.4f"), *Valor.ISIN, Valor.Ultimo));
	ShellUtil::PonTexto(this, TEXT("TextNombre"), Valor.Nombre.IsEmpty() ? Valor.ISIN : Valor.Nombre);
	// The program's one number form: decimal comma, at most seven characters.
	ShellUtil::PonTexto(this, TEXT("TextUltimo"), UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.4f"), Valor.Ultimo), 1));
}

FString UUserWidTicker::PonTitulosCajas(int32 Caja)
{
	static const TCHAR* const Cajas[] = {
	    TEXT("BoxPosiciones"), TEXT("BoxVolumen"), TEXT("BoxMaxMin"), TEXT("BoxMensajes"), TEXT("BoxPlusvalias")};
	static const TCHAR* const Titulos[] = {TEXT("Posiciones"), TEXT("Volumen"), TEXT("Max Min"), TEXT("Mensajes"), TEXT("Plusvalias")};
	for (int32 I = 0; I < 5; ++I)
	{
		ShellUtil::Visibilidad(this, Cajas[I], I == Caja ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
	CajaActual = Caja;
	return Caja >= 0 && Caja < 5 ? FString(Titulos[Caja]) : FString();
}

FString UUserWidTicker::SiguienteCaja()
{
	const int32 Ultima = Tipo == 1 ? 4 : 3;
	return PonTitulosCajas(CajaActual >= Ultima ? 0 : CajaActual + 1);
}
