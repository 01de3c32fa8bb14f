/*
 * Blends a picture file, stretched to the layer, into layer pixels row by row. It widens each
 * pixel to 16-bit PaintPixel samples, mixes only blue, green and red, and writes them back.
 */
#include "engine/effects/BlendPicture.h"

#include <algorithm>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "engine/paint/PaintPixels.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {

void blendPicture(Bitmap& pixels, const Bitmap& picture, int percent) {
  if (pixels.isNull() || picture.isNull()) return;
  const int w = pixels.width(), h = pixels.height();
  const Bitmap rgb = convertToRGB24(picture);
  // Wraps the converted rows without copying them, so rgb must stay alive while source is read.
  const cv::Mat source(rgb.height(), rgb.width(), CV_8UC3, const_cast<uint8_t*>(rgb.bits()), rgb.rowBytes());
  cv::Mat stretched;
  // Stretched to exactly w x h, so a picture of another shape is distorted rather than cropped.
  cv::resize(source, stretched, cv::Size(w, h), 0, 0, cv::INTER_LINEAR);
  const int p = std::clamp(percent, 0, 100);
  const PixelRun run(pixels);
  std::vector<PaintPixel> px(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    uint8_t* alpha = pixels.hasAlpha() ? pixels.mutableAlphaScanline(y) : nullptr;
    run.read(pixels.scanline(y), alpha, 0, w, px.data());
    const uint8_t* bgr = stretched.ptr<uint8_t>(y);
    // 257 widens an 8-bit sample to 16 bits and +50 rounds. For p 25, own 0 and theirs 255: (65535
    // x 25 + 50) / 100 = 16384.
    auto mix = [p](uint16_t own, uint8_t theirs) { return uint16_t((own * (100 - p) + theirs * 257 * p + 50) / 100); };
    for (int x = 0; x < w; ++x, bgr += 3) {
      PaintPixel& q = px[size_t(x)];
      q.b = mix(q.b, bgr[0]), q.g = mix(q.g, bgr[1]), q.r = mix(q.r, bgr[2]);
    }
    // The same alpha row goes back, so alpha stays as it was read.
    run.write(pixels.mutableScanline(y), alpha, 0, w, px.data(), nullptr);
  }
}

}  // namespace lumo
