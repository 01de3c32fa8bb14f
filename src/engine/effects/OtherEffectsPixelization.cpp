// Pixelization: the picture broken into cells of one colour, or into dots of ink.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "engine/effects/OtherEffectsFamilies.h"

namespace lumo::othereffects {
namespace {

// The mean colour of each cell, cells numbered 0 ... count - 1 by `cellOf(x, y)`.
template <class CellOf>
std::vector<cv::Vec3f> cellMeans(const cv::Mat& bgr, const EffectArgs& args, size_t count, CellOf cellOf) {
  std::vector<cv::Vec4d> sums(count);  // blue, green, red, pixels
  forEachRow(bgr.rows, args, [&](int y) {
    const uint8_t* p = bgr.ptr<uint8_t>(y);
    for (int x = 0; x < bgr.cols; ++x, p += 3) sums[cellOf(x, y)] += cv::Vec4d(p[0], p[1], p[2], 1);
  });
  std::vector<cv::Vec3f> means(count);
  for (size_t i = 0; i < count; ++i)
    if (sums[i][3] > 0) means[i] = cv::Vec3f(float(sums[i][0] / sums[i][3]), float(sums[i][1] / sums[i][3]), float(sums[i][2] / sums[i][3]));
  return means;
}

// Every pixel painted in the mean colour of its cell.
template <class CellOf>
void paintCells(Bitmap& image, const EffectArgs& args, size_t count, CellOf cellOf) {
  const std::vector<cv::Vec3f> means = cellMeans(readBgr(image), args, count, cellOf);
  cv::Mat bgr = writeBgr(image);
  forEachRow(bgr.rows, args, [&](int y) {
    auto* p = bgr.ptr<cv::Vec3b>(y);
    for (int x = 0; x < bgr.cols; ++x) p[x] = means[cellOf(x, y)];
  });
}

// One seed point a square of a grid, placed at random inside it; cells are the pixels
// nearest to each seed. The grid has a ring of squares round the picture.
class Seeds {
 public:
  Seeds(int width, int height, double size, uint32_t seed)
      : size_(size), columns_(int(width / size) + 3), rows_(int(height / size) + 3), points_(count()) {
    for (int j = -1; j < rows_ - 1; ++j)
      for (int i = -1; i < columns_ - 1; ++i) {
        const auto u = uint32_t(i + 1), v = uint32_t(j + 1);
        points_[indexOf(i, j)] = {(i + 0.1 + 0.8 * unitHash(u, v, seed)) * size_, (j + 0.1 + 0.8 * unitHash(v, u, ~seed)) * size_};
      }
  }
  size_t count() const { return size_t(columns_) * size_t(rows_); }
  // The nearest seed to the centre of pixel (x, y), and its distance.
  size_t nearest(int x, int y, double* distance = nullptr) const {
    const double px = x + 0.5, py = y + 0.5;
    const int gx = int(px / size_), gy = int(py / size_);
    size_t best = 0;
    double bestSq = 1e300;
    for (int j = gy - 1; j <= gy + 1; ++j)
      for (int i = gx - 1; i <= gx + 1; ++i) {
        const cv::Point2d& s = points_[indexOf(i, j)];
        const double d = (s.x - px) * (s.x - px) + (s.y - py) * (s.y - py);
        if (d < bestSq) bestSq = d, best = indexOf(i, j);
      }
    if (distance) *distance = std::sqrt(bestSq);
    return best;
  }

 private:
  size_t indexOf(int i, int j) const { return size_t(j + 1) * size_t(columns_) + size_t(i + 1); }
  double size_;
  int columns_, rows_;
  std::vector<cv::Point2d> points_;  // by square, the ring round the picture included
};

// How much of a pixel the dots of a halftone screen cover. The screen has square cells of
// `size` turned by the angle; each cell's dot grows with the ink (0 ... 1) that `ink`
// holds at the cell's centre, averaged over about a cell.
class Screen {
 public:
  Screen(const cv::Mat& ink, double size, double degrees)
      : ink_(ink), size_(size), cos_(std::cos(degrees * std::numbers::pi / 180)), sin_(std::sin(degrees * std::numbers::pi / 180)) {}
  float coverage(int x, int y) const {
    const double px = x + 0.5, py = y + 0.5;
    const double u = px * cos_ + py * sin_, v = -px * sin_ + py * cos_;
    const double cu = std::floor(u / size_), cv = std::floor(v / size_);
    double covered = 0;
    // A dark dot reaches into the neighbouring cells.
    for (int j = -1; j <= 1 && covered < 1; ++j)
      for (int i = -1; i <= 1 && covered < 1; ++i) {
        const double ou = (cu + i + 0.5) * size_, ov = (cv + j + 0.5) * size_;
        const double reach = radiusFor(inkAt(ou * cos_ - ov * sin_, ou * sin_ + ov * cos_)) + 0.5;
        const double squared = (u - ou) * (u - ou) + (v - ov) * (v - ov);
        if (squared < reach * reach) covered = std::max(covered, std::min(1.0, reach - std::sqrt(squared)));
      }
    return float(covered);
  }

