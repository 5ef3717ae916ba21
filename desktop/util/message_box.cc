/*
 * Sends every message box, question and beep through one replaceable handler. The free functions
 * forward to whichever handler is installed, by default one that shows QMessageBox dialogs titled
 * "Trimlet". AskYesNo and AskYesNoCancel share the handler's Ask and differ in whether Cancel is
 * offered and which answer Enter gives.
 */
#include "util/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace trimdesk {

namespace {

const QString kBoxTitle = QStringLiteral("Trimlet");

class BoxHandler final : public MessageHandler {
 public:
  void ShowError(QWidget* parent, const QString& text) override {
    QMessageBox::critical(parent, kBoxTitle, text, QMessageBox::Ok);
  }
  void ShowInformation(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, kBoxTitle, text, QMessageBox::Ok);
  }
  Answer Ask(QWidget* parent, const QString& text, bool withCancel, Answer byDefault) override {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    // Answer::kCancel selects the Cancel button as the default.
    const QMessageBox::StandardButton defaultButton = byDefault == Answer::kYes  ? QMessageBox::Yes
                                                      : byDefault == Answer::kNo ? QMessageBox::No
                                                                                 : QMessageBox::Cancel;
    switch (QMessageBox::warning(parent, kBoxTitle, text, buttons, defaultButton)) {
      case QMessageBox::Yes:
        return Answer::kYes;
      case QMessageBox::No:
        return Answer::kNo;
      // Any other result, such as Cancel or a dismissed box, is Cancel when that button was
      // offered and No otherwise.
      default:
        return withCancel ? Answer::kCancel : Answer::kNo;
    }
  }
  void Beep() override { QApplication::beep(); }
};

BoxHandler g_boxes;
// SetMessageHandler falls back to the real boxes on nullptr, so g_handler is never null.
MessageHandler* g_handler = &g_boxes;

}  // namespace

void SetMessageHandler(MessageHandler* handler) { g_handler = handler ? handler : &g_boxes; }

void ShowError(QWidget* parent, const QString& text) { g_handler->ShowError(parent, text); }
void ShowInformation(QWidget* parent, const QString& text) { g_handler->ShowInformation(parent, text); }
Answer AskYesNo(QWidget* parent, const QString& text, Answer byDefault) {
  return g_handler->Ask(parent, text, false, byDefault);
}
Answer AskYesNoCancel(QWidget* parent, const QString& text) { return g_handler->Ask(parent, text, true, Answer::kYes); }
void Beep() { g_handler->Beep(); }

}  // namespace trimdesk
