// "Compare Images" on two 24-megapixel photos: the difference image and the similarity in
// one pass, against OpenCV's cv::absdiff and cv::sum on the same pixels in the same run
// (the least any comparison must do). The signal-to-noise ratio and the structural
// similarity are reported on their own. Processor time of all threads, fastest of
// several runs.
#include <opencv2/core.hpp>

#include "BenchCores.h"
#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/effects/Compare.h"

using namespace lumo;
using bench::report;

namespace {

constexpr int kRuns = 5;

cv::Mat matOf(const Bitmap& b) {
  return cv::Mat(b.height(), b.width(), CV_8UC3, const_cast<uint8_t*>(b.bits()), b.rowBytes());
}

}  // namespace

int main() {
  const Bitmap a = bench::benchPhoto(6000, 4000, 7);
  const Bitmap b = bench::benchPhoto(6000, 4000, 8);
  const cv::Mat ma = matOf(a), mb = matOf(b);

  double similarity = 0;
  const double ours = bench::fastestCpuSeconds(kRuns, [&] { similarity = compareImages(a, b).similarity; });
  cv::Mat difference;
  const double theirs = bench::fastestCpuSeconds(kRuns, [&] {
    cv::absdiff(ma, mb, difference);
    cv::sum(difference);
  });
  if (similarity <= 0 || similarity > 1) bench::die("the similarity is out of range");
  report("compare_24mp_absdiff_sum_opencv", theirs * 1000, "ms", ">", 0);
  report("compare_24mp", ours * 1000, "ms", ">", 0);
  report("compare_24mp_vs_absdiff_sum", ours / theirs, "ratio", "<=", 1.3);

  const double psnr = bench::fastestCpuSeconds(3, [&] { peakSignalToNoise(a, b); });
  report("compare_24mp_psnr", psnr * 1000, "ms", ">", 0);
  const double ssim = bench::fastestCpuSeconds(1, [&] { structuralSimilarity(a, b); });
  report("compare_24mp_ssim", ssim * 1000, "ms", ">", 0);
  return 0;
}
