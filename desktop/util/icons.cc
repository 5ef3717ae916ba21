/*
 * Gets an icon by name from the desktop theme, falling back to bundled resource pictures: the 16
 * and 32 pixel PNGs where present, else the SVG.
 */
#include "util/icons.h"

#include <QFile>

namespace trimdesk {

QIcon AppIcon(const QString& name) {
  QIcon bundled;
  for (const char* size : {"16", "32"}) {
    const QString file = QStringLiteral(":/trimdesk/icons/%1/%2.png").arg(QLatin1String(size), name);
    if (QFile::exists(file)) bundled.addFile(file);
  }
  const QString svg = QStringLiteral(":/trimdesk/icons/%1.svg").arg(name);
  // The SVG is added only when no PNG of that name was found.
  if (bundled.isNull() && QFile::exists(svg)) bundled.addFile(svg);
  return QIcon::fromTheme(name, bundled);
}

}  // namespace trimdesk
