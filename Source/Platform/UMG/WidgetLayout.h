#pragma once

#include "CoreUObject/AssetRegistry.h"
#include "UMG/UserWidget.h"
#include "Json/JsonProperties.h"

#include <nlohmann/json_fwd.hpp>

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

// A layout setting is a reflected property of the widget or slot class: the key is the property's
// name ("renderOpacity" is RenderOpacity, "autoSize" is bAutoSize), read by the one shared property
// setter (KalvProperties::SetObjectValue), through the class's setter when it declares one. A class
// declares, next to its reflection, only the keys that are not a property of that name:
//   KALV_LAYOUT_SETTINGS(UBorder)
//   {
//       Settings.Alias(TEXT("brush"), TEXT("Background"));            // another name, or a field path
//       Settings.Hook(TEXT("clipping"), [](UBorder* W, const nlohmann::json& V, FString& E) { ... });
//   }
// A class's own keys come before its base class's, as C++ members hide the base's.
using FKalvLayoutHook = TFunction<bool(UObject* Target, const nlohmann::json& Value, FString& OutError)>;
void KalvRegisterLayoutAlias(const UClass* Class, const TCHAR* Key, const TCHAR* PropertyPath);
void KalvRegisterLayoutHook(const UClass* Class, const TCHAR* Key, FKalvLayoutHook Hook);

template <typename T>
struct TKalvLayoutSettings
{
	void Alias(const TCHAR* Key, const TCHAR* PropertyPath) { KalvRegisterLayoutAlias(T::StaticClass(), Key, PropertyPath); }
	template <typename Fn>
	void Hook(const TCHAR* Key, Fn&& Hook)
	{
		KalvRegisterLayoutHook(T::StaticClass(), Key,
		    [Hook = std::forward<Fn>(Hook)](UObject* Target, const nlohmann::json& Value, FString& OutError)
		    { return Hook(static_cast<T*>(Target), Value, OutError); });
	}
};

#define KALV_LAYOUT_SETTINGS(TClass)                                                                                                       \
	static void KalvLayoutSettings_##TClass(TKalvLayoutSettings<TClass>& Settings);                                                        \
	static const FKalvAutoRegister KalvLayoutSettingsRegister_##TClass(                                                                    \
	    []                                                                                                                                 \
	    {                                                                                                                                  \
		    TKalvLayoutSettings<TClass> Settings;                                                                                          \
		    KalvLayoutSettings_##TClass(Settings);                                                                                         \
	    });                                                                                                                                \
	static void KalvLayoutSettings_##TClass([[maybe_unused]] TKalvLayoutSettings<TClass>& Settings)

// The layout's written forms of its value types, for hooks and data tables (see docs/LAYOUTS.md).
namespace KalvLayoutValues
{
	bool ReadVector(const nlohmann::json& J, FVector2D& Out, FString& Err);
	bool ReadMargin(const nlohmann::json& J, FMargin& Out, FString& Err);
	bool ReadColor(const nlohmann::json& J, FLinearColor& Out, FString& Err);
	bool ReadSlateColor(const nlohmann::json& J, FSlateColor& Out, FString& Err);
	bool ReadFont(const nlohmann::json& J, FSlateFontInfo& Out, FString& Err);
	bool ReadBrush(const nlohmann::json& J, FSlateBrush& Out, FString& Err);
	bool ReadTextStyle(const nlohmann::json& J, FTextBlockStyle& Out, FString& Err);
	bool ReadObjectPath(const nlohmann::json& J, UObject*& Out, FString& Err);
	// A class by name or layout path that is a Base.
	bool ReadClassPath(const nlohmann::json& J, UClass* Base, UClass*& Out, FString& Err);
	// An enum by one of its registered names (see KalvProperties::SetValue).
	template <typename E>
	bool ReadEnum(const nlohmann::json& J, E& Out, FString& Err);
}

template <typename E>
bool KalvLayoutValues::ReadEnum(const nlohmann::json& J, E& Out, FString& Err)
{
	static const auto Property = KalvReflection::MakeProperty<E>(FName(TEXT("Value")));
	return KalvProperties::SetValue(*Property, &Out, J, Err);
}
