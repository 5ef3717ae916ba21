/*
 * Keeps, per dialog name, the folder of the last chosen file under the INI group "DialogFolders"
 * of the settings file; each call opens its own QSettings on that file instead of caching values
 * in the object.
 */
#include "util/dialog_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace trimdesk {

namespace {
const QString kGroup = QStringLiteral("DialogFolders");
}  // namespace

DialogFolders::DialogFolders(QString settingsPath) : m_settingsPath(std::move(settingsPath)) {}

QString DialogFolders::Start(const QString& dialog) const {
  const QSettings settings(m_settingsPath, QSettings::IniFormat);
  const QString folder = settings.value(kGroup + u'/' + dialog).toString();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void DialogFolders::Remember(const QString& dialog, const QString& chosenPath) {
  if (chosenPath.isEmpty()) return;
  QSettings settings(m_settingsPath, QSettings::IniFormat);
  // The key holds the chosen file's parent folder, so /a/b.txt stores /a.
  settings.setValue(kGroup + u'/' + dialog, QFileInfo(chosenPath).absolutePath());
}

}  // namespace trimdesk
