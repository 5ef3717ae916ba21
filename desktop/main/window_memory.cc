/*
 * Reads and writes the remembered window state as an INI file through QSettings, under four fixed
 * keys. Reading leaves each field empty when its key is absent or the file has an error. Writing
 * sets only the fields that hold a value, so keys left out keep whatever the file already had.
 */
#include "main/window_memory.h"

#include <QSettings>

namespace trimdesk {

namespace {
const QString kCopyToFolder = QStringLiteral("Destination/CopyToFolder");
const QString kFolder = QStringLiteral("Destination/Folder");
const QString kGeometry = QStringLiteral("Window/Geometry");
const QString kColumns = QStringLiteral("Window/ColumnWidths");
}  // namespace

WindowMemory ReadWindowMemory(const QString& path) {
  WindowMemory memory;
  const QSettings file(path, QSettings::IniFormat);
  // A file that cannot be read yields a memory with every field empty.
  if (file.status() != QSettings::NoError) return memory;
  // The contains check keeps the optional empty for a key never written, so "never remembered"
  // differs from a stored false.
  if (file.contains(kCopyToFolder)) memory.copyToFolder = file.value(kCopyToFolder).toBool();
  if (file.contains(kFolder)) memory.destinationFolder = file.value(kFolder).toString();
  memory.geometry = file.value(kGeometry).toByteArray();
  // "100, 250,80" gives 100, 250 and 80; SkipEmptyParts drops the empty piece a trailing comma
  // leaves.
  for (const QString& width : file.value(kColumns).toString().split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int value = width.trimmed().toInt(&ok);
    // A damaged list is dropped whole rather than shifting widths to other columns.
    if (!ok || value <= 0) return WindowMemory{memory.copyToFolder, memory.destinationFolder, memory.geometry, {}};
    memory.columnWidths << value;
  }
  return memory;
}

std::optional<QString> WriteWindowMemory(const QString& path, const WindowMemory& memory) {
  QSettings file(path, QSettings::IniFormat);
  if (memory.copyToFolder) file.setValue(kCopyToFolder, *memory.copyToFolder);
  if (memory.destinationFolder) file.setValue(kFolder, *memory.destinationFolder);
  // An empty geometry or width list writes nothing, leaving any earlier stored value in the file.
  if (!memory.geometry.isEmpty()) file.setValue(kGeometry, memory.geometry);
  QStringList widths;
  for (int width : memory.columnWidths) widths << QString::number(width);
  if (!widths.isEmpty()) file.setValue(kColumns, widths.join(u','));
  // Flushes to disk before the status check, so a failed write shows up in status().
  file.sync();
  if (file.status() != QSettings::NoError) return QStringLiteral("the file could not be written");
  return std::nullopt;
}

}  // namespace trimdesk
