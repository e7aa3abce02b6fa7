#pragma once

// The shape components live together.
#include "Engine/Components/ShapeComponent.h"
