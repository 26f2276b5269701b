// SPDX-License-Identifier: MIT
#include "app/skin/skin_picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/skin/skin.h"

namespace corvid::app {

// Clickable pictures take focus by Tab and by click and show a pointing hand; decorations and
// backgrounds never take focus.
SkinPicture::SkinPicture(const Skin& skin, const QString& name, Role role, QWidget* parent)
    : QAbstractButton(parent), skin_(skin), role_(role) {
  setObjectName(name);
  if (role_ == Role::kClickable) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  } else {
    setFocusPolicy(Qt::NoFocus);
  }
  // Only decorations let the mouse through; a background keeps its presses so that mousePressEvent
  // can report them.
  if (role_ == Role::kDecoration) setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SkinPicture::SetPicture(const QString& skinName) {
  skinName_ = skinName;
  // The widget takes the picture's device-independent size, so a pixmap with a device pixel ratio
  // of 2 takes half its pixel size; a picture that cannot be found leaves the current size as it
  // was.
  picture_ = skin_.Picture(skinName);
  if (!picture_.isNull()) resize(picture_.deviceIndependentSize().toSize());
  update();
}

QSize SkinPicture::sizeHint() const {
  // Without a picture the hint is a fixed 16 x 16.
  return picture_.isNull() ? QSize(16, 16) : picture_.deviceIndependentSize().toSize();
}

void SkinPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!picture_.isNull()) {
    if (role_ == Role::kBackground) {
      // A background is stretched over the whole widget; every other picture is drawn once, at its
      // own size, from the top-left corner.
      painter.drawPixmap(rect(), picture_);
    } else {
      painter.drawPixmap(0, 0, picture_);
    }
  }
  if (hasFocus() && keyboardFocus_) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    // The dotted ring is drawn one pixel short on the right and bottom so that it stays inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void SkinPicture::mousePressEvent(QMouseEvent* event) {
  // A background takes every press without passing it on, so it is never pressed or clicked as a
  // button; only the left button sends the signal.
  if (role_ == Role::kBackground) {
    if (event->button() == Qt::LeftButton) emit BackgroundPressed();
    event->accept();
    return;
  }
  QAbstractButton::mousePressEvent(event);
}

namespace {

QAccessibleInterface* SkinAccessibleFactory(const QString& className, QObject* object) {
  // The factory answers only for this class; returning null for clickable pictures leaves them
  // with the interface Qt gives buttons.
  if (className != QLatin1String("corvid::app::SkinPicture")) return nullptr;
  auto* picture = static_cast<SkinPicture*>(object);
  if (picture->PictureRole() == SkinPicture::Role::kClickable) return nullptr;
  return new QAccessibleWidget(picture, QAccessible::Graphic);
}

}  // namespace

void InstallSkinAccessibility() {
  // Repeated calls install the factory only once.
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(SkinAccessibleFactory);
}

}  // namespace corvid::app

namespace corvid::app {

void SkinPicture::focusInEvent(QFocusEvent* event) {
  // The ring shows where the keyboard is, not where the pointer clicked.
  keyboardFocus_ =
      event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  // The base handler repaints the widget, which draws the ring when keyboardFocus_ was set.
  QAbstractButton::focusInEvent(event);
}

}  // namespace corvid::app
