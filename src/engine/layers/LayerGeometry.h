#pragma once
// Where a layer lies on the picture once turned, and the layer tool's gestures worked out
// on plain numbers: which layer a click hits, where the grips are, and what a drag of a
// grip or a turn makes of a layer. A layer turns counter-clockwise on screen by fRotate
// degrees about its rotation centre, given in fractions of its size.
#include <array>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "engine/layers/LayerStack.h"

namespace lumo {

// The grips of a layer's box: the eight resize grips clockwise from the top left, and
// the rotation grip above the top side.
enum class LayerGrip { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, Rotate };
inline constexpr LayerGrip kResizeGrips[] = {LayerGrip::TopLeft,     LayerGrip::Top,    LayerGrip::TopRight,
                                             LayerGrip::Right,       LayerGrip::BottomRight, LayerGrip::Bottom,
                                             LayerGrip::BottomLeft,  LayerGrip::Left};

// The point at fractions (fx, fy) of the layer's own rectangle, on the picture.
QPointF layerPoint(const Layer& layer, double fx, double fy);
// A picture point in the layer's own unturned rectangle (0, 0 at its top left corner).
QPointF toLayerFrame(const Layer& layer, const QPointF& picture);
// The corners of the layer's turned box: top left, top right, bottom right, bottom left.
std::array<QPointF, 4> layerCorners(const Layer& layer);
// The bounding box of the turned box, and of all the layer draws (its soft shadow too).
QRectF layerBounds(const Layer& layer);
QRectF layerPaintBounds(const Layer& layer);
bool layerContains(const Layer& layer, const QPointF& picture);
// Where a grip sits, in fractions of the layer's size (the rotation grip: the top centre,
// which the view moves out above the box).
QPointF gripFractions(LayerGrip grip);

// The topmost layer under `picture` that a click takes: visible, selectable and not a
// mask, the background (layer 0) only when `withBackground`; -1 when there is none.
int layerAt(const LayerStack& stack, const QPointF& picture, bool withBackground);
// The layers such a click could take whose turned box meets `area`, in index order.
std::vector<int> layersMeeting(const LayerStack& stack, const QRectF& area, bool withBackground);
// `layers` with every layer of their groups (group index above 0), in index order.
std::vector<int> withGroups(const LayerStack& stack, const std::vector<int>& layers);

// `layer` (as it was: `before`) with its grip dragged to `pointer` (picture coordinates):
// the opposite corner, or the middle of the opposite side, stays where it was on the
// picture. With `keepAspect` width and height keep their ratio (a side grip changes the
// other side in proportion). Sizes are whole pixels, at least one.
void resizeLayer(Layer& layer, const Layer& before, LayerGrip grip, const QPointF& pointer, bool keepAspect);
// `layer` (as it was: `before`) given the size `size`, its grip `grip` moving and the
// opposite grip staying where it was on the picture.
void resizeLayerTo(Layer& layer, const Layer& before, LayerGrip grip, const QSizeF& size);
// Degrees counter-clockwise on screen from `from` to `to` about `centre`, in (-180, 180].
double turnAngle(const QPointF& centre, const QPointF& from, const QPointF& to);
// Degrees in [0, 360).
double normalizedAngle(double degrees);
// The multiple of `cell` nearest to `value` (`value` itself when cell is not positive).
double snapped(double value, double cell);

}  // namespace lumo
