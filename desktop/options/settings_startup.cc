/*
 * Decides which settings the program starts with. StartSettings reads the file when it exists;
 * when it is missing or fails to read, the defaults are used and a message tells the user what
 * happened. An unreadable file is first renamed aside under a name from KeepName, and only if that
 * rename succeeds are the defaults written over the path. WriteDefaults appends any write error to
 * the message.
 */
#include "options/settings_startup.h"

#include <QFile>
#include <QFileInfo>

namespace trimdesk {

namespace {

// A name beside path that no file has yet: path.unreadable, path.unreadable-2, ...
QString KeepName(const QString& path) {
  QString name = path + QStringLiteral(".unreadable");
  // Counting starts at 2, so when path.unreadable already exists the next try is
  // path.unreadable-2; the loop stops at the first name with no file.
  for (int n = 2; QFileInfo::exists(name); ++n) name = path + QStringLiteral(".unreadable-%1").arg(n);
  return name;
}

QString WriteDefaults(const QString& path, const OptionsValues& values) {
  // An empty result means the write succeeded, so the message gets nothing added.
  if (const std::optional<QString> error = WriteOptionsFile(path, values)) {
    return QStringLiteral(" They could not be written there either: %1.").arg(*error);
  }
  return {};
}

}  // namespace

SettingsStart StartSettings(const QString& path) {
  SettingsStart start;
  if (!QFileInfo::exists(path)) {
    start.values = DefaultOptions();
    start.message = QStringLiteral(
                        "The settings file \"%1\" was not found. Trimlet starts with its default settings "
                        "and saves them there.")
                        .arg(path) +
                    WriteDefaults(path, start.values);
    return start;
  }
  const std::optional<QString> error = ReadOptionsFile(path, start.values);
  // A successful read leaves the message empty, which the header documents as the settings being
  // read as they are.
  if (!error) return start;

  start.values = DefaultOptions();
  const QString kept = KeepName(path);
  if (QFile::rename(path, kept)) {
    start.message = QStringLiteral(
                        "The settings file \"%1\" could not be read (%2). It was kept as \"%3\", and "
                        "Trimlet starts with its default settings.")
                        .arg(path, *error, kept) +
                    WriteDefaults(path, start.values);
  } else {
    // Without a copy elsewhere the file stays untouched; the defaults live in memory only until saved.
    start.message = QStringLiteral(
                        "The settings file \"%1\" could not be read (%2). Trimlet starts with its "
                        "default settings.")
                        .arg(path, *error);
  }
  return start;
}

}  // namespace trimdesk
