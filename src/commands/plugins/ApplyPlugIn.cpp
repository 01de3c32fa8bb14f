/*
 * Runs a plug-in on a bitmap through the host. The picture is put into the working format, and the
 * area is the whole bitmap or the selection's bounding box clipped to it. The input rows go to the
 * host, the plug-in is loaded and executed, and the result is converted back to the bitmap's
 * format, blended through the mask when there is a selection. Any failure returns through failed,
 * which keeps the original bitmap.
 */
#include "commands/plugins/ApplyPlugIn.h"

#include "commands/plugins/PlugInPicture.h"
#include "engine/effects/SelectionBlend.h"
#include "engine/effects/WorkingFormat.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

PlugInResult applyPlugIn(const Bitmap& bitmap, const SelectionMask* selection, const QString& plugIn,
                         QWidget* parent, PlugInHost& host) {
  PlugInResult result{bitmap, false, {}, {}};
  // Keeps the original bitmap with changed false, and adds the host's outcome and its message.
  const auto failed = [&](const PlugInOutcome& outcome) {
    result.outcome = outcome;
    result.error = plugInFailureText(outcome, plugIn);
    return result;
  };
  const QRect whole(0, 0, bitmap.width(), bitmap.height());
  const QRect area = selection ? selection->boundingBox() & whole : whole;
  // A selection that misses the bitmap returns unchanged and without an error.
  if (selection && area.isEmpty()) return result;
  // For example, a 1x300 area is refused as TooSmall before the plug-in starts.
  if (area.width() < 2 || area.height() < 2) return failed({PlugInFailure::TooSmall, 0, {}});

  const Bitmap working = plugInPicture(bitmap);
  // A selected area is filtered in a copy of its own; the whole picture is read where it
  // is, shared with the layer, and filtered into new planes.
  Bitmap filtered = area == whole ? unsetLike(working) : areaOf(working, area);
  const PlugInRows output = rowsOf(filtered);
  const PlugInRows input = area == whole ? readRows(working) : output;
  if (host.pspiSetImage(input.type, input.width, input.height, input.pixels, input.rowStep, input.alpha,
                        input.alphaStep) != 0)
    return failed(host.lastOutcome());
  // For the whole picture, the plug-in reads working's rows and writes into filtered's planes. For
  // an area, input and output are the same copied rows, so no result buffers are set.
  if (area == whole) host.setResultBuffers(output.pixels, output.rowStep, output.alpha, output.alphaStep);
  if (host.pspiPlugInLoad(plugIn) != 0 || host.pspiPlugInExecute(parent) != 0) return failed(host.lastOutcome());
  if (filtered.hasAlpha()) filtered.setAlphaFull(filtered.isOpaque());
  result.bitmap =
      fromWorkingFormat(selection ? blendedIn(working, filtered, area, *selection) : filtered, bitmap.format());
  result.changed = true;
  return result;
}

}  // namespace lumo
