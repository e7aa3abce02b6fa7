/*
 * Keeps table rows as a flat list of names and type-erased records, searched from the front, so
 * lookups take linear time and SetRow keeps names unique.
 */
#include "UMG/DataTable.h"

DEFINE_LOG_CATEGORY_STATIC(LogDataTable, Log, All);

IMPLEMENT_KALV_STRUCT(FTableRowBase) {}
IMPLEMENT_KALV_CLASS(UDataTable) {}

TArray<FName> UDataTable::GetRowNames() const
{
	TArray<FName> Out;
	for (const FEntry& E : Rows)
	{
		Out.Add(E.Name);
	}
	return Out;
}

void* UDataTable::FindRowUnchecked(FName RowName, const FString& ContextString, bool bWarnIfRowMissing) const
{
	for (const FEntry& E : Rows)
	{
		if (E.Name == RowName)
		{
			// The table keeps ownership; callers borrow this pointer until the row is replaced or
			// removed.
			return E.Row.get();
		}
	}
	if (bWarnIfRowMissing)
	{
		UE_LOG(LogDataTable, Warning, TEXT("%s: no row %s in %s"), *ContextString, *RowName.ToString(), *GetName());
	}
	return nullptr;
}

void UDataTable::SetRow(FName RowName, std::shared_ptr<void> Row)
{
	for (FEntry& E : Rows)
	{
		if (E.Name == RowName)
		{
			// Replacing in place keeps the row's position in the order.
			E.Row = std::move(Row);
			return;
		}
	}
	Rows.Add(FEntry{RowName, std::move(Row)});
}

void UDataTable::RemoveRow(FName RowName)
{
	Rows.RemoveAll([RowName](const FEntry& E) { return E.Name == RowName; });
}
