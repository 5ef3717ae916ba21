// The three small editors of the options dialog's lists, each created for one use.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;

namespace trimdesk {

class TfColorEditor : public QDialog {
  Q_OBJECT

 public:
  TfColorEditor(const QString& caption, const QString& name, quint32 value, QWidget* parent = nullptr);
  QString Name() const { return m_name; }
  quint32 Value() const { return m_value; }
  QLineEdit* NameEdit() const { return m_eName; }
  QLineEdit* ValueEdit() const { return m_eValue; }
  QString SwatchText() const;

  // Refuses to close with an empty name or a value that is no colour.
  void accept() override;

 private:
  void eValueChange();

  QLineEdit* m_eName;
  QLineEdit* m_eValue;
  QFrame* m_pTestColor;
  QLabel* m_swatchText;
  QString m_name;
  quint32 m_value = 0;
};

class TfTagEditor : public QDialog {
  Q_OBJECT

 public:
  TfTagEditor(const QString& caption, const QString& tag, QWidget* parent = nullptr);
  QString Tag() const;

 private:
  QLineEdit* m_eTagName;
};

class TfReplaceTagEditor : public QDialog {
  Q_OBJECT

 public:
  TfReplaceTagEditor(const QString& caption, const QString& replaceTag, const QString& with, QWidget* parent = nullptr);
  QString ReplaceTag() const;
  QString With() const;

 private:
  QLineEdit* m_eReplaceTag;
  QLineEdit* m_eWithTag;
};

}  // namespace trimdesk
