/*
 * Turns source pixels into something the painter can draw. Pixels come from a caller who fills the
 * mip made by CreateTransient, or from encoded image bytes that are decoded to BGRA and copied
 * into mip 0. UpdateResource then converts mip 0 into the painter surface, so a change to the mip
 * shows only after it runs. A loader registered for the "texture" kind reads a small JSON file,
 * finds the image beside it and takes the same decoding path.
 */
#include "Render2D/Texture2D.h"

#include "CoreUObject/AssetRegistry.h"
#include "ImageWrapper/IImageWrapperModule.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

DEFINE_LOG_CATEGORY_STATIC(LogTexture, Log, All);

IMPLEMENT_KALV_CLASS(UTexture2D) {}

// ---------------------------------------------------------------------------------------------------
// FByteBulkData

void* FByteBulkData::Lock(uint32 /*LockFlags*/)
{
	// The count rises even when the result is null, so an Unlock is due either way. The pointer
	// holds only until the next Realloc or SetBytes.
	++LockCount;
	return Data.empty() ? nullptr : Data.data();
}

const void* FByteBulkData::LockReadOnly() const
{
	++LockCount;
	return Data.empty() ? nullptr : Data.data();
}

void FByteBulkData::Unlock() const
{
	// A surplus Unlock is ignored, so the count stays at 0 or above.
	if (LockCount > 0)
	{
		--LockCount;
	}
}

void* FByteBulkData::Realloc(int64 InElementCount)
{
	// More than a texture of the largest size could use is a mistake, not a request.
	if (InElementCount <= 0 || InElementCount > FPainterSurface::MaxPixels * 16)
	{
		// Clearing alone would keep the capacity; the shrink asks for the memory back as well.
		Data.clear();
		Data.shrink_to_fit();
		return nullptr;
	}
	// Bytes already there are kept up to the new count.
	Data.resize(static_cast<size_t>(InElementCount));
	return Data.data();
}

// ---------------------------------------------------------------------------------------------------
// UTexture2D

UTexture2D::UTexture2D() = default;

UTexture2D::~UTexture2D() { delete PlatformData; }

UTexture2D* UTexture2D::CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, const FName InName)
{
	const int32 Bytes = KalvPixelFormatBytes(InFormat);
	// A8R8G8B8 has a size of 4 bytes, so the byte count alone would let it through. It is named
	// here because UpdateResource cannot convert that channel order.
	if (Bytes == 0 || InFormat == PF_A8R8G8B8)
	{
		UE_LOG(LogTexture, Warning, TEXT("CreateTransient: pixel format %d is not one a texture holds here"), static_cast<int32>(InFormat));
		return nullptr;
	}
	if (!FPainterSurface::IsAcceptableSize(InSizeX, InSizeY))
	{
		UE_LOG(LogTexture, Warning, TEXT("CreateTransient: invalid size %dx%d"), InSizeX, InSizeY);
		return nullptr;
	}
	UTexture2D* Texture = NewObject<UTexture2D>(nullptr, UTexture2D::StaticClass(), InName, RF_Transient);
	if (!Texture)
	{
		return nullptr;
	}
	auto* Data = new FTexturePlatformData();
	Data->SizeX = InSizeX;
	Data->SizeY = InSizeY;
	Data->PixelFormat = InFormat;
	FTexture2DMipMap& Mip = Data->Mips.AddDefaulted_GetRef();
	Mip.SizeX = InSizeX;
	Mip.SizeY = InSizeY;
	// Widened to 64 bits before multiplying. A 4x2 image needs 32 bytes in a four-byte format and
	// 8 in G8.
	Mip.BulkData.Realloc(int64(InSizeX) * InSizeY * Bytes);
	// The texture owns Data from here on. GetResource stays null until the mip is filled and
	// UpdateResource has run.
	Texture->SetPlatformData(Data);
	Texture->NeverStream = true;
	return Texture;
}

void UTexture2D::SetPlatformData(FTexturePlatformData* InPlatformData)
{
	// Without this test, passing the pointer already held would delete it and then keep it.
	if (InPlatformData != PlatformData)
	{
		delete PlatformData;
		PlatformData = InPlatformData;
	}
}

int32 UTexture2D::GetSizeX() const { return PlatformData ? PlatformData->SizeX : 0; }

int32 UTexture2D::GetSizeY() const { return PlatformData ? PlatformData->SizeY : 0; }

EPixelFormat UTexture2D::GetPixelFormat(int32 /*LayerIndex*/) const { return PlatformData ? PlatformData->PixelFormat : PF_Unknown; }

int32 UTexture2D::GetNumMips() const { return PlatformData ? PlatformData->Mips.Num() : 0; }

