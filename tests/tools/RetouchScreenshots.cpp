// `retouch_screenshots OUTDIR`: the real window with the example photo open, retouched
// with the mouse: one stroke of each of the 13 retouch types, each in its own band down
// the photo, and a heal over dark blemishes put on the photo; saved as PNG files in
// OUTDIR (the window, the picture before the heal and after, and the two pages) to look
// at under Xvfb.
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include "app/DarkStyle.h"
#include "app/LumoraMainForm.h"
#include "core/VersionView.h"
#include "engine/render/Compositor.h"
#include "settings/MainSettings.h"
#include "support/ScreenshotWindow.h"
#include "support/Screenshots.h"
#include "tools/ToolPalette.h"

using namespace lumo;

using testing::saveScreenshot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  const std::optional<QDir> folder = testing::screenshotFolder(argc, argv, "retouch_screenshots");
  if (!folder) return 2;
  const QDir& out = *folder;
  testing::ScreenshotWindow shot(QSize(1280, 800));
  LumoraMainForm& window = shot.window;
  VersionView* view = shot.view;
  if (!view) return 1;
  ToolPalette& palette = window.toolPalette();
  const QRectF picture = view->version().Layers.at(0).rect();
  QWidget* surface = view->viewport();
  // A stroke across the left part of the photo at `row` (0 top ... 1 bottom), from `from` to `to` (0 ... 1).
  auto stroke = [&](double row, double from = 0.05, double to = 0.6) {
    const double y = picture.top() + picture.height() * row;
    QPoint at = view->imageToView(QPointF(picture.left() + picture.width() * from, y)).toPoint();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 1; i <= 24; ++i) {
      const double x = picture.left() + picture.width() * (from + (to - from) * i / 24.0);
      at = view->imageToView(QPointF(x, y)).toPoint();
      QTest::mouseMove(surface, at);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, at);
  };
  MainSettings& settings = window.settings();
  const int side = int(picture.height() / 16);
  settings.fCurrentRetouchWidth = settings.fCurrentRetouchHeight = side;
  settings.fCurrentRetouchFeathering = side / 6;
  settings.fCurrentRetouch_SmudgePressure = 15;
  settings.fCurrentRetouch_BlurRadius = 60;
  settings.fCurrentRetouch_MotionBlurRadius = 30;
  settings.fCurrentRetouch_PixelizeBlockSize = side / 3;
  settings.fCurrentRetouch_BrightnessAdjustment_Up = settings.fCurrentRetouch_BrightnessAdjustment_Down = 60;
  settings.fCurrentRetouch_SaturationAmount_Up = 80;
  settings.fCurrentRetouch_SaturationAmount_Down = 100;
  settings.fCurrentRetouch_WaveLength = side / 2;
  settings.fCurrentRetouch_WaveAmplitude = side / 8;
  for (int type = 0; type < 13; ++type) {
    settings.fCurrentRetouchType = type;
    palette.chooseTool(ToolId::Retouch);
    stroke((type + 1.5) / 14.5);
  }
  QCoreApplication::processEvents();
  bool ok = saveScreenshot(window, out.filePath("retouch_window.png"));
  ok &= saveScreenshot(*palette.pcControls(), out.filePath("retouch_page.png"));
  ok &= composeLayers(view->version().Layers).save(out.filePath("retouch_picture.png"));
  // Dark blemishes across the right part, then one heal stroke over them.
  {
    History::Transaction step = view->model().begin("Blemishes", StepKind::LayerPixels, {0});
    Bitmap& b = layerAs<ImageLayer>(&view->version().Layers.at(0))->bitmap;
    const int y = b.height() / 2, r = std::max(2, b.height() / 150);
    for (int k = 0; k < 6; ++k) {
      const int cx = b.width() * (66 + 5 * k) / 100;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (dx * dx + dy * dy <= r * r) std::fill_n(b.mutableScanline(y + dy) + 3 * (cx + dx), 3, uint8_t(20));
    }
    step.commit();
  }
  ok &= composeLayers(view->version().Layers).save(out.filePath("heal_before.png"));
  settings.fCurrentHealingWidth = settings.fCurrentHealingHeight = int(picture.height() / 40);
  palette.chooseTool(ToolId::Healing);
  stroke(0.5, 0.64, 0.93);
  QCoreApplication::processEvents();
  ok &= composeLayers(view->version().Layers).save(out.filePath("heal_after.png"));
  ok &= saveScreenshot(*palette.pcControls(), out.filePath("heal_page.png"));
  return ok ? 0 : 1;
}
