// What the main window remembers from one start to the next: the destination,
// its place and size and the grid's column widths, in a file of the data
// folder beside the recent list (so a portable copy keeps it next to itself).
#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

namespace trimdesk {

// The file's name in the data folder.
inline constexpr char kWindowMemoryFile[] = "Window.ini";

struct WindowMemory {
  std::optional<bool> copyToFolder;  // none: never remembered
  std::optional<QString> destinationFolder;
  QByteArray geometry;      // QWidget::saveGeometry; empty for none
  QList<int> columnWidths;  // in column order; empty for none
};

// Reads the file; a missing or unreadable file remembers nothing.
WindowMemory ReadWindowMemory(const QString& path);
// Writes the file; returns why it failed, or none.
std::optional<QString> WriteWindowMemory(const QString& path, const WindowMemory& memory);

}  // namespace trimdesk
