/*
 * Turns mouse presses, drags and releases on the view into selection changes and into moves,
 * resizes and turns of selected layers. A press records what it hit (a grip, a layer or empty
 * canvas) and leaves drag_ Pending. Once the pointer goes far enough, move picks the kind of drag,
 * snapshots the changeable selected layers into dragged_ and before_, and opens a history
 * transaction. Each later move recomputes every dragged layer from its snapshot. Release commits
 * or cancels that transaction, or settles a click or a rubber band, and cancel puts the snapshots
 * back.
 */
#include "engine/view/tools/LayerTool.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <QPainter>

#include "engine/view/ImageView.h"
#include "engine/view/ToolDrawing.h"

namespace lumo {

namespace {

// The ring of viewport pixels a band's outline can touch: the rectangle grown by two pixels each
// way, minus the rectangle shrunk by two. QRect(10,10,100,50) gives a 104x54 frame less its inner
// 96x46, so redrawing a band repaints only its border; an empty rectangle gives an empty region.
QRegion outlineArea(const QRect& r) {
  if (r.isEmpty()) return {};
  return QRegion(r.adjusted(-2, -2, 2, 2)) - QRegion(r.adjusted(2, 2, -2, -2));
}

// The resize cursor along the direction from a layer's centre to one of its grips.
Qt::CursorShape resizeCursor(const QPointF& centre, const QPointF& grip) {
  const QPointF d = grip - centre;
  // The y difference is negated because viewport y grows downward, so 0 degrees points right and
  // 90 up, and folding into [0,180) makes opposite grips alike. A grip at d=(10,-10) gives 45
  // degrees, inside 22.5..67.5, which picks the bottom-left to top-right diagonal cursor.
  double angle = std::atan2(-d.y(), d.x()) * 180.0 / std::numbers::pi;
  angle = std::fmod(angle + 360.0, 180.0);
  if (angle < 22.5 || angle >= 157.5) return Qt::SizeHorCursor;
  if (angle < 67.5) return Qt::SizeBDiagCursor;
  if (angle < 112.5) return Qt::SizeVerCursor;
  return Qt::SizeFDiagCursor;
}

// Compares only position, size and rotation, the values a drag changes, with exact equality, so a
// drag that ends where it began counts as unchanged.
bool sameGeometry(const Layer& a, const Layer& b) {
  return a.PosX == b.PosX && a.PosY == b.PosY && a.Width == b.Width && a.Height == b.Height && a.fRotate == b.fRotate;
}

}  // namespace

LayerTool::LayerTool() {
  // With autoCursors set, cursor() chooses from what lies under the pointer; with it off, cursor()
  // defers to ViewTool.
  look.autoCursors = true;
  look.menus = ievLayerEditing | ievLayerSelection;
}

// Null whenever the tool has no view; press, move, release and cancel check it, while boxed, the
// selection helpers and the drawing helpers dereference it and rely on their callers.
LayerStack* LayerTool::stack() const { return view() ? view()->layers() : nullptr; }

// Out-of-range indices, -1 included, give false rather than failing; the background at index 0 is
// refused only while protectBackground is set.
bool LayerTool::changeable(int index) const {
  const LayerStack* layers = stack();
  if (!layers || index < 0 || index >= layers->count()) return false;
  if (index == 0 && options.protectBackground) return false;
  return !layers->at(index).fLocked;
}

bool LayerTool::boxed(int index) const {
  // Takes no bounds check, unlike changeable, so index must be valid. Hidden layers, masks, layers
  // with fVisibleBox off and the protected background get no box and therefore no grips.
  const Layer& layer = stack()->at(index);
  return layer.fVisible && layer.fVisibleBox && !layer.fIsMask && (index > 0 || !options.protectBackground);
}

// ---- Selecting ----

void LayerTool::selectLayers(const std::vector<int>& layers, bool add, int current) {
  LayerStack& s = *stack();
  // With add false the old selection is dropped first; current becomes the current layer whatever
  // else is selected, and one redraw and one notification follow.
  if (!add) s.deselectAll();
  for (int index : withGroups(s, layers)) s.at(index).fSelected = true;
  s.setCurrentIndex(current);
  selectionChanged();
}

void LayerTool::toggleLayer(int index) {
  LayerStack& s = *stack();
  // The whole group takes the opposite of the clicked layer's state, including members whose own
  // state already differed.
  const bool select = !s.at(index).fSelected;
  const std::vector<int> group = withGroups(s, {index});
  for (int i : group) s.at(i).fSelected = select;
  if (select) {
    s.setCurrentIndex(index);
  } else if (std::find(group.begin(), group.end(), s.currentIndex()) != group.end()) {
    // The current layer went: the topmost one still selected takes over.
    const std::vector<int> left = s.selectedIndices();
    // With nothing left selected, the current index stays as it was.
    if (!left.empty()) s.setCurrentIndex(left.back());
  }
  selectionChanged();
}

void LayerTool::selectionChanged() {
  view()->redrawOverlay(view()->viewport()->rect());  // boxes gain or lose their grips
  // The event carries only the current index, not the whole selection.
  emit view()->layerNotify(stack()->currentIndex(), LayerEvent::ielSelected);
}

// ---- The mouse ----

void LayerTool::press(const ToolInput& input) {
  // A second press arriving mid-gesture is ignored rather than restarting it.
  if (input.button != Qt::LeftButton || !stack() || drag_ != Drag::None) return;
  pressImage_ = input.image;
  pressView_ = bandTo_ = input.view;
  selectOnlyOnClick_ = false;
  pressLayer_ = -1;
  // Grips come first: a press on a grip of a selected layer never changes the selection, even
  // where that grip lies over another layer. gripLayer_ becomes -1 when no grip is hit.
  grip_ = gripAt(input.view, &gripLayer_);
  // Every press that passes the first check leaves drag_ Pending, so move and release know a
  // gesture began even when it hit nothing.
  drag_ = Drag::Pending;
  if (grip_ != LayerGrip::None) return;
  LayerStack& s = *stack();
  pressLayer_ = layerAt(s, input.image, !options.protectBackground);
  if (pressLayer_ < 0) return;  // the empty canvas: a rubber band, or a click
  if (input.modifiers.testFlag(Qt::ControlModifier)) {
    toggleLayer(pressLayer_);
    // A Ctrl press that toggles a layer off ends the gesture, so the drag cannot move a layer just
    // deselected; toggling it on leaves a drag possible.
    if (!s.at(pressLayer_).fSelected) drag_ = Drag::None;
  } else if (input.modifiers.testFlag(Qt::ShiftModifier)) {
    selectLayers({pressLayer_}, true, pressLayer_);
  } else if (s.at(pressLayer_).fSelected) {
    // The selection stays, so that a drag moves all of it; a click selects this one.
    selectOnlyOnClick_ = true;
    // Only the current index moves here; narrowing the selection to this layer waits for a release
    // with no drag.
    if (s.currentIndex() != pressLayer_) {
      s.setCurrentIndex(pressLayer_);
      selectionChanged();
    }
  } else {
    selectLayers({pressLayer_}, false, pressLayer_);
  }
}

void LayerTool::move(const ToolInput& input) {
  if (drag_ == Drag::None || !stack()) return;
  if (drag_ == Drag::Pending) {
    // buttons is the held state, not the event's button: a Pending press whose left button is no
    // longer held ended without reaching release, so it is dropped.
    if (!(input.buttons & Qt::LeftButton)) {
      drag_ = Drag::None;  // the release went elsewhere
      return;
    }
    // Below kDragDistance in summed x and y pixels the press is still a click: with kDragDistance
    // 2, a move of (1,0) is ignored and (1,1) starts a drag.
    if ((input.view - pressView_).manhattanLength() < kDragDistance) return;
    beginDrag(input);
    // beginDrag can refuse (nothing changeable, moving switched off, or a history change already
    // open); every later move then does nothing until the next press.
    if (drag_ == Drag::None) return;
  }
  dragTo(input);
}

void LayerTool::beginDrag(const ToolInput&) {
  LayerStack& s = *stack();
  if (grip_ == LayerGrip::Rotate)
    drag_ = Drag::Rotating;
  else if (grip_ != LayerGrip::None)
    drag_ = Drag::Resizing;
  else if (pressLayer_ < 0)
    drag_ = Drag::Banding;
  else if (options.moveLayers && s.at(pressLayer_).fSelected)
    drag_ = Drag::Moving;
  else
    drag_ = Drag::None;
  // Once a drag has started, the release no longer narrows the selection to the pressed layer.
  selectOnlyOnClick_ = false;
  if (drag_ == Drag::None || drag_ == Drag::Banding) return;

  dragged_.clear();
  // Locked layers and the protected background are left out, so they stay put while the other
  // selected layers move.
  for (int index : s.selectedIndices())
    if (changeable(index)) dragged_.push_back(index);
  if (dragged_.empty()) {
    drag_ = Drag::None;
    return;
  }
  const QString caption = drag_ == Drag::Moving     ? translated(translate, QStringLiteral("Move Layer"))
                          : drag_ == Drag::Resizing ? translated(translate, QStringLiteral("Resize Layer"))
                                                    : translated(translate, QStringLiteral("Rotate Layer"));
  // With no history the drag still runs but change_ stays closed; cancel then restores from
  // before_, and finishDrag commits nothing.
  if (History* history = view()->history()) {
    try {
      // The transaction opens before any layer changes, so it sees the layers as they were; a
      // refusal leaves every layer untouched.
      change_ = history->begin(caption, StepKind::Properties, dragged_);
    } catch (const std::logic_error&) {
      drag_ = Drag::None;  // another change is under way
      return;
    }
  }
  before_.clear();
  // before_[k] is the clone of dragged_[k] taken before the first move. Every dragTo works from
  // these rather than from the previous step, so rounding and snapping never build up.
  for (int index : dragged_) before_.push_back(s.at(index).clone());
}

void LayerTool::dragTo(const ToolInput& input) {
  LayerStack& s = *stack();
  if (drag_ == Drag::Banding) {
    const QRect before = QRect(pressView_, bandTo_).normalized();
    bandTo_ = input.view;
    // Only the old and new outline rings are redrawn, not the area the band covers.
    view()->redrawOverlay(outlineArea(before) + outlineArea(QRect(pressView_, bandTo_).normalized()));
    return;
  }
  // The layer the gesture started on leads; the others follow it.
  const int leadIndex = drag_ == Drag::Moving ? pressLayer_ : gripLayer_;
  const auto lead = std::find(dragged_.begin(), dragged_.end(), leadIndex);
  // When the lead layer is not among dragged_ (a locked pressed layer, say), the first dragged
  // layer leads instead.
  const size_t leader = lead == dragged_.end() ? 0 : size_t(lead - dragged_.begin());
  const Layer& was = *before_[leader];
  // A cell of 0 turns snapping off.
  const double cell = options.snapToGrid ? options.snapDistance : 0;
  const QRectF boundsBefore = paintBounds();
  const QRegion boxesBefore = boxesArea();

  switch (drag_) {
    case Drag::Moving: {
      QPointF d = input.image - pressImage_;
      // The offset is the one that brings the leader's PosX and PosY to snapped values; followers
      // take the same offset and keep their spacing, so they need not land on the grid. Without
      // snapping the offset is rounded to whole pixels.
      if (cell > 0)
        d = QPointF(snapped(was.PosX + d.x(), cell) - was.PosX, snapped(was.PosY + d.y(), cell) - was.PosY);
      else
        d = QPointF(std::round(d.x()), std::round(d.y()));
      for (size_t k = 0; k < dragged_.size(); ++k) {
        Layer& layer = s.at(dragged_[k]);
        layer.PosX = before_[k]->PosX + d.x();
        layer.PosY = before_[k]->PosY + d.y();
      }
      break;
    }
    case Drag::Resizing: {
      QPointF pointer = input.image;
      // The pointer snaps only while the leader is unrotated, when its sides run along the grid.
      if (cell > 0 && normalizedAngle(was.fRotate) == 0) pointer = QPointF(snapped(pointer.x(), cell), snapped(pointer.y(), cell));
      // Shift inverts keepAspect: with it true, Shift frees the ratio; with it false, Shift keeps
      // it.
      const bool keep = options.keepAspect != input.modifiers.testFlag(Qt::ShiftModifier);
      Layer& leading = s.at(dragged_[leader]);
      resizeLayer(leading, was, grip_, pointer, keep);
      // Followers scale by the leader's factors from their own snapshots: a leader going from 100
      // to 150 wide gives sx 1.5, so a follower 40 wide becomes 60. A zero-size snapshot gives
      // factor 1 instead of a division by zero.
      const double sx = was.Width > 0 ? leading.Width / was.Width : 1, sy = was.Height > 0 ? leading.Height / was.Height : 1;
      for (size_t k = 0; k < dragged_.size(); ++k)
        if (k != leader)
          resizeLayerTo(s.at(dragged_[k]), *before_[k], grip_, QSizeF(before_[k]->Width * sx, before_[k]->Height * sy));
      break;
    }
    case Drag::Rotating: {
      // Each layer turns about its own centre by the angle the grip went round the leader's.
      const QPointF centre = layerPoint(was, was.fRotateCenterX, was.fRotateCenterY);
      const double angle = turnAngle(centre, pressImage_, input.image);
      // The same angle is added to each snapshot's own rotation, so layers that were turned
      // differently keep their difference.
      for (size_t k = 0; k < dragged_.size(); ++k)
        s.at(dragged_[k]).fRotate = normalizedAngle(before_[k]->fRotate + angle);
      break;
    }
    default: return;
  }
  // Both redraws cover before and after together, so the layers' old places are cleared.
  redrawDragged(boundsBefore, boxesBefore);
}

void LayerTool::release(const ToolInput& input) {
  // Only the left button's release ends a gesture.
  if (input.button != Qt::LeftButton || !stack()) return;
  const bool shift = input.modifiers.testFlag(Qt::ShiftModifier), ctrl = input.modifiers.testFlag(Qt::ControlModifier);
  LayerStack& s = *stack();
  switch (drag_) {
    case Drag::None: return;
    case Drag::Pending:
      drag_ = Drag::None;
      // A plain click on empty canvas clears the selection only with preventDeselection off; with
      // Shift or Ctrl held, or on a grip, nothing changes.
      if (grip_ == LayerGrip::None && pressLayer_ < 0 && !options.preventDeselection && !shift && !ctrl) {
        s.deselectAll();
        selectionChanged();
      } else if (selectOnlyOnClick_) {
        // A click with no drag on a layer that was already selected narrows the selection to it,
        // after press kept the selection for a possible drag.
        selectLayers({pressLayer_}, false, pressLayer_);
      }
      return;
    case Drag::Banding: {
      const QRect band = QRect(pressView_, bandTo_).normalized();
      drag_ = Drag::None;
      view()->redrawOverlay(outlineArea(band));
      // The far corner is taken one pixel past right() and bottom(), which QRect counts
      // inclusively: a band from (10,10) to (19,19) covers ten pixels each way and maps view point
      // (20,20).
      const QRectF area(view()->viewToImage(QPointF(band.topLeft())),
                        view()->viewToImage(QPointF(band.right() + 1, band.bottom() + 1)));
      const std::vector<int> met = layersMeeting(s, area, !options.protectBackground);
      if (!met.empty()) {
        // With Shift the layers met join the selection, otherwise they replace it; the last one
        // met becomes current.
        selectLayers(met, shift, met.back());
      } else if (!options.preventDeselection && !shift) {
        s.deselectAll();
        selectionChanged();
      }
      return;
    }
    // Moving, Resizing and Rotating end here.
    default: finishDrag(); return;
  }
}

void LayerTool::finishDrag() {
  const LayerStack& s = *stack();
  bool changed = false;
  // Exact comparison: a drag that returned to its start counts as no change.
  for (size_t k = 0; k < dragged_.size(); ++k) changed = changed || !sameGeometry(s.at(dragged_[k]), *before_[k]);
  // The event is chosen before drag_ is cleared, since it depends on it.
  const LayerEvent event = drag_ == Drag::Moving     ? LayerEvent::ielMoved
                           : drag_ == Drag::Resizing ? LayerEvent::ielResized
                                                     : LayerEvent::ielRotated;
  drag_ = Drag::None;
  before_.clear();
  dragged_.clear();
  // An unchanged drag cancels its step so the history gets no empty entry; without a history,
  // change_ is closed and nothing happens.
  if (change_.isOpen()) {
    if (changed)
      change_.commit();
    else
      change_.cancel();
  }
  // At most one notification per drag, naming the current layer only.
  if (changed) emit view()->layerNotify(s.currentIndex(), event);
}

void LayerTool::doubleClick(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !stack()) return;
  const int hit = layerAt(*stack(), input.image, !options.protectBackground);
  // A double click only reports the layer hit; it changes no selection itself.
  if (hit >= 0) emit view()->layerNotify(hit, LayerEvent::ielDblClicked);
}

