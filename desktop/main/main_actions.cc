/*
 * Builds one QAction from an ActionSpec row, owned by and added to owner, with its caption, object
 * name, one hint used as both status tip and tool tip, an optional icon and its shortcuts.
 */
#include "main/main_actions.h"

#include <QAction>
#include <QWidget>

#include "util/icons.h"

namespace trimdesk {

QAction* MakeAction(QWidget* owner, const ActionSpec& spec) {
  auto* action = new QAction(QString::fromUtf8(spec.caption), owner);
  action->setObjectName(QLatin1String(spec.name));
  const QString hint = QString::fromUtf8(spec.hint);
  action->setStatusTip(hint);
  action->setToolTip(hint);
  // The icon pointer must not be null, since its first character is read; an empty name skips the
  // icon, while the next line still stores the name under kIconNameProperty.
  if (*spec.icon) action->setIcon(AppIcon(QLatin1String(spec.icon)));
  action->setProperty(kIconNameProperty, QLatin1String(spec.icon));
  action->setShortcuts(spec.keys);
  owner->addAction(action);
  return action;
}

}  // namespace trimdesk
