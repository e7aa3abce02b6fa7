/*
 * Registers the properties and functions that can be found by name on the test types; property
 * walks return them in the order listed here, base class first.
 */
#include "TestObjects.h"

IMPLEMENT_KALV_STRUCT(FTestInner)
{
	KPROP(Label);
	KPROP(Values);
}

IMPLEMENT_KALV_STRUCT(FTestRecord)
{
	KPROP(Count);
	KPROP(Price);
	KPROP(bActive);
	KPROP(Name);
	KPROP(Position);
	KPROP(Inner);
	KPROP(Items);
}

IMPLEMENT_KALV_CLASS(UTestWindow)
{
	KPROP(Value);
	KPROP(Ratio);
	KPROP(Title);
	KPROP(Rows);
	KPROP(Held);
	KFUNC(SetValues);
	KFUNC(Twice);
	KFUNC(ButCerrar);
}

IMPLEMENT_KALV_CLASS(UTestRow)
{
	KPROP(Window);
	KPROP(Data);
}

IMPLEMENT_KALV_CLASS(UTestChildWindow)
{
	KPROP(Part);
	KPROP(Extra);
}
