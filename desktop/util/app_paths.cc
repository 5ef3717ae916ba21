/*
 * Decides where the program keeps its settings and recent list: beside the executable when that
 * folder can be written and has no install marker, otherwise in a per-user configuration folder
 * that is created and seeded from the shipped settings. ApplicationPaths passes the running
 * program's folder and the platform's configuration location to ResolveAppPaths, which callers can
 * also use with other folders.
 */
#include "util/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "util/include_slash.h"

namespace trimdesk {

namespace {
const QString kSettingsName = QStringLiteral("cfg.xml");
const QString kRecentName = QStringLiteral("Files.xml");
}  // namespace

AppPaths ResolveAppPaths(const QString& executableFolder, const QString& userConfigFolder) {
  AppPaths paths;
  paths.programFolder = IncludeSlash(QDir::cleanPath(executableFolder));
  // An installed copy keeps user data at home even where its folder can be written (root, a prefix at home).
  const bool installed = QFileInfo::exists(paths.programFolder + QLatin1String(kInstalledMarker));
  if (!installed && QFileInfo(executableFolder).isWritable()) {
    paths.dataFolder = paths.programFolder;
  } else {
    paths.dataFolder = IncludeSlash(QDir::cleanPath(userConfigFolder));
    // The folder is created first because QFile::copy does not create missing folders.
    QDir().mkpath(paths.dataFolder);
    const QString shipped = paths.programFolder + kSettingsName;
    // The copy happens only when the user has no settings file yet, so a later start never
    // replaces the user's own settings with the shipped ones.
    if (!QFileInfo::exists(paths.dataFolder + kSettingsName) && QFileInfo::exists(shipped)) {
      QFile::copy(shipped, paths.dataFolder + kSettingsName);
    }
  }
  paths.settingsPath = paths.dataFolder + kSettingsName;
  paths.recentPath = paths.dataFolder + kRecentName;
  return paths;
}

AppPaths ApplicationPaths() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return ResolveAppPaths(QCoreApplication::applicationDirPath(), config + QStringLiteral("/Trimlet"));
}

}  // namespace trimdesk