// ---- Keys and cancelling ----

bool LayerTool::wantsKey(int key, Qt::KeyboardModifiers) const {
  // Escape is claimed only while a gesture beyond Pending runs, so an idle tool or a pending press
  // leaves the key to others.
  return key == Qt::Key_Escape && (dragging() || drag_ == Drag::Banding);
}

bool LayerTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!wantsKey(key, modifiers)) return false;
  cancel();
  return true;
}

void LayerTool::cancel() {
  // A band changed no layer, so only its outline needs erasing.
  if (drag_ == Drag::Banding && view()) view()->redrawOverlay(outlineArea(QRect(pressView_, bandTo_).normalized()));
  if (dragging() && stack()) {
    // The bounds are taken before restoring so the redraw covers the dragged positions; for a
    // band, dragged_ is empty and nothing is redrawn.
    const QRectF boundsBefore = paintBounds();
    const QRegion boxesBefore = boxesArea();
    if (change_.isOpen()) {
      change_.cancel();  // puts the layers back as they were
    } else {
      // Without an open step, each snapshot's rectangle and rotation are copied back.
      for (size_t k = 0; k < dragged_.size(); ++k) {
        Layer& layer = stack()->at(dragged_[k]);
        layer.setRect(before_[k]->rect());
        layer.fRotate = before_[k]->fRotate;
      }
    }
    redrawDragged(boundsBefore, boxesBefore);
  }
  // Every gesture, Pending included, ends here; selection changes made by press remain.
  drag_ = Drag::None;
  before_.clear();
  dragged_.clear();
}

