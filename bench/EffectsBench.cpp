// The point operations of the previews dialog, which redraws live: contrast and HSL on
// a 1-megapixel photo, against a plain copy of the same photo measured in the same run,
// and contrast on a 24-megapixel photo.
#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/effects/EffectKernels.h"

using namespace lumo;
using bench::report;

namespace {

// What any operation that makes a new picture costs at least: a new plane, written whole.
Bitmap plainCopy(const Bitmap& photo) {
  Bitmap copy = photo;
  copy.mutableBits();
  return copy;
}

double milliseconds(const Bitmap& photo, Bitmap (*run)(const Bitmap&, const ImageEffect&, effects::Cancel),
                    const ImageEffect& e) {
  return bench::fastestSeconds(5, [&] { run(photo, e, nullptr); }) * 1000;
}

}  // namespace

int main() {
  const Bitmap photo = bench::benchPhoto(1000, 1000, 1);
  const ImageEffect contrast = ImageEffect::fromText("1/1/25/-10", QLocale::c());
  const ImageEffect hsl = ImageEffect::fromText("3/1/20/15/-5", QLocale::c());
  const double copy = bench::fastestSeconds(5, [&] { plainCopy(photo); }) * 1000;
  const double contrastMs = milliseconds(photo, effects::contrastBrightness, contrast);
  const double hslMs = milliseconds(photo, effects::hsl, hsl);
  report("effects_copy_1mp", copy, "ms", ">", 0);
  report("effects_contrast_1mp", contrastMs, "ms", "<=", 100);
  report("effects_hsl_1mp", hslMs, "ms", "<=", 100);
  // A table look-up a sample costs little more than writing the sample.
  report("effects_contrast_vs_copy_1mp", contrastMs / copy, "ratio", "<=", 10);
  const Bitmap large = bench::benchPhoto(6000, 4000, 2);
  report("effects_contrast_24mp", milliseconds(large, effects::contrastBrightness, contrast), "ms", "<=", 2400);
  return 0;
}
