#pragma once

#include "Render2D/Texture.h"

#include <vector>

enum EBulkDataLockFlags : uint32
{
	LOCK_READ_ONLY = 1,
	LOCK_READ_WRITE = 2,
};

// The bytes of one mip level. Lock hands out the memory to read or fill; the size is fixed by
// Realloc (CreateTransient sizes it for the whole level).
class FByteBulkData
{
public:
	// The memory (null while empty). Locks nest; each Lock wants its Unlock.
	void* Lock(uint32 LockFlags);
	const void* LockReadOnly() const;
	void Unlock() const;
	bool IsLocked() const { return LockCount > 0; }
	// Resizes (new bytes zeroed) and returns the memory; a negative or huge count empties it.
	void* Realloc(int64 InElementCount);
	int64 GetBulkDataSize() const { return static_cast<int64>(Data.size()); }
	int64 GetElementCount() const { return GetBulkDataSize(); }
	int32 GetElementSize() const { return 1; }

	const std::vector<uint8>& GetBytes() const { return Data; }
	void SetBytes(std::vector<uint8> Bytes) { Data = std::move(Bytes); }

private:
	std::vector<uint8> Data;
	mutable int32 LockCount = 0;
};

struct FTexture2DMipMap
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	int32 SizeZ = 1;
	FByteBulkData BulkData;
};

// The texture's source pixels: mip 0 is what it draws with (rows of SizeX pixels, no padding).
struct FTexturePlatformData
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	uint32 PackedData = 1;
	EPixelFormat PixelFormat = PF_Unknown;
	TArray<FTexture2DMipMap> Mips;

	int32 GetNumSlices() const { return 1; }
};

// A texture from pixels: decoded image bytes copied into mip 0 (then UpdateResource), or a PNG asset
// under Content/ ("texture" assets, see below).
//
// A texture asset "/Game/A/B.B" is the file Content/A/B.texture.json, which names an image beside it:
//   { "File": "B.png" }
// A missing "File" means "<B>.png". The image is decoded by the image-wrapper module (PNG, JPEG, BMP).
class UTexture2D : public UTexture
{
	DECLARE_KALV_CLASS(UTexture2D, UTexture)
public:
	UTexture2D();
	~UTexture2D() override;

	// A texture of the given size with one zeroed mip to fill; null (and a log line) for a size of 0
	// or less, a size beyond the limits of FPainterSurface, or a format other than B8G8R8A8, R8G8B8A8
	// or G8.
	static UTexture2D* CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat = PF_B8G8R8A8, const FName InName = NAME_None);

	int32 GetSizeX() const;
	int32 GetSizeY() const;
	EPixelFormat GetPixelFormat(int32 LayerIndex = 0) const;
	int32 GetNumMips() const;
	float GetSurfaceWidth() const override { return static_cast<float>(GetSizeX()); }
	float GetSurfaceHeight() const override { return static_cast<float>(GetSizeY()); }

	FTexturePlatformData* GetPlatformData() { return PlatformData; }
	const FTexturePlatformData* GetPlatformData() const { return PlatformData; }
	// Takes ownership.
	void SetPlatformData(FTexturePlatformData* InPlatformData);

	// Converts mip 0 into what the texture draws with. Mip data of the wrong size leaves the texture
	// without pixels and logs why.
	void UpdateResource() override;

	TextureAddress AddressX = TA_Wrap;
	TextureAddress AddressY = TA_Wrap;

	// Owned; also reachable as GetPlatformData().
	FTexturePlatformData* PlatformData = nullptr;
};

// Decodes PNG, JPEG or BMP bytes into a new transient texture (B8G8R8A8), its resource updated; null
// for bytes the image wrapper cannot read.
UTexture2D* KalvCreateTextureFromImageBytes(const TArray<uint8>& Bytes, const FName Name = NAME_None);
