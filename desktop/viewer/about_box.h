// The about box: the program's name, a picture, the version and build read
// from the embedded version text, and a link to the user guide; it fades in.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace trimdesk {

class TfAbout : public QDialog {
  Q_OBJECT

 public:
  // helpFolder holds the user guide that the link opens.
  explicit TfAbout(const QString& helpFolder, QWidget* parent = nullptr);

  QPlainTextEdit* VersionBox() const { return m_version; }
  QLabel* BuildLabel() const { return m_lBuild; }
  QLabel* Link() const { return m_lLink; }
  // Opacity out of 255, as the fade-in has set it.
  int Opacity() const { return m_opacity; }
  bool Fading() const;

  void Timer1Timer();
  void lLinkClick();

 private:
  QString m_helpFolder;
  QPlainTextEdit* m_version = nullptr;
  QLabel* m_lBuild = nullptr;
  QLabel* m_lLink = nullptr;
  QTimer* m_timer1 = nullptr;
  int m_opacity = 0;
};

}  // namespace trimdesk
