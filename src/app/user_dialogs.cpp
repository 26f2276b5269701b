// SPDX-License-Identifier: MIT
#include "app/user_dialogs.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>
#include <filesystem>

#include "macros/pc_macro_library.h"
#include "shell/language_file.h"
#include "shell/tool_texts.h"

namespace corvid::app {

void PlatformDialogs::ShowMessage(QWidget* parent, const QString& text, bool emptyCaption) {
  QMessageBox box(parent);
  // With emptyCaption the box has no title; otherwise it carries the application's display name.
  box.setWindowTitle(emptyCaption ? QString() : QGuiApplication::applicationDisplayName());
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  // The box stays above other windows; exec blocks until it is dismissed.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

void PlatformDialogs::ShowMessageWithDetail(QWidget* parent, const QString& text,
                                            const QString& detail) {
  QMessageBox box(parent);
  box.setWindowTitle(QGuiApplication::applicationDisplayName());
  box.setText(text);
  // The base version folds the detail into the text; here it goes into the box's expandable
  // details area instead.
  box.setDetailedText(detail);
  box.setStandardButtons(QMessageBox::Ok);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

QString UserDialogs::ChooseFileToSave(QWidget* parent, const QString& filter) {
  // The loop asks again until the user cancels, gives a name with no file part, or picks a file
  // that is absent or that the user agrees to replace; No starts the loop over.
  for (;;) {
    const QString name = ChooseSaveName(parent, filter);
    if (name.isEmpty()) return {};
    // A name without a file name is the save's to refuse.
    if (std::filesystem::path(name.toStdString()).filename().empty()) return name;
    // Every file the tool saves ends in ".bin"; the question names the file that is replaced.
    const std::filesystem::path file = macros::WithBinExtension(name.toStdString());
    std::error_code error;
    // symlink_status with an error code does not throw: a link counts as existing even when its
    // target is missing, and a status that cannot be read counts as absent, so the name is
    // returned.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)) ||
        Ask(parent, QString::fromStdString(shell::WithArguments(
                        shell::LanguageText(language_, "FileReplaceQuestion"), {file.string()})))) {
      return QString::fromStdString(file.string());
    }
  }
}

bool PlatformDialogs::Ask(QWidget* parent, const QString& question) {
  QMessageBox box(parent);
  box.setWindowTitle(QGuiApplication::applicationDisplayName());
  box.setIcon(QMessageBox::Question);
  box.setText(question);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  // Enter, Space or Escape on a question that replaces something keep it as it is.
  box.setDefaultButton(QMessageBox::No);
  // Closing the box from its frame answers as Escape does, so only an explicit Yes returns true.
  box.setEscapeButton(QMessageBox::No);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  return box.exec() == QMessageBox::Yes;
}

QString PlatformDialogs::ChooseFileToOpen(QWidget* parent, const QString& filter) {
  // Qt returns an empty string when the user cancels.
  return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString PlatformDialogs::ChooseSaveName(QWidget* parent, const QString& filter) {
  // DontConfirmOverwrite leaves the replace question to ChooseFileToSave, which asks with the name
  // after .bin is added.
  return QFileDialog::getSaveFileName(parent, QString(), QString(), filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

void PlatformDialogs::OpenWebAddress(const QString& address) {
  // The result of openUrl is not checked, so the caller is not told whether a browser opened.
  QDesktopServices::openUrl(QUrl(address));
}

QColor PlatformDialogs::ChooseColour(QWidget* parent, const QColor& initial) {
  // Qt's colour dialog gives an invalid QColor when it is cancelled.
  return QColorDialog::getColor(initial, parent);
}

}  // namespace corvid::app
