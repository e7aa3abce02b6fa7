/*
 * Turns XML text, from memory or from disk, into a tree of FXmlNode. Both sources end in LoadUtf8,
 * which parses with pugixml and copies the elements into nodes the object owns, so nothing refers
 * to the pugixml document afterwards. The new tree grows in locals and reaches the members only
 * when complete, while failures go through Fail, which empties the object and keeps the reason.
 */
#include "Xml/XmlFile.h"

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <system_error>

FXmlFile::FXmlFile(const FString& InFile, EConstructMethod::Type ConstructMethod) { LoadFile(InFile, ConstructMethod); }

FXmlFile::~FXmlFile() = default;

void FXmlFile::Clear()
{
	Root = nullptr;
	Nodes.clear();
	LastError.Empty();
}

bool FXmlFile::Fail(const FString& Reason)
{
	// Clear also wipes LastError, so the reason has to be stored after it.
	Clear();
	LastError = Reason;
	return false;
}

bool FXmlFile::LoadFile(const FString& InFile, EConstructMethod::Type ConstructMethod)
{
	if (ConstructMethod == EConstructMethod::ConstructFromBuffer)
	{
		// A cheap refusal before the conversion. UTF-8 can take more bytes than UTF-16 has units,
		// so LoadUtf8 measures again.
		if (InFile.Len() > MaxDocumentSize)
		{
			return Fail(FString::Printf(TEXT("The XML document is larger than %d bytes"), int32(MaxDocumentSize)));
		}
		return LoadUtf8(InFile.ToUtf8(), false);
	}

	const std::filesystem::path Path(InFile.ToUtf8());
	std::error_code Error;
	const std::uintmax_t Size = std::filesystem::file_size(Path, Error);
	if (Error)
	{
		return Fail(FString::Printf(TEXT("Cannot read the XML file %s"), *InFile));
	}
	if (Size > std::uintmax_t(MaxDocumentSize))
	{
		return Fail(FString::Printf(TEXT("The XML file %s is larger than %d bytes"), *InFile, int32(MaxDocumentSize)));
	}
	std::ifstream Stream(Path, std::ios::binary);
	std::string Bytes(static_cast<size_t>(Size), '\0');
	// A file that shrank since it was measured fails here, because a short read sets the stream's
	// fail state.
	if (!Stream || !Stream.read(Bytes.data(), std::streamsize(Size)))
	{
		return Fail(FString::Printf(TEXT("Cannot read the XML file %s"), *InFile));
	}
	return LoadUtf8(Bytes, true);
}

bool FXmlFile::LoadUtf8(const std::string& Bytes, bool bDetectEncoding)
{
	if (Bytes.size() > size_t(MaxDocumentSize))
	{
		return Fail(FString::Printf(TEXT("The XML document is larger than %d bytes"), int32(MaxDocumentSize)));
	}
	// No DOCTYPE processing: pugixml neither expands declared entities nor fetches anything.
	pugi::xml_document Document;
	// Text from memory is UTF-8 by now, whatever encoding its declaration names, so detection is
	// left to files.
	const pugi::xml_parse_result Result =
	    Document.load_buffer(Bytes.data(), Bytes.size(), pugi::parse_default, bDetectEncoding ? pugi::encoding_auto : pugi::encoding_utf8);
	if (!Result)
	{
		return Fail(FString::Printf(TEXT("Failed to parse the XML document: %s at offset %d"), Result.description(), int32(Result.offset)));
	}
	const pugi::xml_node DocumentElement = Document.document_element();
	if (!DocumentElement)
	{
		return Fail(TEXT("The XML document has no root element"));
	}

	// Copied without recursion, so nesting cannot exhaust the stack; the depth limit keeps consumers safe.
	std::vector<std::unique_ptr<FXmlNode>> NewNodes;
	const auto MakeNode = [&NewNodes](const pugi::xml_node& Source) -> FXmlNode*
	{
		// The constructor is private and open to FXmlFile as a friend, which std::make_unique is
		// not.
		FXmlNode* Node = NewNodes.emplace_back(new FXmlNode()).get();
		Node->Tag = FString(Source.name());
		for (const pugi::xml_attribute& Attribute : Source.attributes())
		{
			Node->Attributes.Emplace(FString(Attribute.name()), FString(Attribute.value()));
		}
		// Text on both sides of a child element is joined: in <p>one<b>two</b>three</p>, p gets
		// "onethree".
		std::string Text;
		for (const pugi::xml_node& Child : Source.children())
		{
			if (Child.type() == pugi::node_pcdata || Child.type() == pugi::node_cdata)
			{
				Text += Child.value();
			}
		}
		Node->Content = FString(Text);
		return Node;
	};

	struct FPending
	{
		pugi::xml_node Source;
		FXmlNode* Target;
		int32 Depth;
	};
	std::vector<FPending> Pending{{DocumentElement, MakeNode(DocumentElement), 1}};
	FXmlNode* const NewRoot = Pending.back().Target;
	while (!Pending.empty())
	{
		// A copy, since the pushes below can reallocate Pending.
		const FPending Current = Pending.back();
		Pending.pop_back();
		FXmlNode* Previous = nullptr;
		for (const pugi::xml_node& Child : Current.Source.children())
		{
			if (Child.type() != pugi::node_element)
			{
				continue;
			}
			// An element at level 256 is accepted, but a child of it would be level 257 and fails
			// the whole document.
			if (Current.Depth + 1 > MaxDepth)
			{
				return Fail(FString::Printf(TEXT("The XML document nests elements deeper than %d levels"), MaxDepth));
			}
			if (NewNodes.size() >= size_t(MaxElements))
			{
				return Fail(FString::Printf(TEXT("The XML document has more than %d elements"), MaxElements));
			}
			FXmlNode* Node = MakeNode(Child);
			Current.Target->Children.Add(Node);
			if (Previous)
			{
				Previous->NextNode = Node;
			}
			Previous = Node;
			Pending.push_back({Child, Node, Current.Depth + 1});
		}
	}

	// Moving the vector leaves the nodes where they are, so NewRoot and the links between nodes
	// still hold.
	Nodes = std::move(NewNodes);
	Root = NewRoot;
	LastError.Empty();
	return true;
}
