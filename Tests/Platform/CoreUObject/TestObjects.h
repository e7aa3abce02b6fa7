/*
 * Declares two records, a window, its rows and a child window that together cover plain, struct,
 * array and object properties, calls by name and destruction.
 */
#pragma once

#include "CoreUObject/CoreUObject.h"

// Small reflected types the object-system tests share.
struct FTestInner
{
	DECLARE_KALV_STRUCT(FTestInner)
	FString Label = TEXT("inner");
	TArray<int32> Values;
};

struct FTestRecord
{
	DECLARE_KALV_STRUCT(FTestRecord)
	int32 Count = 7;
	double Price = 1.5;
	bool bActive = true;
	FString Name;
	FVector2D Position = FVector2D(1, 2);
	FTestInner Inner;
	TArray<FTestInner> Items;
};

class UTestRow;

class UTestWindow : public UObject
{
	DECLARE_KALV_CLASS(UTestWindow, UObject)
public:
	int32 Value = 0;
	float Ratio = 0.f;
	FString Title;
	TArray<TObjectPtr<UTestRow>> Rows;
	TObjectPtr<UObject> Held;
	// Clicks and DestroyCount are plain counters for the tests to read; they are not registered as
	// properties.
	int32 Clicks = 0;
	int32 DestroyCount = 0;

	void SetValues(int32 InValue, float InRatio, FString InTitle)
	{
		Value = InValue;
		Ratio = InRatio;
		Title = InTitle;
	}
	int32 Twice(int32 X) { return 2 * X; }
	void ButCerrar() { ++Clicks; }
	void BeginDestroy() override { ++DestroyCount; }
};

class UTestRow : public UObject
{
	DECLARE_KALV_CLASS(UTestRow, UObject)
public:
	// Weak, so a row listed in the window's Rows does not keep that window alive.
	TWeakObjectPtr<UTestWindow> Window;
	FTestRecord Data;
};

class UTestChildWindow : public UTestWindow
{
	DECLARE_KALV_CLASS(UTestChildWindow, UTestWindow)
public:
	UTestChildWindow() { Part = CreateDefaultSubobject<UTestRow>(TEXT("Part")); }
	TObjectPtr<UTestRow> Part;
	int64 Extra = 0;
};
