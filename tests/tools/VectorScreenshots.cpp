// `vector_screenshots OUTDIR`: the real window with the example photo open, and layers
// made and edited with the mouse: a polyline with a point bent into a curve, its points
// showing; a line with end shapes and a curve; a path and the selection made from it;
// and the shape list open. Saved as PNG files in OUTDIR to look at under Xvfb.
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QTest>

#include "app/DarkStyle.h"
#include "app/LumoraMainForm.h"
#include "core/VersionView.h"
#include "settings/MainSettings.h"
#include "support/ScreenshotWindow.h"
#include "support/Screenshots.h"
#include "tools/PathPage.h"
#include "tools/SampleList.h"
#include "tools/ShapePage.h"
#include "tools/ToolPalette.h"

using namespace lumo;

using testing::saveScreenshot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  const std::optional<QDir> folder = testing::screenshotFolder(argc, argv, "vector_screenshots");
  if (!folder) return 2;
  const QDir& out = *folder;
  testing::ScreenshotWindow shot(QSize(1280, 800));
  LumoraMainForm& window = shot.window;
  VersionView* view = shot.view;
  if (!view) return 1;
  view->fit();
  QCoreApplication::processEvents();
  ToolPalette& palette = window.toolPalette();
  QWidget* surface = view->viewport();
  const QRectF picture = view->version().Layers.at(0).rect();
  auto at = [&](double fx, double fy) {
    return view->imageToView(QPointF(picture.width() * fx, picture.height() * fy)).toPoint();
  };
  auto click = [&](QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(surface, Qt::LeftButton, modifiers, p);
  };
  MainSettings& settings = window.settings();
  bool ok = true;

  // A polyline of four points, its second bent into a curve.
  settings.layers.fCurrentPolylineBorderWidth = 6;
  palette.chooseTool(ToolId::Polyline);
  for (const QPoint p : {at(0.1, 0.6), at(0.25, 0.25), at(0.4, 0.6), at(0.5, 0.3)}) click(p);
  QTest::keyClick(surface, Qt::Key_Return);
  click(at(0.25, 0.25), Qt::AltModifier);
  QCoreApplication::processEvents();
  ok &= saveScreenshot(*view, out.filePath("vector_polyline_curve.png"));

  // A line with an arrow and a circle at its ends, curved.
  settings.layers.fCurrentLineStartShape = 2;
  settings.layers.fCurrentLineEndShape = 1;
  settings.layers.fCurrentLineCurveSize = 300;
  settings.layers.fCurrentLineShapeSize = 40;
  palette.chooseTool(ToolId::Line);
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, at(0.55, 0.8));
  QTest::mouseMove(surface, at(0.7, 0.75));
  QTest::mouseMove(surface, at(0.9, 0.7));
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, at(0.9, 0.7));
  QCoreApplication::processEvents();
  ok &= saveScreenshot(*view, out.filePath("vector_line_ends_curve.png"));

  // A closed path, and the selection made from it.
  settings.layers.fCurrentPathClosed = true;
  palette.chooseTool(ToolId::Path);
  for (const QPoint p : {at(0.6, 0.1), at(0.9, 0.15), at(0.85, 0.5), at(0.65, 0.45)}) click(p);
  QTest::keyClick(surface, Qt::Key_Return);
  QCoreApplication::processEvents();
  ok &= saveScreenshot(window, out.filePath("vector_path_window.png"));
  palette.pathPage().btnSelectionfromPathClick();
  QCoreApplication::processEvents();
  ok &= saveScreenshot(*view, out.filePath("vector_selection_from_path.png"));

  // The shape list open.
  palette.chooseTool(ToolId::Shape);
  SampleList* shapes = palette.shapePage().cmbShape;
  shapes->showPopup();
  QCoreApplication::processEvents();
  ok &= saveScreenshot(window, out.filePath("vector_shape_list.png"));
  shapes->hidePopup();
  return ok ? 0 : 1;
}
