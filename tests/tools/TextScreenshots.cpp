// `text_screenshots OUTDIR`: the real window with the example photo open: a headline and
// a turned formatted text typed in place with the text tool, each while being edited and
// after, saved as PNG files in OUTDIR (the window and the view) to look at under Xvfb.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "app/DarkStyle.h"
#include "app/LumoraMainForm.h"
#include "core/VersionView.h"
#include "support/ScreenshotWindow.h"
#include "support/Screenshots.h"
#include "tools/TextPage.h"
#include "tools/ToolPalette.h"

using namespace lumo;

using testing::saveScreenshot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  const std::optional<QDir> folder = testing::screenshotFolder(argc, argv, "text_screenshots");
  if (!folder) return 2;
  const QDir& out = *folder;
  testing::ScreenshotWindow shot(QSize(1280, 800));
  LumoraMainForm& window = shot.window;
  VersionView* view = shot.view;
  if (!view) return 1;
  ToolPalette& palette = window.toolPalette();
  TextPage& page = palette.textPage();
  QWidget* surface = view->viewport();
  const QSizeF picture = view->version().Layers.at(0).rect().size();
  auto at = [&](double fx, double fy) { return view->imageToView(QPointF(picture.width() * fx, picture.height() * fy)).toPoint(); };
  auto drag = [&](QPoint from, QPoint to) {
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(surface, (from + to) / 2);
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
  };
  auto shots = [&](const QString& name) {
    QCoreApplication::processEvents();
    saveScreenshot(window, out.filePath(name + "_window.png"));
    saveScreenshot(*view, out.filePath(name + "_view.png"));
  };
  auto editor = [&] { return page.tool().editor() ? page.tool().editor()->editor() : nullptr; };

  // A headline of two lines.
  palette.chooseTool(ToolId::Text);
  page.cmbTextType->setCurrentIndex(0);
  drag(at(0.08, 0.08), at(0.62, 0.34));
  if (!editor()) return 1;
  QTest::keyClicks(editor(), "Summer");
  QTest::keyClick(editor(), Qt::Key_Return);
  QTest::keyClicks(editor(), "at the lake");
  shots("headline_editing");
  QTest::keyClick(editor(), Qt::Key_Escape);
  shots("headline_done");

  // Formatted text with bold words and a bulleted list, turned by 20 degrees. The
  // headline is deselected first, so that the type does not change it.
  page.btnTextDeselectAll->click();
  page.cmbTextType->setCurrentIndex(1);
  drag(at(0.45, 0.5), at(0.95, 0.92));
  if (!editor()) return 1;
  QTest::keyClicks(editor(), "A day ");
  page.btnFormattedTextBold->click();
  QTest::keyClicks(editor(), "worth keeping");
  page.btnFormattedTextBold->click();
  QTest::keyClick(editor(), Qt::Key_Return);
  page.btnFormattedTextDots->click();
  QTest::keyClicks(editor(), "sun");
  QTest::keyClick(editor(), Qt::Key_Return);
  QTest::keyClicks(editor(), "water");
  QTest::keyClick(editor(), Qt::Key_Escape);
  const int formatted = view->version().Layers.count() - 1;
  view->version().Layers.at(formatted).fRotate = 20;
  view->model().changedWithoutStep({HistoryChange::Committed, StepKind::Properties, {formatted}});
  page.tool().activateEditor(formatted);
  shots("formatted_turned_editing");
  page.tool().endEditing();
  shots("formatted_turned_done");
  return 0;
}
