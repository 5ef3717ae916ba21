// Catches the program's message boxes in tests: records every text and gives
// scripted answers to its questions.
#pragma once

#include <QStringList>

#include "util/message_box.h"

namespace trimdesk_test {

class RecordingMessages : public trimdesk::MessageHandler {
 public:
  RecordingMessages() { trimdesk::SetMessageHandler(this); }
  ~RecordingMessages() override { trimdesk::SetMessageHandler(nullptr); }

  void ShowError(QWidget*, const QString& text) override { errors << text; }
  void ShowInformation(QWidget*, const QString& text) override { informations << text; }
  trimdesk::Answer Ask(QWidget*, const QString& text, bool, trimdesk::Answer byDefault) override {
    questions << text;
    defaults << byDefault;
    return answers.isEmpty() ? trimdesk::Answer::kNo : answers.takeFirst();
  }
  void Beep() override { ++beeps; }

  QStringList errors;
  QStringList informations;
  QStringList questions;
  QList<trimdesk::Answer> answers;
  QList<trimdesk::Answer> defaults;  // the button Enter would have pressed, question by question
  int beeps = 0;
};

}  // namespace trimdesk_test
