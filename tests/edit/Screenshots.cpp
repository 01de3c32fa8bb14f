// `edit_screenshots OUTDIR`: the real window with the example photo open, as PNG files in
// OUTDIR: each selection mode's result, the magic wand, detect object's result, and the
// fill and border dialogs.
#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "app/DarkStyle.h"
#include "app/LumoraMainForm.h"
#include "core/Forms.h"
#include "core/MainActions.h"
#include "core/VersionView.h"
#include "edit/FormFillSelection.h"
#include "edit/FormSelectionBorder.h"
#include "support/ScreenshotWindow.h"
#include "support/Screenshots.h"
#include "tools/NumericEdit.h"
#include "tools/SelectPage.h"
#include "tools/ToolPalette.h"

using namespace lumo;

using testing::saveScreenshot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  // Without a usable output folder the program exits with 2; a missing view gives 1.
  const std::optional<QDir> folder = testing::screenshotFolder(argc, argv, "edit_screenshots");
  if (!folder) return 2;
  const QDir& out = *folder;
  testing::ScreenshotWindow shot(QSize(1280, 800));
  LumoraMainForm& window = shot.window;
  VersionView* view = shot.view;
  if (!view) return 1;
  QCoreApplication::processEvents();
  ToolPalette& palette = window.toolPalette();
  SelectPage& page = palette.selectPage();
  QWidget* surface = view->viewport();
  // Maps a point in image pixels to the viewport's widget coordinates, where the mouse events go.
  auto shown = [view](QPointF at) { return view->imageToView(at).toPoint(); };
  auto drag = [&](const std::vector<QPointF>& path) {
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, shown(path.front()));
    for (size_t i = 1; i < path.size(); ++i) QTest::mouseMove(surface, shown(path[i]));
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, shown(path.back()));
  };
  const QSizeF size = view->model().layers().background()->rect().size();
  const double w = size.width(), h = size.height();
  bool ok = true;

  palette.chooseTool(ToolId::Select);
  const char* names[] = {"select_rectangle.png", "select_polygon.png", "select_ellipse.png", "select_lasso.png"};
  // Modes 0 to 3 pair with the names above, and each starts from an empty selection and the same
  // four points, scaled to the picture.
  for (int mode = 0; mode < 4; ++mode) {
    page.cmbSelectTool->setCurrentIndex(mode);
    removeSelection(view->model());
    const QPointF a(w * 0.25, h * 0.25), b(w * 0.75, h * 0.25), c(w * 0.6, h * 0.8), d(w * 0.3, h * 0.7);
    if (mode == 1) {
      // The polygon is built by clicks and is closed by clicking its first point again.
      for (const QPointF& p : {a, b, c, d, a}) QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, shown(p));
    } else if (mode == 3) {
      std::vector<QPointF> path;
      for (int i = 0; i <= 60; ++i) {
        // The path has 61 points around a full turn (6.2832 ≈ 2π), with the horizontal radius
        // rippling in five lobes, so the lasso outline is uneven.
        const double t = i / 60.0 * 6.2832;
        path.emplace_back(w * (0.5 + 0.3 * std::cos(t) * (1 + 0.2 * std::sin(5 * t))), h * (0.5 + 0.3 * std::sin(t)));
      }
      drag(path);
    } else {
      // Rectangle and ellipse are dragged from a to c through their midpoint.
      drag({a, (a + c) / 2, c});
    }
    // ok collects every save, and any failure makes the exit code 1.
    ok &= saveScreenshot(window, out.filePath(names[mode]));
  }

  // The wand on the sky, with its hint.
  page.cmbSelectTool->setCurrentIndex(4);
  page.edtSelect_Tolerance->setText("20");
  removeSelection(view->model());
  // One click near the top middle, 8 % down, with tolerance 20.
  QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, shown({w * 0.5, h * 0.08}));
  ok &= saveScreenshot(window, out.filePath("select_magic_wand.png"));

  // Detect object from a rectangle around the middle.
  SelectionMask around(static_cast<int>(w), static_cast<int>(h));
  // A rectangle from 20 % to 80 % across and from 15 % to 90 % down is set directly as the
  // selection before the command runs.
  around.addRect(QRect(int(w * 0.2), int(h * 0.15), int(w * 0.6), int(h * 0.75)));
  view->model().setSelection(around);
  window.UpdateButtonStatus();
  window.actions().action("ActionDetectObject")->trigger();
  ok &= saveScreenshot(window, out.filePath("detect_object.png"));

  // The two dialogs as they show.
  for (QDialog* dialog : std::initializer_list<QDialog*>{window.forms().FormFillSelection.get(),
                                                          window.forms().FormSelectionBorder.get()}) {
    dialog->show();
    // The fill dialog is switched to its third kind before its shot, and each file is named after
    // its dialog's object name.
    if (auto* fill = qobject_cast<TFormFillSelection*>(dialog)) fill->ComboBox1->setCurrentIndex(2);
    ok &= saveScreenshot(*dialog, out.filePath(dialog->objectName() + ".png"));
    dialog->hide();
  }
  return ok ? 0 : 1;
}
