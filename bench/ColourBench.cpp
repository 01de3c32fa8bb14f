// The colour commands on a 24-megapixel photo: the mode change to grey and back against
// OpenCV's conversion of the same pixels, a channel swap against a plain copy of the
// same bytes, and reducing to 256 colours with dithering, whose mean error is set beside
// that of the median cut without dithering.
#include <cstring>

#include <opencv2/imgproc.hpp>

#include "BenchCores.h"
#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/effects/ChannelSwap.h"
#include "engine/effects/ColourModes.h"
#include "engine/effects/ReduceColours.h"
#include "engine/layers/LayerKinds.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/pixels/Quantize.h"

using namespace lumo;
using bench::report;

namespace {

// Mean difference of the samples of two 24-bit pictures of one size.
double meanError(const Bitmap& a, const Bitmap& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uint8_t* p = a.scanline(y);
    const uint8_t* q = b.scanline(y);
    for (int x = 0; x < a.width() * 3; ++x) sum += std::abs(int(p[x]) - int(q[x]));
  }
  return sum / (double(a.width()) * a.height() * 3);
}

cv::Mat matOf(const Bitmap& b) {
  return cv::Mat(b.height(), b.width(), CV_8UC3, const_cast<uint8_t*>(b.bits()), b.rowBytes());
}

}  // namespace

int main() {
  const Bitmap photo = bench::benchPhoto(6000, 4000, 3);

  // The mode command converts every image layer; one layer here, there and back.
  LayerStack layers;
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = photo;
  layers.add(std::move(layer));
  const double modes = bench::fastestSeconds(5, [&] {
    convertImageLayers(layers, PixelFormat::ie8g);
    convertImageLayers(layers, PixelFormat::ie24RGB);
  });
  const double opencv = bench::fastestSeconds(5, [&] {
    cv::Mat grey, back;
    cv::cvtColor(matOf(photo), grey, cv::COLOR_BGR2GRAY);
    cv::cvtColor(grey, back, cv::COLOR_GRAY2BGR);
  });
  report("colour_mode_grey_and_back_24mp", modes * 1000, "ms", ">", 0);
  report("colour_mode_vs_cvtcolor_24mp", modes / opencv, "ratio", "<=", 1.2);

  const double swap = bench::fastestSeconds(5, [&] { swapChannels(photo, "GBR"); });
  const double copy = bench::fastestSeconds(5, [&] {
    ByteBuffer plane(photo.byteCount());
    std::memcpy(plane.data(), photo.bits(), photo.byteCount());
  });
  report("colour_swap_24mp", swap * 1000, "ms", ">", 0);
  report("colour_swap_vs_memcpy_24mp", swap / copy, "ratio", "<=", 1.5);

  Bitmap reduced;
  const double reduce = bench::fastestSeconds(3, [&] { reduced = reduceColours(photo, 256); });
  report("colour_reduce_256_dithered_24mp", reduce, "s", "<=", 1);
  // Processor time of both cores together: on a machine that other programs leave alone
  // the wall time is about half of it, whatever the load while this runs.
  const double reduceCpu = bench::fastestCpuSeconds(3, [&] { reduceColours(photo, 256); });
  report("colour_reduce_256_dithered_24mp_cpu", reduceCpu, "s", "<=", 2);
  const Bitmap medianCut = convertToRGB24(quantizeToPalette(photo, 256));
  report("colour_reduce_256_dithered_mean_error", meanError(photo, reduced), "levels", ">", 0);
  report("colour_reduce_256_median_cut_mean_error", meanError(photo, medianCut), "levels", ">", 0);
  return 0;
}
