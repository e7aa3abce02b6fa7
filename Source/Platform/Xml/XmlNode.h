#pragma once

#include "Core/CoreMinimal.h"

class FXmlAttribute
{
public:
	FXmlAttribute(const FString& InTag, const FString& InValue) : Tag(InTag), Value(InValue) {}

	const FString& GetTag() const { return Tag; }
	const FString& GetValue() const { return Value; }

private:
	FString Tag;
	FString Value;
};

// One element of a parsed document. Nodes belong to their FXmlFile and live as long as it does.
class FXmlNode
{
public:
	FXmlNode(const FXmlNode&) = delete;
	FXmlNode& operator=(const FXmlNode&) = delete;

	const FString& GetTag() const { return Tag; }
	// The element's own text (its text and CDATA children, entities decoded), not that of its child elements.
	const FString& GetContent() const { return Content; }
	// Child elements in document order.
	const TArray<FXmlNode*>& GetChildrenNodes() const { return Children; }
	const FXmlNode* GetFirstChildNode() const { return Children.IsEmpty() ? nullptr : Children[0]; }
	// The next sibling element, nullptr for the last.
	const FXmlNode* GetNextNode() const { return NextNode; }
	// The first child element with that tag, compared without regard to case; nullptr when there is none.
	const FXmlNode* FindChildNode(const FString& InTag) const;
	FXmlNode* FindChildNode(const FString& InTag);

	const TArray<FXmlAttribute>& GetAttributes() const { return Attributes; }
	// The value of the attribute with that name (compared without regard to case); empty when absent.
	FString GetAttribute(const FString& InTag) const;

private:
	friend class FXmlFile;
	FXmlNode() = default;

	FString Tag;
	FString Content;
	TArray<FXmlNode*> Children;
	TArray<FXmlAttribute> Attributes;
	FXmlNode* NextNode = nullptr;
};
