/*
 * Shows a 40-pixel status row of four named panels: colour depth, size, a stretching progress area
 * followed by the abort button, and the zoom box. An event filter on the zoom box turns Return or
 * Enter into zoomEntered with the parsed value, while showZoom writes a view's zoom back as a
 * rounded percentage. Clicks on the abort button are passed on as abortClicked.
 */
#include "app/StatusBar.h"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

#include "settings/Translation.h"

namespace lumo {
namespace {

// Each panel is a named widget with its own horizontal layout, 4-pixel side margins and 4-pixel
// spacing. Callers add to it through layout().
QWidget* panel(QWidget* parent, const char* name) {
  auto* w = new QWidget(parent);
  w->setObjectName(name);
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(4);
  return w;
}

}  // namespace

// For example, "150" and "150%" both give 150, while "", "%", "0", "-5" and "abc" give nothing.
// With "%%" only one sign is dropped, so "%" fails to parse and also gives nothing.
std::optional<int> zoomEntryValue(const QString& text) {
  QString s = text.trimmed();
  if (s.isEmpty() || s == QLatin1String("%")) return std::nullopt;
  if (s.endsWith('%')) s.chop(1);
  bool ok = false;
  const int value = s.toInt(&ok);
  if (!ok || value <= 0) return std::nullopt;
  return value;
}

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName("pnlStatus");
  setFixedHeight(40);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  QWidget* depth = panel(this, "pnStatusColorDepth");
  lblStatusColorDepth = new QLabel(depth);
  lblStatusColorDepth->setObjectName("lblStatusColorDepth");
  depth->layout()->addWidget(lblStatusColorDepth);
  depth->setMinimumWidth(230);

  QWidget* size = panel(this, "pnStatusSize");
  lblStatusSize = new QLabel(size);
  lblStatusSize->setObjectName("lblStatusSize");
  size->layout()->addWidget(lblStatusSize);
  size->setMinimumWidth(170);

  QWidget* bottom = panel(this, "PanelBottom");
  bottom->layout()->setContentsMargins(8, 8, 4, 8);
  ProgressBar1 = new QProgressBar(bottom);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setMaximumHeight(12);
  // The abort button belongs to the bar itself, not to the progress panel, and sits between that
  // panel and the zoom box. It starts hidden.
  btnAbort = new QToolButton(this);
  btnAbort->setObjectName("btnAbort");
  btnAbort->setFixedSize(37, 37);
  btnAbort->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
  btnAbort->setAutoRaise(true);
  btnAbort->hide();
  bottom->layout()->addWidget(ProgressBar1);

  QWidget* zoom = panel(this, "panStatusZoom");
  Label2 = new QLabel(zoom);
  Label2->setObjectName("Label2");
  EdZoom = new QLineEdit(QStringLiteral("100%"), zoom);
  EdZoom->setObjectName("EdZoom");
  EdZoom->setFixedWidth(64);
  // The filter lets the bar see key presses in the zoom box before the line edit handles them.
  EdZoom->installEventFilter(this);
  Label2->setBuddy(EdZoom);
  zoom->layout()->addWidget(Label2);
  zoom->layout()->addWidget(EdZoom);

  row->addWidget(depth);
  row->addWidget(size);
  row->addWidget(bottom, 1);
  row->addWidget(btnAbort);
  row->addWidget(zoom);
  connect(btnAbort, &QToolButton::clicked, this, &StatusBar::abortClicked);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EdZoom && event->type() == QEvent::KeyPress) {
    const auto key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Return and Enter are always consumed. An invalid entry emits nothing, and the text stays
      // as typed.
      if (const auto value = zoomEntryValue(EdZoom->text())) emit zoomEntered(*value);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void StatusBar::showValues(const QString& colorDepth, const QString& width, const QString& height) {
  // formatText fills each %s in order, for example width then height in "Size: %s x %s".
  lblStatusColorDepth->setText(" " + formatText(TranslateText("Color Depth: %s"), {colorDepth}));
  lblStatusSize->setText(" " + formatText(TranslateText("Size: %s x %s"), {width, height}));
}

// Rounded to the nearest whole percent; for example, 66.7 shows as "67%".
void StatusBar::showZoom(double percent) { EdZoom->setText(QString::number(std::lround(percent)) + '%'); }

void StatusBar::setProgress(int percent) {
  // A value of 100 or more resets the bar to 0, so a finished operation leaves it empty. repaint()
  // draws at once instead of scheduling an update.
  ProgressBar1->setValue(percent >= 100 ? 0 : percent);
  ProgressBar1->repaint();
}

}  // namespace lumo
