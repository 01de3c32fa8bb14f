// The fill, clone, heal and retouch tools. The fill of a 24-megapixel photo against
// OpenCV's flood fill with the same tolerance, fixed range and 4-connectivity on the same
// pixels, once for a region of similar colour and once for the whole picture. The clone
// and retouch strokes' latency: the 95th percentile of the time a pointer move takes to
// paint its dabs, with brushes of 50 and 300 pixels on a 24-megapixel layer. Each
// retouch mode's dabs per second with a 100-pixel dab on that layer. One heal dab of 50
// pixels against OpenCV's inpainting of the dab's window alone.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/paint/BrushStroke.h"
#include "engine/paint/FloodFill.h"
#include "engine/paint/RetouchStroke.h"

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

ImageLayer copyOf(const ImageLayer& photo) {
  ImageLayer layer;
  layer.setRect(photo.rect());
  layer.bitmap = photo.bitmap;
  layer.bitmap.mutableScanline(0);  // the copy made before the clock starts
  return layer;
}

// The best of three runs of `work` on a fresh copy of the photo.
double bestOf(const ImageLayer& photo, const std::function<void(ImageLayer&)>& work) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    ImageLayer layer = copyOf(photo);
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

BrushOptions roundDab(int size) {
  BrushOptions brush;
  brush.width = brush.height = size;
  return brush;
}

// Pointer moves of 8 pixels, as a quick hand gives at 60 events a second.
void strokeLatency(Stroke& stroke, const char* name, double goal) {
  std::vector<double> moves;
  QPointF at(1500, 1500);
  stroke.start(at);
  for (int i = 0; i < 400; ++i) {
    at += QPointF(8, i % 100 < 50 ? 3 : -3);
    moves.push_back(seconds([&] { stroke.lineTo(at); }));
  }
  std::sort(moves.begin(), moves.end());
  report(name, moves[moves.size() * 95 / 100] * 1000, "ms_p95", "<=", goal);
}

void cloneLatency(const ImageLayer& photo, int size, const char* name, double goal) {
  ImageLayer layer = copyOf(photo);
  BrushOptions brush = roundDab(size);
  brush.fill = BrushFill::Clone;
  brush.cloneOffset = QPointF(-700, -300);
  BrushStroke stroke(layer, nullptr, brush, PixelFormat::ie24RGB);
  strokeLatency(stroke, name, goal);
}

void retouchLatency(const ImageLayer& photo, RetouchMode mode, int size, const char* name, double goal) {
  ImageLayer layer = copyOf(photo);
  RetouchStroke stroke(layer, nullptr, roundDab(size), RetouchOptions{.mode = mode});
  strokeLatency(stroke, name, goal);
}

struct ModeRow {
  const char* name;
  RetouchOptions options;  // the page's defaults, scaled
  double goal;             // dabs a second
};

// Dabs a second of `stroke` along a zigzag of 20 moves of 40 pixels.
double dabRate(Stroke& stroke, const std::function<int()>& dabs) {
  stroke.start({1000, 1000});
  const int before = dabs();
  const double took = seconds([&] {
    for (int i = 1; i <= 20; ++i) stroke.lineTo({1000 + 40.0 * i, 1000 + (i % 2 ? 30.0 : 0.0)});
  });
  return (dabs() - before) / took;
}

// Each mode's rate, and beside it the share of a plain brush's rate with the same dab.
void dabsPerSecond(const ImageLayer& photo, const ModeRow& row, double brushRate) {
  ImageLayer layer = copyOf(photo);
  RetouchStroke stroke(layer, nullptr, roundDab(100), row.options);
  const double rate = dabRate(stroke, [&] { return stroke.dabCount(); });
  report(row.name, rate, "dabs_per_s", ">=", row.goal);
  report((std::string(row.name) + "_vs_brush").c_str(), rate / brushRate, "ratio", "report", 0);
}

