// Decodes arbitrary bytes as the terminal does with a downloaded picture; a decoded picture must be
// whole, and a small one must survive a lossless round trip through the PNG encoder.
#include "ImageWrapper/IImageWrapperModule.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	IImageWrapperModule& Module = FImageWrapperModule::Get();
	TSharedPtr<IImageWrapper> Wrapper = Module.CreateImageWrapper(Module.DetectImageFormat(Data, int64(Size)));
	if (!Wrapper || !Wrapper->SetCompressed(Data, int64(Size)))
	{
		return 0;
	}
	TArray<uint8> Bgra;
	if (!Wrapper->GetRaw(ERGBFormat::BGRA, 8, Bgra))
	{
		return 0;
	}
	const int32 Width = Wrapper->GetWidth();
	const int32 Height = Wrapper->GetHeight();
	if (int64(Bgra.Num()) != int64(Width) * Height * 4)
	{
		std::abort();
	}
	if (int64(Width) * Height > 64 * 64)
	{
		return 0;
	}
	TSharedPtr<IImageWrapper> Png = Module.CreateImageWrapper(EImageFormat::PNG);
	if (!Png->SetRaw(Bgra.GetData(), Bgra.Num(), Width, Height, ERGBFormat::BGRA, 8))
	{
		std::abort();
	}
	const TArray64<uint8> Stream = Png->GetCompressed();
	TSharedPtr<IImageWrapper> Back = Module.CreateImageWrapper(EImageFormat::PNG);
	TArray<uint8> Again;
	if (!Back->SetCompressed(Stream.GetData(), Stream.Num()) || !Back->GetRaw(ERGBFormat::BGRA, 8, Again) || Again != Bgra)
	{
		std::abort();
	}
	return 0;
}
