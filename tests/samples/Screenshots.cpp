// `samples_screenshots OUTDIR`: the real window with the example photo open, as PNG files
// in OUTDIR: the samples page on the delivered categories, the page with the search in
// use, and "Compare Images" on two variants of the photo (the difference tab and the two
// side by side).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/DarkStyle.h"
#include "app/LumoraMainForm.h"
#include "core/VersionView.h"
#include "dialogs/CompareCommand.h"
#include "dialogs/FormCompare.h"
#include "document/Document.h"
#include "support/ScreenshotWindow.h"
#include "support/Screenshots.h"

using namespace lumo;

using testing::saveScreenshot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  const std::optional<QDir> folder = testing::screenshotFolder(argc, argv, "samples_screenshots");
  if (!folder) return 2;
  const QDir& out = *folder;
  testing::ScreenshotWindow shot(QSize(1280, 800));
  LumoraMainForm& window = shot.window;
  VersionView* view = shot.view;
  if (!view) return 1;
  bool ok = true;

  // The samples page: the delivered categories, then a search.
  auto* pages = window.findChild<QTabWidget*>("PageControlHistoryAndSamples");
  pages->setCurrentWidget(window.findChild<QWidget*>("TabSheetSamples"));
  window.findChild<QComboBox*>("cmbSampleFolderNames")->setCurrentText("Shapes");
  QTest::qWait(500);  // the thumbnails are made in the background
  ok &= saveScreenshot(window, out.filePath("samples_window.png"));
  ok &= saveScreenshot(*pages, out.filePath("samples_page.png"));
  window.findChild<QToolButton*>("btSearchSample")->click();
  QTest::keyClicks(window.findChild<QLineEdit*>("SearchBoxSamples"), "he");
  QTest::qWait(200);
  ok &= saveScreenshot(*pages, out.filePath("samples_search.png"));

  // A second variant of the photo: darker, with a bright band across it.
  Document* document = window.activeDocument();
  Version variant = document->current()->version();
  variant.VersionName = "Darker";
  Bitmap& pixels = variant.Layers.background()->bitmap;
  for (int y = 0; y < pixels.height(); ++y) {
    uint8_t* row = pixels.mutableScanline(y);
    const bool band = y > pixels.height() / 2 && y < pixels.height() / 2 + pixels.height() / 10;
    for (size_t i = 0; i < pixels.rowBytes(); ++i) row[i] = band ? uint8_t(255 - row[i] / 4) : uint8_t(row[i] * 3 / 4);
  }
  document->append(std::move(variant));

  TFormCompare& compare = *shot.forms.FormCompare;
  compare.setSubject(compareSubject(window));
  compare.show();
  (void)QTest::qWaitForWindowExposed(&compare, 5000);
  QMenu* menu = compare.btnVariant2->menu();
  emit menu->aboutToShow();
  if (menu->actions().size() != 2) return 1;
  menu->actions()[1]->trigger();
  compare.PageControl1->setCurrentWidget(compare.tabDifferences);
  QTest::qWait(50);
  ok &= saveScreenshot(compare, out.filePath("compare_differences.png"));
  compare.PageControl1->setCurrentWidget(compare.tabSideBySide);
  QTest::qWait(50);
  ok &= saveScreenshot(compare, out.filePath("compare_side_by_side.png"));
  return ok ? 0 : 1;
}
