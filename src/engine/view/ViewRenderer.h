#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

#include "engine/layers/LayerStack.h"
#include "engine/render/ResampleFilter.h"
#include "engine/view/ReducedLevels.h"

class QPainter;

namespace lumo {

// Where a view shows its picture: the view position of the picture's top left corner,
// the size it is drawn at and the zoom (drawn pixels per picture pixel), the reduction of
// the layers it is drawn from (1, or a level factor of ViewRenderer), and whether it is
// drawn quickly while the view moves (changed parts of the levels are then sampled
// rather than averaged).
struct ViewPlacement {
  QPoint origin;
  QSize size;
  double scale = 1;
  int level = 1;
  bool quick = false;
};

// Draws parts of a view: the outer colour around the picture, a chessboard behind its
// transparent pixels and the composed layers over it, resampled to the zoom. Every call
// composes what it draws anew; only the reduced levels of the layers are kept.
class ViewRenderer {
 public:
  static constexpr int kChessboardCell = 8;  // view pixels
  static constexpr QRgb kChessboardLight = 0xFFF0F0F0, kChessboardDark = 0xFFBFBFBF;

  // The picture's embedded profile; empty or sRGB draws the pixels as they are.
  void setColorProfile(const QByteArray& icc);
  void setOuterColor(const QColor& colour) { outer_ = colour; }
  QColor outerColor() const { return outer_; }
  void setChessboard(bool on) { chessboard_ = on; }
  bool chessboard() const { return chessboard_; }
  ReducedLevels& levels() { return levels_; }

  // The size of the picture `stack` composes (its background layer's rectangle).
  static QSize pictureSize(const LayerStack& stack);
  // The reduction of the layers a picture of that size is drawn from at `scale`: 1, or
  // the power of two of the smallest reduced level still as large as what is drawn.
  static int levelFactor(double scale, QSize picture);
  // The same for drawing quickly while the view moves: the smallest level at most a
  // little smaller than what is drawn, enlarged to it.
  static int quickLevelFactor(double scale, QSize picture);

  // Draws the view rectangle `rect` (view coordinates) as the view shows it, every pixel
  // of it, with `painter`. `stack` may be null.
  void paint(QPainter& painter, const LayerStack* stack, const ViewPlacement& placement, const QRect& rect,
             ResampleFilter filter);

  // The part `part` (drawn coordinates, 0 at the picture's corner) of the picture drawn
  // at the placement's size, in display colours; null when it cannot be made. `opaque`
  // tells whether every pixel of it is.
  QImage picturePart(const LayerStack& stack, const ViewPlacement& placement, const QRect& part, ResampleFilter filter,
                     bool& opaque);

 private:
  void toDisplayColours(QImage& premultiplied) const;

  QByteArray icc_;
  bool convert_ = false;
  QColor outer_ = QColor(0x20, 0x22, 0x24);
  bool chessboard_ = true;
  ReducedLevels levels_;
  // Memory reused from one drawing to the next: what the compositor draws into at the
  // picture's own size; when zoomed, each thread's band of composed rows and the
  // resampled picture.
  QImage canvas_;
  std::vector<QImage> bandCanvases_;
  QImage picture_;
};

}  // namespace lumo
