// The previews dialog as the user drags a slider of a point effect: from the changed
// value to the preview drawn, with a preview of about one megapixel (the dialog made
// large enough) of a 24-megapixel photo. Against the same change with the effect
// applied to nothing but a plain copy of the preview picture, measured in the same run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/widgets/EffectPage.h"
#include "engine/widgets/ParamControls.h"
#include "engine/widgets/PreviewPane.h"
#include "engine/widgets/PreviewWorker.h"
#include "engine/widgets/PreviewsDialog.h"

using namespace lumo;

namespace {

constexpr int kChanges = 30;

// Milliseconds of the slowest of `kChanges` changes of `key` on the page of `kind`,
// each until the preview is drawn; and the median.
std::pair<double, double> changes(PreviewsDialog& dialog, PreviewEffect kind, const char* key, double from, double step) {
  dialog.setCurrentPage(kind);
  QApplication::processEvents();
  auto* control = dynamic_cast<NumberControl*>(dialog.page(kind)->control(key));
  if (!control) bench::die("no control");
  std::vector<double> times;
  for (int i = 0; i < kChanges; ++i) {
    QElapsedTimer clock;
    clock.start();
    control->spinBox()->setValue(from + i * step);
    QApplication::processEvents();  // the preview is drawn
    times.push_back(double(clock.nsecsElapsed()) * 1e-6);
    if (dialog.worker()->busy()) bench::die("a point effect went to the worker");
  }
  std::sort(times.begin(), times.end());
  return {times.back(), times[times.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PreviewsDialog dialog([](const QString& key) { return key; }, {});
  dialog.resize(2800, 1400);
  dialog.setRequest({.image = bench::benchPhoto(6000, 4000, 1),
                     .pages = previewEffectMask({PreviewEffect::peContrast, PreviewEffect::peHSL})});
  dialog.show();
  QApplication::processEvents();
  const Bitmap preview = dialog.preview()->original();
  const double pixels = double(preview.width()) * preview.height();
  if (pixels < 0.9e6) bench::die("the preview is smaller than a megapixel");

  // The floor: the same round with nothing but a copy of the preview picture.
  std::vector<double> copies;
  for (int i = 0; i < kChanges; ++i) {
    QElapsedTimer clock;
    clock.start();
    Bitmap copy = preview;
    copy.mutableBits();
    dialog.preview()->setResult(copy);
    QApplication::processEvents();
    copies.push_back(double(clock.nsecsElapsed()) * 1e-6);
  }
  std::sort(copies.begin(), copies.end());
  const double copyMs = copies[copies.size() / 2];

  const auto [contrastWorst, contrastMedian] = changes(dialog, PreviewEffect::peContrast, "CONTRAST_CONTRAST", 1, 2);
  const auto [hslWorst, hslMedian] = changes(dialog, PreviewEffect::peHSL, "HSL_H", 1, 3);
  bench::report("previews_preview_megapixels", pixels * 1e-6, "Mpx", ">=", 0.9);
  bench::report("previews_copy_redraw_1mp", copyMs, "ms", ">", 0);
  bench::report("previews_contrast_redraw_1mp", contrastMedian, "ms", "<=", 100);
  bench::report("previews_contrast_redraw_1mp_worst", contrastWorst, "ms", "<=", 100);
  bench::report("previews_hsl_redraw_1mp", hslMedian, "ms", "<=", 100);
  bench::report("previews_hsl_redraw_1mp_worst", hslWorst, "ms", "<=", 100);
  bench::report("previews_contrast_vs_copy_redraw_1mp", contrastMedian / copyMs, "ratio", "<=", 10);
  return 0;
}
