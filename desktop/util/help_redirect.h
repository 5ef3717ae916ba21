// Opening the user guide at a section. Desktop openers (xdg-open and the
// browsers it starts) drop the #section of a file link, so the guide is
// opened through a small page of its own per section, which sends the
// browser on to the section.
#pragma once

#include <optional>

#include <QString>
#include <QUrl>

namespace trimdesk {

// The guide's sections that F1 opens, named as the guide's element ids.
inline constexpr const char* kHelpFileList = "File List";
inline constexpr const char* kHelpDestination = "Destination";

// Where the redirect pages are written: a folder of the user's cache.
QString HelpRedirectFolder();

// Writes into folder a page that sends the browser to guidePath at section,
// and returns its path; the error when it cannot be written.
struct RedirectPage {
  QString path;
  QString error;
};
RedirectPage WriteHelpRedirect(const QString& guidePath, const QString& section, const QString& folder);

// The link a redirect page sends the browser to; none when the page holds none.
std::optional<QUrl> RedirectTarget(const QByteArray& page);

}  // namespace trimdesk
