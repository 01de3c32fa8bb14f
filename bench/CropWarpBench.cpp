// The crop and warp tools on a 6000 x 4000 photo (24-bit RGB) on all cores; the ratios
// compare processor time of all threads (a loaded machine's waiting left out):
// the perspective crop and the perspective warp against cv::warpPerspective with cubic
// interpolation making the same pixels from the same picture; the 12-grip warp against
// cv::remap with cubic interpolation given a ready map (our side builds its map inside
// the time); and the preview frame while a grip is dragged on a 1920 x 1080 view with the
// picture fitted.
#include <opencv2/imgproc.hpp>

#include <QApplication>

#include "BenchCores.h"
#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/effects/EffectPixels.h"
#include "engine/effects/GridWarp.h"
#include "engine/effects/PerspectiveCrop.h"
#include "engine/view/ImageView.h"
#include "engine/view/tools/WarpTool.h"

using namespace lumo;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
using bench::report;

cv::Mat matrixOf(const Projective& p) {
  cv::Mat m(3, 3, CV_64F);
  for (int i = 0; i < 9; ++i) m.at<double>(i / 3, i % 3) = p.matrix()[size_t(i)];
  return m;
}

// A quadrilateral inside the picture, as a sheet photographed at an angle.
const Quad kQuad{QPointF(400, 300), QPointF(5700, 150), QPointF(5500, 3800), QPointF(250, 3600)};

void perspectiveFigures(const Bitmap& photo) {
  const cv::Mat source = effects::matView(photo);
  // The crop: the straightened rectangle, each of its pixels read from the quadrilateral.
  const QSize size = perspectiveCropSize(kQuad);
  const Quad rect{QPointF(0, 0), QPointF(size.width(), 0), QPointF(size.width(), size.height()),
                  QPointF(0, size.height())};
  const cv::Mat toSource = matrixOf(Projective::between(rect, kQuad));
  cv::Mat out;
  const double cvCrop = bench::fastestCpuSeconds(3, [&] {
    cv::warpPerspective(source, out, toSource, cv::Size(size.width(), size.height()),
                        cv::INTER_CUBIC | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
  });
  const double crop = bench::fastestCpuSeconds(3, [&] { perspectiveCrop(photo, kQuad); });
  report("perspective_crop_24mp_cpu", crop * 1000, "ms", ">", 0);
  report("perspective_crop_vs_cv_warpPerspective_cubic", crop / cvCrop, "ratio", "<=", 1.3);

  // The warp: the whole picture's corners moved to the quadrilateral, the rest kept.
  const QRectF whole(0, 0, kWidth, kHeight);
  const WarpSurface surface(whole, {kQuad[0], kQuad[1], kQuad[2], kQuad[3]}, true);
  const cv::Mat fromSource = matrixOf(Projective::between({whole.topLeft(), whole.topRight(), whole.bottomRight(),
                                                            whole.bottomLeft()},
                                                           kQuad));
  const double cvWarp = bench::fastestCpuSeconds(3, [&] {
    out = source.clone();
    cv::warpPerspective(source, out, fromSource, source.size(), cv::INTER_CUBIC, cv::BORDER_TRANSPARENT);
  });
  const double warp = bench::fastestCpuSeconds(3, [&] { gridWarp(photo, surface); });
  report("perspective_warp_24mp_cpu", warp * 1000, "ms", ">", 0);
  report("perspective_warp_vs_cv_warpPerspective_cubic", warp / cvWarp, "ratio", "<=", 1.3);
}

void gridFigures(const Bitmap& photo) {
  const cv::Mat source = effects::matView(photo);
  const QRectF whole(0, 0, kWidth, kHeight);
  std::vector<QPointF> grips = warpGrips(whole, 12);
  grips[1] += QPointF(0, 300);   // the top side bent down
  grips[5] += QPointF(-250, 0);  // the right side in
  grips[8] += QPointF(150, -200);
  const WarpSurface surface(whole, grips, false);
  // The baseline's map is the one our warp makes, built before its time starts.
  cv::Mat mapX(kHeight, kWidth, CV_32F), mapY(kHeight, kWidth, CV_32F);
  const WarpMap map(surface, QPointF(0, 0), 1.0, QRect(0, 0, kWidth, kHeight));
  for (int y = 0; y < kHeight; ++y) map.row(y, 0, kWidth, mapX.ptr<float>(y), mapY.ptr<float>(y));
  mapX -= 0.5f;  // pixel centres, as OpenCV counts them
  mapY -= 0.5f;
  cv::Mat out;
  const double cvRemap = bench::fastestCpuSeconds(3, [&] {
    out = source.clone();
    cv::remap(source, out, mapX, mapY, cv::INTER_CUBIC, cv::BORDER_TRANSPARENT);
  });
  const double warp = bench::fastestCpuSeconds(3, [&] { gridWarp(photo, surface); });
  report("grid_warp_12_grips_24mp_cpu", warp * 1000, "ms", ">", 0);
  report("grid_warp_vs_cv_remap_cubic_ready_map", warp / cvRemap, "ratio", "<=", 1.3);
}

void previewFigures(const Bitmap& photo) {
  LayerStack stack;
  auto layer = std::make_unique<ImageLayer>();
  layer->setRect(QRectF(0, 0, kWidth, kHeight));
  layer->bitmap = photo;
  stack.add(std::move(layer));
  ImageView view;
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.resize(1920, 1080);
  view.setLayers(&stack);
  view.show();
  view.fit();
  WarpTool tool;
  view.setTool(&tool);
  tool.setArea(QRectF(0, 0, kWidth, kHeight));
  int step = 0;
  // The view paints what changed now, as it does when the window system asks for the next
  // frame.
  auto paintNow = [&view] {
    QEvent frame(QEvent::UpdateRequest);
    QApplication::sendEvent(view.window(), &frame);
  };
  // The first drag prepares the layer's pixels for the preview once; every later
  // position of the grip is one frame.
  tool.moveGrip(1, QPointF(2000, 100));
  paintNow();
  const double dragged = bench::fastestSeconds(10, [&] {
    tool.moveGrip(1, QPointF(2000, 100 + 20 * ++step));
    paintNow();
  });
  report("warp_preview_frame_fitted", dragged * 1000, "ms", "<=", 16);
  // The processor time of a frame over both cores: what a shared machine's wall clock hides.
  const double cpu = bench::fastestCpuSeconds(10, [&] {
    tool.moveGrip(1, QPointF(2000, 100 + 20 * ++step));
    paintNow();
  });
  report("warp_preview_frame_fitted_cpu_both_cores", cpu * 1000, "ms", "<=", 32);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const Bitmap photo = bench::benchPhoto(kWidth, kHeight, 1);
  perspectiveFigures(photo);
  gridFigures(photo);
  previewFigures(photo);
  return 0;
}
