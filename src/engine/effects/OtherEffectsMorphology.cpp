// Dilation and erosion: each channel's lightest or darkest value within a round
// neighbourhood, and the operations made of them. Values: radius in pixels, iterations.
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/effects/OtherEffectsFamilies.h"

namespace lumo::othereffects {
namespace {

void morphology(Bitmap& image, const EffectArgs& args, cv::MorphTypes operation) {
  const int radius = int(std::lround(args.v1));
  const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * radius + 1, 2 * radius + 1));
  const cv::Mat source = readBgr(image);
  cv::Mat result;
  cv::morphologyEx(source, result, operation, disc, cv::Point(-1, -1), int(std::lround(args.v2)), cv::BORDER_REPLICATE);
  setBgr(image, result);
}

}  // namespace

void dilate(Bitmap& image, const EffectArgs& args) { morphology(image, args, cv::MORPH_DILATE); }
void erode(Bitmap& image, const EffectArgs& args) { morphology(image, args, cv::MORPH_ERODE); }
void morphOpen(Bitmap& image, const EffectArgs& args) { morphology(image, args, cv::MORPH_OPEN); }
void morphClose(Bitmap& image, const EffectArgs& args) { morphology(image, args, cv::MORPH_CLOSE); }
void morphGradient(Bitmap& image, const EffectArgs& args) { morphology(image, args, cv::MORPH_GRADIENT); }
void topHat(Bitmap& image, const EffectArgs& args) { morphology(image, args, cv::MORPH_TOPHAT); }
void blackHat(Bitmap& image, const EffectArgs& args) { morphology(image, args, cv::MORPH_BLACKHAT); }

}  // namespace lumo::othereffects
