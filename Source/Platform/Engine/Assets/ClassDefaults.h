#pragma once

#include "CoreUObject/CoreUObject.h"

// Class assets ("/Game/Path/Name.Name_C" at Content/Path/Name.blueprint.json) make a class on a native parent
// with defaults for its properties and components:
//   { "parent": "AActor or /Game/...", "properties": { "Tipo": 2 }, "components": { "Monitor": { "StaticMesh": "/Game/..." } },
//     "tags": ["Monitor"] }
// Applies the defaults of every class asset between the object's class and its native class, nearest the
// native class first. Objects of native classes are left as they are.
void KalvApplyClassDefaults(UObject* Object);
