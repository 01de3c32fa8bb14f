// Opening the colour selector on a category of 1 000 colours: from creating the dialog
// until it is drawn on the screen with every cell in view, against opening it on an
// empty category in the same run. Times on the wall, as the user waits for them.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QTemporaryDir>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "app/DarkStyle.h"
#include "dialogs/ColorSelector.h"
#include "dialogs/PaletteFile.h"
#include "dialogs/PaletteGrid.h"

using namespace lumo;

namespace {

constexpr int kRuns = 7;

// Milliseconds of the fastest of `runs` openings of `category`.
double openingMs(const QString& folder, const QString& category, size_t expected, int runs = kRuns) {
  return bench::fastestSeconds(runs, [&] {
           LastColorCategory() = category;
           TfrmColorSelector dialog(folder);
           dialog.setColor(rgbColor(40, 120, 200));
           dialog.show();
           dialog.repaint();
           if (dialog.IEColorPalette1->colors().size() != expected) {
             std::fputs("bench_color_selector: the category did not load\n", stderr);
             std::exit(1);
           }
         }) * 1000;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  QTemporaryDir folder;
  std::vector<TColor> colors;
  for (int i = 0; i < 1000; ++i) colors.push_back(rgbColor(uint8_t(i * 37), uint8_t(i * 11), uint8_t(i)));
  if (!folder.isValid() || !savePaletteFile(folder.filePath("Thousand.pal"), colors) ||
      !savePaletteFile(folder.filePath("Empty.pal"), {})) {
    std::fputs("bench_color_selector: cannot write the categories\n", stderr);
    return 1;
  }
  // The first opening also loads the fonts, the style and the icons, which the main
  // window has done already when the program runs.
  const double first = openingMs(folder.path(), "Thousand", 1000, 1);
  const double empty = openingMs(folder.path(), "Empty", 0);
  const double thousand = openingMs(folder.path(), "Thousand", 1000);
  bench::report("color_selector_first_open_1000_colors", first, "ms", ">", 0);
  bench::report("color_selector_open_empty", empty, "ms", ">", 0);
  bench::report("color_selector_open_1000_colors", thousand, "ms", "<=", 50);
  bench::report("color_selector_open_1000_vs_empty", thousand / empty, "ratio", "<=", 1.5);
  return 0;
}
