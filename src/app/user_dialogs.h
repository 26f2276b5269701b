// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace corvid::app {

// The modal exchanges with the user: message boxes, file choosers and opening a web address. The
// window uses the platform's own; widget tests put a scripted stand-in in their place.
class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // A message box with one OK button; returns when it is dismissed.
  virtual void ShowMessage(QWidget* parent, const QString& text, bool emptyCaption) = 0;
  // A message about a failure that the system described in its own words: the text is in the
  // user's language, the system's words are offered apart ("Show Details...").
  virtual void ShowMessageWithDetail(QWidget* parent, const QString& text, const QString& detail) {
    ShowMessage(parent, detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail, false);
  }
  // A question with Yes and No, No the default answer; true for Yes.
  virtual bool Ask(QWidget* parent, const QString& question) = 0;
  // An existing file to open, or an empty text when the user cancelled.
  virtual QString ChooseFileToOpen(QWidget* parent, const QString& filter) = 0;
  // A file to save into, named as it will be written (".bin" appended unless the name ends in it),
  // or an empty text when the user cancelled. When that file exists the user is asked, by its real
  // name, before it is replaced; No asks for another name.
  QString ChooseFileToSave(QWidget* parent, const QString& filter);
  // The language the dialogs' own questions are asked in.
  void SetLanguage(int language) { language_ = language; }
  virtual void OpenWebAddress(const QString& address) = 0;
  // A colour from the platform's colour chooser, or an invalid colour when the user cancelled.
  virtual QColor ChooseColour(QWidget* parent, const QColor& initial) = 0;

 protected:
  // The name the user gives in the save chooser, which must not ask about replacing a file: the
  // name is not yet the file's own.
  virtual QString ChooseSaveName(QWidget* parent, const QString& filter) = 0;

 private:
  int language_ = 1;
};

// Qt's message box, the platform's file dialogs and the desktop's web browser.
class PlatformDialogs final : public UserDialogs {
 public:
  void ShowMessage(QWidget* parent, const QString& text, bool emptyCaption) override;
  void ShowMessageWithDetail(QWidget* parent, const QString& text, const QString& detail) override;
  bool Ask(QWidget* parent, const QString& question) override;
  QString ChooseFileToOpen(QWidget* parent, const QString& filter) override;
  void OpenWebAddress(const QString& address) override;
  QColor ChooseColour(QWidget* parent, const QColor& initial) override;

 protected:
  QString ChooseSaveName(QWidget* parent, const QString& filter) override;
};

}  // namespace corvid::app
