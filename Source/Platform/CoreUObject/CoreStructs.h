#pragma once

#include "Core/CoreMinimal.h"
#include "CoreUObject/Reflection.h"

// Engine value types that reflected records hold, with their fields for the JSON converter.
DECLARE_KALV_BASE_STRUCT(FVector);
DECLARE_KALV_BASE_STRUCT(FVector2D);
DECLARE_KALV_BASE_STRUCT(FRotator);
DECLARE_KALV_BASE_STRUCT(FIntPoint);
DECLARE_KALV_BASE_STRUCT(FColor);
DECLARE_KALV_BASE_STRUCT(FLinearColor);
