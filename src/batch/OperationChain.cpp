/*
 * Builds, from the settings, the effect chain that a batch run applies to each file. The order is
 * fixed: resize, rotation or flip, contrast and brightness, auto enhancements, sharpening,
 * denoise, soft shadow, the custom effect, and the border last. A step is appended only when its
 * setting asks for it, so default BatchSettings give an empty chain. Keeping the resize first is
 * what lets prepareBatchFile load a reduced picture and rewrite that step.
 */
#include "batch/OperationChain.h"

#include <algorithm>

namespace lumo {
namespace {

using batchlimits::kMaxBorderWidth;
using batchlimits::kMaxDimension;
using batchlimits::kMaxPercent;

// With `percent` set, the width and height are percentages; "Resize by:" passes the same value for
// both.
ImageEffect resizeEffect(double width, double height, bool percent, const BatchSettings& s) {
  ImageEffect e(PreviewEffect::peResize);
  e.setReal("RESIZE_WIDTH", width);
  e.setReal("RESIZE_HEIGHT", height);
  e.setFlag("RESIZE_BYPERCENT", percent);
  e.setInteger("RESIZE_QUALITYFILTER", s.Filter);
  e.setFlag("RESIZE_MAINTAINAR", s.AspectRatio);
  return e;
}

// Rotation list index 2 ... 6: the turn to the left, half turn, turn to the right, and
// the two flips. Index 1 (camera orientation) is the loader's.
void addRotation(int index, EffectsList& chain) {
  if (index < 2 || index > 6) return;
  ImageEffect e(PreviewEffect::peRotate);
  // Index 2 gives 270, 3 gives 180, 4 gives 90, and 5 and 6 give an angle of 0 with the matching
  // flip.
  static constexpr double kAngles[] = {270, 180, 90, 0, 0};
  e.setReal("ROTATE_ANGLE", kAngles[index - 2]);
  e.setFlag("FLIP_HORZ", index == 5);
  e.setFlag("FLIP_VERT", index == 6);
  e.setColor("ROTATE_BACKGROUNDCOLOR", clBlack);
  e.setInteger("ROTATE_ANTIALIAS", 1);  // the quick one: quarter turns move pixels exactly anyway
  chain.entries.push_back(e);
}

ImageEffect autoEnhance(int method) {
  ImageEffect e(PreviewEffect::peAutoEnhance);
  e.setInteger("AUTOENHANCE_METHOD", method);
  return e;
}

}  // namespace

EffectsList operationChain(const BatchSettings& s) {
  EffectsList chain;
  // An absolute size, capped at kMaxDimension; a width or height of 0 or less means no resize at
  // all.
  if (s.Resizing == BatchResize::To && s.DimensionsWidth > 0 && s.DimensionsHeight > 0)
    chain.entries.push_back(resizeEffect(std::min(s.DimensionsWidth, kMaxDimension),
                                         std::min(s.DimensionsHeight, kMaxDimension), false, s));
  else if (s.Resizing == BatchResize::By && s.ScaleValue > 0) {
    // For example, a ScaleValue of 1500 gives 1000%.
    const int percent = std::min(s.ScaleValue, kMaxPercent);
    chain.entries.push_back(resizeEffect(percent, percent, true, s));
  }
  addRotation(s.Rotation, chain);
  if (s.Contrast != 0 || s.Brightness != 0) {
    ImageEffect e(PreviewEffect::peContrast);
    e.setInteger("CONTRAST_CONTRAST", s.Contrast);
    e.setInteger("CONTRAST_BRIGHTNESS", s.Brightness);
    chain.entries.push_back(e);
  }
  if (s.AutoEnhanceTM) chain.entries.push_back(autoEnhance(1));  // tone mapping
  if (s.AutoEnhanceEC) chain.entries.push_back(autoEnhance(3));  // enhance contrast
  if (s.AutoSharpen) {
    ImageEffect e(PreviewEffect::peSharpen);
    e.setFlag("SHARPEN_AUTOSHARP", true);
    chain.entries.push_back(e);
  }
  if (s.Denoise) {
    ImageEffect e(PreviewEffect::peSmoothing);
    e.setInteger("SMOOTH_METHOD", 3);  // denoise
    e.setInteger("SMOOTH_STRENGTH", 6);
    chain.entries.push_back(e);
  }
  if (s.SoftShadow) chain.entries.push_back(ImageEffect(PreviewEffect::peSoftShadow));
  // A blank state is skipped, and text that does not give a known effect kind is dropped without
  // any log line.
  if (s.CustomEffect && !s.CustomEffectState.trimmed().isEmpty()) {
    const ImageEffect custom = ImageEffect::fromText(s.CustomEffectState);
    if (isEffectKind(custom.kind)) chain.entries.push_back(custom);
  }
  if (s.AddBorder) {
    // Negative margins add canvas of the background colour.
    const int width = std::clamp(s.BorderWidth, 1, kMaxBorderWidth);
    ImageEffect e(PreviewEffect::peCrop);
    // A width of 5 sets -5 on all four sides, so each side gains 5 pixels of the border colour.
    for (const char* key : {"CROP_LEFT", "CROP_TOP", "CROP_RIGHT", "CROP_BOTTOM"}) e.setInteger(key, -width);
    e.setColor("CROP_BACKGROUNDCOLOR", s.BorderColor);
    chain.entries.push_back(e);
  }
  return chain;
}

}  // namespace lumo
