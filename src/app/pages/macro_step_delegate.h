// SPDX-License-Identifier: MIT
#pragma once

#include <QStyledItemDelegate>

#include "app/skin/layout_style.h"

namespace corvid::app {

// The role of a step list item that holds its step line.
inline constexpr int kStepLineRole = Qt::UserRole + 1;

// Draws a step as the list shows it: the picture of its kind, then its text 45 pixels from the
// left, one item of the layout's height.
class StepDelegate final : public QStyledItemDelegate {
 public:
  StepDelegate(const LayoutStyle& style, QObject* parent)
      : QStyledItemDelegate(parent), style_(style) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), style_.macroNameHeight};
  }

 private:
  const LayoutStyle& style_;
};

}  // namespace corvid::app