// ---- Drawing ----

QRectF LayerTool::paintBounds() const {
  // Picture-space union of the dragged layers' painted bounds; an empty list gives an empty
  // rectangle.
  QRectF bounds;
  for (int index : dragged_) bounds |= layerPaintBounds(stack()->at(index));
  return bounds;
}

// Covers the corners and the rotate grip's spot plus kGripRadius+2 pixels, so grips drawn at a
// corner or on the handle fall inside the area.
QRect LayerTool::boxArea(int index) const {
  const Layer& layer = stack()->at(index);
  QPolygonF shown;
  for (const QPointF& corner : layerCorners(layer)) shown << view()->imageToView(corner);
  shown << gripPosition(index, LayerGrip::Rotate);
  const int reach = kGripRadius + 2;
  return shown.boundingRect().toAlignedRect().adjusted(-reach, -reach, reach, reach);
}

QRegion LayerTool::boxesArea() const {
  QRegion area;
  // Only dragged layers are included, since no other box moves during a drag.
  for (int index : dragged_) area += boxArea(index);
  return area;
}

void LayerTool::redrawDragged(const QRectF& before, const QRegion& boxesBefore) {
  view()->redrawPicture(before | paintBounds());
  view()->redrawOverlay(boxesBefore + boxesArea());
}

