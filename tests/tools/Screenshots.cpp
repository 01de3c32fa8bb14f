// `tools_screenshots OUTDIR`: the real window with the example photo open, as PNG files
// in OUTDIR: the tool palette with its icons, the layer tool on a turned layer with its
// grips, the ruler measuring an angle, the zoom tool's rubber band, a perspective crop
// with a corner dragged and its result, and a 12-grip warp being dragged.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/DarkStyle.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "core/Forms.h"
#include "core/VersionView.h"
#include "engine/io/ImageFile.h"
#include "platform/SettingsStore.h"
#include "platform/UserFolders.h"
#include "support/ScreenshotWindow.h"
#include "support/Screenshots.h"
#include "tools/CropAreaPage.h"
#include "tools/RulerPage.h"
#include "tools/ToolPalette.h"
#include "tools/WarpAreaPage.h"
#include "tools/ZoomPage.h"

using namespace lumo;

using testing::saveScreenshot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  const std::optional<QDir> folder = testing::screenshotFolder(argc, argv, "tools_screenshots");
  if (!folder) return 2;
  const QDir& out = *folder;
  testing::ScreenshotWindow shot(QSize(1280, 800));
  LumoraMainForm& window = shot.window;
  VersionView* view = shot.view;
  if (!view) return 1;
  QCoreApplication::processEvents();
  ToolPalette& palette = window.toolPalette();
  auto shown = [view](QPointF at) { return view->imageToView(at).toPoint(); };
  QWidget* surface = view->viewport();
  bool ok = true;

  // The palette: the buttons above the picture and the pages on the left.
  palette.chooseTool(ToolId::Cursor);
  ok &= saveScreenshot(window, out.filePath("palette.png"));

  // A shape layer turned by 30 degrees, selected, with its box and grips.
  {
    VersionModel& version = view->model();
    History::Transaction step = version.begin("Add Layer", StepKind::Stack);
    auto layer = createLayer(LayerKind::ielkShape);
    layer->setRect(QRectF(700, 450, 800, 500));
    layer->fRotate = 30;
    const int index = version.layers().add(std::move(layer));
    step.commit();
    version.layers().selectOnly(index);
    view->updateImage();
    palette.chooseTool(ToolId::Cursor);
    ok &= saveScreenshot(*view, out.filePath("layer_grips.png"));
  }

  // The ruler measuring an angle: one leg dragged, the second clicked.
  palette.chooseTool(ToolId::Ruler);
  palette.rulerPage().cmbRulerType->setCurrentIndex(3);
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, shown({400, 1200}));
  QTest::mouseMove(surface, shown({900, 1200}));
  QTest::mouseMove(surface, shown({1400, 1200}));
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, shown({1400, 1200}));
  QTest::mouseMove(surface, shown({1100, 400}));
  QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, shown({1100, 400}));
  ok &= saveScreenshot(*view, out.filePath("ruler_angle.png"));

  // The zoom tool's rubber band while it is dragged.
  palette.chooseTool(ToolId::Zoom);
  palette.zoomPage().cmbZoom->setCurrentIndex(1);
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, shown({300, 300}));
  QTest::mouseMove(surface, shown({700, 600}));
  QTest::mouseMove(surface, shown({1200, 900}));
  ok &= saveScreenshot(*view, out.filePath("zoom_band.png"));
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, shown({1200, 900}));
  ok &= saveScreenshot(*view, out.filePath("zoom_after.png"));
  view->fit();
  view->model().layers().selectOnly(0);  // the photo, not the shape

  auto drag = [&](QPointF from, QPointF to) {
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, shown(from));
    QTest::mouseMove(surface, shown((from + to) / 2));
    QTest::mouseMove(surface, shown(to));
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, shown(to));
  };
  // A perspective crop: an area dragged, then its top right corner pulled in.
  palette.chooseTool(ToolId::CropArea);
  palette.cropPage().cmbCropType->setCurrentIndex(1);
  drag({300, 250}, {1700, 1150});
  drag({1700, 250}, {1500, 400});
  ok &= saveScreenshot(window, out.filePath("crop_perspective.png"));
  QTest::keyClick(surface, Qt::Key_Return);
  view->fit();
  ok &= saveScreenshot(window, out.filePath("crop_perspective_after.png"));
  window.actions().action("ActionUndo")->trigger();
  view->fit();

  // A warp with 12 grips: the area chosen, the top side's first third pulled up and the
  // right side's lower third pushed in, the preview showing the bent picture.
  palette.chooseTool(ToolId::WarpArea);
  palette.warpPage().cmbGripCount->setCurrentIndex(2);
  drag({300, 250}, {1800, 1250});
  drag({800, 250}, {800, 80});
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, shown({1800, 916.67}));
  QTest::mouseMove(surface, shown({1700, 916.67}));
  QTest::mouseMove(surface, shown({1600, 950}));
  ok &= saveScreenshot(window, out.filePath("warp_12_grips.png"));
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, shown({1600, 950}));
  return ok ? 0 : 1;
}
