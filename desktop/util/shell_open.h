// Hands a file to the desktop's default application.
#pragma once

#include <functional>

#include <QString>
#include <QUrl>

class QWidget;

namespace trimdesk {

// Opens IncludeSlash(folder) + fileName with the desktop's default application;
// a non-empty parameter is the #fragment (the help keyword) to open it at,
// reached through a redirect page (see help_redirect.h). When
// the file does not exist, shows: File "<path>" not found.
void ShellOpenFile(QWidget* parent, const QString& fileName, const QString& folder, const QString& parameter = {});

// Seam: tests replace the call that hands a URL to the desktop; empty restores it.
void SetUrlOpener(std::function<bool(const QUrl&)> opener);

}  // namespace trimdesk