QPointF LayerTool::gripPosition(int layer, LayerGrip grip) const {
  const Layer& l = stack()->at(layer);
  // Grips sit at fractions of the layer's own frame, mapped through layerPoint so they follow its
  // rotation, then into the viewport.
  const QPointF f = gripFractions(grip);
  const QPointF at = view()->imageToView(layerPoint(l, f.x(), f.y()));
  if (grip != LayerGrip::Rotate) return at;
  // Straight out above the top side, whatever the zoom.
  const double theta = normalizedAngle(l.fRotate) * std::numbers::pi / 180.0;
  // At rotation 0 the offset is (0,-kRotateGripDistance), 22 pixels straight up; at 90 it is
  // (-22,0).
  return at + QPointF(-std::sin(theta), -std::cos(theta)) * kRotateGripDistance;
}

LayerGrip LayerTool::gripAt(const QPoint& at, int* layer) const {
  const LayerStack* s = stack();
  if (!s) return LayerGrip::None;
  // A grip is hit within kGripRadius+2 view pixels of its centre, the same margin boxArea redraws.
  const double reach = kGripRadius + 2;
  const std::vector<int> selected = s->selectedIndices();
  // Selected layers are tried from the back of the list; for each, the rotate grip is tried before
  // the resize grips, and the first resize grip in reach wins.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (!changeable(*it) || !boxed(*it)) continue;
    auto near = [&](LayerGrip g) { return QLineF(gripPosition(*it, g), QPointF(at)).length() <= reach; };
    LayerGrip found = LayerGrip::None;
    if (options.rotateLayers && near(LayerGrip::Rotate)) found = LayerGrip::Rotate;
    if (found == LayerGrip::None && options.resizeLayers)
      for (LayerGrip g : kResizeGrips)
        if (near(g)) {
          found = g;
          break;
        }
    if (found != LayerGrip::None) {
      if (layer) *layer = *it;
      return found;
    }
  }
  // *layer is -1 whenever no grip is found.
  if (layer) *layer = -1;
  return LayerGrip::None;
}

