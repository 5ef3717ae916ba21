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
  Answer Ask(QWidget* parent, const QString& text, bool withCancel) override {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    switch (QMessageBox::warning(parent, kBoxTitle, text, buttons, QMessageBox::Yes)) {
      case QMessageBox::Yes:
        return Answer::kYes;
      case QMessageBox::No:
        return Answer::kNo;
      default:
        return withCancel ? Answer::kCancel : Answer::kNo;
    }
  }
  void Beep() override { QApplication::beep(); }
};

BoxHandler g_boxes;
MessageHandler* g_handler = &g_boxes;

}  // namespace

void SetMessageHandler(MessageHandler* handler) { g_handler = handler ? handler : &g_boxes; }

void ShowError(QWidget* parent, const QString& text) { g_handler->ShowError(parent, text); }
void ShowInformation(QWidget* parent, const QString& text) { g_handler->ShowInformation(parent, text); }
Answer AskYesNo(QWidget* parent, const QString& text) { return g_handler->Ask(parent, text, false); }
Answer AskYesNoCancel(QWidget* parent, const QString& text) { return g_handler->Ask(parent, text, true); }
void Beep() { g_handler->Beep(); }

}  // namespace trimdesk
