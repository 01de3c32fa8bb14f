/*
 * Gives the whole application a dark look: the Fusion style when it can be created, and one
 * palette built here and set application-wide, with grey text in disabled widgets.
 */
#include "app/DarkStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace lumo {

void applyDarkStyle(QApplication& app) {
  // If Fusion cannot be created, the current style stays and only the palette changes.
  if (QStyle* fusion = QStyleFactory::create("Fusion")) app.setStyle(fusion);
  QPalette p;
  const QColor text(0xE6, 0xE6, 0xE6), disabled(0x7A, 0x7A, 0x7A);
  p.setColor(QPalette::Window, kWindowDark);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, QColor(0x1B, 0x1C, 0x1D));
  p.setColor(QPalette::AlternateBase, QColor(0x2A, 0x2B, 0x2D));
  p.setColor(QPalette::ToolTipBase, QColor(0x30, 0x31, 0x33));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, kButtonFace);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Light, QColor(0x4A, 0x4B, 0x4D));
  p.setColor(QPalette::Midlight, QColor(0x3C, 0x3D, 0x3F));
  p.setColor(QPalette::Mid, QColor(0x2B, 0x2C, 0x2E));
  p.setColor(QPalette::Dark, QColor(0x18, 0x19, 0x1A));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Highlight, kSelectionFill);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(0x6A, 0xA9, 0xE9));
  p.setColor(QPalette::PlaceholderText, disabled);
  // Only these three text roles get a separate disabled colour; every other role keeps the colour
  // set above in all groups, the disabled group included.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  app.setPalette(p);
}

}  // namespace lumo
