/*
 * Holds a captured picture and the value it is to be sent to, and shows the picture in the widget.
 * VerImagen checks the pixels, keeps them and copies them into a new texture, while PonValor and
 * PonerDestinatario set the target.
 */
#include "Social/UserWidFoto.h"

#include "Render2D/Texture2D.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

#include <cstring>

IMPLEMENT_KALV_CLASS(UUserWidFoto)
{
	KPROP(Valor);
	KPROP(Oscuro);
	KPROP(Imagen);
}

void UUserWidFoto::PonValor(FString ValorISIN, FString ValorPlaza)
{
	Valor.ISIN = ValorISIN;
	Valor.Plaza = ValorPlaza;
	Llamadas.Add(TEXT("PonValor ") + ValorISIN + TEXT(" ") + ValorPlaza);
}

void UUserWidFoto::PonerDestinatario(FDatosGrafico Destino)
{
	Llamadas.Add(TEXT("PonerDestinatario ") + Destino.ISIN);
	Valor = std::move(Destino);
	ShellUtil::Visibilidad(this, TEXT("BoxEnviar"), ESlateVisibility::Visible);
}

void UUserWidFoto::VerImagen(int32 InAncho, int32 InAlto, const TArray<FColor>& InPixeles)
{
	Llamadas.Add(FString::Printf(TEXT("VerImagen %d %d"), InAncho, InAlto));
	// Widened to 64 bits because a product such as 70000 by 70000 does not fit in an int32.
	if (InAncho <= 0 || InAlto <= 0 || int64(InPixeles.Num()) != int64(InAncho) * InAlto)
	{
		return;
	}
	Ancho = InAncho;
	Alto = InAlto;
	Pixeles = InPixeles;
	UTexture2D* Textura = UTexture2D::CreateTransient(Ancho, Alto, PF_B8G8R8A8);
	if (Textura == nullptr || Textura->GetPlatformData() == nullptr || Textura->GetPlatformData()->Mips.IsEmpty())
	{
		return;
	}
	FByteBulkData& Mip = Textura->GetPlatformData()->Mips[0].BulkData;
	// Four bytes per pixel, so 2 by 2 needs 16; the loop below would overrun a smaller buffer.
	if (Mip.GetBulkDataSize() != int64(Pixeles.Num()) * 4)
	{
		return;
	}
	uint8* Destino = static_cast<uint8*>(Mip.Lock(LOCK_READ_WRITE));
	for (const FColor& Pixel : Pixeles)
	{
		*Destino++ = Pixel.B;
		*Destino++ = Pixel.G;
		*Destino++ = Pixel.R;
		*Destino++ = Pixel.A;
	}
	// UpdateResource has to find the data complete and unlocked.
	Mip.Unlock();
	Textura->UpdateResource();
	Imagen = Textura;
	if (UImage* Vista = ShellUtil::Hijo<UImage>(this, TEXT("ImageFoto")))
	{
		Vista->SetBrushFromTexture(Textura, false);
	}
}

void UUserWidFoto::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

// The parameters hide the picture's own Ancho and Alto, which stay as they were.
void UUserWidFoto::AjustaTamano(float Ancho, float Alto, int32 Marca) { TamanoAjustado = FVector2D(Ancho, Alto); }
