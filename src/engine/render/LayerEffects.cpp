/*
 * Runs a layer's effects on its straight ARGB32 picture, reading and writing alpha as byte 3 of
 * each four-byte pixel. Inner glow and soft shadow copy one channel into a byte plane padded by
 * three box radii on every side, blur it, then read it back into the picture or into a new one.
 * The blur is three box passes, or for wide radii a blur of a reduced copy. Feathering builds a
 * distance field instead. reduceEffects scales the parameters these functions take.
 */
#include "engine/render/LayerEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/layers/Layer.h"

namespace lumo {

namespace {

// Blurs and shadows are three box blurs in a row, which come close to a Gaussian; each
// box reaches a third of the radius, so together they reach the radius.
int boxRadius(double radius) { return radius > 0 ? std::max(1, int(std::lround(std::min(radius, 3000.0) / 3))) : 0; }

// One pass of a box blur of radius r along a line of n values `step` apart, with zeros
// beyond both ends.
void boxLine(uint8_t* line, int n, size_t step, int r, std::vector<uint8_t>& scratch) {
  // The line is written in place while its running sum still needs the old values, so those are
  // copied first. The sum starts with values 0 to r and is divided by the full window 2r + 1 even
  // near the ends. With r = 1, n = 3 and all values 255, the first output is (510 + 1) / 3 = 170.
  scratch.resize(size_t(n));
  for (int i = 0; i < n; ++i) scratch[size_t(i)] = line[size_t(i) * step];
  const uint32_t width = uint32_t(2 * r + 1);
  uint32_t sum = 0;
  for (int i = 0; i <= std::min(r, n - 1); ++i) sum += scratch[size_t(i)];
  for (int i = 0; i < n; ++i) {
    line[size_t(i) * step] = uint8_t((sum + width / 2) / width);
    if (i + r + 1 < n) sum += scratch[size_t(i + r + 1)];
    if (i - r >= 0) sum -= scratch[size_t(i - r)];
  }
}

void blurPlane(std::vector<uint8_t>& plane, int w, int h, int r);

// Blurs of a wide reach are smooth: worked on a copy reduced `k` times, then enlarged
// again, they cost the reduced plane instead of the whole one.
void blurPlaneReduced(std::vector<uint8_t>& plane, int w, int h, int r, int k) {
  // Rounded up, so a partial block at the right or bottom edge still gets a reduced pixel.
  const int rw = (w + k - 1) / k, rh = (h + k - 1) / k;
  std::vector<uint32_t> sums(size_t(rw) * size_t(rh), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) sums[size_t(y / k) * rw + x / k] += plane[size_t(y) * w + x];
  std::vector<uint8_t> reduced(sums.size());
  for (int y = 0; y < rh; ++y)
    for (int x = 0; x < rw; ++x) {
      // The pixel count of an edge block: with w = 10 and k = 4, block x = 2 holds min(4, 10 - 8)
      // = 2 columns.
      const uint32_t n = uint32_t(std::min(k, w - x * k) * std::min(k, h - y * k));
      reduced[size_t(y) * rw + x] = uint8_t((sums[size_t(y) * rw + x] + n / 2) / n);
    }
  blurPlane(reduced, rw, rh, std::max(1, int(std::lround(double(r) / k))));
  // Clamping repeats the edge values, so enlarging never reads outside the reduced plane.
  auto at = [&](int x, int y) -> float {
    return reduced[size_t(std::clamp(y, 0, rh - 1)) * rw + size_t(std::clamp(x, 0, rw - 1))];
  };
  for (int y = 0; y < h; ++y) {
    // Maps the centre of a full pixel into the reduced plane: with k = 4 and y = 0, fy = -0.375,
    // y0 = -1 and ty = 0.625, and row -1 clamps to row 0.
    const float fy = (y + 0.5f) / float(k) - 0.5f;
    const int y0 = int(std::floor(fy));
    const float ty = fy - float(y0);
    for (int x = 0; x < w; ++x) {
      const float fx = (x + 0.5f) / float(k) - 0.5f;
      const int x0 = int(std::floor(fx));
      const float tx = fx - float(x0);
      const float top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
      const float bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
      plane[size_t(y) * w + x] = uint8_t(std::lround(top * (1 - ty) + bottom * ty));
    }
  }
}

// Three box blurs of radius r over a w × h plane.
void blurPlane(std::vector<uint8_t>& plane, int w, int h, int r) {
  if (r <= 0) return;
  constexpr int kExactReach = 64;
  // The reduction factor is r / 16, for example r = 100 gives k = 6 and a reduced radius of 17.
  // That is at most 64, so this never recurses a second time.
  if (r > kExactReach) return blurPlaneReduced(plane, w, h, r, r / (kExactReach / 4));
  std::vector<uint8_t> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) boxLine(plane.data() + size_t(y) * size_t(w), w, 1, r, scratch);
    for (int x = 0; x < w; ++x) boxLine(plane.data() + x, h, size_t(w), r, scratch);
  }
}

inline uint8_t* alphaAt(QImage& picture, int x, int y) { return picture.scanLine(y) + size_t(x) * 4 + 3; }

}  // namespace

