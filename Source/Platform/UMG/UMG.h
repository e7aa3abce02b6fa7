#pragma once

// The whole widget layer: user widgets, controls, panels, layouts, the viewport and its libraries.
#include "UMG/Controls.h"
#include "UMG/DataTable.h"
#include "UMG/Panels.h"
#include "UMG/SlateApplication.h"
#include "UMG/SlateWidgets.h"
#include "UMG/TextWidgets.h"
#include "UMG/UMGSettings.h"
#include "UMG/UserWidget.h"
#include "UMG/WidgetLayout.h"
