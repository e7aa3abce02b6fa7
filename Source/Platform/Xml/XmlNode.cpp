/*
 * Finds child elements and attributes by scanning in document order, so the first of several equal
 * names wins and an empty attribute looks the same as a missing one.
 */
#include "Xml/XmlNode.h"

const FXmlNode* FXmlNode::FindChildNode(const FString& InTag) const
{
	for (const FXmlNode* Child : Children)
	{
		if (Child->Tag == InTag)
		{
			return Child;
		}
	}
	return nullptr;
}

FXmlNode* FXmlNode::FindChildNode(const FString& InTag)
{
	return const_cast<FXmlNode*>(static_cast<const FXmlNode*>(this)->FindChildNode(InTag));
}

FString FXmlNode::GetAttribute(const FString& InTag) const
{
	for (const FXmlAttribute& Attribute : Attributes)
	{
		if (Attribute.GetTag() == InTag)
		{
			return Attribute.GetValue();
		}
	}
	return FString();
}
