// SPDX-License-Identifier: MIT
#include "app/pages/macro_step_delegate.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace corvid::app {
namespace {

const QColor kGrey(114, 113, 113);

// The small picture left of a step, by its kind digit: a clock for a delay, arrows down and up
// for a press and a release, blue arrows for pointer moves, brackets for the repeated block.
void DrawStepIcon(QPainter& painter, QRectF box, int kind) {
  // The save here and the restore at the end keep the translation, rotation and pens of the icon
  // from reaching the text that paint draws afterwards.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The arrow is drawn pointing up around the box centre and then turned by angle degrees
  // clockwise: 180 points it down (press), 0 up (release), 90 right, 270 left.
  const auto arrow = [&](const QColor& colour, qreal angle) {
    painter.translate(box.center());
    painter.rotate(angle);
    // s is half the box width less one, so a 20-pixel box gives s = 9: the tip sits 9 above the
    // centre, the head's shoulders 7.2 to each side, and the shaft is 5.4 wide and runs down to 9
    // below.
    const qreal s = box.width() / 2 - 1;
    QPainterPath path;
    path.moveTo(0, -s);
    path.lineTo(s * 0.8, 0);
    path.lineTo(s * 0.3, 0);
    path.lineTo(s * 0.3, s);
    path.lineTo(-s * 0.3, s);
    path.lineTo(-s * 0.3, 0);
    path.lineTo(-s * 0.8, 0);
    path.closeSubpath();
    painter.fillPath(path, colour);
  };
  const QColor press(0x34, 0xd3, 0x99);
  const QColor release(0xfb, 0x92, 0x3c);
  const QColor move(0x22, 0xd3, 0xee);
  const QColor repeat(0xa7, 0x8b, 0xfa);
  switch (kind) {
    case 0: {
      // The clock's pen widens with the box (a 20-pixel box gives a width of 3). One hand runs
      // from the centre to 3 short of the face's top, the other to 4 short of its right edge.
      painter.setPen(QPen(QColor(0xfb, 0xbf, 0x24), box.width() / 10 + 1));
      const QRectF face = box.adjusted(2, 2, -2, -2);
      painter.drawEllipse(face);
      painter.drawLine(face.center(), face.center() - QPointF(0, face.height() / 2 - 3));
      painter.drawLine(face.center(), face.center() + QPointF(face.width() / 2 - 4, 0));
      break;
    }
    case 1:
      arrow(press, 180);
      break;
    case 2:
      arrow(release, 0);
      break;
    case 3:
      arrow(move, 90);
      break;
    case 4:
      arrow(move, 270);
      break;
    case 5:
      arrow(move, 180);
      break;
    case 6:
      arrow(move, 0);
      break;
    case 7:
    // Kind 7 puts the bracket's upright on the left and kind 8 on the right. The top and bottom
    // arms run from the upright to the box centre.
    case 8: {
      painter.setPen(QPen(repeat, box.width() / 8 + 1));
      const QRectF inner = box.adjusted(4, 3, -4, -3);
      const qreal x = kind == 7 ? inner.left() : inner.right();
      const qreal end = kind == 7 ? inner.center().x() : inner.center().x();
      painter.drawLine(QPointF(x, inner.top()), QPointF(x, inner.bottom()));
      painter.drawLine(QPointF(x, inner.top()), QPointF(end, inner.top()));
      painter.drawLine(QPointF(x, inner.bottom()), QPointF(end, inner.bottom()));
      break;
    }
    // Any other kind lands here, including the -1 that paint passes for an empty line or a first
    // character that is not a digit.
    default:
      painter.setPen(kGrey);
      painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
      break;
  }
  painter.restore();
}

}  // namespace

// The icon comes from the raw step line stored under kStepLineRole, while the text comes from the
// display role, so the two can differ.
void StepDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const QString line = index.data(kStepLineRole).toString();
  // QChar::digitValue gives -1 for a non-digit, which DrawStepIcon draws as a question mark.
  const int kind = line.isEmpty() ? -1 : line.at(0).digitValue();
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const QRect rect = option.rect;
  painter->fillRect(rect, selected ? option.palette.highlight().color() : style_.macroBack);
  // The icon is a square 2 pixels in from the top and left. A 24-pixel row gives a 20-pixel
  // square, and a row 8 pixels or less still gets a 4-pixel one.
  const int side = std::max(rect.height() - 4, 4);
  DrawStepIcon(*painter, QRectF(rect.left() + 2, rect.top() + 2, side, side), kind);
  painter->setPen(selected ? option.palette.highlightedText().color() : style_.macroText);
  painter->setFont(option.font);
  // The 45-pixel indent leaves room for the icon, and the text is centred vertically in the row.
  painter->drawText(rect.adjusted(45, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    index.data(Qt::DisplayRole).toString());
}

}  // namespace corvid::app
