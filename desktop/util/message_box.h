// Modal message boxes and the beep, behind one seam so tests can answer them.
#pragma once

#include <QString>

class QWidget;

namespace trimdesk {

enum class Answer { kYes, kNo, kCancel };

// Receives every message the program shows; the default shows real boxes.
class MessageHandler {
 public:
  virtual ~MessageHandler() = default;
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  virtual void ShowInformation(QWidget* parent, const QString& text) = 0;
  // byDefault is the button Enter presses: No where Yes would overwrite or throw away.
  virtual Answer Ask(QWidget* parent, const QString& text, bool withCancel, Answer byDefault) = 0;
  virtual void Beep() = 0;
};

// Installs handler (not owned) for every later message; nullptr restores the boxes.
void SetMessageHandler(MessageHandler* handler);

void ShowError(QWidget* parent, const QString& text);
void ShowInformation(QWidget* parent, const QString& text);
// A warning with the buttons Yes and No; Enter answers byDefault.
Answer AskYesNo(QWidget* parent, const QString& text, Answer byDefault);
// A warning with the buttons Yes, No and Cancel; Enter answers Yes.
Answer AskYesNoCancel(QWidget* parent, const QString& text);
void Beep();

}  // namespace trimdesk
