/*
 * Segments the object inside a rectangle of the composed picture with OpenCV's GrabCut and turns
 * the foreground labels into a selection mask. The rectangle plus a margin is cut out and shrunk
 * until it holds about kDetectPixels pixels, and the rectangle is mapped into that reduced copy.
 * The labels are then scaled back into a full-size mask at the area's position. Every failure
 * returns through failed(), which records the reason and yields an empty mask.
 */
#include "engine/selection/DetectObject.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/selection/ComposedPicture.h"

namespace lumo {

namespace {

// The smallest side, in pixels of the reduced copy, that leaves the segmentation
// something to tell apart.
constexpr int kMinSide = 4;

// The reason is written only when the caller gave somewhere to put it.
SelectionMask failed(DetectFailure* failure, DetectFailure why) {
  if (failure) *failure = why;
  return {};
}

}  // namespace

SelectionMask detectObject(const LayerStack& stack, QRect rect, DetectFailure* failure) {
  // Reset first, so a success reports None.
  if (failure) *failure = DetectFailure::None;
  try {
    const Bitmap picture = composedPicture(stack);
    if (picture.isNull()) return failed(failure, DetectFailure::Failed);
    const int w = picture.width(), h = picture.height();
    const QRect whole(0, 0, w, h);
    // An empty rectangle, or one covering the whole picture, leaves GrabCut no border to learn
    // background from, so the picture inset by one pixel is used instead.
    if (rect.isEmpty() || rect.contains(whole)) rect = whole.adjusted(1, 1, -1, -1);
    rect &= whole;
    if (rect.isEmpty()) return failed(failure, DetectFailure::TooSmall);
    // The background is learnt from a band around the rectangle; what lies further away
    // has no say in the result.
    const int margin = std::max(16, std::max(rect.width(), rect.height()) / 8);
    const QRect area = rect.adjusted(-margin, -margin, margin, margin) & whole;
    // Example: an area of 1000 by 600 pixels gives sqrt(150000 / 600000) = 0.5, so the reduced
    // copy is 500 by 300.
    const double scale = std::min(1.0, std::sqrt(kDetectPixels / (double(area.width()) * area.height())));
    // Reads the composed pixels in place as three 8-bit channels per pixel, limited to the area.
    const cv::Mat full =
        cv::Mat(h, w, CV_8UC3, const_cast<uint8_t*>(picture.bits()), picture.rowBytes())(
            cv::Rect(area.x(), area.y(), area.width(), area.height()));
    cv::Mat small;
    if (scale < 1)
      cv::resize(full, small, cv::Size(std::max(1, int(area.width() * scale)), std::max(1, int(area.height() * scale))),
                 0, 0, cv::INTER_AREA);
    else
      small = full.clone();
    const double sx = double(small.cols) / area.width(), sy = double(small.rows) / area.height();
    // At least one pixel of background around the rectangle in the reduced copy.
    const int left = std::clamp(int(std::floor((rect.left() - area.left()) * sx)), 1, small.cols - 1);
    const int top = std::clamp(int(std::floor((rect.top() - area.top()) * sy)), 1, small.rows - 1);
    const int right = std::clamp(int(std::ceil((rect.right() + 1 - area.left()) * sx)), left, small.cols - 1);
    const int bottom = std::clamp(int(std::ceil((rect.bottom() + 1 - area.top()) * sy)), top, small.rows - 1);
    // Example: a 10-pixel rectangle reduced by 0.3 spans about 3 pixels, which is below kMinSide
    // and fails as TooSmall.
    if (right - left < kMinSide || bottom - top < kMinSide) return failed(failure, DetectFailure::TooSmall);

    cv::Mat labels, bgModel, fgModel;
    cv::grabCut(small, labels, cv::Rect(left, top, right - left, bottom - top), bgModel, fgModel, 5, cv::GC_INIT_WITH_RECT);
    // Definite and probable foreground both count as the object; the comparison gives 255 there
    // and 0 elsewhere.
    cv::Mat object = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
    if (cv::countNonZero(object) == 0) return failed(failure, DetectFailure::NothingFound);

    SelectionMask mask(w, h);
    cv::Mat out = cv::Mat(h, w, CV_8UC1, mask.mutableRow(0), size_t(w))(
        cv::Rect(area.x(), area.y(), area.width(), area.height()));
    // Without reduction the labels already have the area's size. Otherwise linear resizing spreads
    // intermediate coverage along the edges.
    if (object.size() == out.size()) object.copyTo(out);
    else cv::resize(object, out, out.size(), 0, 0, cv::INTER_LINEAR);
    return mask;
  } catch (const cv::Exception&) {
    return failed(failure, DetectFailure::Failed);
  } catch (const std::bad_alloc&) {
    return failed(failure, DetectFailure::Failed);
  }
}

}  // namespace lumo
