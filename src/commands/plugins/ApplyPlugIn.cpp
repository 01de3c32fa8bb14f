#include "commands/plugins/ApplyPlugIn.h"

#include "commands/plugins/PlugInPicture.h"
#include "engine/effects/SelectionBlend.h"
#include "engine/effects/WorkingFormat.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

PlugInResult applyPlugIn(const Bitmap& bitmap, const SelectionMask* selection, const QString& plugIn,
                         QWidget* parent, PlugInHost& host) {
  PlugInResult result{bitmap, false, {}, {}};
  const auto failed = [&](const PlugInOutcome& outcome) {
    result.outcome = outcome;
    result.error = plugInFailureText(outcome, plugIn);
    return result;
  };
  const QRect whole(0, 0, bitmap.width(), bitmap.height());
  const QRect area = selection ? selection->boundingBox() & whole : whole;
  if (selection && area.isEmpty()) return result;
  if (area.width() < 2 || area.height() < 2) return failed({PlugInFailure::TooSmall, 0, {}});

  const Bitmap working = plugInPicture(bitmap);
  Bitmap part = area == whole ? working : areaOf(working, area);
  const PlugInRows rows = rowsOf(part);
  if (host.pspiSetImage(rows.type, rows.width, rows.height, rows.pixels, rows.rowStep, rows.alpha, rows.alphaStep) !=
          0 ||
      host.pspiPlugInLoad(plugIn) != 0 || host.pspiPlugInExecute(parent) != 0)
    return failed(host.lastOutcome());
  if (part.hasAlpha()) part.setAlphaFull(part.isOpaque());
  result.bitmap = fromWorkingFormat(selection ? blendedIn(working, part, area, *selection) : part, bitmap.format());
  result.changed = true;
  return result;
}

}  // namespace lumo
