/*
 * Helpers for the program's XML files built on pugixml: case-insensitive element lookup, attribute
 * access as UTF-8 QStrings, lenient boolean parsing, and loading and saving of whole documents.
 * Load and save report every failure as an error text and success as nullopt. Saving goes through
 * WriteFileAtomically, so a failed write leaves the old file in place.
 */
#include "util/xml_util.h"

#include <sstream>

#include <QFile>
#include <QSaveFile>

namespace trimdesk {

namespace {

bool NameIs(pugi::xml_node element, const char* name) {
  // Names are compared as QStrings ignoring case, so the element Files matches "files".
  return QString::fromUtf8(element.name()).compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The search order is the element itself, then its direct children, then depth-first through each
// child, so a direct child wins over a deeper match earlier in the document.
pugi::xml_node FindNode(pugi::xml_node element, const char* name) {
  if (!element) return {};
  if (element.type() == pugi::node_element && NameIs(element, name)) return element;
  for (pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_element && NameIs(child, name)) return child;
  }
  for (pugi::xml_node child : element.children()) {
    if (child.type() != pugi::node_element) continue;
    if (pugi::xml_node found = FindNode(child, name)) return found;
  }
  return {};
}

bool HasAttribute(pugi::xml_node element, const char* name) { return bool(element.attribute(name)); }

QString AttributeText(pugi::xml_node element, const char* name) {
  return QString::fromUtf8(element.attribute(name).value());
}

void SetAttribute(pugi::xml_node element, const char* name, const QString& text) {
  // append_attribute adds a new attribute without looking for an existing one of that name.
  element.append_attribute(name).set_value(text.toUtf8().constData());
}

std::optional<bool> ParseBoolean(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0) return true;
  if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0) return false;
  bool isNumber = false;
  const double number = trimmed.toDouble(&isNumber);
  // Any number is accepted: "0" and "0.0" are false, "2" and "-1" are true; other text gives
  // nullopt.
  if (isNumber) return number != 0;
  return std::nullopt;
}

std::optional<QString> LoadXmlFile(pugi::xml_document& document, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  const QByteArray bytes = file.readAll();
  // A read error shows up only after readAll, so the device error is checked again here.
  if (file.error() != QFileDevice::NoError) return file.errorString();
  const pugi::xml_parse_result result = document.load_buffer(bytes.constData(), size_t(bytes.size()));
  if (!result) {
    // The message joins pugixml's description with the byte offset where parsing stopped.
    return QStringLiteral("%1 at byte %2").arg(QString::fromUtf8(result.description())).arg(result.offset);
  }
  return std::nullopt;
}

QByteArray XmlText(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return QByteArray::fromStdString(out.str());
}

std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  file.write(bytes);
  // QSaveFile writes to a temporary file and replaces the target only on commit; a failed write
  // makes commit fail, so the result of write need not be checked.
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

std::optional<QString> SaveXmlFile(const pugi::xml_document& document, const QString& path) {
  return WriteFileAtomically(path, XmlText(document));
}

}  // namespace trimdesk
