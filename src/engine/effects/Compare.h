#pragma once
// Comparing two pictures: the difference image and how alike they are. Colour channels
// only (alpha takes no part); pictures of different sizes are compared over the area they
// share, from their top-left corners.
#include <QSize>

#include "engine/pixels/Bitmap.h"

namespace lumo {

struct Comparison {
  // 8-bit grey, the size of the common area: each pixel the largest of its three channel
  // differences.
  Bitmap difference;
  // One minus the mean absolute difference of all colour channels over the common area,
  // as a fraction of 255: 1 for identical pictures, 0 for black against white.
  double similarity = 0;
  QSize common;             // the compared area
  bool sizesDiffer = false; // the pictures were not the same size
};

// Null pictures, or pictures without a common pixel, give an empty comparison with
// similarity 0.
Comparison compareImages(const Bitmap& a, const Bitmap& b);

// Peak signal-to-noise ratio in decibels over the common area's colour channels;
// infinity for identical pictures.
double peakSignalToNoise(const Bitmap& a, const Bitmap& b);

// The structural similarity index (Gaussian window of 11 pixels, sigma 1.5) of the
// pictures' luminance over the common area, reduced first by the whole factor that brings
// the shorter side near 256 pixels: 1 for identical pictures.
double structuralSimilarity(const Bitmap& a, const Bitmap& b);

}  // namespace lumo
