// Where turned layers lie, which layer a click takes, and what the layer tool's drags of
// grips and turns make of a layer.
#include <gtest/gtest.h>

#include "engine/layers/LayerGeometry.h"

namespace lumo {
namespace {

std::unique_ptr<Layer> boxLayer(QRectF rect, double rotate = 0) {
  auto layer = createLayer(LayerKind::ielkShape);
  layer->setRect(rect);
  layer->fRotate = rotate;
  return layer;
}

void expectNear(QPointF a, QPointF b, double tolerance = 1e-9) {
  EXPECT_NEAR(a.x(), b.x(), tolerance) << "x";
  EXPECT_NEAR(a.y(), b.y(), tolerance) << "y";
}

TEST(LayerGeometry, ATurnedLayerTurnsCounterClockwiseAboutItsCentre) {
  // 100 x 40 at (100, 100), turned a quarter: it stands upright about (150, 120).
  const auto layer = boxLayer(QRectF(100, 100, 100, 40), 90);
  const auto corners = layerCorners(*layer);
  expectNear(corners[0], QPointF(130, 170));  // the top left corner went down to the left
  expectNear(corners[1], QPointF(130, 70));   // the top right corner went up
  expectNear(corners[2], QPointF(170, 70));
  expectNear(corners[3], QPointF(170, 170));
  const QRectF bounds = layerBounds(*layer);
  expectNear(bounds.topLeft(), QPointF(130, 70));
  expectNear(bounds.bottomRight(), QPointF(170, 170));
  // A point of the picture goes into the layer's own rectangle and back.
  for (QPointF p : {QPointF(131, 168), QPointF(150, 120), QPointF(0, 0)})
    expectNear(layerPoint(*layer, toLayerFrame(*layer, p).x() / 100, toLayerFrame(*layer, p).y() / 40), p, 1e-9);
  EXPECT_TRUE(layerContains(*layer, QPointF(150, 75)));
  EXPECT_FALSE(layerContains(*layer, QPointF(110, 120)));  // inside the unturned box only
  // A rotation centre other than the middle turns about that point.
  layer->fRotateCenterX = 0, layer->fRotateCenterY = 0;
  expectNear(layerCorners(*layer)[0], QPointF(100, 100));
  expectNear(layerCorners(*layer)[1], QPointF(100, 0));
}

TEST(LayerGeometry, AClickTakesTheTopmostVisibleSelectableLayerThatIsNoMask) {
  LayerStack stack;
  stack.add(boxLayer(QRectF(0, 0, 400, 300)));
  stack.add(boxLayer(QRectF(10, 10, 100, 100)));        // 1
  stack.add(boxLayer(QRectF(50, 50, 100, 100)));        // 2
  stack.add(boxLayer(QRectF(50, 50, 100, 100)));        // 3: hidden
  stack.add(boxLayer(QRectF(50, 50, 100, 100)));        // 4: a mask
  stack.add(boxLayer(QRectF(50, 50, 100, 100)));        // 5: not selectable
  stack.add(boxLayer(QRectF(200, 100, 100, 20), 90));  // 6: turned upright about (250, 110)
  stack.at(3).fVisible = false;
  stack.at(4).fIsMask = true;
  stack.at(5).fSelectable = false;
  struct Case {
    QPointF at;
    bool withBackground;
    int layer;
  } cases[] = {
      {{20, 20}, false, 1},  {{60, 60}, false, 2},   {{130, 130}, false, 2}, {{300, 250}, false, -1},
      {{300, 250}, true, 0}, {{250, 65}, false, 6},  {{210, 110}, false, -1},  // the unturned box is empty
  };
  for (const Case& c : cases) EXPECT_EQ(layerAt(stack, c.at, c.withBackground), c.layer) << c.at.x() << "," << c.at.y();

  // A rubber band takes the layers whose turned box it touches.
  EXPECT_EQ(layersMeeting(stack, QRectF(0, 0, 30, 30), false), std::vector<int>({1}));
  EXPECT_EQ(layersMeeting(stack, QRectF(140, 140, -40, -40), false), std::vector<int>({1, 2}));
  EXPECT_EQ(layersMeeting(stack, QRectF(205, 95, 10, 10), false), std::vector<int>());  // beside the turned box
  EXPECT_EQ(layersMeeting(stack, QRectF(245, 60, 10, 10), false), std::vector<int>({6}));
  EXPECT_EQ(layersMeeting(stack, QRectF(390, 290, 5, 5), true), std::vector<int>({0}));
}

TEST(LayerGeometry, GroupsComeWholeWithAnyOfTheirLayers) {
  LayerStack stack;
  for (int group : {0, 2, 0, 2, 3, 3}) {
    stack.add(boxLayer(QRectF(0, 0, 10, 10)));
    stack.at(stack.count() - 1).fGroupIndex = group;
  }
  EXPECT_EQ(withGroups(stack, {3}), std::vector<int>({1, 3}));
  EXPECT_EQ(withGroups(stack, {2, 5}), std::vector<int>({2, 4, 5}));
  EXPECT_EQ(withGroups(stack, {0}), std::vector<int>({0}));
}

TEST(LayerGeometry, AGripDraggedResizesWithTheOppositeSideHeld) {
  // 100 x 50 at (10, 20).
  struct Case {
    LayerGrip grip;
    QPointF pointer;
    bool keepAspect;
    QRectF result;
  } cases[] = {
      {LayerGrip::BottomRight, {160, 80}, false, {10, 20, 150, 60}},
      {LayerGrip::BottomRight, {160, 80}, true, {10, 20, 150, 75}},   // the larger change leads
      {LayerGrip::BottomRight, {60, 120}, true, {10, 20, 200, 100}},  // here the height's
      {LayerGrip::TopLeft, {-40, 0}, false, {-40, 0, 150, 70}},
      {LayerGrip::TopLeft, {-40, 0}, true, {-40, -5, 150, 75}},
      {LayerGrip::Right, {60, 500}, false, {10, 20, 50, 50}},  // a side grip changes one side
      {LayerGrip::Right, {60, 500}, true, {10, 33, 50, 25}},   // ...and with the ratio the other about its middle
      {LayerGrip::Top, {500, 0}, false, {10, 0, 100, 70}},
      {LayerGrip::Left, {200, 40}, false, {109, 20, 1, 50}},  // past the opposite side: one pixel
  };
  for (const Case& c : cases) {
    const auto before = boxLayer(QRectF(10, 20, 100, 50));
    auto layer = before->clone();
    resizeLayer(*layer, *before, c.grip, c.pointer, c.keepAspect);
    EXPECT_EQ(layer->rect(), c.result) << int(c.grip) << " aspect " << c.keepAspect;
  }
}

TEST(LayerGeometry, ATurnedLayerResizesInItsOwnDirections) {
  // Turned a quarter: its "right" side points up on the picture. Dragging the right grip
  // 30 pixels further up makes it 30 longer, its left side staying where it was.
  const auto before = boxLayer(QRectF(100, 100, 100, 40), 90);
  auto layer = before->clone();
  const QPointF heldLeft = layerPoint(*before, 0, 0.5);
  const QPointF right = layerPoint(*before, 1, 0.5);
  resizeLayer(*layer, *before, LayerGrip::Right, right + QPointF(0, -30), false);
  EXPECT_DOUBLE_EQ(layer->Width, 130);
  EXPECT_DOUBLE_EQ(layer->Height, 40);
  expectNear(layerPoint(*layer, 0, 0.5), heldLeft, 1e-9);
  expectNear(layerPoint(*layer, 1, 0.5), right + QPointF(0, -30), 1e-9);
}

TEST(LayerGeometry, TurnAnglesAndSnapping) {
  const QPointF c(100, 100);
  EXPECT_NEAR(turnAngle(c, {200, 100}, {100, 0}), 90, 1e-9);     // right to up: counter-clockwise
  EXPECT_NEAR(turnAngle(c, {200, 100}, {100, 200}), -90, 1e-9);  // right to down
  EXPECT_NEAR(turnAngle(c, {0, 101}, {0, 99}), -1.1459, 1e-3);   // across the far side, not 358
  EXPECT_DOUBLE_EQ(normalizedAngle(-90), 270);
  EXPECT_DOUBLE_EQ(normalizedAngle(725), 5);
  EXPECT_DOUBLE_EQ(snapped(14, 10), 10);
  EXPECT_DOUBLE_EQ(snapped(15, 10), 20);
  EXPECT_DOUBLE_EQ(snapped(-14, 10), -10);
  EXPECT_DOUBLE_EQ(snapped(14, 0), 14);
}

TEST(LayerGeometry, WhatALayerDrawsReachesAsFarAsItsShadow) {
  auto layer = boxLayer(QRectF(100, 100, 50, 50));
  EXPECT_EQ(layerPaintBounds(*layer), QRectF(99, 99, 52, 52));
  layer->SoftShadow.Enabled = true;
  layer->SoftShadow.Radius = 10;
  layer->SoftShadow.OffsetX = 20;
  layer->SoftShadow.OffsetY = -5;
  const QRectF bounds = layerPaintBounds(*layer);
  EXPECT_LE(bounds.left(), 99);
  EXPECT_GE(bounds.right(), 150 + 20 + 10);
  EXPECT_LE(bounds.top(), 100 - 5 - 10);
}

}  // namespace
}  // namespace lumo
