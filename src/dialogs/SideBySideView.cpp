/*
 * Holds two ImageViews in a horizontal splitter, and each view's viewChanged copies its zoom and
 * scroll position onto the other through follow.
 */
#include "dialogs/SideBySideView.h"

#include <QScrollBar>

#include "engine/view/ImageView.h"

namespace lumo {

SideBySideView::SideBySideView(QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), left_(new ImageView(this)), right_(new ImageView(this)) {
  left_->setObjectName("ImageEnViewLeft");
  right_->setObjectName("ImageEnViewRight");
  setChildrenCollapsible(false);
  setHandleWidth(6);
  // Setting the other view's zoom and scroll bars emits its own viewChanged. following_ makes that
  // echo return at once instead of copying back.
  connect(left_, &ImageView::viewChanged, this, [this] { follow(left_, right_); });
  connect(right_, &ImageView::viewChanged, this, [this] { follow(right_, left_); });
}

void SideBySideView::setPictures(LayerStack* left, LayerStack* right) {
  left_->setLayers(left);
  right_->setLayers(right);
}

void SideBySideView::fit() {
  left_->fit();
  follow(left_, right_);
}

void SideBySideView::follow(ImageView* from, ImageView* to) {
  if (following_) return;
  following_ = true;
  // The zoom is set first so that the scroll values fall within the new zoom's range.
  if (to->zoom() != from->zoom()) to->setZoom(from->zoom());
  to->horizontalScrollBar()->setValue(from->horizontalScrollBar()->value());
  to->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
  following_ = false;
}

}  // namespace lumo
