#include "util/shell_open.h"

#include <QDesktopServices>
#include <QFileInfo>

#include "util/include_slash.h"
#include "util/message_box.h"

namespace trimdesk {

namespace {

std::function<bool(const QUrl&)>& UrlOpener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

}  // namespace

void SetUrlOpener(std::function<bool(const QUrl&)> opener) { UrlOpener() = std::move(opener); }

void ShellOpenFile(QWidget* parent, const QString& fileName, const QString& folder, const QString& parameter) {
  const QString path = IncludeSlash(folder) + fileName;
  if (!QFileInfo::exists(path)) {
    ShowError(parent, QStringLiteral("File \"%1\" not found").arg(path));
    return;
  }
  QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  if (!parameter.isEmpty()) url.setFragment(parameter);
  const bool opened = UrlOpener() ? UrlOpener()(url) : QDesktopServices::openUrl(url);
  if (!opened) ShowError(parent, QStringLiteral("No program could open \"%1\".").arg(path));
}

}  // namespace trimdesk
