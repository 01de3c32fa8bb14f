#pragma once
// The points of line and polyline layers on the picture, and the plain geometry the
// tools that draw and edit them work with: finding a point or a segment under the
// mouse, bending a corner into a curve, and thinning a freehand trace.
//
// A line keeps its two points in pixels from the layer's top-left corner; a polyline
// keeps its points in layer space (0 ... 1000 across the area inside half its border).
// Setting the points fits the layer's rectangle around them again (whole pixels, with
// room for the border, the line's ends and its curve) so that every point stays where it
// is on the picture, also for a turned layer.
#include <array>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "engine/layers/LayerKinds.h"

namespace lumo {

// A point of the layer's own unturned rectangle (0, 0 at its top-left corner) on the picture.
QPointF fromLayerFrame(const Layer& layer, const QPointF& frame);

std::vector<QPointF> polylinePicturePoints(const PolylineLayer& layer);
void setPolylinePicturePoints(PolylineLayer& layer, const std::vector<QPointF>& points);

std::array<QPointF, 2> linePicturePoints(const LineLayer& layer);
void setLinePicturePoints(LineLayer& layer, const QPointF& start, const QPointF& end);

// The index of the point nearest to `at` within `reach`; -1 when none is.
int pointNear(const std::vector<QPointF>& points, const QPointF& at, double reach);
// The index i of the segment from point i to point i + 1 (the closing one from the last
// point to the first when `closed`) passing within `reach` of `at`; -1 when none does.
int segmentNear(const std::vector<QPointF>& points, bool closed, const QPointF& at, double reach);

// The points of a smooth curve from `from` through `through` to `to`, without its two
// ends, spaced about `spacing` apart: what a corner bent into a curve is replaced by.
std::vector<QPointF> curveThrough(const QPointF& from, const QPointF& through, const QPointF& to, double spacing = 3.0);

// A freehand trace with the points it can do without left out: what is kept stays within
// `tolerance` of every point of the trace, and the first and last points stay.
std::vector<QPointF> simplifyTrace(const std::vector<QPointF>& trace, double tolerance);
// The distance from `p` to the segment from `a` to `b`.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b);

}  // namespace lumo
