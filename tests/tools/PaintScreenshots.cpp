// `paint_screenshots OUTDIR`: the real window with the example photo open and a grey
// layer over it, painted with the mouse: a stroke of the pencil, of the brush with each
// type and fill, and of the eraser, saved as PNG files in OUTDIR (the window, the view
// and the composed picture) to look at under Xvfb. Then, all that undone, the photo
// itself retouched: one stroke of each of the 13 retouch types, each in its own band
// down the photo, and a heal over dark blemishes put on it (the window, the picture
// before the heal and after, and the two pages).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include "app/DarkStyle.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "core/VersionView.h"
#include "engine/render/Compositor.h"
#include "settings/MainSettings.h"
#include "support/ScreenshotWindow.h"
#include "support/Screenshots.h"
#include "tools/BrushPage.h"
#include "tools/EraserPage.h"
#include "tools/NumericEdit.h"
#include "tools/PencilPage.h"
#include "tools/ToolPalette.h"

using namespace lumo;

using testing::saveScreenshot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  const std::optional<QDir> folder = testing::screenshotFolder(argc, argv, "paint_screenshots");
  if (!folder) return 2;
  const QDir& out = *folder;
  testing::ScreenshotWindow shot(QSize(1280, 800));
  LumoraMainForm& window = shot.window;
  VersionView* view = shot.view;
  if (!view) return 1;
  // A grey layer over the middle of the photo, painted on.
  {
    VersionModel& version = view->model();
    History::Transaction step = version.begin("Add Layer", StepKind::Stack);
    auto layer = std::make_unique<ImageLayer>();
    const QSize size = version.layers().background()->bitmap.isNull()
                           ? QSize(1600, 1200)
                           : QSize(version.layers().background()->bitmap.width() * 3 / 4,
                                   version.layers().background()->bitmap.height() * 3 / 4);
    layer->bitmap = Bitmap(size.width(), size.height(), PixelFormat::ie24RGB);
    layer->bitmap.fill(150);
    layer->setRect(QRectF(QPointF(size.width() / 6.0, size.height() / 6.0), QSizeF(size)));
    const int index = version.layers().add(std::move(layer));
    step.commit();
    version.layers().selectOnly(index);
    version.layers().setCurrentIndex(index);
  }
  view->fit();
  QCoreApplication::processEvents();
  ToolPalette& palette = window.toolPalette();
  const QRectF layerRect = view->version().Layers.current()->rect();
  QWidget* surface = view->viewport();
  // A stroke across `area` at `row` (0 top ... 1 bottom) from `from` to `to` (0 left ...
  // 1 right), waving up and down by `wave` of the area's height.
  auto strokeAcross = [&](const QRectF& area, double row, double from, double to, double wave) {
    const double y = area.top() + area.height() * row;
    QPoint at = view->imageToView(QPointF(area.left() + area.width() * from, y)).toPoint();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 1; i <= 24; ++i) {
      const double x = area.left() + area.width() * (from + (to - from) * i / 24.0);
      at = view->imageToView(QPointF(x, y + (i % 2 ? 1 : -1) * area.height() * wave)).toPoint();
      QTest::mouseMove(surface, at);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, at);
  };
  auto stroke = [&](double row) { strokeAcross(layerRect, row, 0.03, 0.97, 0.03); };
  MainSettings& settings = window.settings();
  settings.fCurrentBrushColor = 0x2040E0;  // red
  settings.fCurrentPencilSize = 8;
  palette.chooseTool(ToolId::Pencil);
  stroke(0.08);
  settings.fCurrentBrushWidth = settings.fCurrentBrushHeight = 40;
  settings.fCurrentBrushFeathering = 12;
  settings.fCurrentBrushOpacity = 70;
  struct Brush {
    int type;
    bool textureEffect;
    int shape;
  };
  const Brush brushes[] = {{0, false, 0}, {1, false, 2}, {2, false, 0}, {3, false, 1}, {0, true, 0}};
  double row = 0.2;
  for (const Brush& b : brushes) {
    settings.fCurrentBrushType = b.type;
    settings.fCurrentBrushTextureEffect = b.textureEffect;
    settings.fCurrentBrushShape = b.shape;
    settings.fCurrentBrushSpray_Density = 8;
    settings.fCurrentBrushGradient_Type = 2;
    settings.fCurrentBrushGradient_Color1 = 0x00FFFF;
    settings.fCurrentBrushGradient_Color2 = 0xFF2000;
    palette.chooseTool(ToolId::Brush);
    stroke(row);
    row += 0.14;
  }
  settings.fCurrentEraserWidth = settings.fCurrentEraserHeight = 60;
  settings.fCurrentEraser_Standard_Feathering = 15;
  palette.chooseTool(ToolId::Eraser);
  stroke(0.93);
  QCoreApplication::processEvents();
  bool ok = saveScreenshot(window, out.filePath("paint_window.png"));
  ok &= saveScreenshot(*view, out.filePath("paint_view.png"));
  ok &= composeLayers(view->version().Layers).save(out.filePath("paint_picture.png"));
  settings.fCurrentBrushType = 1;  // the gradient card with its list
  for (const auto& [tool, name] : {std::pair{ToolId::Brush, "paint_brush_page.png"}, std::pair{ToolId::Pencil, "paint_pencil_page.png"},
                                   std::pair{ToolId::ColorPicker, "paint_picker_page.png"}}) {
    palette.chooseTool(tool);
    QCoreApplication::processEvents();
    ok &= saveScreenshot(*palette.pcControls(), out.filePath(name));
  }

  // The photo itself, retouched.
  while (view->history().canUndo()) window.actions().action("ActionUndo")->trigger();
  view->model().layers().setCurrentIndex(0);
  const QRectF picture = view->version().Layers.at(0).rect();
  // Across the left part of the photo, straight.
  auto retouch = [&](double row, double from = 0.05, double to = 0.6) { strokeAcross(picture, row, from, to, 0); };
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
    retouch((type + 1.5) / 14.5);
  }
  QCoreApplication::processEvents();
  ok &= saveScreenshot(window, out.filePath("retouch_window.png"));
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
  retouch(0.5, 0.64, 0.93);
  QCoreApplication::processEvents();
  ok &= composeLayers(view->version().Layers).save(out.filePath("heal_after.png"));
  ok &= saveScreenshot(*palette.pcControls(), out.filePath("heal_page.png"));
  return ok ? 0 : 1;
}