 private:
  float inkAt(double x, double y) const {
    const int ix = std::clamp(int(x), 0, ink_.cols - 1), iy = std::clamp(int(y), 0, ink_.rows - 1);
    return ink_.at<float>(iy, ix);
  }
  // The dot's area follows the ink until dots touch their neighbours at the sides; then
  // it grows on until four dots meet at the corners.
  double radiusFor(double ink) const {
    constexpr double touching = std::numbers::pi / 4;
    if (ink <= touching) return size_ * std::sqrt(ink / std::numbers::pi);
    return size_ * (0.5 + (ink - touching) / (1 - touching) * (std::numbers::sqrt2 / 2 - 0.5));
  }
  const cv::Mat& ink_;
  double size_, cos_, sin_;
};

// The ink of one channel: the darkness of `plane` (CV_8U), averaged over a cell.
cv::Mat inkOf(const cv::Mat& plane, double size) {
  cv::Mat ink;
  plane.convertTo(ink, CV_32F, -1.0 / 255, 1.0);
  const int box = std::max(1, int(std::lround(size)));
  cv::blur(ink, ink, cv::Size(box, box), cv::Point(-1, -1), cv::BORDER_REPLICATE);
  return ink;
}

}  // namespace

void pixelate(Bitmap& image, const EffectArgs& args) {
  const int size = int(std::lround(args.v1)), columns = (image.width() + size - 1) / size;
  const size_t count = size_t(columns) * size_t((image.height() + size - 1) / size);
  paintCells(image, args, count, [&](int x, int y) { return size_t(y / size) * size_t(columns) + size_t(x / size); });
}

void crystallize(Bitmap& image, const EffectArgs& args) {
  const Seeds seeds(image.width(), image.height(), args.v1, seedOf(args.v2));
  paintCells(image, args, seeds.count(), [&](int x, int y) { return seeds.nearest(x, y); });
}

// Round dots in the mean colour of their cell on the background colour; dot size is a
// percent of the cell.
void pointillize(Bitmap& image, const EffectArgs& args) {
  const Seeds seeds(image.width(), image.height(), args.v1, seedOf(args.v3));
  const std::vector<cv::Vec3f> means = cellMeans(readBgr(image), args, seeds.count(), [&](int x, int y) { return seeds.nearest(x, y); });
  const double radius = args.v1 * args.v2 / 100 * 0.75;
  const cv::Vec3f background = bgrOf(args.color);
  cv::Mat bgr = writeBgr(image);
  forEachRow(bgr.rows, args, [&](int y) {
    auto* p = bgr.ptr<cv::Vec3b>(y);
    for (int x = 0; x < bgr.cols; ++x) {
      double distance;
      const size_t cell = seeds.nearest(x, y, &distance);
      const float dot = float(std::clamp(radius - distance + 0.5, 0.0, 1.0));
      p[x] = means[cell] * dot + background * (1 - dot);
    }
  });
}

// Dots of the colour on white paper, as in print.
void halftone(Bitmap& image, const EffectArgs& args) {
  cv::Mat grey;
  cv::cvtColor(readBgr(image), grey, cv::COLOR_BGR2GRAY);
  const cv::Mat ink = inkOf(grey, args.v1);
  const Screen screen(ink, args.v1, args.v2);
  const cv::Vec3f color = bgrOf(args.color), paper(255, 255, 255);
  cv::Mat bgr = writeBgr(image);
  forEachRow(bgr.rows, args, [&](int y) {
    auto* p = bgr.ptr<cv::Vec3b>(y);
    for (int x = 0; x < bgr.cols; ++x) {
      const float c = screen.coverage(x, y);
      p[x] = color * c + paper * (1 - c);
    }
  });
}

// Cyan, magenta and yellow screens at their own angles, each inking out its channel.
void colorHalftone(Bitmap& image, const EffectArgs& args) {
  std::vector<cv::Mat> channels;
  cv::split(readBgr(image), channels);
  std::vector<cv::Mat> inks;
  for (const cv::Mat& channel : channels) inks.push_back(inkOf(channel, args.v1));
  // Blue is yellow's channel, green magenta's, red cyan's.
  const Screen screens[3] = {{inks[0], args.v1, args.v2}, {inks[1], args.v1, args.v2 + 75}, {inks[2], args.v1, args.v2 + 15}};
  cv::Mat bgr = writeBgr(image);
  forEachRow(bgr.rows, args, [&](int y) {
    auto* p = bgr.ptr<cv::Vec3b>(y);
    for (int x = 0; x < bgr.cols; ++x)
      for (int k = 0; k < 3; ++k) p[x][k] = cv::saturate_cast<uint8_t>(255 * (1 - screens[k].coverage(x, y)));
  });
}

// Hexagonal cells, pointy side up, `size` pixels across.
void hexagons(Bitmap& image, const EffectArgs& args) {
  const double across = args.v1, corner = across / std::sqrt(3.0);
  // Rounding reaches a row above the picture and columns beyond both sides.
  const int columns = int(image.width() / across) + 6, rows = int(image.height() / (1.5 * corner)) + 4;
  paintCells(image, args, size_t(columns) * size_t(rows), [&](int x, int y) {
    // Axial coordinates, rounded in cube coordinates to the nearest hexagon.
    const double px = x + 0.5, py = y + 0.5;
    const double q = (std::sqrt(3.0) / 3 * px - py / 3) / corner, r = 2.0 / 3 * py / corner, s = -q - r;
    double rq = std::round(q), rr = std::round(r);
    const double rs = std::round(s), dq = std::abs(rq - q), dr = std::abs(rr - r), ds = std::abs(rs - s);
    if (dq > dr && dq > ds) rq = -rr - rs;
    else if (dr > ds) rr = -rq - rs;
    const int row = int(rr), column = int(rq) + (row - (row & 1)) / 2;
    return size_t(row + 1) * size_t(columns) + size_t(column + 3);
  });
}

}  // namespace lumo::othereffects
