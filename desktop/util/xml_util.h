// Small helpers over pugixml used by every document the program reads.
#pragma once

#include <optional>

#include <QString>
#include <pugixml.hpp>

namespace trimdesk {

// Element search without regard to case: the element itself, else its first
// direct child of that name, else the first match in each child in turn.
pugi::xml_node FindNode(pugi::xml_node element, const char* name);

bool HasAttribute(pugi::xml_node element, const char* name);

// Attribute text as UTF-8 decoded text; an empty text when it is missing.
QString AttributeText(pugi::xml_node element, const char* name);

// Appends an attribute whose value is the UTF-8 form of text.
void SetAttribute(pugi::xml_node element, const char* name, const QString& text);

// "True"/"False" in any letter case, or a number (0 is false, any other true);
// nothing for any other text.
std::optional<bool> ParseBoolean(const QString& text);

// Parses a whole document from a file; on failure returns the reason.
std::optional<QString> LoadXmlFile(pugi::xml_document& document, const QString& path);

// Writes the document to path with WriteFileAtomically.
std::optional<QString> SaveXmlFile(const pugi::xml_document& document, const QString& path);

// Writes bytes to path through a temporary file renamed over it; on failure
// returns the reason and the old file stays as it was.
std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes);

// The document as text, as SaveXmlFile would write it.
QByteArray XmlText(const pugi::xml_document& document);

}  // namespace trimdesk
