/*
 * Traces the selection's outlines: coverage is thresholded at 128, OpenCV finds the contours, and
 * each point is moved to its pixel's centre.
 */
#include "engine/selection/SelectionContours.h"

#include <opencv2/imgproc.hpp>

namespace lumo {

std::vector<std::vector<QPointF>> selectionContours(const SelectionMask& selection) {
  if (selection.width() <= 0 || selection.height() <= 0) return {};
  // Views the coverage in place: rows lie one after another, width bytes apart.
  const cv::Mat coverage(selection.height(), selection.width(), CV_8UC1, const_cast<uint8_t*>(selection.row(0)),
                         size_t(selection.width()));
  cv::Mat inside = coverage >= 128;
  std::vector<std::vector<cv::Point>> found;
  // RETR_LIST returns holes as well as islands, with no nesting; CHAIN_APPROX_SIMPLE keeps only
  // the end points of straight runs.
  cv::findContours(inside, found, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
  std::vector<std::vector<QPointF>> outlines;
  outlines.reserve(found.size());
  for (const std::vector<cv::Point>& contour : found) {
    std::vector<QPointF>& outline = outlines.emplace_back();
    outline.reserve(contour.size());
    for (const cv::Point& p : contour) outline.emplace_back(p.x + 0.5, p.y + 0.5);
  }
  return outlines;
}

}  // namespace lumo
