/*
 * Writes and reads the XML list documents with pugixml. Building walks the table's rows in AllRows
 * order, writes a file element for each row taken, with slash-ended root and local folders, and
 * returns the taken rows and their summed original sizes beside the text. Reading checks the
 * document's structure step by step and fills the caller's document only when all of it passes, so
 * a failed read leaves that document untouched.
 */
#include "documents/file_list_document.h"

#include <QFileInfo>
#include <pugixml.hpp>

#include "util/include_slash.h"
#include "util/xml_util.h"

namespace trimdesk {

BuiltFileList BuildFileListDocument(const QString& settingsPath, const FileTable& table, bool onlyUnprocessed,
                                    bool copyToFolder, const QString& destinationFolder) {
  pugi::xml_document document;
  document.load_string("<FileList></FileList>");
  pugi::xml_node list = document.document_element();
  SetAttribute(list.append_child("CFGFileName"), "name", settingsPath);
  pugi::xml_node files = list.append_child("files");
  BuiltFileList built;
  for (FileTable::RowId id : table.AllRows()) {
    const FileRecord& record = *table.Find(id);
    // A run takes only rows still not processed; saving a list takes every row.
    if (onlyUnprocessed && record.state != kStateNotProcessed) continue;
    pugi::xml_node file = files.append_child("file");
    SetAttribute(file, "name", record.fileName);
    SetAttribute(file, "RootDir", IncludeSlash(record.rootPath));
    SetAttribute(file, "LocalDir", IncludeSlash(record.localPath));
    // A row whose original size is unknown adds 0 to the total.
    built.totalOriginalSize += record.originalSize.value_or(0);
    built.rows.push_back(id);
  }
  pugi::xml_node destination = list.append_child("destination");
  // The type is "copyto" or "itself"; the destination folder is written only for copyto.
  destination.append_attribute("DestinationType").set_value(copyToFolder ? "copyto" : "itself");
  if (copyToFolder) SetAttribute(destination, "DestinationDir", destinationFolder);
  built.xml = XmlText(document);
  return built;
}

std::optional<QString> ReadFileListDocument(const QByteArray& xml, FileListDocument& document) {
  pugi::xml_document parsed;
  const pugi::xml_parse_result result = parsed.load_buffer(xml.constData(), size_t(xml.size()));
  if (!result) {
    // The reason carries the parser's description and the byte offset where parsing failed.
    return QStringLiteral("it is not XML (%1 at byte %2)")
        .arg(QString::fromUtf8(result.description()))
        .arg(result.offset);
  }
  const pugi::xml_node list = FindNode(parsed.document_element(), "FileList");
  if (!list) return QStringLiteral("it holds no file list");
  const pugi::xml_node files = FindNode(list, "files");
  if (!files) return QStringLiteral("its file list has no files element");

  FileListDocument read;
  for (pugi::xml_node file : files.children()) {
    // Children that are not file elements are skipped, and so is a file lacking any of its three
    // attributes, without failing the read.
    if (file.type() != pugi::node_element || std::string_view(file.name()) != "file") continue;
    if (!HasAttribute(file, "name") || !HasAttribute(file, "LocalDir") || !HasAttribute(file, "RootDir")) continue;
    read.files.push_back(
        {AttributeText(file, "name"), AttributeText(file, "RootDir"), AttributeText(file, "LocalDir")});
  }
  if (const pugi::xml_node destination = FindNode(list, "destination")) {
    read.hasDestination = true;
    // Any type but "itself", in any letter case, counts as copying to a folder.
    read.copyToFolder = AttributeText(destination, "DestinationType").toLower() != QStringLiteral("itself");
    // An absent folder attribute leaves destinationDir unset, which differs from a folder given as
    // empty text.
    if (HasAttribute(destination, "DestinationDir")) read.destinationDir = AttributeText(destination, "DestinationDir");
  }
  // Replaced only here, after every check has passed.
  document = std::move(read);
  return std::nullopt;
}

QString WithListExtension(const QString& chosen, bool listFilterChosen) {
  if (!listFilterChosen) return chosen;
  // The suffix is compared in lower case: "list.FLS" stays as it is, "list" becomes "list.fls",
  // and "list." becomes "list.fls" rather than "list..fls".
  if ((QStringLiteral(".") + QFileInfo(chosen).suffix()).toLower() == QStringLiteral(".fls")) return chosen;
  return chosen.endsWith(u'.') ? chosen + QStringLiteral("fls") : chosen + QStringLiteral(".fls");
}

}  // namespace trimdesk
