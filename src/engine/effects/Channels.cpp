/*
 * Extracts one channel of any picture as an 8-bit grey picture, or clears whole channels of it.
 * Each source is first turned into 24-bit RGB, then read directly, through the program's CMYK, or
 * through OpenCV's HSV. pickSamples copies one byte of every pixel into the grey result and keeps
 * alpha.
 */
#include "engine/effects/Channels.h"

#include <stdexcept>

#include <opencv2/imgproc.hpp>

#include "engine/effects/EffectPixels.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

// Byte `offset` of every `step`-byte pixel of `pixels`, each turned by `value`, as grey.
template <class Value>
Bitmap pickSamples(const Bitmap& pixels, int step, int offset, Value value) {
  // Same size and row alignment as the source, so rows stay in step.
  Bitmap grey(pixels.width(), pixels.height(), PixelFormat::ie8g, pixels.bitAlignment());
  uint8_t* bits = grey.mutableBits();
  effects::forRowBands(pixels.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const uint8_t* s = pixels.scanline(y) + offset;
      uint8_t* d = bits + grey.rowBytes() * size_t(y);
      // `offset` picks the byte inside each pixel and `step` skips to the next one.
      for (int x = 0; x < pixels.width(); ++x, s += step) d[x] = value(*s);
    }
  });
  grey.shareAlphaFrom(pixels);
  return grey;
}

int channelCount(ChannelModel model) { return model == ChannelModel::CMYK ? 4 : 3; }

}  // namespace

Bitmap channelAsGrey(const Bitmap& picture, ChannelModel model, int channel) {
  // Checked before any conversion: RGB and HSV allow 0 ... 2, CMYK 0 ... 3.
  if (channel < 0 || channel >= channelCount(model)) throw std::invalid_argument("no such channel");
  const Bitmap rgb = convertToRGB24(picture);
  // A null picture gives an empty grey picture rather than a null one of another format.
  if (rgb.isNull()) return Bitmap(0, 0, PixelFormat::ie8g, picture.bitAlignment());
  switch (model) {
    case ChannelModel::RGB:  // stored blue, green, red
      // Pixels are stored blue, green, red, so red (0) sits at byte 2.
      return pickSamples(rgb, 3, 2 - channel, [](uint8_t v) { return v; });
    case ChannelModel::CMYK:
      // Ink is inverted: full ink 255 becomes grey 0.
      return pickSamples(convertFromRGB24(rgb, PixelFormat::ieCMYK), 4, channel,
                         [](uint8_t ink) { return uint8_t(255 - ink); });
    case ChannelModel::HSV: {
      Bitmap hsv = effects::newBitmap(rgb.width(), rgb.height(), PixelFormat::ie24RGB, rgb);
      cv::Mat out = effects::mutableMatView(hsv);
      // The FULL variant spreads hue over 0 ... 255 instead of 0 ... 179.
      cv::cvtColor(effects::matView(rgb), out, cv::COLOR_BGR2HSV_FULL);
      hsv.shareAlphaFrom(rgb);
      return pickSamples(hsv, 3, channel, [](uint8_t v) { return v; });
    }
  }
  // Only reached for a model value outside the three enumerators.
  throw std::invalid_argument("no such channel model");
}

Bitmap keepChannels(const Bitmap& picture, bool red, bool green, bool blue) {
  Bitmap rgb = convertToRGB24(picture);
  // With all three kept, the conversion itself is the answer.
  if (rgb.isNull() || (red && green && blue)) return rgb;
  // The mask is in stored order (blue, green, red): 255 keeps a channel and 0 clears it, so red
  // alone gives (0, 0, 255).
  const cv::Scalar keep(blue ? 255 : 0, green ? 255 : 0, red ? 255 : 0);
  cv::Mat pixels = effects::mutableMatView(rgb);
  cv::bitwise_and(pixels, keep, pixels);
  return rgb;
}

}  // namespace lumo
