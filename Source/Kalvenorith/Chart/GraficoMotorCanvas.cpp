#include "Chart/GraficoMotorCanvas.h"

#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"

#include <cmath>

namespace
{
	int32 EnteroSeguro(double Valor)
	{
		if (!std::isfinite(Valor))
		{
			return 0;
		}
		return Valor >= 2147483647.0 ? INT32_MAX : (Valor <= -2147483648.0 ? INT32_MIN : static_cast<int32>(Valor));
	}
}

int32 FGraficoMotorCanvas::PintaTexto(int32 X, int32 Y, FString Texto, int32 Estilo, uint32 Color)
{
	if (!Canvas)
	{
		return 0;
	}
	float Base = FormatoLarge == 1 ? 10.0f : 8.0f;
	if (MargenSuperior == 0 && Estilo == 0)
	{
		Base = 7.0f;
	}
	UFont* Grande = UFont::GetLargeFont();
	const UObject* Fuente = Grande;
	FName Cara(TEXT("Bold"));
	float Tamano = (Base + 1.0f) * EscalaTexto;
	switch (Estilo)
	{
	case 1:
	case 2:
		Cara = FName(TEXT("Regular"));
		Tamano = Base * EscalaTexto;
		break;
	case 3: Tamano = Base * EscalaTexto; break;
	case 4: break;
	case 5:
		Fuente = UFont::GetMediumFont();
		Cara = FName(TEXT("Regular"));
		Tamano = Base * EscalaTexto;
		break;
	default:
		if (Estilo >= 8)
		{
			Tamano = static_cast<float>(Estilo);
		}
		break;
	}
	FCanvasTextItem Item(FVector2D(X, Y), FText::FromString(Texto), FSlateFontInfo(Fuente, Tamano, Cara), FLinearColor(FColor(Color)));
	Item.BlendMode = SE_BLEND_Translucent;
	Canvas->DrawItem(Item);
	Grande->LegacyFontSize = EnteroSeguro(EscalaTexto * (FormatoLarge != 0 ? 10.0f : 8.0f));
	return EnteroSeguro(Canvas->K2_TextSize(Grande, Texto).X) + 4;
}
