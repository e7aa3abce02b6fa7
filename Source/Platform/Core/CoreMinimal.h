#pragma once

// What every engine-layer and game source includes.
#include "Core/Array.h"
#include "Core/CoreTypes.h"
#include "Core/Delegate.h"
#include "Core/Function.h"
#include "Core/Logging.h"
#include "Core/Map.h"
#include "Core/Name.h"
#include "Core/Optional.h"
#include "Core/Paths.h"
#include "Core/Set.h"
#include "Core/SharedPointer.h"
#include "Core/String.h"
#include "Core/Text.h"
#if __has_include("Core/Color.h")
#include "Core/Color.h"
#endif
#if __has_include("Core/DateTime.h")
#include "Core/DateTime.h"
#endif
#if __has_include("Core/MathTypes.h")
#include "Core/MathTypes.h"
#endif
#if __has_include("Core/UnrealMathUtility.h")
#include "Core/UnrealMathUtility.h"
#endif
