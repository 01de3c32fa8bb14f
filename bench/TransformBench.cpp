// Layer effects and the background's free rotation on 24-megapixel documents.
// A soft shadow of radius 20 toggled on a 3000 x 2000 layer over a 6000 x 4000
// background, in a 1920 x 1080 view: the next frame fitted (beside the same frame redrawn
// with nothing changed), and at 100 % against one
// plain composition of the visible region in the same run (the view benchmark's setup).
// Turning the 24-megapixel background with the mouse: a preview frame while dragging,
// and the applied turn against cv::warpAffine with bicubic sampling of the same picture
// onto the same canvas. Times on the wall, as a user waits for them.
#include <cmath>
#include <memory>

#include <QApplication>
#include <opencv2/imgproc.hpp>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/effects/EffectPixels.h"
#include "engine/effects/LayerTransforms.h"
#include "engine/render/Compositor.h"
#include "engine/view/ImageView.h"
#include "engine/view/tools/BackgroundRotateTool.h"

using namespace lumo;
using bench::report;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
const QSize kViewSize(1920, 1080);

std::unique_ptr<ImageLayer> imageLayer(Bitmap bitmap, QPointF at = {}) {
  auto layer = std::make_unique<ImageLayer>();
  layer->setRect(QRectF(at, QSizeF(bitmap.width(), bitmap.height())));
  layer->bitmap = std::move(bitmap);
  return layer;
}

void bareViewport(ImageView& view) {
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.resize(kViewSize);
}

// The frame after the shadow was switched on or off, the fastest of several.
double toggledFrame(ImageView& view, LayerStack& stack, QImage& frame) {
  return bench::fastestSeconds(6, [&] {
    ShadowRecord& shadow = stack.at(1).SoftShadow;
    shadow.Enabled = !shadow.Enabled;
    stack.at(1).Changed = true;
    view.updateLayerProperties(1);  // as a properties step reports it
    view.viewport()->render(&frame);
  });
}

void shadowFigures() {
  LayerStack stack;
  stack.add(imageLayer(bench::benchPhoto(kWidth, kHeight, 1)));
  Bitmap small = bench::benchPhoto(3000, 2000, 2);
  small.addAlpha(255);
  stack.add(imageLayer(std::move(small), QPointF(1500, 1000)));
  ShadowRecord& shadow = stack.at(1).SoftShadow;
  shadow = {.Enabled = false, .Radius = 20, .OffsetX = 5, .OffsetY = 5, .Intensity = 80, .ShadowColor = {}};

  const QRect centre(QPoint(kWidth / 2 - kViewSize.width() / 2, kHeight / 2 - kViewSize.height() / 2), kViewSize);
  QImage canvas;
  const double compose = bench::fastestSeconds(5, [&] { composeLayers(stack, centre, canvas); });
  report("transform_baseline_compose_1920x1080", compose * 1000, "ms", ">", 0);

  ImageView view;
  bareViewport(view);
  view.setZoomFilter(ResampleFilter::rfLinear, true);
  view.setLayers(&stack);
  view.show();
  QCoreApplication::processEvents();
  QImage frame(kViewSize, QImage::Format_ARGB32_Premultiplied);
  view.fit();
  view.viewport()->render(&frame);
  const double fitted = toggledFrame(view, stack, frame);
  report("transform_shadow_toggle_fitted_frame", fitted * 1000, "ms", "<=", 16);
  // The same frame with nothing changed but the redraw: what any fitted frame costs here.
  const double plain = bench::fastestSeconds(6, [&] {
    view.updateLayerProperties(1);
    view.viewport()->render(&frame);
  });
  report("transform_fitted_frame_unchanged", plain * 1000, "ms", ">", 0);

  view.setZoom(100);
  view.viewport()->render(&frame);
  const double full = toggledFrame(view, stack, frame);
  report("transform_shadow_toggle_100pc_frame", full * 1000, "ms", ">", 0);
  report("transform_shadow_toggle_100pc_vs_compose", full / compose, "ratio", "<=", 1.5);
}

void rotationFigures() {
  LayerStack stack;
  stack.add(imageLayer(bench::benchPhoto(kWidth, kHeight, 3)));
  ImageView view;
  bareViewport(view);
  view.setLayers(&stack);
  view.show();
  QCoreApplication::processEvents();
  view.fit();
  BackgroundRotateTool tool;
  view.setTool(&tool);
  QImage frame(kViewSize, QImage::Format_ARGB32_Premultiplied);
  const QPointF centre(kWidth / 2.0, kHeight / 2.0);
  tool.press({.image = centre + QPointF(1000, 0), .button = Qt::LeftButton, .buttons = Qt::LeftButton});
  int step = 0;
  const double preview = bench::fastestSeconds(8, [&] {
    const double a = ++step * 0.05;
    tool.move({.image = centre + QPointF(1000 * std::cos(a), 1000 * std::sin(a)), .buttons = Qt::LeftButton});
    view.viewport()->render(&frame);
  });
  tool.cancel();
  view.setTool(nullptr);
  report("transform_rotate_preview_frame", preview * 1000, "ms", "<=", 16);

  const Bitmap& picture = stack.background()->bitmap;
  constexpr double kDegrees = 30;
  Bitmap turned;
  const double applied = bench::fastestSeconds(3, [&] { turned = turnedOnGrownCanvas(picture, kDegrees); });
  const cv::Mat source = effects::matView(picture);
  cv::Mat out;
  cv::Mat m = cv::getRotationMatrix2D(cv::Point2f((kWidth - 1) / 2.0f, (kHeight - 1) / 2.0f), -kDegrees, 1.0);
  m.at<double>(0, 2) += (turned.width() - kWidth) / 2.0;
  m.at<double>(1, 2) += (turned.height() - kHeight) / 2.0;
  const double bare = bench::fastestSeconds(3, [&] {
    cv::warpAffine(source, out, m, cv::Size(turned.width(), turned.height()), cv::INTER_CUBIC);
  });
  report("transform_rotate_24mp_applied", applied * 1000, "ms", ">", 0);
  report("transform_rotate_24mp_warpaffine_cubic", bare * 1000, "ms", ">", 0);
  report("transform_rotate_applied_vs_warpaffine", applied / bare, "ratio", "<=", 1.3);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shadowFigures();
  rotationFigures();
  return 0;
}
