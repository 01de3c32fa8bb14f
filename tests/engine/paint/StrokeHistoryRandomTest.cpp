// Seeded random strokes of every kind (clone, retouch and heal strokes too) and fills on layers of every
// format, recorded in the history: undoing them all gives back every layer's bytes,
// redoing them all the painted ones.
#include <gtest/gtest.h>

#include <random>

#include "PaintFixture.h"
#include "engine/history/History.h"
#include "engine/paint/FloodFill.h"
#include "engine/paint/RetouchStroke.h"

namespace lumo {
namespace {

// Copies of every layer's bitmap, taken when constructed; every layer must be an ImageLayer.
struct Snapshot {
  std::vector<Bitmap> bitmaps;
  explicit Snapshot(const LayerStack& stack) {
    for (int i = 0; i < stack.count(); ++i) bitmaps.push_back(layerAs<ImageLayer>(&stack.at(i))->bitmap);
  }
  // Equal when every layer has the same pixels and the same presence of an alpha channel, so a
  // step that adds alpha must also remove it on undo.
  bool same(const LayerStack& stack) const {
    for (int i = 0; i < stack.count(); ++i) {
      const Bitmap& now = layerAs<ImageLayer>(&stack.at(i))->bitmap;
      if (!now.samePixels(bitmaps[size_t(i)]) || now.hasAlpha() != bitmaps[size_t(i)].hasAlpha()) return false;
    }
    return true;
  }
};

TEST(StrokeHistoryRandom, UndoAndRedoOfRandomStrokesGiveTheBytesBack) {
  // Layer formats to draw from; each random layer picks one.
  const PixelFormat formats[] = {PixelFormat::ie1g,    PixelFormat::ie8p,    PixelFormat::ie8g,  PixelFormat::ie16g,
                                 PixelFormat::ie24RGB, PixelFormat::ie32RGB, PixelFormat::ie48RGB, PixelFormat::ieCMYK,
                                 PixelFormat::ieCIELab, PixelFormat::ie32f};
  // Fills to draw from; erasers get their own history kind below.
  const BrushFill fills[] = {BrushFill::Solid, BrushFill::Gradient, BrushFill::Spray,       BrushFill::Image,
                             BrushFill::Textured, BrushFill::Eraser, BrushFill::SmartEraser, BrushFill::Clone};
  // A small translucent texture for the Image and Textured fills; its alpha ranges over 100 … 220.
  QImage texture(7, 5, QImage::Format_ARGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) texture.setPixel(x, y, qRgba(x * 30, y * 50, 90, 100 + x * 20));
  // Forty fixed seeds make any failure repeatable; the message names the seed.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    // below(n) is 0 … n − 1, real a uniform double in [lo, hi).
    auto below = [&](int n) { return int(random() % uint32_t(n)); };
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    // The base layer is a 160 × 120 canvas of 24-bit colour filled with 60.
    LayerStack stack = paintStack(160, 120, PixelFormat::ie24RGB, 60);
    // Four more layers of random format, size 20 … 119 × 20 … 99, and random bytes.
    for (int i = 0; i < 4; ++i) {
      auto layer = std::make_unique<ImageLayer>();
      const PixelFormat format = formats[size_t(below(std::size(formats)))];
      layer->bitmap = Bitmap(20 + below(100), 20 + below(80), format);
      uint8_t* bits = layer->bitmap.mutableBits();
      for (size_t k = 0; k < layer->bitmap.byteCount(); ++k) bits[k] = uint8_t(random());
      // The float format is reset to zeros rather than keeping random bytes.
      if (format == PixelFormat::ie32f) layer->bitmap.fill(0);
      // A palette layer gets 256 random entries so any index byte is covered.
      if (format == PixelFormat::ie8p) {
        std::vector<PaletteEntry> palette;
        for (int e = 0; e < 256; ++e) palette.push_back({uint8_t(random()), uint8_t(random()), uint8_t(random())});
        layer->bitmap.setPalette(palette);
      }
      // Half the layers get an alpha channel with random values.
      if (below(2)) {
        layer->bitmap.addAlpha(255);
        for (int y = 0; y < layer->bitmap.height(); ++y)
          for (int x = 0; x < layer->bitmap.width(); ++x) layer->bitmap.mutableAlphaScanline(y)[x] = uint8_t(random());
      }
      // Two layers in three keep scale 1; the rest are stretched by 0.5 … 2.
      const double scale = below(3) ? 1.0 : real(0.5, 2.0);
      // The placement may reach past any canvas edge by up to 30 pixels or more.
      layer->setRect(QRectF(real(-30, 150), real(-30, 110), layer->bitmap.width() * scale, layer->bitmap.height() * scale));
      if (below(2)) layer->fRotate = real(0, 360);
      // The flip value 0 … 3 is set on every layer, including 0.
      layer->fFlip = uint8_t(below(4));
      stack.add(std::move(layer));
    }
    // One selection is shared by the strokes and fills that use one.
    SelectionMask selection(160, 120);
    selection.addEllipse(QRectF(20, 10, 120, 90));
    // Taken before the history exists, so it is the state every undo must return to.
    const Snapshot start(stack);
    History history(stack);
    const int strokes = 15;
    for (int s = 0; s < strokes; ++s) {
      // Each step picks a random layer and makes it current.
      const int index = below(stack.count());
      stack.setCurrentIndex(index);
      BrushOptions brush;
      brush.fill = fills[size_t(below(std::size(fills)))];
      brush.shape = BrushShape(below(3));
      const bool huge = below(8) == 0;
      // One brush in eight is huge: width within 1000 of kMaxBrushSize, height anywhere up to it.
      brush.width = huge ? kMaxBrushSize - below(1000) : 1 + below(40);
      brush.height = huge ? 1 + below(kMaxBrushSize) : 1 + below(40);
      // Feathering is usually under 10, one time in three up to the maximum brush size.
      brush.feathering = below(3) ? below(10) : below(kMaxBrushSize);
      brush.transparency = below(256);
      brush.operation = RenderOperation(below(kBrushOperationCount));
      brush.colour = TColor(random() & 0xFFFFFF);
      brush.colour2 = TColor(random() & 0xFFFFFF);
      brush.gradient = GradientDirection(below(kGradientDirectionCount));
      brush.sprayDensity = real(0, 1.2);
      brush.image = texture;
      brush.antialiased = below(2);
      brush.eraserOpacity = real(0, 1);
      brush.tolerance = below(256);
      // The step stays 0 three times in four.
      brush.step = below(4) ? 0 : below(30);
      brush.cloneOffset = QPointF(real(-100, 100), real(-100, 100));
      ImageLayer& image = imageAt(stack, index);
      // One step in four is a flood fill instead of a stroke.
      if (below(4) == 0) {
        // A fill instead of a stroke, of colour or of alpha.
        const FillOptions fill{.mode = FillMode(below(2)), .colour = brush.colour, .alpha = uint8_t(random()), .tolerance = below(256)};
        // An alpha fill on a layer without alpha is recorded as a whole-layer step; every other
        // fill as a region the fill widens through grow before writing.
        const StepKind fillKind = fill.mode == FillMode::Alpha && !image.bitmap.hasAlpha() ? StepKind::LayerPixels : StepKind::Region;
        History::Transaction change = history.begin("Fill", fillKind, {index});
        std::function<void(const QRect&)> grow;
        if (fillKind == StepKind::Region) grow = [&](const QRect& area) { change.grow(area); };
        // The seed x ranges over −5 … width + 4, so it can fall off either side; the selection
        // applies one time in three.
        floodFill(image, {below(image.bitmap.width() + 10) - 5, below(image.bitmap.height())}, below(3) ? nullptr : &selection,
                  fill, grow);
        change.commit();
        continue;
      }
      const bool erasing = brush.fill == BrushFill::Eraser || brush.fill == BrushFill::SmartEraser;
      // Erasing on a layer without alpha likewise records the whole layer.
      const StepKind kind = erasing && !image.bitmap.hasAlpha() ? StepKind::LayerPixels : StepKind::Region;
      History::Transaction change = history.begin("Brush", kind, {index});
      {
        BrushStroke::BeforeWrite grow;
        if (kind == StepKind::Region) grow = [&](const QRect& area) { change.grow(area); };
        const SelectionMask* within = below(3) ? nullptr : &selection;
        std::unique_ptr<Stroke> stroke;
        // Two strokes in three are brush strokes, and every eraser is one.
        if (below(3) || erasing) {
          // The hand-over format is 24-bit three times in four, else grey; the seed feeds the
          // stroke.
          stroke = std::make_unique<BrushStroke>(image, within, brush, below(4) ? PixelFormat::ie24RGB : PixelFormat::ie8g, grow, seed);
        } else {
          // A retouching stroke of any mode, its numbers now and then far beyond the layer.
          auto number = [&](int usual) { return below(6) ? 1 + below(usual) : below(100000) - below(3); };
          // Modes 0 … 11; every setting is random, including ones the chosen mode may ignore.
          RetouchOptions r{.mode = RetouchMode(below(12)),
                           .smudgePressure = below(21),
                           .smudgeBlur = number(5) / 10.0,
                           .blurRadius = number(30) / 10.0,
                           .motionAngle = below(720) - 360,
                           .motionSigma = number(10),
                           .motionRadius = number(20),
                           .autoSharpenRate = below(101) / 100.0,
                           .autoSharpenIntensity = below(101),
                           .sharpenNeighbourhood = number(8),
                           .sharpenIntensity = number(100),
                           .unsharpenRadius = number(8),
                           .unsharpenThreshold = below(101) / 100.0,
                           .unsharpenAmount = below(51) / 10.0,
                           .smoothRadius = number(8),
                           .pixelizeBlockSize = number(12),
                           .brightness = below(511) - 255,
                           .saturation = below(201) - 100,
                           .waveLength = number(20),
                           .wavePhase = below(360),
                           .waveAmplitude = number(8),
                           .inpaintMethod = below(2),
                           .inpaintRange = 1 + below(8)};
          stroke = std::make_unique<RetouchStroke>(image, within, brush, r, grow);
        }
        // Partly or wholly outside the layer, and now and then far away.
        stroke->start({real(-80, 240), real(-80, 200)});
        // Zero to four more points, each one in ten up to a million pixels away.
        for (int p = below(5); p > 0; --p)
          stroke->lineTo(below(10) ? QPointF(real(-80, 240), real(-80, 200)) : QPointF(real(-1e6, 1e6), real(-1e6, 1e6)));
      }
      change.commit();
    }
    // The painted state, which redoing everything must reproduce.
    const Snapshot end(stack);
    while (history.canUndo()) history.undo();
    // Undoing every step must give back every layer's bytes and alpha presence.
    EXPECT_TRUE(start.same(stack)) << "seed " << seed;
    while (history.canRedo()) history.redo();
    EXPECT_TRUE(end.same(stack)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace lumo
