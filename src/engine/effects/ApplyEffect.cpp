/*
 * Runs an effect's kernel through a table indexed by kind number, where each entry gives the
 * kernel, the sample depth it works in and how much of the picture it needs. applyEffect converts
 * the source to that depth and runs the kernel on the whole picture or on the selection's part of
 * it. With a selection, it cuts the bounding box back out of the result, blends it through the
 * mask and converts it to the source's format. isPointEffect reads the same table's scope.
 */
#include "engine/effects/ApplyEffect.h"

#include <array>

#include "engine/effects/EffectKernels.h"
#include "engine/effects/EffectPixels.h"
#include "engine/effects/OtherEffects.h"
#include "engine/effects/SelectionBlend.h"
#include "engine/effects/WorkingFormat.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {
namespace {

using Kernel = Bitmap (*)(const Bitmap&, const ImageEffect&, effects::Cancel);

// What a kind's kernel needs of the picture: each pixel alone (it may work on the
// selection's bounding box), the whole picture (neighbourhoods, histograms), or the
// whole picture with a new size.
enum class Scope { Pixel, Picture, Geometry };

// One row of kKinds: the kernel, the depth toWorkingFormat gives its input, and the scope that
// decides what part of the picture it receives.
struct KindRun {
  Kernel kernel;
  KernelDepth depth;
  Scope scope;
};

// The values of the effects page default to the chosen effect's own.
Bitmap otherEffectKernel(const Bitmap& source, const ImageEffect& e, effects::Cancel cancel) {
  const int method = e.integer("OTHEREFFECT_METHOD");
  const OtherEffectInfo* info = otherEffect(method);
  double values[3];
  static constexpr const char* kValueKeys[] = {"EF_VALUE1", "EF_VALUE2", "EF_VALUE3"};
  // A value the effect leaves out comes from the chosen method's defaults; without info for the
  // method, the effect's own reading is used even when the key is absent.
  for (int i = 0; i < 3; ++i) values[i] = e.has(kValueKeys[i]) || !info ? e.real(kValueKeys[i]) : info->values[i].def;
  const TColor color = e.has("EF_COLOR") || !info ? e.color("EF_COLOR") : info->defaultColor;
  return applyOtherEffect(method, values[0], values[1], values[2], color, source, cancel);
}

using D = KernelDepth;
using S = Scope;
// Index = kind number; kind 0 does nothing.
constexpr std::array<KindRun, kPreviewEffectCount> kKinds{{
    {nullptr, D::Bits8, S::Pixel},
    {effects::contrastBrightness, D::Bits16, S::Pixel},
    {effects::hsv, D::Bits16, S::Pixel},
    {effects::hsl, D::Bits16, S::Pixel},
    {effects::rgbBalance, D::Bits16, S::Pixel},
    {effects::userFilter, D::Bits16, S::Picture},
    {effects::equalize, D::Bits8, S::Picture},
    {effects::bumpMap, D::Bits8, S::Picture},
    {effects::gradientMap, D::Bits8, S::Pixel},
    {effects::morphFilter, D::Bits16, S::Picture},
    {effects::rotate, D::Bits16, S::Geometry},
    {effects::grayScaleBalance, D::Bits16, S::Pixel},
    {effects::gamma, D::Bits16, S::Pixel},
    {effects::sharpen, D::Bits16, S::Picture},
    {effects::resize, D::Bits8, S::Geometry},
    {effects::softShadow, D::Bits8, S::Geometry},
    {effects::autoEnhance, D::Bits8, S::Picture},
    {effects::crop, D::Bits16, S::Geometry},
    {effects::colorCurve, D::Bits16, S::Pixel},
    {effects::levels, D::Bits16, S::Pixel},
    {effects::smooth, D::Bits8, S::Picture},
    {effects::replaceColor, D::Bits16, S::Pixel},
    {effects::whiteBlackRange, D::Bits16, S::Pixel},
    {otherEffectKernel, D::Bits8, S::Picture},
}};

}  // namespace

// False for any kind isEffectKind refuses, before kKinds is indexed.
bool isPointEffect(int kind) { return isEffectKind(kind) && kKinds[size_t(kind)].scope == Scope::Pixel; }

Bitmap applyEffect(const ImageEffect& effect, const Bitmap& source, const SelectionMask* within,
                   const std::atomic<bool>* cancel) {
  // The kind is checked before it indexes kKinds.
  if (!isEffectKind(effect.kind) || source.isNull()) return source;
  const KindRun& run = kKinds[size_t(effect.kind)];
  const Bitmap picture = toWorkingFormat(source, run.depth);
  // Without a selection, or when the kernel resizes the picture, the mask is ignored and the whole
  // result is converted back.
  if (!within || run.scope == Scope::Geometry) {
    const Bitmap changed = run.kernel(picture, effect, cancel);
    return effects::cancelled(cancel) ? Bitmap() : fromWorkingFormat(changed, source.format());
  }
  // The box is clipped to the picture, so a selection lying wholly outside it changes nothing.
  const QRect box = within->boundingBox().intersected(QRect(0, 0, source.width(), source.height()));
  if (box.isEmpty()) return source;
  const QRect area = run.scope == Scope::Pixel ? box : QRect(0, 0, source.width(), source.height());
  // A whole-picture area uses the converted picture itself rather than a copy.
  const Bitmap part = area.size() == QSize(picture.width(), picture.height())
                          ? picture
                          : effects::subBitmap(picture, area.x(), area.y(), area.width(), area.height());
  const Bitmap changed = run.kernel(part, effect, cancel);
  if (changed.isNull() || effects::cancelled(cancel)) return {};
  // A result of another size cannot be placed under the mask, so it is returned whole.
  if (changed.width() != part.width() || changed.height() != part.height())
    return fromWorkingFormat(changed, source.format());
  const Bitmap boxed = area == box ? changed : effects::subBitmap(changed, box.x(), box.y(), box.width(), box.height());
  // blendedIn mixes the changed box into the unchanged picture by the mask's weights.
  return fromWorkingFormat(blendedIn(picture, boxed, box, *within), source.format());
}

}  // namespace lumo
