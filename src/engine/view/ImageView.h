#pragma once
#include <QAbstractScrollArea>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTimer>
#include <memory>

#include "engine/layers/LayerStack.h"
#include "engine/render/ResampleFilter.h"
#include "engine/selection/SelectionMask.h"
#include "engine/view/MarchingAnts.h"
#include "engine/view/ViewEvents.h"
#include "engine/view/ViewFrame.h"
#include "engine/view/ViewRenderer.h"

class QAction;
class QMenu;

namespace lumo {

class History;
class RulerBand;
class ViewTool;
struct ToolInput;

// The view of one version: its layers composed, zoomed and scrolled, over a chessboard
// where they are transparent, with the outer colour around them and optional rulers.
// It redraws only what changed and what is visible, composing those parts anew; what
// tools draw over the picture changes without the picture being composed again.
//
// The mouse, the wheel and the keys work through the tool set on the view (ViewTool.h):
// the view hands them on and shows the tool's marks, cursor, hint and context menus.
// While Space is held, the space tool (the hand) works instead.
class ImageView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // What viewChanged reports.
  enum ViewChange : int { ViewScrolled = 0, ViewZoomed = 1, ViewResized = 2 };
  static constexpr double kMinZoom = 0.1, kMaxZoom = 10000;  // percent
  static constexpr double kWheelStep = 1.25;                 // zoom factor of one wheel notch
  static constexpr int kRulerSize = 27;                      // pixels
  static constexpr int kRestMilliseconds = 200;              // before a delayed filter applies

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
  // One layer's properties changed (position, effects, opacity...), not its pixels: the
  // reduced copies of its pixels stay.
  void updateLayerProperties(int index);
  void updateRegion(const QRect& imageRect, int layer = -1);
  // The selection whose outline is drawn over the picture (shown, not owned; nullptr or
  // an empty one: none). Set it again after the mask changed.
  void setSelection(const SelectionMask* selection);
  const SelectionMask* selection() const { return selection_; }

  double zoom() const { return zoom_; }                // percent
  void setZoom(double percent);                        // keeps the point at the centre of the view
  void zoomAt(double percent, const QPoint& viewPos);  // keeps the picture point under viewPos
  void fit();                                          // the whole picture fits in the view, small ones enlarged
  // Shows the picture area `imageRect` as large as the view holds it, centred.
  void zoomTo(const QRectF& imageRect);
  // Moves what is shown by `step` viewport pixels (the picture moves the other way).
  void scrollBy(const QPoint& step);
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

  // The tool the mouse works with (not owned; nullptr: none, the mouse then only zooms
  // with the wheel). A tool is on one view at a time: setting it here takes it off the
  // view it was on, after it cancelled what it was doing.
  void setTool(ViewTool* tool);
  void setTool(std::unique_ptr<ViewTool> tool);  // the same, owned by the view
  ViewTool* tool() const { return tool_; }
  // The tool that works while Space is held (owned); none by default.
  void setSpaceTool(std::unique_ptr<ViewTool> tool);
  ViewTool* spaceTool() const { return spaceTool_.get(); }
  // The tool that gets the input now.
  ViewTool* activeTool() const;
  // The tool's look changed: its cursor and hint are shown anew.
  void toolLookChanged();
  // Whether the active tool's hint is drawn over the view.
  void setShowHint(bool on);
  bool showHint() const { return showHint_; }
  // The hint's place over the view (viewport coordinates); empty when none is drawn.
  QRect hintRect() const;
  // The commands each context menu holds, in order (a null entry is a separator).
  void setMenuActions(ViewMenu menu, const QList<QAction*>& actions);
  // The context menu of the active tool (its menus one after another, separated), or
  // null when it offers none.
  std::unique_ptr<QMenu> contextMenu() const;

  // The history the tools record their changes in (not owned); null: none is recorded.
  void setHistory(History* history) { history_ = history; }
  History* history() const { return history_; }
  // The picture changed in `imageRect` (picture coordinates) without its pixels
  // changing (a layer moved or turned): that part is composed again.
  void redrawPicture(const QRectF& imageRect);
  // What a tool draws over the picture changed in `viewRect` (viewport coordinates).
  void redrawOverlay(const QRect& viewRect);
  void redrawOverlay(const QRegion& viewArea);

  // Turns the background picture a quarter turn without resampling (a fast rotation);
  // meant for views of a single picture such as previews.
  void rotate90(bool clockwise);

  // Viewport coordinates to picture coordinates and back.
  QPointF viewToImage(const QPoint& viewPos) const;
  QPointF viewToImage(const QPointF& viewPos) const;
  QPointF imageToView(const QPointF& imagePos) const;
  QRect visibleImageRect() const;  // the part of the picture the viewport shows

 signals:
  void zoomChanged(double percent);
  void viewChanged(int change);
  void progress(int percent);
  void finishWork();
  // A tool worked on a layer.
  void layerNotify(int index, LayerEvent event);
  // A step of an interactive operation, for the option pages to follow.
  void userInteraction(UserInteraction event, int info);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class ViewTool;
  void forgetTool(ViewTool* tool);  // `tool` is being destroyed
  void attach(ViewTool* tool);
  void detach(ViewTool* tool);
  ToolInput toolInput(const QMouseEvent& event) const;
  // Hands a mouse event to the active tool; false when there is none.
  bool toTool(QMouseEvent* event, void (ViewTool::*handler)(const ToolInput&));
  void showCursor(const QPoint& at);
  void endSpaceHand();
  void paintHint(QPainter& painter) const;
  // The picture changed in `viewArea`: composed again when shown.
  void invalidate(const QRegion& viewArea);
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
  ViewFrame frame_;
  ViewTool* tool_ = nullptr;
  std::unique_ptr<ViewTool> ownedTool_;
  std::unique_ptr<ViewTool> spaceTool_;
  bool spaceHeld_ = false;
  bool showHint_ = false;
  QHash<unsigned, QList<QAction*>> menuActions_;
  History* history_ = nullptr;
};

}  // namespace lumo
