#pragma once
// A shown view of a pattern picture, for the view's tests.
#include <gtest/gtest.h>

#include <memory>

#include "ViewTestPictures.h"
#include "engine/view/ImageView.h"

namespace lumo {

class ViewFixture : public ::testing::Test {
 public:  // the gestures of the case tables reach in
  // A view whose viewport is exactly `area` (no scroll bars, no rulers), showing `picture`.
  void makeView(QSize picture, QSize area = QSize(300, 200)) {
    stack = patternStack(picture);
    view = std::make_unique<ImageView>();
    view->setScrollBarsAlwaysVisible(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(area);
    view->setLayers(&stack);
    view->show();
  }
  void expectNear(QPointF a, QPointF b, double tolerance) {
    EXPECT_NEAR(a.x(), b.x(), tolerance);
    EXPECT_NEAR(a.y(), b.y(), tolerance);
  }

  LayerStack stack;
  std::unique_ptr<ImageView> view;
};

}  // namespace lumo
