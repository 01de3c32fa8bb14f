#pragma once
#include <cstdint>
#include <memory>

#include <QImage>
#include <QRect>

namespace lumo {

// The resampling filters, by the ordinal that layers, settings and commands store.
// Tags 15 and 16 are the filters numbered 15 and 16 (linear and cubic), whatever the
// captions of their commands say.
enum class ResampleFilter : uint8_t {
  rfNone,                // no filtering: each pixel takes its nearest source pixel
  rfTriangle,            // tent, radius 1
  rfHermite,             // smooth tent, radius 1
  rfBell,                // quadratic B-spline, radius 1.5
  rfBSpline,             // cubic B-spline, radius 2 (soft)
  rfLanczos3,            // windowed sinc, radius 3 (sharp)
  rfMitchell,            // Mitchell-Netravali cubic, B = C = 1/3
  rfNearest,             // nearest neighbour
  rfLinear,              // tent, widened when reducing
  rfFastLinear,          // tent at the source's own scale: quick, aliases when reducing
  rfBilinear,            // tent, widened when reducing
  rfBicubic,             // Catmull-Rom cubic, widened when reducing
  rfProjectBW,           // reducing keeps the darkest pixel of each area: black lines on white survive
  rfProjectWB,           // reducing keeps the lightest pixel of each area: white lines on black survive
  rfWICNearestNeighbor,  // nearest neighbour
  rfWICLinear,           // tent at the source's own scale
  rfWICCubic,            // Catmull-Rom at the source's own scale
  rfWICFant,             // area average when reducing, tent when enlarging
  rfWICCubicHQ,          // Catmull-Rom widened when reducing: the program's default
};
constexpr int kResampleFilterCount = 19;
constexpr ResampleFilter kDefaultResampleFilter = ResampleFilter::rfWICCubicHQ;

// `source` resized to width × height with the filter; only the part of that result
// inside `part` is made (the whole result when `part` is empty). ARGB32 in any of its
// three forms (RGB32, straight, premultiplied) comes back in the same form, 24-bit BGR
// (read as it is) as RGB32; any other format comes back premultiplied.
QImage resampleWithFilter(const QImage& source, int width, int height, ResampleFilter filter, QRect part = {});

// The source pixels that the part `part` of that width × height result reads, for a
// source of `sourceSize`: what a view composes before it resamples a part of a picture.
QRect resampleSourceRect(QSize sourceSize, int width, int height, ResampleFilter filter, const QRect& part);

// The part `part` of a source of `sourceSize` resized to width × height, when only the
// rectangle `windowRect` of that source is at hand, in `window`: the same pixels as
// resampleWithFilter on the whole source. Null when the window lacks pixels the part
// reads (resampleSourceRect), so that nothing is read past it.
QImage resampleWindow(const QImage& window, const QRect& windowRect, QSize sourceSize, int width, int height,
                      ResampleFilter filter, const QRect& part);

// That resize worked out once for the part `part` of the result, then made a band of
// rows at a time from only the source rows the band reads: the pixels resampleWindow
// makes, for callers that make each band's source rows just before (a view composing
// its layers while they are in the cache).
class BandResampler {
 public:
  // `threads`: how many threads call resampleRows at once, each with its own number.
  BandResampler(QSize sourceSize, int width, int height, ResampleFilter filter, const QRect& part,
                size_t threads = 1);
  ~BandResampler();
  QRect part() const;  // clipped to the result
  // The source pixels that rows [top, bottom) of the part read.
  QRect sourceRect(int top, int bottom) const;
  // Makes rows [top, bottom) of the part into premultiplied ARGB32 rows `stride` bytes
  // apart from `out`, from `window` (ARGB32 in any form) holding the source rectangle
  // `windowRect` (or 24-bit BGR); false, with nothing made, when that lacks pixels the rows read.
  // `thread` is below `threads`.
  bool resampleRows(const QImage& window, const QRect& windowRect, int top, int bottom, uchar* out, qsizetype stride,
                    size_t thread) const;

 private:
  struct Plan;
  std::unique_ptr<Plan> plan_;
};

}  // namespace lumo
