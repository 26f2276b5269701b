// SPDX-License-Identifier: MIT
#include "app/pages/control_factory.h"

namespace corvid::app {

SkinPicture* ControlFactory::Picture(QWidget* parent, const QString& name, const QString& skinName,
                                     SkinPicture::Role role) {
  // The picture is constructed with the factory's skin and its name. A picture is set only when a
  // skin name is given.
  auto* picture = Add(new SkinPicture(skin_, name, role, parent));
  if (!skinName.isEmpty()) picture->SetPicture(skinName);
  return picture;
}

SkinButton* ControlFactory::Button(QWidget* parent, SkinButton::Type type, const QString& name) {
  return Add(new SkinButton(type, name, parent));
}

QLabel* ControlFactory::Caption(QWidget* parent, const QString& name, const QString& text) {
  auto* label = new QLabel(text, parent);
  // The object name is set before Add, so the control already carries its name when it is added.
  label->setObjectName(name);
  Add(label);
  // The caption lets mouse events pass through to whatever lies under it. adjustSize then fits it
  // to its initial text.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->adjustSize();
  return label;
}

QLineEdit* ControlFactory::Edit(QWidget* parent, const QString& name, QSize size) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  Add(edit);
  edit->resize(size);
  // The accessible name defaults to the object name, and callers such as the Advanced page replace
  // it with words.
  edit->setAccessibleName(name);
  // The built-in look of an edit field on the dark pages; a layout colours some of them.
  edit->setStyleSheet(
      QStringLiteral("QLineEdit { color: #d8e0e6; background: #15191e; border: 1px solid #3a4550; "
                     "padding: 0 3px; }"
                     "QLineEdit:focus { border-color: #22d3ee; }"));
  return edit;
}

QListWidget* ControlFactory::List(QWidget* parent, const QString& name, QSize size) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  Add(list);
  list->resize(size);
  // Lists are drawn without a frame, which leaves their look to the page behind them.
  list->setFrameShape(QFrame::NoFrame);
  list->setAccessibleName(name);
  return list;
}

QComboBox* ControlFactory::Combo(QWidget* parent, const QString& name, QSize size) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  Add(combo);
  combo->resize(size);
  return combo;
}

QWidget* ControlFactory::Group(QWidget* parent, const QString& name, QRect geometry) {
  auto* group = new QWidget(parent);
  group->setObjectName(name);
  Add(group);
  // A group is placed at the given geometry at once. Other controls only get a size here, or none.
  group->setGeometry(geometry);
  return group;
}

QWidget* ControlFactory::Swatch(QWidget* parent, const QString& name) {
  auto* swatch = new QWidget(parent);
  swatch->setObjectName(name);
  Add(swatch);
  // Auto-fill paints the widget's palette background, which is how a swatch shows its colour.
  // Mouse events pass through it.
  swatch->setAutoFillBackground(true);
  swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
  return swatch;
}

}  // namespace corvid::app
