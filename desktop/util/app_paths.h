// Where the program finds its files: the help page next to the executable, the
// settings and the recent list next to it too when that folder can be written
// (a build tree, a portable copy), else in the user's configuration folder.
// An installed copy, marked by a file INSTALLED next to the executable, always
// keeps them in the configuration folder.
#pragma once

#include <QString>

namespace trimdesk {

// The file that cmake --install puts next to the installed program.
inline constexpr char kInstalledMarker[] = "INSTALLED";

struct AppPaths {
  QString programFolder;  // the executable's folder, with a trailing separator
  QString dataFolder;     // holds cfg.xml and Files.xml, with a trailing separator
  QString settingsPath;   // dataFolder + "cfg.xml"
  QString recentPath;     // dataFolder + "Files.xml"
};

// Chooses the data folder; when it is the configuration folder, creates it and
// copies the shipped cfg.xml there once.
AppPaths ResolveAppPaths(const QString& executableFolder, const QString& userConfigFolder);

// ResolveAppPaths for the running program and ~/.config/Trimlet.
AppPaths ApplicationPaths();

}  // namespace trimdesk
