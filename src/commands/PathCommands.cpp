/*
 * Runs the path page's commands over a LayerStack, with pathAt narrowing an index to a polyline
 * flagged as a path before any command uses it. pickPaths collects the selected paths and may make
 * an image layer current, and brushAlongPaths then paints on that current layer.
 * selectionFromPaths only reads the stack, while the other two commands record their changes as
 * one History::Transaction on the VersionModel, committed after the last layer.
 */
#include "commands/PathCommands.h"

#include <stdexcept>

#include "document/VersionModel.h"
#include "engine/paint/BrushStroke.h"
#include "engine/render/PolylineConversion.h"
#include "engine/render/VectorPoints.h"

namespace lumo {

namespace {

// Null both for a polyline whose fIsPath is clear and for any layer of another kind, so one call
// tests an index.
const PolylineLayer* pathAt(const LayerStack& stack, int index) {
  const auto* polyline = layerAs<PolylineLayer>(&stack.at(index));
  return polyline && polyline->fIsPath ? polyline : nullptr;
}

}  // namespace

std::vector<int> pickPaths(LayerStack& stack) {
  std::vector<int> paths;
  // Because the walk stops at the chosen image layer, selected paths below it are not returned.
  // Example: with an image at 0, an image at 1, a selected path at 2 and an image at 3, layer 3 is
  // passed over, 2 is collected, and 1 becomes current.
  for (int i = stack.count() - 1; i >= 0; --i) {
    if (pathAt(stack, i)) {
      if (stack.at(i).fSelected) paths.push_back(i);
    } else if (stack.at(i).isImage() && !paths.empty()) {
      stack.selectOnly(i);
      break;
    }
  }
  return paths;
}

SelectionMask selectionFromPaths(const LayerStack& stack, const std::vector<int>& paths, int width, int height) {
  SelectionMask selection(width, height);
  for (int index : paths)
    if (const PolylineLayer* path = pathAt(stack, index)) selection.addPolygon(polylinePicturePoints(*path));
  return selection;
}

std::vector<int> polylinesFromPaths(VersionModel& version, const NewLayerSettings& settings, const QString& caption) {
  LayerStack& stack = version.layers();
  std::vector<int> marked;
  // Indices are gathered before the step begins, so no history step is recorded when no path is
  // selected.
  for (int i = 1; i < stack.count(); ++i)
    if (stack.at(i).fSelected && pathAt(stack, i)) marked.push_back(i);
  if (marked.empty()) return {};
  History::Transaction step = version.begin(caption, StepKind::Stack);
  std::vector<int> added;
  for (int index : marked) {
    // The copy gets a new guid and is left unselected, so the selection stays on the original
    // paths.
    auto copy = std::make_unique<PolylineLayer>(*pathAt(stack, index));
    copy->newGuid();
    copy->fSelected = false;
    // The outline's width changes: the points keep their place on the picture.
    const std::vector<QPointF> points = polylinePicturePoints(*copy);
    makePolylineFromPath(*copy, settings);
    setPolylinePicturePoints(*copy, points);
    added.push_back(stack.add(std::move(copy)));
  }
  step.commit();
  return added;
}

bool brushAlongPaths(VersionModel& version, const std::vector<int>& paths, const BrushOptions& brush,
                     const QString& caption) {
  LayerStack& stack = version.layers();
  const int target = stack.currentIndex();
  // Fails before a step is begun, so an empty list or a bad current index records nothing.
  if (paths.empty() || target < 0 || target >= stack.count()) return false;
  auto* image = layerAs<ImageLayer>(&stack.at(target));
  if (!image || image->bitmap.isNull()) return false;
  const ImageLayer* background = stack.background();
  // The strokes follow the background's pixel format, or 24-bit RGB when there is no background.
  const PixelFormat colourMode = background ? background->bitmap.format() : PixelFormat::ie24RGB;
  History::Transaction step;
  // If begin throws, the function returns false before any pixel is touched.
  try {
    step = version.begin(caption, StepKind::LayerPixels, {target});
  } catch (const std::exception&) {
    return false;
  }
  const SelectionMask& selection = version.version().Selection;
  // Each painted path gets its own seed, 1, 2, 3 and so on; a skipped path uses none.
  uint32_t seed = 1;
  for (int index : paths) {
    const PolylineLayer* path = pathAt(stack, index);
    if (!path || path->Points.empty()) continue;
    const std::vector<QPointF> points = polylinePicturePoints(*path);
    BrushStroke stroke(*image, &selection, brush, colourMode, {}, seed++);
    stroke.start(points.front());
    for (size_t i = 1; i < points.size(); ++i) stroke.lineTo(points[i]);
    // The closing segment needs at least two points; a single point gives only the start.
    if (path->fPolylineClosed && points.size() > 1) stroke.lineTo(points.front());
  }
  step.commit();
  return true;
}

}  // namespace lumo
