// SPDX-License-Identifier: MIT
#include "app/skin/skin_button.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>

namespace corvid::app {

// Narrows the font's stretch by the ratio of room to needed width, but never below narrowest. 150
// pixels needed in 120 of room gives 80. 200 in 120 gives 60, which becomes 80 when narrowest is
// 80. Text that already fits, or a zero width, leaves the font as it is.
QFont NarrowedToFit(QFont font, int needed, int room, int narrowest) {
  if (needed > room && needed > 0 && room > 0) {
    font.setStretch(std::max(narrowest, 100 * room / needed));
  }
  return font;
}

SkinButton::SkinButton(Type type, const QString& name, QWidget* parent)
    : QAbstractButton(parent), type_(type) {
  setObjectName(name);
  // StrongFocus lets the button take focus both by Tab and by click.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  if (type_ == Type::kPlain) SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void SkinButton::SetCaption(const QString& caption) {
  caption_ = caption;
  // A new caption also replaces any text set earlier with SetShownText.
  shown_ = caption;
  // The caption is what a screen reader says; '&' must not turn into a keyboard mnemonic.
  setAccessibleName(caption);
  update();
}

// Changes only the painted text; the accessible name stays the caption.
void SkinButton::SetShownText(const QString& text) {
  shown_ = text;
  update();
}

void SkinButton::SetTextColour(const QColor& colour) {
  textColour_ = colour;
  update();
}

void SkinButton::SetBackground(const QColor& colour) {
  background_ = colour;
  update();
}

void SkinButton::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void SkinButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // An invalid background colour means nothing is filled.
  if (background_.isValid()) painter.fillRect(rect(), background_);
  // Left-aligned text is inset 4 pixels from the left edge.
  const QRect area = rect().adjusted(alignment_ & Qt::AlignLeft ? 4 : 0, 0, 0, 0);
  QFont shownFont = font();
  // Only plain buttons narrow their text to fit, down to 80% stretch.
  if (type_ == Type::kPlain) {
    shownFont = NarrowedToFit(shownFont, QFontMetrics(shownFont).horizontalAdvance(shown_),
                              area.width(), 80);
  }
  painter.setFont(shownFont);
  // A disabled button draws its text in the same colour, darkened.
  painter.setPen(isEnabled() ? textColour_ : textColour_.darker(170));
  painter.drawText(area, static_cast<int>(alignment_ | Qt::TextSingleLine), shown_);
  if (ShowsFocusRing()) {
    painter.setPen(QPen(textColour_, 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

void SkinButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  // Emitted after the base class has handled the event.
  emit Entered();
}

void SkinButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  emit Left();
}

}  // namespace corvid::app

namespace corvid::app {

void SkinButton::focusInEvent(QFocusEvent* event) {
  // The ring shows where the keyboard is, not where the pointer clicked.
  keyboardFocus_ =
      event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  // The flag is set before the base handler runs, so the repaint that follows the focus change
  // already sees it.
  QAbstractButton::focusInEvent(event);
}

}  // namespace corvid::app
