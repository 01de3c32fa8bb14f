#pragma once
// What a brush paints with: its shape and size, its soft edge, how strongly it covers,
// how it blends, and what it fills its dabs with. The pencil, the brush and the eraser
// are all this brush with other settings.
#include <QImage>
#include <QPointF>

#include "engine/layers/LayerTypes.h"

namespace lumo {

enum class BrushShape : uint8_t { Circle, Rectangle, RoundRect };

enum class BrushFill : uint8_t {
  Solid,        // the colour
  Gradient,     // colour 1 to colour 2 across the dab
  Spray,        // the colour on scattered pixels of the dab
  Image,        // the brush image, resized to the dab
  Textured,     // the colour, darkened by the texture's brightness, the texture tiled over the picture
  Eraser,       // takes the alpha away
  SmartEraser,  // takes the alpha away where the colour is near the one under the first dab
  Clone,        // the layer's own pixels as they were before the stroke, from `cloneOffset` away
};

// The directions of a gradient dab, in the order of the gradient lists.
enum class GradientDirection : uint8_t {
  None, Horizontal, Vertical, HorzCenter, VertCenter, Diagonal, Diagonal2, DiagCenter, DiagCenter2,
  Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight,
};
inline constexpr int kGradientDirectionCount = 17;

// The largest brush side the option pages accept.
inline constexpr int kMaxBrushSize = 100000;

// The blend operations a brush offers: the first 38 of the compositor's table.
inline constexpr int kBrushOperationCount = 38;

// Dabs follow one another at this fraction of the brush's smaller side (at least one
// pixel apart), close enough that their edges merge into one smooth stroke at any speed.
// Spray dabs follow at the whole side, so that the stroke keeps the spray's density.
inline constexpr double kDabSpacing = 0.1;

struct BrushOptions {
  BrushFill fill = BrushFill::Solid;
  BrushShape shape = BrushShape::Circle;
  int width = 20, height = 20;      // pixels of the picture
  int feathering = 0;               // pixels of soft edge inside the shape
  int transparency = 255;           // 0 paints nothing, 255 covers fully
  RenderOperation operation = RenderOperation::ielNormal;
  TColor colour = clWhite;          // the solid colour, and colour 1 of a gradient
  TColor colour2 = 0x00FFFF;        // colour 2 of a gradient
  GradientDirection gradient = GradientDirection::Horizontal;
  double sprayDensity = 0.25;       // expected share of a dab's pixels one spray dab sets
  QImage image;                     // Image: the brush image; Textured: the texture
  int step = 0;                     // pixels between dabs; 0 spaces them by kDabSpacing
  bool antialiased = true;          // false draws hard edges (the pencil)
  double eraserOpacity = 1.0;       // how much alpha an eraser takes, 0 ... 1
  int tolerance = 0;                // SmartEraser: the largest channel difference, 0 ... 255
  QPointF cloneOffset;              // Clone: where a pixel's colour comes from, relative to it (picture)
};

// The pixels between two dabs of `options`.
double dabSpacing(const BrushOptions& options);

}  // namespace lumo
