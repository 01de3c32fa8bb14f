#include "engine/selection/BlurOutside.h"

#include <opencv2/imgproc.hpp>

#include "engine/effects/EffectPixels.h"
#include "engine/effects/SelectionBlend.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {

void blurOutside(Bitmap& pixels, const SelectionMask& selection, int radius) {
  if (pixels.format() != PixelFormat::ie24RGB && pixels.format() != PixelFormat::ie48RGB) {
    // Other formats are blurred in 24-bit RGB and go back to their own.
    Bitmap rgb = convertToRGB24(pixels);
    blurOutside(rgb, selection, radius);
    pixels = convertPixelFormat(rgb, pixels.format());
    return;
  }
  SelectionMask outside = selection;
  outside.invert();
  const QRect box = outside.boundingBox() & QRect(0, 0, pixels.width(), pixels.height());
  if (box.isEmpty() || radius <= 0) return;
  // The blur reads the pixels around the area too, as far as its kernel reaches.
  const int reach = 3 * radius;
  const QRect read = box.adjusted(-reach, -reach, reach, reach) & QRect(0, 0, pixels.width(), pixels.height());
  const cv::Mat source = effects::matView(pixels)(cv::Rect(read.x(), read.y(), read.width(), read.height()));
  cv::Mat blurred;
  cv::GaussianBlur(source, blurred, cv::Size(2 * reach + 1, 2 * reach + 1), radius, radius, cv::BORDER_REFLECT_101);
  Bitmap changed(box.width(), box.height(), pixels.format());
  cv::Mat into = effects::mutableMatView(changed);
  blurred(cv::Rect(box.x() - read.x(), box.y() - read.y(), box.width(), box.height())).copyTo(into);
  pixels = blendedIn(pixels, changed, box, outside);
}

}  // namespace lumo
