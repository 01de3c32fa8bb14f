// The fill and clone tools. The fill of a 24-megapixel photo against OpenCV's flood fill
// with the same tolerance, fixed range and 4-connectivity on the same pixels, once for a
// region of similar colour and once for the whole picture. The clone stroke's latency:
// the 95th percentile of the time a pointer move takes to paint its dabs, with brushes
// of 50 and 300 pixels on a 24-megapixel layer.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/paint/BrushStroke.h"
#include "engine/paint/FloodFill.h"

using namespace lumo;
using bench::report;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

ImageLayer photoLayer() {
  ImageLayer layer;
  layer.bitmap = bench::benchPhoto(kWidth, kHeight, 1);
  layer.setRect(QRectF(0, 0, kWidth, kHeight));
  return layer;
}

// The best of three runs of `work` on a fresh copy of the photo.
double bestOf(const ImageLayer& photo, const std::function<void(ImageLayer&)>& work) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    ImageLayer layer;
    layer.setRect(photo.rect());
    layer.bitmap = photo.bitmap;
    layer.bitmap.mutableScanline(0);  // the copy made before the clock starts
    best = std::min(best, seconds([&] { work(layer); }));
  }
  return best;
}

void fillAgainstOpenCv(const ImageLayer& photo, int tolerance, const char* name) {
  const QPoint seed(kWidth / 2, kHeight / 2);
  const double ours = bestOf(photo, [&](ImageLayer& layer) {
    floodFill(layer, seed, nullptr, {.colour = rgbColor(255, 0, 0), .tolerance = tolerance});
  });
  const double theirs = bestOf(photo, [&](ImageLayer& layer) {
    Bitmap& b = layer.bitmap;
    cv::Mat pixels(b.height(), b.width(), CV_8UC3, b.mutableScanline(0), size_t(b.scanline(1) - b.scanline(0)));
    const cv::Scalar range(tolerance, tolerance, tolerance);
    cv::floodFill(pixels, cv::Point(seed.x(), seed.y()), cv::Scalar(0, 0, 255), nullptr, range, range,
                  4 | cv::FLOODFILL_FIXED_RANGE);
  });
  report(name, ours / theirs, "x_opencv_floodfill", "<=", 1.2);
}

void cloneLatency(const ImageLayer& photo, int size, const char* name, double goal) {
  ImageLayer layer;
  layer.setRect(photo.rect());
  layer.bitmap = photo.bitmap;
  BrushOptions brush;
  brush.width = brush.height = size;
  brush.fill = BrushFill::Clone;
  brush.cloneOffset = QPointF(-700, -300);
  BrushStroke stroke(layer, nullptr, brush, PixelFormat::ie24RGB);
  std::vector<double> moves;
  QPointF at(1500, 1500);
  stroke.start(at);
  // Pointer moves of 8 pixels, as a quick hand gives at 60 events a second.
  for (int i = 0; i < 400; ++i) {
    at += QPointF(8, i % 100 < 50 ? 3 : -3);
    moves.push_back(seconds([&] { stroke.lineTo(at); }));
  }
  std::sort(moves.begin(), moves.end());
  report(name, moves[moves.size() * 95 / 100] * 1000, "ms_p95", "<=", goal);
}

}  // namespace

int main() {
  const ImageLayer photo = photoLayer();
  fillAgainstOpenCv(photo, 40, "retouch_fill_region_24mp");
  fillAgainstOpenCv(photo, 255, "retouch_fill_whole_24mp");
  cloneLatency(photo, 50, "retouch_clone_stroke_50px", 8);
  cloneLatency(photo, 300, "retouch_clone_stroke_300px", 16);
  return 0;
}
