/*
 * Finds material parameters by walking the parent chain. A lookup starts at the material itself
 * and moves up through Parent until a map holds the name, so the nearest value wins. Dynamic
 * instances are created below an existing parent and write only to their own maps, leaving the
 * parent's values alone. The walks stop after MaxMaterialDepth steps, so a chain that loops still
 * ends.
 */
#include "Engine/Assets/MaterialInstanceDynamic.h"

DEFINE_LOG_CATEGORY_STATIC(LogMaterial, Log, All);

IMPLEMENT_KALV_CLASS(UMaterialInterface)
{
	KPROP(Parent);
	KPROP(ScalarParameters);
	KPROP(VectorParameters);
	KPROP(TextureParameters);
}

IMPLEMENT_KALV_CLASS(UMaterial) {}

IMPLEMENT_KALV_CLASS(UMaterialInstance) {}

IMPLEMENT_KALV_CLASS(UMaterialInstanceConstant) {}

IMPLEMENT_KALV_CLASS(UMaterialInstanceDynamic) {}

namespace
{
	// A parent chain longer than this is a loop in the content.
	constexpr int32 MaxMaterialDepth = 32;
}

// OutValue is left untouched when no material in the chain has the name, so a caller can put its
// default there first, as K2_GetScalarParameterValue does with 0.
bool UMaterialInterface::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
	int32 Depth = 0;
	for (const UMaterialInterface* M = this; M && Depth < MaxMaterialDepth; M = M->Parent.Get(), ++Depth)
	{
		if (const float* Found = M->ScalarParameters.Find(ParameterName))
		{
			OutValue = *Found;
			return true;
		}
	}
	return false;
}

bool UMaterialInterface::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
	int32 Depth = 0;
	for (const UMaterialInterface* M = this; M && Depth < MaxMaterialDepth; M = M->Parent.Get(), ++Depth)
	{
		if (const FLinearColor* Found = M->VectorParameters.Find(ParameterName))
		{
			OutValue = *Found;
			return true;
		}
	}
	return false;
}

bool UMaterialInterface::GetTextureParameterObject(FName ParameterName, UObject*& OutValue) const
{
	int32 Depth = 0;
	for (const UMaterialInterface* M = this; M && Depth < MaxMaterialDepth; M = M->Parent.Get(), ++Depth)
	{
		if (const TObjectPtr<UObject>* Found = M->TextureParameters.Find(ParameterName))
		{
			// The search ends at the first entry even if its texture is null or no longer valid.
			// The result is then true with a null texture, which lets an instance hide its
			// parent's texture.
			OutValue = IsValid(Found->Get()) ? Found->Get() : nullptr;
			return true;
		}
	}
	OutValue = nullptr;
	return false;
}

namespace
{
	template <typename MapType>
	TArray<FName> CollectNames(const UMaterialInterface* Start, MapType UMaterialInterface::*Member)
	{
		// The member pointer picks the map, so one walk serves all three parameter kinds. A name
		// set at several levels is listed once: an instance with A and B under a parent with B and
		// C gives A, B and C.
		TArray<FName> Names;
		int32 Depth = 0;
		for (const UMaterialInterface* M = Start; M && Depth < MaxMaterialDepth; M = M->Parent.Get(), ++Depth)
		{
			for (const auto& Pair : M->*Member)
			{
				Names.AddUnique(Pair.Key);
			}
		}
		return Names;
	}
}

TArray<FName> UMaterialInterface::GetScalarParameterNames() const { return CollectNames(this, &UMaterialInterface::ScalarParameters); }

TArray<FName> UMaterialInterface::GetVectorParameterNames() const { return CollectNames(this, &UMaterialInterface::VectorParameters); }

TArray<FName> UMaterialInterface::GetTextureParameterNames() const { return CollectNames(this, &UMaterialInterface::TextureParameters); }

UMaterialInterface* UMaterialInterface::GetBaseMaterial()
{
	UMaterialInterface* M = this;
	// Parent is tested before each step, so M never becomes null and the result is a material even
	// for a looping chain, where it is the one reached after 32 steps.
	for (int32 Depth = 0; M->Parent && Depth < MaxMaterialDepth; ++Depth)
	{
		M = M->Parent.Get();
	}
	return M;
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name)
{
	if (!ParentMaterial || !IsValid(ParentMaterial))
	{
		UE_LOG(LogMaterial, Warning, TEXT("A dynamic material needs a parent material"));
		return nullptr;
	}
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter, UMaterialInstanceDynamic::StaticClass(), Name);
	Instance->Parent = ParentMaterial;
	return Instance;
}

void UMaterialInstanceDynamic::SetTextureParameterObject(FName ParameterName, UObject* Value)
{
	if (Value)
	{
		// Only textures belong in a texture parameter; the texture classes register under this name.
		UClass* TextureClass = FClassRegistry::FindClass(TEXT("UTexture"));
		// While no class is registered as UTexture the kind cannot be tested, and the value is
		// accepted.
		if (TextureClass && !Value->IsA(TextureClass))
		{
			UE_LOG(LogMaterial, Warning, TEXT("%s: %s is not a texture; parameter %s left as it was"), *GetName(), *Value->GetName(),
			    *ParameterName.ToString());
			return;
		}
	}
	// Null is stored as an entry of its own, so the parent's texture stays hidden until the entry
	// is cleared or replaced.
	TextureParameters.Add(ParameterName, Value);
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName) const
{
	float Value = 0.f;
	GetScalarParameterValue(ParameterName, Value);
	return Value;
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName) const
{
	FLinearColor Value(0.f, 0.f, 0.f, 0.f);
	GetVectorParameterValue(ParameterName, Value);
	return Value;
}

void UMaterialInstanceDynamic::ClearParameterValues()
{
	ScalarParameters.Empty();
	VectorParameters.Empty();
	TextureParameters.Empty();
}

void UMaterialInstanceDynamic::CopyParameterOverrides(UMaterialInstance* MaterialInstance)
{
	if (!MaterialInstance)
	{
		return;
	}
	// Each map is replaced whole, so overrides that only this instance had are lost. Values the
	// source merely inherits are not copied, and Parent stays as it was.
	ScalarParameters = MaterialInstance->ScalarParameters;
	VectorParameters = MaterialInstance->VectorParameters;
	TextureParameters = MaterialInstance->TextureParameters;
}
