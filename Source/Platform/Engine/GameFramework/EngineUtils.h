#pragma once

// Actor iteration lives with the world.
#include "Engine/GameFramework/World.h"
