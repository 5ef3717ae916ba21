/*
 * Routes every file dialog through one replaceable handler and adds a start folder per caption.
 * Each Ask function gets the caption's remembered folder from StartFolder, passes it to the
 * installed handler and, when something was chosen, records that file's folder through
 * DialogFolders. Until SetDialogFoldersFile gives a path, dialogs start in the home folder and
 * nothing is recorded. The handler and the folders file are process-wide state that all callers
 * share.
 */
#include "util/file_dialogs.h"

#include <QDir>
#include <QFileDialog>

#include "util/dialog_folders.h"

namespace trimdesk {

namespace {

class DialogHandler final : public FileDialogHandler {
 public:
  QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filters) override {
    return QFileDialog::getOpenFileName(parent, caption, folder, filters, nullptr);
  }
  QStringList OpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filters) override {
    return QFileDialog::getOpenFileNames(parent, caption, folder, filters);
  }
  std::optional<SaveChoice> SaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                         const QString& filters, const QString& defaultSuffix) override {
    // A dialog object is used here, not the static helper, so the default suffix can be set and
    // the chosen name filter read back.
    QFileDialog dialog(parent, caption, folder, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancel, or an accept with no selection, gives nullopt, so callers never see an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return SaveChoice{dialog.selectedFiles().first(), dialog.selectedNameFilter()};
  }
};

DialogHandler g_dialogs;
// SetFileDialogHandler falls back to this default instance on nullptr, so g_handler is never null.
FileDialogHandler* g_handler = &g_dialogs;
QString g_foldersFile;

QString StartFolder(const QString& caption) {
  // A new DialogFolders for each call reads the settings file again, so a folder remembered by one
  // dialog is seen at once by the next.
  return g_foldersFile.isEmpty() ? QDir::homePath() : DialogFolders(g_foldersFile).Start(caption);
}

void Remember(const QString& caption, const QString& chosen) {
  if (!g_foldersFile.isEmpty()) DialogFolders(g_foldersFile).Remember(caption, chosen);
}

}  // namespace

void SetFileDialogHandler(FileDialogHandler* handler) { g_handler = handler ? handler : &g_dialogs; }

void SetDialogFoldersFile(const QString& path) { g_foldersFile = path; }

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& filters) {
  const QString chosen = g_handler->OpenFileName(parent, caption, StartFolder(caption), filters);
  // Remember ignores an empty name, so a cancelled dialog leaves the stored folder as it was.
  Remember(caption, chosen);
  return chosen;
}

QStringList AskOpenFileNames(QWidget* parent, const QString& caption, const QString& filters) {
  const QStringList chosen = g_handler->OpenFileNames(parent, caption, StartFolder(caption), filters);
  // When several files are chosen, only the folder of the first is remembered.
  if (!chosen.isEmpty()) Remember(caption, chosen.first());
  return chosen;
}

std::optional<SaveChoice> AskSaveFileName(QWidget* parent, const QString& caption, const QString& filters,
                                          const QString& defaultSuffix) {
  std::optional<SaveChoice> chosen =
      g_handler->SaveFileName(parent, caption, StartFolder(caption), filters, defaultSuffix);
  if (chosen) Remember(caption, chosen->path);
  return chosen;
}

}  // namespace trimdesk
