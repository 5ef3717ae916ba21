/*
 * Builds and reads the small HTML pages that carry a section fragment to the browser.
 * WriteHelpRedirect turns the guide's path and section into an encoded, HTML-escaped file URL,
 * puts it in a page with both a meta refresh and a script, and writes it atomically to one file
 * per section in the given folder. RedirectTarget reads such a page back and returns its URL with
 * the HTML escaping undone.
 */
#include "util/help_redirect.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "util/xml_util.h"

namespace trimdesk {

QString HelpRedirectFolder() {
  QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  // With no cache location available, the redirect pages go into the temporary folder.
  if (cache.isEmpty()) cache = QDir::tempPath();
  return cache + QStringLiteral("/trimdesk/help");
}

RedirectPage WriteHelpRedirect(const QString& guidePath, const QString& section, const QString& folder) {
  QUrl target = QUrl::fromLocalFile(QFileInfo(guidePath).absoluteFilePath());
  target.setFragment(section);
  // The URL is percent-encoded first and then HTML-escaped, because the same text goes into an
  // attribute, a script string and a link.
  const QString link = QString::fromUtf8(target.toEncoded()).toHtmlEscaped();
  // The refresh works without scripts; the script replaces the page in the history, so Back leaves the guide.
  const QString page = QStringLiteral(
                           "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                           "<meta http-equiv=\"refresh\" content=\"0; url=%1\">\n"
                           "<script>location.replace(\"%1\");</script>\n"
                           "<title>Trimlet user guide</title></head>\n"
                           "<body><a href=\"%1\">Trimlet user guide: %2</a></body></html>\n")
                           .arg(link, section.toHtmlEscaped());
  QString name = section;
  // Each run of characters other than ASCII letters and digits becomes one dash, so "File List" is
  // written as File-List.html.
  name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
  const QString path = folder + u'/' + name + QStringLiteral(".html");
  // Every failure returns an empty path with a message; callers use the empty path to detect
  // failure.
  if (!QDir().mkpath(folder)) return {{}, QStringLiteral("the folder \"%1\" cannot be created").arg(folder)};
  if (std::optional<QString> error = WriteFileAtomically(path, page.toUtf8())) return {{}, *error};
  return {path, {}};
}

std::optional<QUrl> RedirectTarget(const QByteArray& page) {
  static const QRegularExpression refresh(QStringLiteral("http-equiv=\"refresh\" content=\"0; url=([^\"]*)\""));
  const QRegularExpressionMatch match = refresh.match(QString::fromUtf8(page));
  if (!match.hasMatch()) return std::nullopt;
  QString link = match.captured(1);
  // Only the &amp; and &quot; escapes are undone before QUrl::fromEncoded reads the
  // percent-encoded text.
  link.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  return QUrl::fromEncoded(link.toUtf8());
}

}  // namespace trimdesk