// One heal dab against cv::inpaint of its window (the dab and the range around it) alone.
void healAgainstOpenCv(const ImageLayer& photo) {
  constexpr int kDab = 50, kRange = 4;
  const QPointF centre(3000, 2000);
  const RetouchOptions heal{.mode = RetouchMode::Inpaint, .inpaintRange = kRange};
  BrushOptions dab = roundDab(kDab);
  dab.shape = BrushShape::Rectangle;
  double ours = 1e9, theirs = 1e9;
  for (int i = 0; i < 15; ++i) {
    ImageLayer layer = copyOf(photo);
    ours = std::min(ours, seconds([&] { RetouchStroke(layer, nullptr, dab, heal).start(centre); }));
    const int margin = kRange + 1, side = kDab + 2 * margin;
    const Bitmap& b = photo.bitmap;
    const cv::Mat all(b.height(), b.width(), CV_8UC3, const_cast<uint8_t*>(b.scanline(0)), size_t(b.scanline(1) - b.scanline(0)));
    const cv::Mat window = all(cv::Rect(int(centre.x()) - kDab / 2 - margin, int(centre.y()) - kDab / 2 - margin, side, side));
    cv::Mat mask = cv::Mat::zeros(side, side, CV_8U), out;
    mask(cv::Rect(margin, margin, kDab, kDab)).setTo(255);
    theirs = std::min(theirs, seconds([&] { cv::inpaint(window, mask, out, kRange, cv::INPAINT_TELEA); }));
  }
  report("heal_dab_50px_24mp", ours / theirs, "x_opencv_inpaint", "<=", 2);
}

}  // namespace

int main() {
  const ImageLayer photo = photoLayer();
  fillAgainstOpenCv(photo, 40, "retouch_fill_region_24mp");
  fillAgainstOpenCv(photo, 255, "retouch_fill_whole_24mp");
  cloneLatency(photo, 50, "retouch_clone_stroke_50px", 8);
  cloneLatency(photo, 300, "retouch_clone_stroke_300px", 16);
  retouchLatency(photo, RetouchMode::Smudge, 50, "retouch_smudge_stroke_50px", 8);
  retouchLatency(photo, RetouchMode::Smudge, 300, "retouch_smudge_stroke_300px", 16);
  retouchLatency(photo, RetouchMode::Blur, 50, "retouch_blur_stroke_50px", 8);
  retouchLatency(photo, RetouchMode::Blur, 300, "retouch_blur_stroke_300px", 16);
  healAgainstOpenCv(photo);
  const ModeRow modes[] = {
      {"retouch_smudge_100px", {.mode = RetouchMode::Smudge}, 200},
      {"retouch_blur_100px", {.mode = RetouchMode::Blur}, 200},
      {"retouch_motion_blur_100px", {.mode = RetouchMode::MotionBlur}, 100},
      {"retouch_auto_sharpness_100px", {.mode = RetouchMode::AutoSharpen}, 100},
      {"retouch_sharpen_100px", {.mode = RetouchMode::Sharpen}, 100},
      {"retouch_unsharpen_100px", {.mode = RetouchMode::Unsharpen}, 100},
      {"retouch_smooth_100px", {.mode = RetouchMode::Smooth}, 50},
      {"retouch_pixelize_100px", {.mode = RetouchMode::Pixelize}, 100},
      {"retouch_lightening_100px", {.mode = RetouchMode::Brightness, .brightness = 10}, 100},
      {"retouch_darkening_100px", {.mode = RetouchMode::Brightness, .brightness = -10}, 100},
      {"retouch_colorizing_100px", {.mode = RetouchMode::Saturation, .saturation = 30}, 100},
      {"retouch_decolorizing_100px", {.mode = RetouchMode::Saturation, .saturation = -30}, 100},
      {"retouch_wave_100px", {.mode = RetouchMode::Wave}, 100},
  };
  ImageLayer layer = copyOf(photo);
  BrushStroke brush(layer, nullptr, roundDab(100), PixelFormat::ie24RGB);
  const double brushRate = dabRate(brush, [&] { return brush.dabCount(); });
  report("retouch_baseline_brush_100px", brushRate, "dabs_per_s", "report", 0);
  for (const ModeRow& row : modes) dabsPerSecond(photo, row, brushRate);
  return 0;
}