void featherAlphaEdges(QImage& picture, int distance) {
  if (distance <= 0 || picture.isNull()) return;
  const int w = picture.width(), h = picture.height();
  // Chamfer distances (1 along, √2 across) to the nearest transparent pixel, two passes.
  constexpr float diagonal = 1.41421356f;
  // A pixel's distance to the nearest transparent pixel. at() gives 0 outside the picture, so the
  // border counts as transparent.
  std::vector<float> d(size_t(w) * size_t(h));
  auto at = [&](int x, int y) -> float { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : d[size_t(y) * w + x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float v = 0;
      if (*alphaAt(picture, x, y) != 0)
        v = std::min({at(x - 1, y) + 1, at(x, y - 1) + 1, at(x - 1, y - 1) + diagonal, at(x + 1, y - 1) + diagonal});
      d[size_t(y) * w + x] = v;
    }
  // The backward pass adds the right and lower neighbours that the forward pass could not see yet.
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      float& v = d[size_t(y) * w + x];
      v = std::min({v, at(x + 1, y) + 1, at(x, y + 1) + 1, at(x + 1, y + 1) + diagonal, at(x - 1, y + 1) + diagonal});
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // With distance 4, an opaque pixel next to a transparent one has d = 1 and keeps 0.125 of
      // its alpha: 255 becomes 32.
      const float keep = std::min(1.0f, (d[size_t(y) * w + x] - 0.5f) / float(distance));
      uint8_t* a = alphaAt(picture, x, y);
      if (keep < 1) *a = uint8_t(std::lround(*a * std::max(0.0f, keep)));
    }
}

void applyInnerGlow(QImage& picture, double radius, RGB24 color) {
  const int r = boxRadius(radius);
  if (r == 0 || picture.isNull()) return;
  const int w = picture.width(), h = picture.height(), reach = 3 * r;
  const int pw = w + 2 * reach, ph = h + 2 * reach;
  // The transparency, with the surroundings transparent, blurred.
  std::vector<uint8_t> clear(size_t(pw) * size_t(ph), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) clear[size_t(y + reach) * pw + x + reach] = uint8_t(255 - *alphaAt(picture, x, y));
  blurPlane(clear, pw, ph, r);
  // Blue, green, red: the order in which the loop below reads p[0], p[1] and p[2].
  const uint32_t glow[3] = {color.b, color.g, color.r};
  for (int y = 0; y < h; ++y) {
    uint8_t* p = picture.scanLine(y);
    for (int x = 0; x < w; ++x, p += 4) {
      // With blurred transparency 128 and alpha 255, g = 128 and the pixel is about half glow
      // colour. Transparent pixels get 0 and are skipped.
      const uint32_t g = (uint32_t(clear[size_t(y + reach) * pw + x + reach]) * p[3] + 127) / 255;
      if (g == 0) continue;
      for (int k = 0; k < 3; ++k) p[k] = uint8_t((p[k] * (255 - g) + glow[k] * g + 127) / 255);
    }
  }
}

QImage softShadow(const QImage& picture, double radius, int intensityPercent, RGB24 color, QPoint& topLeft) {
  if (picture.isNull() || intensityPercent <= 0) return {};
  // A radius of 0 makes r and reach 0; blurPlane then returns at once and the shadow is the plain
  // alpha.
  const int r = boxRadius(radius), reach = 3 * r;
  const int w = picture.width(), h = picture.height(), pw = w + 2 * reach, ph = h + 2 * reach;
  std::vector<uint8_t> alpha(size_t(pw) * size_t(ph), 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = picture.constScanLine(y);
    for (int x = 0; x < w; ++x) alpha[size_t(y + reach) * pw + x + reach] = p[size_t(x) * 4 + 3];
  }
  blurPlane(alpha, pw, ph, r);
  QImage out(pw, ph, QImage::Format_ARGB32);
  if (out.isNull()) return out;
  const uint32_t rgb = uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
  // Intensity 150 turns alpha 128 into (19200 + 50) / 100 = 192. Results are capped at 255.
  const int64_t intensity = std::min(intensityPercent, 100000);
  for (int y = 0; y < ph; ++y) {
    auto* d = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = 0; x < pw; ++x) {
      const int64_t a = std::min<int64_t>(255, (alpha[size_t(y) * pw + x] * intensity + 50) / 100);
      d[x] = uint32_t(a) << 24 | rgb;
    }
  }
  topLeft = QPoint(-reach, -reach);
  return out;
}

int softShadowReach(double radius) { return 3 * boxRadius(radius); }

void reduceEffects(Layer& layer, int factor) {
  if (factor <= 1) return;
  // Skipped for factors of 1 or less, which would leave the values unchanged or divide by zero.
  layer.SoftShadow.Radius /= factor;
  layer.SoftShadow.OffsetX /= factor;
  layer.SoftShadow.OffsetY /= factor;
  layer.InnerGlow.Radius /= factor;
  // Rounded to the nearest pixel: 5 at factor 2 becomes 3.
  layer.fAlphaEdgeFeathering = int(std::lround(double(layer.fAlphaEdgeFeathering) / factor));
}

}  // namespace lumo
