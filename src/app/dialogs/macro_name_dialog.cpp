// SPDX-License-Identifier: MIT
#include "app/dialogs/macro_name_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QValidator>

#include "app/skin/skin_button.h"
#include "macros/macro_name_field.h"

namespace corvid::app {
namespace {

// kButtonOver is the same colour as kFrame, so a button under the pointer takes the frame's
// colour; kText is the colour the title and field style sheets below also spell out.
const QColor kPanel(0x15, 0x19, 0x1e);
const QColor kFrame(0x0e, 0x74, 0x90);
const QColor kButton(0x1b, 0x20, 0x26);
const QColor kButtonOver(0x0e, 0x74, 0x90);
const QColor kText(0xd8, 0xe0, 0xe6);

// The field takes no more than a macro name holds (8 UTF-16 units), and never half a character: an
// emoji that would be the ninth unit is not taken, rather than cut in two. A longer name set by
// other means reaches the library whole, which refuses it.
class NameLengthValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  // Only the count of UTF-16 units is checked, so a paste that would go over the limit is refused
  // whole rather than cut short. Invalid leaves the field as it was, and the cursor position is
  // not used. Example: seven letters plus an emoji (a surrogate pair) make 9 units and are
  // refused.
  State validate(QString& input, int&) const override {
    return static_cast<std::size_t>(input.size()) <= macros::kMacroNameMaxUnits ? Acceptable
                                                                                : Invalid;
  }
};

// Each button's hover lambdas are connected with the button itself as context, so they go away
// with that button.
SkinButton* DialogButton(QWidget* parent, const QString& name, QRect geometry) {
  auto* button = new SkinButton(SkinButton::Type::kPlain, name, parent);
  button->setGeometry(geometry);
  button->SetTextColour(kText);
  button->SetBackground(kButton);
  // The look of the pointer over a button, as the skin's confirm and cancel pictures give it.
  QObject::connect(button, &SkinButton::Entered, button,
                   [button] { button->SetBackground(kButtonOver); });
  QObject::connect(button, &SkinButton::Left, button, [button] { button->SetBackground(kButton); });
  return button;
}

}  // namespace

// The constructor only lays out the widgets; the title and the Confirm and Cancel captions stay
// empty until Open sets them in the current language.
MacroNameDialog::MacroNameDialog(QWidget* window)
    : QDialog(window, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TForm3"));
  setFixedSize(kWidth, kHeight);
  // The main window stays usable while the box is open, and a name comes back only through the
  // Confirmed signal.
  setModal(false);

  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("lbl_MacroName"));
  title_->setGeometry(24, 34, kWidth - 48, 22);
  title_->setStyleSheet(QStringLiteral("color: #d8e0e6; font-weight: bold;"));

  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("Edt_MacroName"));
  name_->setGeometry(24, 64, kWidth - 48, 28);
  // The validator has the field as its parent, so it is deleted with the field.
  name_->setValidator(new NameLengthValidator(name_));
  name_->setStyleSheet(
      QStringLiteral("QLineEdit { color: #d8e0e6; background: #0b0e11; border: 1px solid #3a4550; "
                     "padding: 0 4px; } QLineEdit:focus { border-color: #22d3ee; }"));
  // The buddy lets a mnemonic in the title, if the caption has one, move the focus to the field.
  title_->setBuddy(name_);

  // The two buttons sit evenly about the middle: kWidth / 2 is 177, so Confirm spans x 45..165 and
  // Cancel spans 189..309, with a 24-pixel gap centred in the dialog.
  confirm_ = DialogButton(this, QStringLiteral("IB_Confirm"), {kWidth / 2 - 132, 118, 120, 30});
  cancel_ = DialogButton(this, QStringLiteral("IB_Cancel"), {kWidth / 2 + 12, 118, 120, 30});
  // The cross goes in the top-right corner: x = 354 - 32 = 322 and the width is 30, which leaves a
  // 2-pixel margin on the right.
  close_ = DialogButton(this, QStringLiteral("IB_Close"), {kWidth - 32, 2, 30, 30});
  close_->SetCaption(QStringLiteral("\u00D7"));
  close_->setAccessibleName(QStringLiteral("Close"));
  connect(confirm_, &SkinButton::clicked, this, &MacroNameDialog::IB_ConfirmClick);
  connect(cancel_, &SkinButton::clicked, this, &MacroNameDialog::IB_CancelClick);
  connect(close_, &SkinButton::clicked, this, &MacroNameDialog::IB_CloseClick);
}

// Each opening empties the field and recentres the box, so a name typed before a close never
// carries over into the next New or Rename.
void MacroNameDialog::Open(const QString& title, const QString& confirm, const QString& cancel) {
  title_->setText(title);
  setWindowTitle(title);
  confirm_->SetCaption(confirm);
  cancel_->SetCaption(cancel);
  name_->clear();
  if (const QWidget* window = parentWidget()) {
    const QRect over = window->frameGeometry();
    // Subtracting half the fixed size from the frame's centre puts the middle of the box on the
    // middle of the main window, frame included.
    move(over.center() - QPoint(kWidth / 2, kHeight / 2));
  }
  show();
  // raise and activateWindow bring a box that is already shown but lies behind other windows to
  // the front before the field takes the keyboard.
  raise();
  activateWindow();
  name_->setFocus();
}

void MacroNameDialog::IB_ConfirmClick() {
  // The text is read before hide so that the signal carries what was typed. An empty field still
  // emits Confirmed, with an empty name.
  const QString name = name_->text();
  hide();
  emit Confirmed(name);
}

// Cancel keeps the box open: it only empties the field and gives it the focus again, so typing can
// start over.
void MacroNameDialog::IB_CancelClick() {
  name_->clear();
  name_->setFocus();
}

void MacroNameDialog::IB_CloseClick() { hide(); }

// Return, Enter and Escape are taken here rather than passed to QDialog, so that they run the same
// paths as Confirm and the close cross.
void MacroNameDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      IB_ConfirmClick();
      return;
    case Qt::Key_Escape:
      IB_CloseClick();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// The 2-pixel pen is drawn on a rectangle 1 pixel in from each edge, so the whole stroke stays
// inside the widget.
void MacroNameDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), kPanel);
  painter.setPen(QPen(kFrame, 2));
  painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

}  // namespace corvid::app
