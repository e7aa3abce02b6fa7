// Parses arbitrary text as the terminal parses a chart document, then walks the whole tree checking
// that it is consistent and within the reader's limits.
#include "Xml/XmlParser.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
	void Require(bool bCondition)
	{
		if (!bCondition)
		{
			std::abort();
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text(std::string(reinterpret_cast<const char*>(Data), Size));
	const FXmlFile File(Text, EConstructMethod::ConstructFromBuffer);
	if (!File.IsValid())
	{
		Require(File.GetRootNode() == nullptr && !File.GetLastError().IsEmpty());
		return 0;
	}

	// Every tag, text and attribute comes from its own stretch of the document, and entities only shrink.
	int64 Units = 0;
	int32 Elements = 0;
	std::vector<std::pair<const FXmlNode*, int32>> Pending{{File.GetRootNode(), 1}};
	while (!Pending.empty())
	{
		const auto [Node, Depth] = Pending.back();
		Pending.pop_back();
		Require(Depth <= FXmlFile::MaxDepth && ++Elements <= FXmlFile::MaxElements);
		Require(!Node->GetTag().IsEmpty());
		Units += Node->GetTag().Len() + Node->GetContent().Len();
		for (const FXmlAttribute& Attribute : Node->GetAttributes())
		{
			Units += Attribute.GetTag().Len() + Attribute.GetValue().Len();
		}
		const TArray<FXmlNode*>& Children = Node->GetChildrenNodes();
		Require(Node->GetFirstChildNode() == (Children.IsEmpty() ? nullptr : Children[0]));
		for (int32 I = 0; I < Children.Num(); ++I)
		{
			Require(Children[I]->GetNextNode() == (I + 1 < Children.Num() ? Children[I + 1] : nullptr));
			const FXmlNode* Found = Node->FindChildNode(Children[I]->GetTag());
			Require(Found != nullptr && Found->GetTag() == Children[I]->GetTag());
			Pending.emplace_back(Children[I], Depth + 1);
		}
	}
	Require(Units <= Text.Len());
	return 0;
}
