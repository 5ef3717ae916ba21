// Icons: the desktop's icon theme first, the bundled pictures otherwise.
#pragma once

#include <QIcon>

namespace trimdesk {

// A freedesktop icon name ("document-open") with the bundled 16 and 32 pixel fallback.
QIcon AppIcon(const QString& name);

}  // namespace trimdesk