void UTexture2D::UpdateResource()
{
	// The resource object is made once and reused, so pointers to it survive later updates; only
	// its surface changes.
	if (!GetResourceObject())
	{
		SetResource(std::make_unique<FTextureResource>());
	}
	FPainterSurface& Surface = GetResourceObject()->GetSurface();
	if (!PlatformData || PlatformData->Mips.IsEmpty())
	{
		// Pixels of an earlier update must go, or the texture would still draw data it no longer
		// has.
		Surface.Release();
		return;
	}
	const FTexture2DMipMap& Mip = PlatformData->Mips[0];
	const EPixelFormat Format = PlatformData->PixelFormat;
	const int32 Bytes = KalvPixelFormatBytes(Format);
	const int64 Expected = int64(Mip.SizeX) * Mip.SizeY * Bytes;
	const std::vector<uint8>& Source = Mip.BulkData.GetBytes();
	// An unsupported format has Bytes 0 and so Expected 0, which any source would satisfy; hence
	// its own test. Surplus source bytes are accepted, too few are not.
	if (Bytes == 0 || Format == PF_A8R8G8B8 || !FPainterSurface::IsAcceptableSize(Mip.SizeX, Mip.SizeY) ||
	    static_cast<int64>(Source.size()) < Expected)
	{
		UE_LOG(LogTexture, Warning, TEXT("%s: mip 0 of %dx%d in format %d has %lld bytes; the texture draws nothing"), *GetName(),
		    Mip.SizeX, Mip.SizeY, static_cast<int32>(Format), static_cast<long long>(Source.size()));
		Surface.Release();
		return;
	}
	// The surface takes four-byte pixels, so each grey byte is spread over the three colours with
	// full alpha: 200 becomes 200, 200, 200, 255. With equal colours the channel order does not
	// matter.
	if (Format == PF_G8)
	{
		std::vector<uint8> Grey(static_cast<size_t>(Mip.SizeX) * Mip.SizeY * 4);
		for (size_t I = 0, N = static_cast<size_t>(Mip.SizeX) * Mip.SizeY; I < N; ++I)
		{
			Grey[I * 4 + 0] = Grey[I * 4 + 1] = Grey[I * 4 + 2] = Source[I];
			Grey[I * 4 + 3] = 255;
		}
		Surface.WritePixels(Grey.data(), static_cast<int64>(Grey.size()), Mip.SizeX, Mip.SizeY, false);
		return;
	}
	// The last argument is true only for the format that stores red first.
	Surface.WritePixels(Source.data(), static_cast<int64>(Source.size()), Mip.SizeX, Mip.SizeY, Format == PF_R8G8B8A8);
}

// ---------------------------------------------------------------------------------------------------
// Decoding and the "texture" asset kind

UTexture2D* KalvCreateTextureFromImageBytes(const TArray<uint8>& Bytes, const FName Name)
{
	if (Bytes.IsEmpty())
	{
		return nullptr;
	}
	IImageWrapperModule& Module = FImageWrapperModule::Get();
	const EImageFormat Format = Module.DetectImageFormat(Bytes.GetData(), Bytes.Num());
	if (Format == EImageFormat::Invalid)
	{
		UE_LOG(LogTexture, Warning, TEXT("Image bytes of no known format (%d bytes)"), Bytes.Num());
		return nullptr;
	}
	TSharedPtr<IImageWrapper> Wrapper = Module.CreateImageWrapper(Format);
	TArray<uint8> Raw;
	// The order matters: the wrapper needs the compressed bytes before it can give raw ones, and a
	// failed step skips the rest.
	if (!Wrapper || !Wrapper->SetCompressed(Bytes.GetData(), Bytes.Num()) || !Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw))
	{
		UE_LOG(LogTexture, Warning, TEXT("Image bytes that do not decode (%d bytes)"), Bytes.Num());
		return nullptr;
	}
	const int32 Width = Wrapper->GetWidth();
	const int32 Height = Wrapper->GetHeight();
	// The mip is sized from width and height, so this equality is what keeps the copy below within
	// both buffers. A 3x2 image must give exactly 24 bytes.
	if (int64(Raw.Num()) != int64(Width) * Height * 4)
	{
		return nullptr;
	}
	// Also refuses decoded images whose size the painter surface does not accept.
	UTexture2D* Texture = UTexture2D::CreateTransient(Width, Height, PF_B8G8R8A8, Name);
	if (!Texture)
	{
		return nullptr;
	}
	FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	void* Dest = Bulk.Lock(LOCK_READ_WRITE);
	std::memcpy(Dest, Raw.GetData(), static_cast<size_t>(Raw.Num()));
	Bulk.Unlock();
	// The copy reached only the mip; this makes it drawable before the caller sees the texture.
	Texture->UpdateResource();
	return Texture;
}

