// The folder each file dialog starts in: where the user last chose a file
// with that dialog, kept from one start to the next in a settings file;
// the home folder before that, or when that folder is gone.
#pragma once

#include <QString>

namespace trimdesk {

class DialogFolders {
 public:
  // Keeps its folders in the settings file at path (INI format).
  explicit DialogFolders(QString settingsPath);

  // The folder the dialog named dialog starts in.
  QString Start(const QString& dialog) const;
  // Remembers the folder of chosenPath, a file chosen with dialog.
  void Remember(const QString& dialog, const QString& chosenPath);

 private:
  QString m_settingsPath;
};

}  // namespace trimdesk
