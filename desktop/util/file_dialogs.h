// The file dialogs the program asks for file names with, behind one seam so
// tests can answer them.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

namespace trimdesk {

// A name chosen to save under, and the filter that was chosen with it.
struct SaveChoice {
  QString path;
  QString nameFilter;
};

// Receives every file dialog the program opens; the default shows real dialogs.
class FileDialogHandler {
 public:
  virtual ~FileDialogHandler() = default;
  // An empty name or list when the user cancels; each dialog starts in folder.
  virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                               const QString& filters) = 0;
  virtual QStringList OpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filters) = 0;
  virtual std::optional<SaveChoice> SaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                                 const QString& filters, const QString& defaultSuffix) = 0;
};

// Installs handler (not owned) for every later dialog; nullptr restores the dialogs.
void SetFileDialogHandler(FileDialogHandler* handler);

// Where each dialog, told apart by its caption, remembers the folder last
// chosen in it (an INI file); until set, every dialog starts in the home folder.
void SetDialogFoldersFile(const QString& path);

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& filters);
QStringList AskOpenFileNames(QWidget* parent, const QString& caption, const QString& filters);
std::optional<SaveChoice> AskSaveFileName(QWidget* parent, const QString& caption, const QString& filters,
                                          const QString& defaultSuffix);

}  // namespace trimdesk
