/*
 * Builds polyline layers from other layers. A shape's outline, traced in the 0 to 1000 layer
 * space, becomes a closed polyline with the shape's shared properties. A path layer is reset in
 * place to a plain polyline styled from the new-layer settings.
 */
#include "engine/render/PolylineConversion.h"

#include <QPainterPath>
#include <QPolygonF>

#include "engine/render/ShapePaths.h"

namespace lumo {

std::unique_ptr<PolylineLayer> convertToPolylineLayer(const Layer& layer) {
  // A polyline is copied whole; its points and settings are kept.
  if (const auto* polyline = layerAs<PolylineLayer>(&layer)) return std::make_unique<PolylineLayer>(*polyline);
  const auto* shape = layerAs<ShapeLayer>(&layer);
  if (!shape) return nullptr;
  auto result = std::make_unique<PolylineLayer>();
  // Copies the properties every layer kind shares before the points are filled in.
  result->assignCommon(*shape);
  // Layer space runs 0 ... 1000 across the layer, whatever its size.
  const QPolygonF outline = shapePath(shape->fShape, QRectF(0, 0, 1000, 1000), shape->fShapeModifier).toFillPolygon();
  for (const QPointF& p : outline) result->Points.push_back({p.x(), p.y()});
  // The fill polygon repeats its first point at the end; a closed polyline does not.
  if (result->Points.size() > 1 && result->Points.front() == result->Points.back()) result->Points.pop_back();
  result->fPolylineClosed = true;
  result->fAutoSize = false;
  return result;
}

void makePolylineFromPath(PolylineLayer& layer, const NewLayerSettings& settings) {
  layer.fIsPath = false;
  layer.fBorderColor = settings.fCurrentPolylineBorderColor;
  layer.fBorderWidth = settings.fCurrentPolylineBorderWidth;
  layer.fName.clear();
  // Fill opacity is either full or none, following whether the polyline settings fill with colour.
  layer.fFillOpacity = settings.fCurrentPolylineFilledByColor ? 1.0 : 0.0;
  layer.fFillColor = settings.fCurrentPolylineColor1;
  layer.fFillColor2 = settings.fCurrentPolylineColor2;
  layer.fFillGradient = settings.fCurrentPolylineGradient;
  // Line style 0 is the solid style, as the trailing comment says.
  layer.fLineStyle = 0;  // solid
  layer.fPolylineClosed = settings.fCurrentPolylineClosed;
  layer.fOperation = RenderOperation::ielNormal;
  // Marks the layer as changed.
  layer.Changed = true;
}

}  // namespace lumo
