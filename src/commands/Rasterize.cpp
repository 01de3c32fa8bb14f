/*
 * Decides whether an image command may go on, asking to rasterize any concerned non-image layers
 * and then doing so as one undoable step.
 */
#include "commands/Rasterize.h"

#include <algorithm>

#include "core/Prompter.h"
#include "core/VersionView.h"
#include "commands/CommandSupport.h"
#include "engine/effects/LayerBake.h"
#include "settings/Translation.h"

namespace lumo {

bool RasterizeBeforeProcessing(VersionModel& version, bool selectedOnly) {
  LayerStack& layers = version.layers();
  std::vector<int> concerned;
  for (int i = 0; i < layers.count(); ++i)
    if (!selectedOnly || layers.at(i).fSelected || i == layers.currentIndex()) concerned.push_back(i);
  if (std::all_of(concerned.begin(), concerned.end(), [&](int i) { return layers.at(i).isImage(); })) return true;

  const int answer = ShowTranslatedMessage(
      TranslateText("Non-image layers must be rasterized before to process this operation. Rasterize and continue?"),
      MessageKind::Confirmation, mbYes | mbCancel);
  if (answer == mbCancel) return false;
  // Any answer other than Yes or Cancel lets the command go on with nothing rasterized.
  if (answer != mbYes) return true;
  // Made aside, so that running out of memory leaves the version as it was.
  LayerStack rasterized = layers;
  // The step begins only after the copy is rasterized, so a failure leaves neither a change nor a
  // history entry.
  if (!tryPixelWork([&] { rasterizeLayers(rasterized, concerned, !selectedOnly); })) return false;
  History::Transaction change = version.begin(TranslateText("Rasterize layers"), StepKind::Stack);
  layers = std::move(rasterized);
  change.commit();
  return true;
}

}  // namespace lumo
