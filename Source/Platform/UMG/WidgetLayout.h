#pragma once

#include "CoreUObject/AssetRegistry.h"
#include "UMG/UserWidget.h"

// Layout files: one per widget class under Content/, at the class's asset path
// ("/Game/Geometry/Meshes/WidgetLogin.WidgetLogin_C" is Content/Geometry/Meshes/WidgetLogin.widget.json).
// A file names the native class the widget is made of and the tree of named, typed children with
// their slot settings, initial settings and the events the layout binds. docs/LAYOUTS.md is the schema.

// Builds the tree of a user widget from the layout of its class (the nearest class made from a
// layout file). False when the class has no layout: the tree stays as it is.
bool KalvBuildWidgetLayout(UUserWidget* Widget);

// What loading a layout file found wrong (empty when it is clean). Each line names the file and
// the widget. Every problem also goes to the log, once.
const TArray<FString>& KalvGetWidgetLayoutErrors(const UClass* LayoutClass);

// The "widget" asset kind's class loader: a class generated from the file on its native parent.
// Null only for a file that cannot be read or parsed at all.
UClass* KalvLoadWidgetLayout(const FString& File, const FAssetPath& Path);

// One setting applied as a layout file writes it, the value in JSON ("\"Collapsed\"", "[1, 0, 0, 1]").
bool KalvApplyWidgetSetting(UWidget* Widget, const FString& Key, const FString& JsonValue, FString& OutError);
// The same for a slot's setting.
bool KalvApplySlotSetting(UPanelSlot* Slot, const FString& Key, const FString& JsonValue, FString& OutError);

// A description of a layout's tree for tooling and the contract test: one entry per widget.
struct FWidgetLayoutEntry
{
	FString Name;
	// The type as written ("Button", "/Game/..._C").
	FString Type;
	UClass* Class = nullptr;
	FString ParentName;
	TArray<FString> Events;
};
// The native class a layout names and its widgets, in file order; false when the class has no layout.
bool KalvDescribeWidgetLayout(const UClass* LayoutClass, UClass*& OutNativeClass, TArray<FWidgetLayoutEntry>& OutEntries);
