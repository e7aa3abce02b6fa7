/*
 * Interns names in one process-wide table: the constructor maps the lower-cased text to an index,
 * adding an entry for new text, and ToString reads the first spelling back by that index.
 */
#include "Core/Name.h"

#include <unordered_map>
#include <vector>

namespace
{
	struct FNameTable
	{
		std::vector<FString> Spellings{FString(u"None")};
		std::unordered_map<std::u16string, uint32> ByLowerCase{{u"none", 0}};
	};

	FNameTable& Table()
	{
		// Built on first use, so names constructed during static initialization find it ready.
		static FNameTable Instance;
		return Instance;
	}
}

FName::FName(const FString& Name)
{
	if (Name.IsEmpty())
	{
		return;
	}
	FNameTable& T = Table();
	const std::u16string Key = Name.ToLower().GetStorage();
	const auto It = T.ByLowerCase.find(Key);
	if (It != T.ByLowerCase.end())
	{
		Index = It->second;
		return;
	}
	Index = static_cast<uint32>(T.Spellings.size());
	T.Spellings.push_back(Name);
	T.ByLowerCase.emplace(Key, Index);
}

FString FName::ToString() const { return Table().Spellings[Index]; }

int32 FName::NumInterned() { return static_cast<int32>(Table().Spellings.size()); }
