#pragma once
// What a view last drew of its picture, kept so that what is drawn over the picture (a
// rubber band, a measure, grips) can change without the picture being composed again.
// Only the parts asked for as such are taken from it; every other paint composes anew.
#include <functional>

#include <QImage>
#include <QRegion>

class QPainter;

namespace lumo {

class ViewFrame {
 public:
  // The frame takes the viewport's size; a new size makes every part stale.
  void resize(const QSize& size);
  QSize size() const { return image_.size(); }
  // The picture changed in `area` (viewport coordinates): drawn again when next shown.
  void invalidate(const QRegion& area) { stale_ += area; }
  void invalidateAll() { stale_ = QRegion(image_.rect()); }
  const QRegion& stale() const { return stale_; }
  // Only what is drawn over the picture changed in `area`: the next paint there takes
  // the picture from the frame, unless it is stale.
  void keep(const QRegion& area) { kept_ += area; }
  // The picture moved by (dx, dy) on screen: the frame moves with it and the strip it
  // uncovers becomes stale.
  void scroll(int dx, int dy);
  // Draws the picture in `area` with `draw` (which paints rectangles of the frame through
  // the painter given) except where it is kept and not stale, then copies `area` from
  // the frame with `painter`.
  void show(QPainter& painter, const QRegion& area, const std::function<void(QPainter&, const QRect&)>& draw);

 private:
  QImage image_;
  QRegion stale_;
  QRegion kept_;
};

}  // namespace lumo
