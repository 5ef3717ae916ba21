#include "util/file_dialogs.h"

#include <QFileDialog>

namespace trimdesk {

namespace {

class DialogHandler final : public FileDialogHandler {
 public:
  QString OpenFileName(QWidget* parent, const QString& caption, const QString& filters) override {
    return QFileDialog::getOpenFileName(parent, caption, QString(), filters, nullptr);
  }
  QStringList OpenFileNames(QWidget* parent, const QString& caption, const QString& filters) override {
    return QFileDialog::getOpenFileNames(parent, caption, QString(), filters);
  }
  std::optional<SaveChoice> SaveFileName(QWidget* parent, const QString& caption, const QString& filters,
                                         const QString& defaultSuffix) override {
    QFileDialog dialog(parent, caption, QString(), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return SaveChoice{dialog.selectedFiles().first(), dialog.selectedNameFilter()};
  }
};

DialogHandler g_dialogs;
FileDialogHandler* g_handler = &g_dialogs;

}  // namespace

void SetFileDialogHandler(FileDialogHandler* handler) { g_handler = handler ? handler : &g_dialogs; }

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& filters) {
  return g_handler->OpenFileName(parent, caption, filters);
}

QStringList AskOpenFileNames(QWidget* parent, const QString& caption, const QString& filters) {
  return g_handler->OpenFileNames(parent, caption, filters);
}

std::optional<SaveChoice> AskSaveFileName(QWidget* parent, const QString& caption, const QString& filters,
                                          const QString& defaultSuffix) {
  return g_handler->SaveFileName(parent, caption, filters, defaultSuffix);
}

}  // namespace trimdesk
