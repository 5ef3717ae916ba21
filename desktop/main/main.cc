// Trimdesk: start the application, build the main window, run until it closes.
#include <QApplication>

#include "main/main_window.h"
#include "util/app_paths.h"
#include "util/message_box.h"
#include "viewer/file_version.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // These names decide where QSettings stores the application's settings by default.
  QApplication::setApplicationName(QStringLiteral("Trimlet"));
  QApplication::setOrganizationName(QStringLiteral("Trimlet"));
  QApplication::setApplicationVersion(trimdesk::EmbeddedVersionText());

  trimdesk::TfMain window(trimdesk::ApplicationPaths());
  window.show();
  // The startup note shows only once the window is on screen, so the box sits over it.
  if (!window.StartupMessage().isEmpty()) trimdesk::ShowInformation(&window, window.StartupMessage());
  // Files named on the command line open after the window and any startup message.
  window.OpenArguments(QApplication::arguments());
  return QApplication::exec();
}