void LayerTool::paintOverlay(QPainter& painter) const {
  const LayerStack* s = stack();
  if (!s) return;
  // Every boxed layer gets an outline, selected or not; grips go only on selected, changeable
  // layers, matching what gripAt can hit.
  for (int i = 0; i < s->count(); ++i) {
    if (!boxed(i)) continue;
    QPolygonF box;
    for (const QPointF& corner : layerCorners(s->at(i))) box << view()->imageToView(corner);
    drawInvertedOutline(painter, box);
  }
  for (int i : s->selectedIndices()) {
    if (!boxed(i) || !changeable(i)) continue;
    if (options.rotateLayers) {
      const QPointF top = gripPosition(i, LayerGrip::Top), handle = gripPosition(i, LayerGrip::Rotate);
      // A line joins the top grip to the rotate handle.
      drawInvertedLine(painter, top, handle);
      drawGrip(painter, handle);
    }
    if (options.resizeLayers)
      for (LayerGrip g : kResizeGrips) drawGrip(painter, gripPosition(i, g));
  }
  // The band is drawn last, above the boxes.
  if (drag_ == Drag::Banding) drawInvertedOutline(painter, QPolygonF(QRectF(QRect(pressView_, bandTo_).normalized())));
}

QCursor LayerTool::cursor(const QPoint& at) const {
  // With autoCursors off, or no layers, the base tool's cursor is used.
  if (!look.autoCursors || !stack()) return ViewTool::cursor(at);
  auto resizing = [&](int layer, LayerGrip grip) {
    const Layer& l = stack()->at(layer);
    // The resize cursor follows the direction from the layer's centre (fractions 0.5, 0.5) to the
    // grip in the viewport, so it turns with the layer.
    return QCursor(resizeCursor(view()->imageToView(layerPoint(l, 0.5, 0.5)), gripPosition(layer, grip)));
  };
  // During a drag the cursor depends only on the drag's kind; Pending and Banding fall through to
  // hit testing.
  switch (drag_) {
    case Drag::Moving: return QCursor(Qt::SizeAllCursor);
    case Drag::Resizing: return resizing(gripLayer_, grip_);
    case Drag::Rotating: return QCursor(Qt::CrossCursor);
    default: break;
  }
  int layer = -1;
  const LayerGrip grip = gripAt(at, &layer);
  if (grip == LayerGrip::Rotate) return QCursor(Qt::CrossCursor);
  if (grip != LayerGrip::None) return resizing(layer, grip);
  const int hit = layerAt(*stack(), view()->viewToImage(QPointF(at)), !options.protectBackground);
  // The move cursor shows only where a press could start a move: a selected, changeable layer with
  // moving switched on.
  if (hit >= 0 && options.moveLayers && stack()->at(hit).fSelected && changeable(hit)) return QCursor(Qt::SizeAllCursor);
  return ViewTool::cursor(at);
}

}  // namespace lumo
