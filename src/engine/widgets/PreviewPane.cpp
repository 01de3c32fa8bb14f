/*
 * Shows the picture before and after the effect in two image views, each under its caption. Each
 * Side owns the LayerStack its view points at. setOriginal and setResult replace that stack and
 * repoint the view, and original() and result() read the background layer back. Every resize is
 * signalled so the owner can reduce its pictures for the new room.
 */
#include "engine/widgets/PreviewPane.h"

#include <QGridLayout>
#include <QLabel>

#include "engine/view/ImageView.h"
#include "engine/view/tools/HandTool.h"

namespace lumo {

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PreviewPane"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  int column = 0;
  // The first pair becomes column 0 (original) and the second becomes column 1 (result).
  for (auto [side, name] : {std::pair{&original_, "viewOriginal"}, std::pair{&result_, "viewResult"}}) {
    side->caption = new QLabel(this);
    side->view = new ImageView(this);
    side->view->setObjectName(QString::fromLatin1(name));
    side->view->setBackgroundOuter(palette().color(QPalette::Base));
    side->view->setChessboard(true);
    side->view->setAutoShrink(true);
    side->view->setScrollBarsAlwaysVisible(false);
    side->view->setWheelZoomInverted(true);
    side->view->setTool(std::make_unique<HandTool>());
    side->view->setMinimumSize(160, 120);
    // The view keeps a pointer to the layers stored inside this pane's own Side, so the stack
    // lives as long as the pane.
    side->view->setLayers(&side->layers);
    grid->addWidget(side->caption, 0, column);
    grid->addWidget(side->view, 1, column++);
  }
  grid->setRowStretch(1, 1);
}

void PreviewPane::show(Side& side, const Bitmap& picture) {
  side.layers = pictureStack(picture);
  // The view is pointed at the stack again after the assignment so that it picks up the new
  // content.
  side.view->setLayers(&side.layers);
}

Bitmap PreviewPane::shown(const Side& side) {
  const ImageLayer* picture = side.layers.background();
  // An empty stack gives a null Bitmap.
  return picture ? picture->bitmap : Bitmap();
}

void PreviewPane::setOriginal(const Bitmap& picture) { show(original_, picture); }
void PreviewPane::setResult(const Bitmap& picture) { show(result_, picture); }
Bitmap PreviewPane::original() const { return shown(original_); }
Bitmap PreviewPane::result() const { return shown(result_); }

// Uses the result view's viewport, the area a reduced result will be shown in.
QSize PreviewPane::pictureBox() const { return result_.view->viewport()->size(); }

void PreviewPane::retranslate(const Translate& translate) {
  original_.caption->setText(translated(translate, QStringLiteral("Original")));
  result_.caption->setText(translated(translate, QStringLiteral("Result")));
}

void PreviewPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Fires at every resize step; the owner is expected to wait for the size to settle.
  emit boxChanged();
}

}  // namespace lumo