namespace
{
	// The text value of a top-level "Key": "value" pair; enough JSON for a texture asset's one field.
	bool ReadJsonString(const std::string& Json, const std::string& Key, std::string& Out)
	{
		const std::string Quoted = "\"" + Key + "\"";
		// A hit with no colon after it is a value that equals the key, so the search moves on. In
		// {"Kind": "File", "File": "B.png"} the first "File" is passed over and the second gives
		// B.png.
		for (size_t At = Json.find(Quoted); At != std::string::npos; At = Json.find(Quoted, At + 1))
		{
			size_t I = At + Quoted.size();
			while (I < Json.size() && std::isspace(static_cast<unsigned char>(Json[I])))
			{
				++I;
			}
			if (I >= Json.size() || Json[I] != ':')
			{
				continue;
			}
			++I;
			while (I < Json.size() && std::isspace(static_cast<unsigned char>(Json[I])))
			{
				++I;
			}
			// A key whose value is not a string ends the search, and the loader falls back to its
			// default name.
			if (I >= Json.size() || Json[I] != '"')
			{
				return false;
			}
			Out.clear();
			// Starts past the opening quote.
			for (++I; I < Json.size(); ++I)
			{
				const char C = Json[I];
				if (C == '"')
				{
					return true;
				}
				if (C == '\\' && I + 1 < Json.size())
				{
					const char E = Json[++I];
					// Apart from n and t, an escaped character stands for itself, so an escaped
					// quote does not end the value.
					Out += (E == 'n') ? '\n' : (E == 't') ? '\t' : E;
					continue;
				}
				Out += C;
			}
			// The text ended before the closing quote. Out may hold part of a value, which the
			// caller must not use.
			return false;
		}
		return false;
	}

	bool ReadFile(const std::string& Path, std::string& Out)
	{
		// Binary mode keeps image bytes unchanged on platforms that translate line ends. An empty
		// file counts as read and leaves Out empty.
		std::ifstream File(Path, std::ios::binary);
		if (!File)
		{
			return false;
		}
		Out.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
		return !File.bad();
	}

	UObject* LoadTextureAsset(const FString& File, const FAssetPath& Path)
	{
		std::string Json;
		if (!ReadFile(File.ToUtf8(), Json))
		{
			UE_LOG(LogTexture, Warning, TEXT("Cannot read the texture asset %s"), *File);
			return nullptr;
		}
		// Only the first character that is not white space is checked; an empty or blank file
		// fails here too.
		const size_t First = Json.find_first_not_of(" \t\r\n");
		if (First == std::string::npos || Json[First] != '{')
		{
			UE_LOG(LogTexture, Warning, TEXT("The texture asset %s is not a JSON object"), *File);
			return nullptr;
		}
		std::string ImageName;
		if (!ReadJsonString(Json, "File", ImageName))
		{
			ImageName = Path.ObjectName.ToUtf8() + ".png";
		}
		// The image lies beside its asset file: a bare file name, nothing that leaves the folder.
		if (ImageName.empty() || ImageName.find('/') != std::string::npos || ImageName.find('\\') != std::string::npos ||
		    ImageName == "." || ImageName == "..")
		{
			UE_LOG(LogTexture, Warning, TEXT("The texture asset %s names no image file beside it"), *File);
			return nullptr;
		}
		const std::string ImagePath = FPaths::GetPath(File).ToUtf8() + "/" + ImageName;
		std::string Bytes;
		if (!ReadFile(ImagePath, Bytes))
		{
			UE_LOG(LogTexture, Warning, TEXT("Missing image %s of the texture asset %s"), *FString(ImagePath), *File);
			return nullptr;
		}
		// Tested before the size is narrowed to int32 for the array.
		if (static_cast<int64>(Bytes.size()) > IImageWrapper::MaxCompressedBytes)
		{
			UE_LOG(LogTexture, Warning, TEXT("The image of the texture asset %s is too large"), *File);
			return nullptr;
		}
		TArray<uint8> Data(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()));
		UTexture2D* Texture = KalvCreateTextureFromImageBytes(Data, FName(Path.ObjectName));
		if (!Texture)
		{
			// The decoder's own messages do not know the asset, so this line adds which file it
			// was.
			UE_LOG(LogTexture, Warning, TEXT("The image of the texture asset %s does not decode"), *File);
		}
		return Texture;
	}

	// LoadTextureAsset is reached only through this registration.
	const FKalvAutoRegister GRegisterTextureAssets([] { FAssetRegistry::RegisterKind(TEXT("texture"), &LoadTextureAsset, nullptr); });
}
