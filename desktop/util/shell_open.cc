/*
 * Opens a file with the desktop's default application after checking that it exists. A non-empty
 * parameter reaches the file through a redirect page written to the cache; when that page cannot
 * be written, it is set as the fragment of the file URL instead. The hand-off goes through a
 * replaceable opener so tests can capture the URL.
 */
#include "util/shell_open.h"

#include <QDesktopServices>
#include <QFileInfo>

#include "util/help_redirect.h"
#include "util/include_slash.h"
#include "util/message_box.h"

namespace trimdesk {

namespace {

std::function<bool(const QUrl&)>& UrlOpener() {
  // A function-local static is built on first use; while empty, QDesktopServices opens the URL.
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
  if (!parameter.isEmpty()) {
    // Openers drop a file link's #fragment: a page of our own carries it to the browser.
    const RedirectPage page = WriteHelpRedirect(path, parameter, HelpRedirectFolder());
    if (page.path.isEmpty()) {
      // The page's error is not shown; the direct link with its fragment is tried instead.
      url.setFragment(parameter);
    } else {
      url = QUrl::fromLocalFile(page.path);
    }
  }
  const bool opened = UrlOpener() ? UrlOpener()(url) : QDesktopServices::openUrl(url);
  // The message names the file's own path, not the redirect page.
  if (!opened) ShowError(parent, QStringLiteral("No program could open \"%1\".").arg(path));
}

}  // namespace trimdesk
