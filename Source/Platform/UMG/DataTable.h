#pragma once

#include "CoreUObject/CoreUObject.h"

#include <memory>

// The base of every table row record.
struct FTableRowBase
{
	virtual ~FTableRowBase() = default;
	DECLARE_KALV_STRUCT(FTableRowBase)
};

// Rows of one record type, by name, in the order they were added (style sets of rich text, image
// sets of its decorators). Loaded from "<Asset>.datatable.json" files.
class UDataTable : public UObject
{
	DECLARE_KALV_CLASS(UDataTable, UObject)
public:
	UScriptStruct* RowStruct = nullptr;

	const UScriptStruct* GetRowStruct() const { return RowStruct; }
	TArray<FName> GetRowNames() const;
	// The row of that name (names compare without regard to case), or null; a missing row is
	// logged when asked.
	template <typename T>
	T* FindRow(FName RowName, const FString& ContextString, bool bWarnIfRowMissing = true) const
	{
		if (RowStruct != T::StaticStruct() && !RowStruct->IsChildOf(T::StaticStruct()))
		{
			return nullptr;
		}
		return static_cast<T*>(FindRowUnchecked(RowName, ContextString, bWarnIfRowMissing));
	}
	template <typename T>
	void GetAllRows(const FString& ContextString, TArray<T*>& OutRows) const
	{
		if (RowStruct != T::StaticStruct())
		{
			return;
		}
		for (const FEntry& E : Rows)
		{
			OutRows.Add(static_cast<T*>(E.Row.get()));
		}
	}
	// Adds or replaces a row (the table's record type must be T).
	template <typename T>
	bool AddRow(FName RowName, const T& Row)
	{
		if (!RowStruct)
		{
			RowStruct = T::StaticStruct();
		}
		if (RowStruct != T::StaticStruct())
		{
			return false;
		}
		SetRow(RowName, std::shared_ptr<void>(new T(Row), [](void* P) { delete static_cast<T*>(P); }));
		return true;
	}
	void RemoveRow(FName RowName);
	void EmptyTable() { Rows.Empty(); }
	int32 Num() const { return Rows.Num(); }

	void* FindRowUnchecked(FName RowName, const FString& ContextString = FString(), bool bWarnIfRowMissing = false) const;
	void SetRow(FName RowName, std::shared_ptr<void> Row);

private:
	struct FEntry
	{
		FName Name;
		std::shared_ptr<void> Row;
	};
	TArray<FEntry> Rows;
};
