#pragma once

// The shape components live together.
#include "Engine/ShapeComponent.h"
