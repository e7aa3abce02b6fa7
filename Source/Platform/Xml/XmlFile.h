#pragma once

#include "Core/CoreMinimal.h"
#include "Xml/XmlNode.h"

#include <memory>
#include <vector>

namespace EConstructMethod
{
	enum Type
	{
		// The string is the path of a file to read.
		ConstructFromFile,
		// The string is the document itself.
		ConstructFromBuffer,
	};
}

// A parsed XML document. A text that does not parse, or exceeds the limits below, gives an invalid file
// with no root and a message in GetLastError(); it never throws or aborts.
class FXmlFile
{
public:
	// Larger documents are refused (in UTF-8 bytes, or UTF-16 units for text in memory).
	static constexpr int64 MaxDocumentSize = 16 * 1024 * 1024;
	// Elements nested deeper than this (the root is level 1) make the document invalid.
	static constexpr int32 MaxDepth = 256;
	static constexpr int32 MaxElements = 256 * 1024;

	FXmlFile() = default;
	explicit FXmlFile(const FString& InFile, EConstructMethod::Type ConstructMethod = EConstructMethod::ConstructFromFile);
	~FXmlFile();
	FXmlFile(const FXmlFile&) = delete;
	FXmlFile& operator=(const FXmlFile&) = delete;

	// Replaces the document; on failure the file is left invalid and empty, with the reason in GetLastError().
	bool LoadFile(const FString& InFile, EConstructMethod::Type ConstructMethod = EConstructMethod::ConstructFromFile);
	void Clear();

	bool IsValid() const { return Root != nullptr; }
	FString GetLastError() const { return LastError; }
	const FXmlNode* GetRootNode() const { return Root; }
	FXmlNode* GetRootNode() { return Root; }

private:
	bool LoadUtf8(const std::string& Bytes, bool bDetectEncoding);
	bool Fail(const FString& Reason);

	// Every node of the tree; a flat list, so freeing a deep tree does not recurse.
	std::vector<std::unique_ptr<FXmlNode>> Nodes;
	FXmlNode* Root = nullptr;
	FString LastError;
};
