#pragma once

// What engine-layer modules and game sources include for objects.
#include "Core/CoreMinimal.h"
#include "CoreUObject/AssetRegistry.h"
#include "CoreUObject/Class.h"
#include "CoreUObject/CoreStructs.h"
#include "CoreUObject/DynamicDelegate.h"
#include "CoreUObject/Object.h"
#include "CoreUObject/ObjectMacros.h"
#include "CoreUObject/ObjectPtr.h"
#include "CoreUObject/Reflection.h"
#include "CoreUObject/UObjectArray.h"
#include "CoreUObject/UObjectGlobals.h"
