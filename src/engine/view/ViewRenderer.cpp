#include "engine/view/ViewRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <QColorSpace>
#include <QPainter>

#include "engine/io/ColorProfile.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/Compositor.h"
#include "platform/ParallelFor.h"

namespace lumo {

namespace {

// The deepest level: beyond it the reduced pictures are a few pixels across.
constexpr int kMaxLevelFactor = 256;

// Drawn rows of a zoomed picture made together by one thread.
constexpr int kBandRows = 32;

// Two cells by two of the chessboard, repeated as a brush.
const QImage& chessboardTile() {
  static const QImage tile = [] {
    constexpr int c = ViewRenderer::kChessboardCell;
    QImage t(2 * c, 2 * c, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 2 * c; ++y)
      for (int x = 0; x < 2 * c; ++x)
        t.setPixel(x, y, (x / c + y / c) % 2 ? ViewRenderer::kChessboardDark : ViewRenderer::kChessboardLight);
    return t;
  }();
  return tile;
}

// The largest level factor whose level is drawn at most `stretch` times its size.
int largestLevel(double scale, QSize picture, double stretch) {
  int best = 1;
  for (int f = 2; f <= kMaxLevelFactor; f *= 2) {
    if (scale * f > stretch || picture.width() / f == 0 || picture.height() / f == 0) break;
    best = f;
  }
  return best;
}

// A level drawn up to a quarter larger than it is still looks sharp while it moves.
constexpr double kQuickStretch = 1.25;

}  // namespace

void ViewRenderer::setColorProfile(const QByteArray& icc) {
  icc_ = icc;
  // A profile Qt cannot read (CMYK, grey) is left to the colour engine, which knows them.
  if (icc.isEmpty()) {
    convert_ = false;
    return;
  }
  const QColorSpace space = QColorSpace::fromIccProfile(icc);
  convert_ = !(space.isValid() && space == QColorSpace(QColorSpace::SRgb));
}

QSize ViewRenderer::pictureSize(const LayerStack& stack) {
  // Rounded as the compositor rounds the background's rectangle.
  if (stack.isEmpty()) return {};
  const Layer& background = stack.at(0);
  auto rounded = [](double v) {
    return std::isfinite(v) && v > 0 ? int(std::nearbyint(std::min(v, double(1 << 29)))) : 0;
  };
  return QSize(rounded(background.Width), rounded(background.Height));
}

void ViewRenderer::toDisplayColours(QImage& premultiplied) const {
  if (!convert_ || premultiplied.isNull()) return;
  const Bitmap shown = toDisplayRgb(fromQImage(premultiplied), icc_);
  premultiplied = toQImage(shown).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int ViewRenderer::levelFactor(double scale, QSize picture) { return largestLevel(scale, picture, 1.0); }

int ViewRenderer::quickLevelFactor(double scale, QSize picture) {
  return largestLevel(scale, picture, kQuickStretch);
}

QImage ViewRenderer::picturePart(const LayerStack& stack, const ViewPlacement& placement, const QRect& part,
                                 ResampleFilter filter, bool& opaque) {
  opaque = false;
  const QSize full = pictureSize(stack);
  if (full.isEmpty() || placement.size.isEmpty()) return {};
  if (placement.size == full) {
    opaque = composeLayers(stack, part, canvas_);
    QImage picture = canvas_;
    toDisplayColours(picture);
    return picture;
  }
  const int factor = placement.level;
  const LayerStack& source = factor == 1 ? stack : levels_.stack(stack, factor, {}, placement.quick);
  const QSize levelSize = factor == 1 ? full : ReducedLevels::levelSize(source);
  const int w = placement.size.width(), h = placement.size.height();
  const int bands = (part.height() + kBandRows - 1) / kBandRows;
  const size_t threads = parallelWorkers(size_t(bands));
  const BandResampler resampler(levelSize, w, h, filter, part, threads);
  const QRect window = resampler.sourceRect(part.top(), part.bottom() + 1);
  if (resampler.part() != part || window.isEmpty()) return {};
  const LayerComposition composition(source, window);
  if (composition.rect() != window) return {};
  if (picture_.size() != part.size()) picture_ = QImage(part.size(), QImage::Format_ARGB32_Premultiplied);
  if (picture_.isNull()) return {};
  uchar* const bits = picture_.bits();
  const qsizetype stride = picture_.bytesPerLine();
  // Band by band on every core: the source rows each band of the part reads are
  // composed and resampled while they are still in the cache.
  bandCanvases_.resize(threads);
  std::atomic<bool> complete = true;
  parallelFor(size_t(bands), [&](size_t band, size_t thread) {
    const int top = part.top() + int(band) * kBandRows, bottom = std::min(part.bottom() + 1, top + kBandRows);
    const QRect rows = resampler.sourceRect(top, bottom);
    QImage& canvas = bandCanvases_[thread];
    if (canvas.width() != rows.width() || canvas.height() < rows.height())
      canvas = QImage(rows.width(), std::max(rows.height(), canvas.height()), QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return void(complete = false);
    composition.drawRows(rows.top(), rows.bottom() + 1, canvas.bits(), canvas.bytesPerLine());
    QImage composed(canvas.bits(), rows.width(), rows.height(), canvas.bytesPerLine(),
                    QImage::Format_ARGB32_Premultiplied);
    toDisplayColours(composed);
    if (!resampler.resampleRows(composed, rows, top, bottom, bits + (top - part.top()) * stride, stride, thread))
      complete = false;
  });
  // Resampling keeps opaque pixels opaque.
  opaque = complete && composition.opaque();
  return complete ? picture_ : QImage();
}

void ViewRenderer::paint(QPainter& painter, const LayerStack* stack, const ViewPlacement& placement, const QRect& rect,
                         ResampleFilter filter) {
  const QRect drawn = stack ? QRect(placement.origin, placement.size).intersected(rect) : QRect();
  bool opaque = false;
  const QImage picture =
      drawn.isEmpty() ? QImage() : picturePart(*stack, placement, drawn.translated(-placement.origin), filter, opaque);
  // Every pixel is set: the outer colour around the picture, the picture over the
  // chessboard where it lets it through.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& around : QRegion(rect).subtracted(QRegion(drawn))) painter.fillRect(around, outer_);
  if (drawn.isEmpty()) return;
  if (!opaque) {
    // Cells run from the picture's corner, so that pixels moved by a scroll still match.
    painter.setBrushOrigin(placement.origin);
    painter.fillRect(drawn, chessboard_ ? QBrush(chessboardTile()) : QBrush(outer_));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  if (!picture.isNull()) painter.drawImage(drawn.topLeft(), picture);
}

}  // namespace lumo
