/*
 * Shows a fixed-size panel with the program logo, a centred drop hint and side-by-side Open and
 * Create buttons. paintEvent draws a dashed rounded frame around the hint's current rectangle. The
 * constructor calls translate once, and translate can be called again to apply a new language.
 */
#include "app/StartScreen.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/Translation.h"

namespace lumo {

StartScreen::StartScreen(QWidget* parent) : QWidget(parent) {
  setObjectName("panStartScreen");
  // The fixed 420 × 330 size means no surrounding layout ever stretches the panel.
  setFixedSize(420, 330);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(18);
  logo_ = new QLabel(this);
  logo_->setPixmap(QIcon(QStringLiteral(":/app/lumora.svg")).pixmap(96, 96));
  logo_->setAlignment(Qt::AlignCenter);
  hint_ = new QLabel(this);
  hint_->setObjectName("lblDropHint");
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setMinimumHeight(90);
  hint_->setStyleSheet("color: #b8b8b8; font-size: 11pt;");
  btnStartOpen = new QPushButton(this);
  btnStartOpen->setObjectName("btnStartOpen");
  btnStartCreate = new QPushButton(this);
  btnStartCreate->setObjectName("btnStartCreate");
  for (QPushButton* b : {btnStartOpen, btnStartCreate}) b->setMinimumSize(120, 32);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnStartOpen);
  buttons->addSpacing(12);
  buttons->addWidget(btnStartCreate);
  buttons->addStretch();
  column->addWidget(logo_);
  column->addWidget(hint_);
  column->addLayout(buttons);
  translate();
}

void StartScreen::translate() {
  // "..." is added after translating, so it never becomes part of the text being translated.
  hint_->setText(TranslateText("Drag and drop any files here"));
  btnStartOpen->setText(TranslateText("Open") + "...");
  btnStartCreate->setText(TranslateText("Create") + "...");
}

void StartScreen::paintEvent(QPaintEvent*) {
  // The dashed rounded frame around the drop hint.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0x80, 0x80, 0x80), 1.5, Qt::DashLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The frame follows the hint label wherever the layout puts it. It is inset by half a pixel on
  // each side, with 12-pixel corner radii.
  p.drawRoundedRect(QRectF(hint_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace lumo
