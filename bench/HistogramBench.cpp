// The histogram dialog on a 24-megapixel version: flattening the version (paths left
// out), then counting each channel the dialog offers, against OpenCV counting the same
// pixels in the same run (cv::calcHist, after its own colour conversion where the channel
// needs one). Processor time of all threads, fastest of several runs.
#include <opencv2/imgproc.hpp>

#include "BenchCores.h"
#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/effects/EffectPixels.h"
#include "engine/effects/Histogram.h"
#include "engine/layers/LayerKinds.h"
#include "engine/render/FlattenedCopy.h"

using namespace lumo;
using bench::report;

namespace {

constexpr int kRuns = 5;

double ms(double seconds) { return seconds * 1000; }

// cv::calcHist of one channel of `image`, 256 levels.
cv::Mat calcHist(const cv::Mat& image, int channel) {
  cv::Mat counts;
  const int size = 256;
  const float range[] = {0, 256};
  const float* ranges[] = {range};
  cv::calcHist(&image, 1, &channel, cv::Mat(), counts, 1, &size, ranges);
  return counts;
}

}  // namespace

int main() {
  // The version: the photo and a path over it.
  LayerStack layers;
  auto photo = std::make_unique<ImageLayer>();
  photo->bitmap = bench::benchPhoto(6000, 4000, 7);
  photo->setRect(QRectF(0, 0, 6000, 4000));
  layers.add(std::move(photo));
  auto path = std::make_unique<PolylineLayer>();
  path->fIsPath = true;
  path->Points = {{0, 0}, {1000, 1000}, {0, 1000}};
  path->fBorderWidth = 5;
  path->setRect(QRectF(0, 0, 6000, 4000));
  layers.add(std::move(path));

  Bitmap flat;
  const double flatten = bench::fastestCpuSeconds(3, [&] { flat = flattenedCopy(layers); });
  report("histogram_flatten_24mp", ms(flatten), "ms", ">", 0);

  const cv::Mat bgr = effects::matView(flat);
  struct Channel {
    const char* name;
    unsigned kinds;
    std::function<void()> opencv;
  };
  const Channel channels[] = {
      {"gray", hkGray, [&] {
         cv::Mat grey;
         cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
         calcHist(grey, 0);
       }},
      {"rgb_all", hkRed | hkGreen | hkBlue, [&] {
         for (int c = 0; c < 3; ++c) calcHist(bgr, c);
       }},
      {"red", hkRed, [&] { calcHist(bgr, 2); }},
      {"hue", hkHue, [&] {
         cv::Mat hsv;
         cv::cvtColor(bgr, hsv, cv::COLOR_BGR2HSV_FULL);
         calcHist(hsv, 0);
       }},
  };
  for (const Channel& c : channels) {
    const double ours = bench::fastestCpuSeconds(kRuns, [&] { countHistograms(flat, c.kinds); });
    const double theirs = bench::fastestCpuSeconds(kRuns, c.opencv);
    const std::string name = std::string("histogram_") + c.name + "_24mp";
    report((name + "_opencv").c_str(), ms(theirs), "ms", ">", 0);
    report(name.c_str(), ms(ours), "ms", ">", 0);
    report((name + "_vs_opencv").c_str(), ours / theirs, "ratio", "<=", 1.2);
  }
  return 0;
}
