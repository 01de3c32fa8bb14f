#pragma once
#include <QAbstractScrollArea>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QTimer>

#include "engine/layers/LayerStack.h"
#include "engine/render/ResampleFilter.h"
#include "engine/selection/SelectionMask.h"
#include "engine/view/MarchingAnts.h"
#include "engine/view/ViewRenderer.h"

namespace lumo {

class RulerBand;

// The view of one version: its layers composed, zoomed and scrolled, over a chessboard
// where they are transparent, with the outer colour around them and optional rulers.
// It redraws only what changed and what is visible, composing those parts anew.
class ImageView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // What viewChanged reports.
  enum ViewChange : int { ViewScrolled = 0, ViewZoomed = 1, ViewResized = 2 };
  // What the left mouse button does: drag the picture, or zoom in at the click (zoom
  // out with the right button or with Shift).
  enum MouseInteract : int { miScroll = 0, miZoom = 1 };
  static constexpr double kMinZoom = 0.1, kMaxZoom = 10000;  // percent
  static constexpr double kWheelStep = 1.25;                 // zoom factor of one wheel notch
  static constexpr double kClickZoomStep = 1.5;              // zoom factor of one click in miZoom
  static constexpr int kRulerSize = 27;                      // pixels
  static constexpr int kRestMilliseconds = 200;              // before a delayed filter applies
  // What the left mouse button does: drag the picture, or click to zoom in at the mouse
  // (the right button zooms out).
  enum class MouseInteraction { Scroll, Zoom };

  explicit ImageView(QWidget* parent = nullptr);
  ~ImageView() override;

  void setLayers(LayerStack* layers);  // shown, not owned; nullptr shows nothing
  LayerStack* layers() const { return layers_; }
  void setColorProfile(const QByteArray& icc);  // the picture's embedded profile; empty = sRGB

  // After a change: everything (structure, several layers), one layer (its pixels or
  // properties), or a region of the picture (its coordinates) whose pixels changed, in
  // the layer `layer` when the caller knows which (-1: any). Each redraws what is visible.
  void updateImage();
  void updateLayer(int index);
  void updateRegion(const QRect& imageRect, int layer = -1);
  // The selection whose outline is drawn over the picture (shown, not owned; nullptr or
  // an empty one: none). Set it again after the mask changed.
  void setSelection(const SelectionMask* selection);
  const SelectionMask* selection() const { return selection_; }

  double zoom() const { return zoom_; }                // percent
  void setZoom(double percent);                        // keeps the point at the centre of the view
  void zoomAt(double percent, const QPoint& viewPos);  // keeps the picture point under viewPos
  void fit();                                          // the whole picture fits in the view, small ones enlarged
  void setAutoShrink(bool on);                         // pictures larger than the view are fitted when set
  bool autoShrink() const { return autoShrink_; }
  void setAutoFit(bool on);                            // every picture is fitted, small ones enlarged, when set
  bool autoFit() const { return autoFit_; }
  void setZoomFilter(ResampleFilter filter, bool delayed);
  ResampleFilter zoomFilter() const { return filter_; }
  bool zoomFilterDelayed() const { return delayed_; }
  void setBackgroundOuter(const QColor& colour);
  QColor backgroundOuter() const { return renderer_.outerColor(); }
  void setChessboard(bool on);
  bool chessboard() const { return renderer_.chessboard(); }
  void setRulers(bool visible);
  bool rulersVisible() const { return rulers_; }
  void setRulerFont(const QFont& font);
  QFont rulerFont() const { return rulerFont_; }
  void setScrollBarsAlwaysVisible(bool on);
  bool scrollBarsAlwaysVisible() const { return horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn; }
  void setWheelZoomInverted(bool on) { wheelInverted_ = on; }
  bool wheelZoomInverted() const { return wheelInverted_; }
  // Also shows the interaction's cursor over the picture: a hand, or a magnifier.
  void setMouseInteract(MouseInteract interact);
  MouseInteract mouseInteract() const { return interact_; }

  // Turns the background picture a quarter turn without resampling (a fast rotation);
  // meant for views of a single picture such as previews.
  void rotate90(bool clockwise);

  // Viewport coordinates to picture coordinates and back.
  QPointF viewToImage(const QPoint& viewPos) const;
  QPointF imageToView(const QPointF& imagePos) const;
  QRect visibleImageRect() const;  // the part of the picture the viewport shows

 signals:
  void zoomChanged(double percent);
  void viewChanged(int change);
  void progress(int percent);
  void finishWork();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QSize pictureSize() const;
  ViewPlacement placement() const;
  void updateScrollBars();
  void applyAutoZoom();
  void prepareLevels();
  // The view moved: draw quickly (from the quick level, with a quick filter) until it
  // rests, then with the chosen filter from its own level.
  void moved();
  // Much of the picture changed: when zoomed out, drawn quickly too until the view rests,
  // since reducing and composing it anew at the chosen level takes longer than a frame.
  void changedMuch();
  ResampleFilter drawingFilter() const;
  void layoutRulers();
  void repaintAll();

  LayerStack* layers_ = nullptr;
  ViewRenderer renderer_;
  const SelectionMask* selection_ = nullptr;
  MarchingAnts ants_;
  double zoom_ = 100;
  bool autoShrink_ = false;
  bool autoFit_ = false;
  bool shrinkPending_ = false;  // set before the view first had its size
  // The zoom is the automatic one of a newly shown picture: it follows the view's size
  // (the window still being laid out) until the user zooms.
  bool autoZoomed_ = false;
  bool applyingShrink_ = false;
  ResampleFilter filter_ = kDefaultResampleFilter;
  bool delayed_ = false;
  bool moving_ = false;
  QTimer restTimer_;
  bool relayout_ = false;  // scroll bars being set by a zoom, which redraws everything anyway
  bool rulers_ = false;
  QFont rulerFont_;
  RulerBand* topRuler_ = nullptr;
  RulerBand* leftRuler_ = nullptr;
  bool wheelInverted_ = false;
  MouseInteract interact_ = miScroll;
  bool dragging_ = false;
  QPoint dragFrom_;
};

}  // namespace lumo
