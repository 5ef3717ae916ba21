// The main window's actions, one typed member each. The window builds them
// from one table of object name, caption, hint, icon, keys and handler.
#pragma once

#include <QKeySequence>
#include <QList>

class QAction;
class QWidget;

namespace trimdesk {

struct MainActions {
  QAction* newFileList = nullptr;
  QAction* openFileList = nullptr;
  QAction* saveFileList = nullptr;
  QAction* saveAs = nullptr;
  QAction* addFiles = nullptr;
  QAction* addDir = nullptr;
  QAction* options = nullptr;
  QAction* exit = nullptr;
  QAction* undo = nullptr;
  QAction* clearList = nullptr;
  QAction* clearSelection = nullptr;
  QAction* selectAll = nullptr;
  QAction* optimize = nullptr;
  QAction* restore = nullptr;
  QAction* refresh = nullptr;
  QAction* viewOriginal = nullptr;
  QAction* viewOptimized = nullptr;
  QAction* openOriginal = nullptr;
  QAction* openOptimized = nullptr;
  QAction* helpTopics = nullptr;
  QAction* about = nullptr;
};

// One row of the window's action table, without its handler.
struct ActionSpec {
  QAction* MainActions::*member;
  const char* name;
  const char* caption;
  const char* hint;
  const char* icon;  // empty for none
  QList<QKeySequence> keys;
};

// The property that keeps the icon name an action was made with.
inline constexpr const char* kIconNameProperty = "trimdeskIconName";

// Makes the action of spec, child of owner; the action's shortcuts work
// wherever the focus is in owner's window while owner is enabled.
QAction* MakeAction(QWidget* owner, const ActionSpec& spec);

}  // namespace trimdesk
