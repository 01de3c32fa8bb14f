#include "engine/effects/RedEye.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "engine/effects/EffectPixels.h"
#include "engine/effects/WorkingFormat.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {
namespace {

// A pixel of a red eye: bright enough to be lit by the flash, red at least 1.8 times
// green and blue and well apart from them, and of a hue within 20 degrees of pure red,
// so that orange and brown (green well above blue) are no part of it.
bool isRedEyePixel(int b, int g, int r) {
  const int other = std::max(g, b);
  return r >= 64 && 10 * r >= 18 * other && r - other >= 40 && 3 * std::abs(g - b) <= r - std::min(g, b);
}

// Red of any warm hue, as a red thing around a spot has it: the shell a red spot of a
// beetle belongs to, cloth, a fruit. Skin and brown irises stay below it.
bool isReddish(int b, int g, int r) {
  const int other = std::max(g, b);
  return r >= 48 && 10 * r >= 17 * other && r - other >= 30;
}

// How far a pixel of the fringe takes part: none up to red 1.6 times the other
// channels (skin, a brown iris), fully from 2 times on.
float fringeWeight(int b, int g, int r) {
  const int other = std::max(1, std::max(g, b));
  if (r < 48) return 0;
  return std::clamp((float(r) / float(other) - 1.6f) / 0.4f, 0.0f, 1.0f);
}

struct Blob {
  cv::Rect box;
  int pixels = 0;
  int label = 0;
};

// Round, small and alone: what tells a pupil from other red things. `reddish` marks the
// pixels of isReddish.
bool looksLikeRedEye(const Blob& blob, const cv::Mat& labels, const cv::Mat& reddish, int largest) {
  const int w = blob.box.width, h = blob.box.height, across = std::max(w, h);
  if (blob.pixels < 4 || across > largest || across > 2 * std::min(w, h)) return false;
  if (blob.pixels * 20 < w * h * 9) return false;  // fills less than 45 % of its box: no disc
  // Red pixels that are not its own in a margin of half its size around it.
  const int margin = std::max(2, across / 2);
  const cv::Rect around = cv::Rect(blob.box.x - margin, blob.box.y - margin, w + 2 * margin, h + 2 * margin) &
                          cv::Rect(0, 0, labels.cols, labels.rows);
  int ring = 0, redInRing = 0;
  for (int y = around.y; y < around.br().y; ++y) {
    const int* row = labels.ptr<int>(y);
    const uint8_t* warm = reddish.ptr<uint8_t>(y);
    for (int x = around.x; x < around.br().x; ++x) {
      if (blob.box.contains(cv::Point(x, y))) continue;
      ++ring;
      if (warm[x] && row[x] != blob.label) ++redInRing;
    }
  }
  return redInRing * 5 <= ring;  // at most a fifth
}

}  // namespace

Bitmap removeRedEyes(const Bitmap& source, const SelectionMask* within) {
  if (source.isNull()) return source;
  cv::Rect area(0, 0, source.width(), source.height());
  if (within) {
    const QRect box = within->boundingBox();
    area &= cv::Rect(box.x(), box.y(), box.width(), box.height());
  }
  if (area.empty()) return source;
  auto coverage = [within](int x, int y) { return within ? within->at(x, y) : 255; };

  Bitmap picture = toWorkingFormat(source, KernelDepth::Bits8);
  const cv::Mat bgr = effects::matView(picture)(area);
  cv::Mat red(area.size(), CV_8UC1), reddish(area.size(), CV_8UC1);
  for (int y = 0; y < area.height; ++y) {
    const uint8_t* p = bgr.ptr<uint8_t>(y);
    uint8_t* m = red.ptr<uint8_t>(y);
    uint8_t* warm = reddish.ptr<uint8_t>(y);
    for (int x = 0; x < area.width; ++x, p += 3) {
      m[x] = isRedEyePixel(p[0], p[1], p[2]) && coverage(area.x + x, area.y + y) > 0 ? 255 : 0;
      warm[x] = isReddish(p[0], p[1], p[2]) ? 255 : 0;
    }
  }
  cv::Mat labels, stats, centroids;
  const int count = cv::connectedComponentsWithStats(red, labels, stats, centroids, 8, CV_32S);
  const int largest = std::max(4, std::min(area.width, area.height) / (within ? 2 : 8));

  // The pupils found, and around each the fringe its red spills into.
  cv::Mat eyes = cv::Mat::zeros(area.size(), CV_8UC1);
  bool any = false;
  for (int label = 1; label < count; ++label) {
    const Blob blob{cv::Rect(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                             stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT)),
                    stats.at<int>(label, cv::CC_STAT_AREA), label};
    if (!looksLikeRedEye(blob, labels, reddish, largest)) continue;
    eyes(blob.box).setTo(255, labels(blob.box) == label);
    any = true;
  }
  if (!any) return source;
  cv::Mat reach;
  cv::dilate(eyes, reach, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(5, 5)));

  cv::Mat out = effects::mutableMatView(picture)(area);
  for (int y = 0; y < area.height; ++y) {
    uint8_t* p = out.ptr<uint8_t>(y);
    const uint8_t* pupil = eyes.ptr<uint8_t>(y);
    const uint8_t* near = reach.ptr<uint8_t>(y);
    for (int x = 0; x < area.width; ++x, p += 3) {
      if (!near[x]) continue;
      const float weight = (pupil[x] ? 1.0f : fringeWeight(p[0], p[1], p[2])) * float(coverage(area.x + x, area.y + y)) / 255;
      const int target = (p[0] + p[1]) / 2;
      if (weight > 0 && p[2] > target) p[2] = uint8_t(std::lround(float(p[2]) - weight * float(p[2] - target)));
    }
  }
  return fromWorkingFormat(picture, source.format());
}

}  // namespace lumo
