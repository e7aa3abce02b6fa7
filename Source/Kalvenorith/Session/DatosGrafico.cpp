/*
 * Implements move assignment for the quote record and registers its fields for reflection.
 * DiferenciaCompra, Escala, Textos, Acciones and the two TextoCotizacion fields are not
 * registered, so code that walks the reflected properties does not meet them.
 */
#include "Session/DatosGrafico.h"

#include <new>

FDatosGrafico& FDatosGrafico::operator=(FDatosGrafico&& Other) noexcept
{
	// The standard containers empty themselves on a self-move, so that case is kept out.
	if (this != &Other)
	{
		// Rebuilding in place reuses the defaulted move constructor, so a field added to the
		// struct is moved without touching this operator. That constructor is noexcept, which
		// matters here: a throw after the destructor would leave a destroyed record behind.
		this->~FDatosGrafico();
		new (this) FDatosGrafico(std::move(Other));
	}
	return *this;
}

IMPLEMENT_KALV_STRUCT(FDatosGrafico)
{
	KPROP(Apertura);
	KPROP(Ultimo);
	KPROP(Anterior);
	KPROP(Diferencia);
	KPROP(Maximo);
	KPROP(Minimo);
	KPROP(Compra);
	KPROP(Venta);
	KPROP(DiasRango);
	KPROP(PixelesPorUnidad);
	KPROP(UnidadesPorPixel);
	KPROP(DesplazamientoX);
	KPROP(AnchoBarra);
	KPROP(CompraVolumen);
	KPROP(VentaVolumen);
	KPROP(Mensajes);
	KPROP(Volumen);
	KPROP(FechaHora);
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(Piezas);
	KPROP(TipoValor);
	KPROP(MensajesNuevos);
	KPROP(PosicionFin);
	KPROP(IdValor);
	KPROP(NombreLargo);
	KPROP(Nombre);
	KPROP(Pivote);
	KPROP(Resistencia1);
	KPROP(Resistencia2);
	KPROP(Resistencia3);
	KPROP(Soporte1);
	KPROP(Soporte2);
	KPROP(Soporte3);
	KPROP(PreciosCompra);
	KPROP(PreciosVenta);
	KPROP(VolumenesCompra);
	KPROP(VolumenesVenta);
	KPROP(VariosDias);
	KPROP(HistoricoCargado);
	KPROP(Diarias);
	KPROP(IntradiaCargado);
	KPROP(Intradia);
	KPROP(PerfilVolumen);
	KPROP(Ajustes);
	KPROP(Dividendos);
	KPROP(Recomendaciones);
	KPROP(VolumenMaximo);
	KPROP(VolumenPerfilMaximo);
	KPROP(RangoAmpliado);
	KPROP(FechaInicio);
	KPROP(FechaFin);
	KPROP(AperturaMercado);
	KPROP(CierreMercado);
	KPROP(AperturaSesion);
	KPROP(CierreSesion);
	KPROP(Historico);
	KPROP(Periodo);
	KPROP(Intervalo);
	KPROP(IntervaloFijo);
	KPROP(RangoHistorico);
	KPROP(RangoIntradia);
}
