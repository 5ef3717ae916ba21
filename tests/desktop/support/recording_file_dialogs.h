// Catches the program's file dialogs in tests: records every caption and
// gives scripted answers.
#pragma once

#include <QStringList>

#include "util/file_dialogs.h"

namespace trimdesk_test {

class RecordingFileDialogs : public trimdesk::FileDialogHandler {
 public:
  RecordingFileDialogs() { trimdesk::SetFileDialogHandler(this); }
  ~RecordingFileDialogs() override { trimdesk::SetFileDialogHandler(nullptr); }

  QString OpenFileName(QWidget*, const QString& caption, const QString& folder, const QString&) override {
    captions << caption;
    folders << folder;
    return openNames.isEmpty() ? QString() : openNames.takeFirst();
  }
  QStringList OpenFileNames(QWidget*, const QString& caption, const QString& folder, const QString&) override {
    captions << caption;
    folders << folder;
    return openNames;
  }
  std::optional<trimdesk::SaveChoice> SaveFileName(QWidget*, const QString& caption, const QString& folder,
                                                   const QString&, const QString&) override {
    captions << caption;
    folders << folder;
    return saveChoices.isEmpty() ? std::nullopt : std::optional(saveChoices.takeFirst());
  }

  QStringList captions;
  QStringList folders;                      // the folder each dialog started in
  QStringList openNames;                    // the answers to Open, in turn; empty answers cancel
  QList<trimdesk::SaveChoice> saveChoices;  // the answers to Save As, in turn; none cancels
};

}  // namespace trimdesk_test
