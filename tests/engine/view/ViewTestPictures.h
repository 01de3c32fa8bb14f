#pragma once
// Small pictures and pixel grabs shared by the view tests.
#include <memory>

#include <QImage>

#include "engine/layers/LayerStack.h"

namespace lumo {

class ImageView;

// An image layer at `rect` filled with `colour` (its alpha becomes an alpha plane when
// below 255).
std::unique_ptr<ImageLayer> solidLayer(const QRect& rect, QRgb colour);
// An opaque image layer of smoothly varying colours, different for each `seed`.
std::unique_ptr<ImageLayer> patternLayer(const QRect& rect, int seed);
// A stack of one pattern background of `size`.
LayerStack patternStack(QSize size, int seed = 0);

// What the viewport shows, drawn afresh.
QImage viewportPixels(ImageView& view);
// What a shown widget has on screen now, without drawing it again.
QImage screenPixels(QWidget& widget);

// Largest difference of any channel between two pictures of the same size (256 when the
// sizes differ), and the mean difference.
int maxDifference(const QImage& a, const QImage& b);
double meanDifference(const QImage& a, const QImage& b);

}  // namespace lumo
