// The Colors and Filters commands through the window: the previews dialog on the
// layers they work on, one history step each, the rasterize question, and the buttons
// of the right panel's "Colors" and "Filters" pages.
#include <QDoubleSpinBox>
#include <cstring>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "support/CommandsFixture.h"
#include "app/CloseTabSheet.h"
#include "commands/ImageCommandTable.h"
#include "engine/effects/ApplyEffect.h"
#include "engine/effects/OtherEffects.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/Compositor.h"
#include "engine/widgets/EffectPage.h"
#include "engine/widgets/EffectPages.h"
#include "engine/widgets/ParamControls.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

using PE = PreviewEffect;

// ASSERT_NE leaves only this helper when the control is missing or isn't a number control; the
// calling test carries on.
void setNumber(PreviewsDialog& dialog, PE page, const char* key, double value) {
  auto* control = dynamic_cast<NumberControl*>(dialog.page(page)->control(key));
  ASSERT_NE(control, nullptr) << key;
  control->spinBox()->setValue(value);
}

class ImageCommandsTest : public CommandsTest {};

TEST_F(ImageCommandsTest, EveryCommandOpensItsPagesAndCancelChangesNothing) {
  openPhoto();
  const Bitmap before = image(0).bitmap;
  struct Opened {
    std::vector<PE> pages;
    int family = -1;
    bool reset = false;
  };
  auto open = [&](const char* action) {
    Opened opened;
    // Capturing opened by reference is fine because the handler runs inside trigger, before open
    // returns.
    prompter_.dialogs.push_back([&opened](QDialog& shown) {
      auto& dialog = dynamic_cast<PreviewsDialog&>(shown);
      opened.pages = dialog.shownPages();
      opened.reset = !dialog.findChild<QPushButton*>("btnReset")->isHidden();
      // The cast runs only when the dialog has an effects page; family stays -1 for commands
      // without one.
      if (auto* effects = static_cast<OtherEffectsPage*>(dialog.page(PE::peOtherEffects))) opened.family = effects->family();
      return int(QDialog::Rejected);
    });
    command(action)->trigger();
    return opened;
  };
  for (const AdjustmentCommand& c : adjustmentCommands()) {
    ASSERT_TRUE(command(c.action)->isEnabled()) << c.action;
    const Opened opened = open(c.action);
    // An adjustment may show several pages, taken from its table entry.
    EXPECT_EQ(opened.pages, previewEffectPages(c.pages)) << c.action;
    EXPECT_TRUE(opened.reset) << c.action;
  }
  for (const FilterCommand& c : filterCommands()) {
    ASSERT_TRUE(command(c.action)->isEnabled()) << c.action;
    const Opened opened = open(c.action);
    // A filter shows just its own page.
    EXPECT_EQ(opened.pages, std::vector<PE>{c.page}) << c.action;
    // The effects page goes without "Reset".
    EXPECT_EQ(opened.reset, c.page != PE::peOtherEffects) << c.action;
    if (c.page == PE::peOtherEffects) {
      EXPECT_EQ(opened.family, c.initialOtherEffect) << c.action;
    }
  }
  // Every command showed exactly one dialog.
  EXPECT_EQ(prompter_.dialogsShown.size(), adjustmentCommands().size() + filterCommands().size());
  EXPECT_EQ(history().undoCount(), 0);
  EXPECT_FALSE(view()->isModified());
  // Rejecting every dialog leaves the pixels, history and modified flag as they were.
  EXPECT_TRUE(image(0).bitmap.samePixels(before));
}

TEST_F(ImageCommandsTest, OneSelectedLayerIsAdjustedDirectly) {
  LumoraMainForm& w = openPhoto();
  addImageLayer(QRectF(10, 5, 30, 20), 1);
  layers().selectOnly(1);
  const Bitmap before = image(1).bitmap;
  Bitmap shown, result;
  acceptPreviews([&](PreviewsDialog& dialog) {
    shown = dialog.workingImage();
    setNumber(dialog, PE::peContrast, "CONTRAST_CONTRAST", 40);
  });
  // The panel's button runs the command; the window is refreshed once, after the change.
  const int refreshes = w.refreshCount();
  // The panel button here runs the contrast and brightness command, as the history caption shows.
  w.findChild<QToolButton*>("btnColorsBrightness")->click();
  EXPECT_EQ(w.refreshCount(), refreshes + 1);
  // The dialog shows the selected layer's own pixels, not the merged picture.
  EXPECT_TRUE(shown.samePixels(before));
  ImageEffect expected(PE::peContrast);
  expected.setInteger("CONTRAST_CONTRAST", 40);
  // The result matches applying the same effect directly to the untouched pixels.
  EXPECT_TRUE(image(1).bitmap.samePixels(applyEffect(expected, before)));
  // Proves that a contrast of 40 changes these pixels, so the check above tells something.
  EXPECT_FALSE(image(1).bitmap.samePixels(before));
  EXPECT_EQ(history().undoCaptions(), QStringList({"Adjust Contrast / Brightness"}));
  EXPECT_TRUE(view()->isModified());
  // The tab caption gains " *" once the document is modified.
  EXPECT_TRUE(w.tabAt(0)->caption().endsWith(" *"));
  EXPECT_EQ(w.actions().action("ActionUndo")->text(), "Undo Adjust Contrast / Brightness");
  command("ActionUndo")->trigger();
  EXPECT_TRUE(image(1).bitmap.samePixels(before));
}

TEST_F(ImageCommandsTest, AnAdjustmentChangesOnlyThePixelsInsideTheVersionsSelection) {
  // The selection lies in picture coordinates; a layer elsewhere than the corner meets it
  // shifted. Several selected layers are previewed merged and each adjusted within it.
  struct Case {
    const char* name;
    std::vector<QRectF> layersAdded;
    std::vector<int> selected;
  } cases[] = {
      {"background", {}, {0}},
      {"layer off the corner", {QRectF(10, 5, 30, 20)}, {1}},
      {"two layers merged", {QRectF(10, 5, 30, 20), QRectF(25, 12, 30, 20)}, {1, 2}},
  };
  // In picture coordinates, not each layer's own.
  const QRect selected(20, 10, 15, 12);
  ImageEffect expected(PE::peContrast);
  expected.setInteger("CONTRAST_CONTRAST", 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openPhoto();
    for (size_t i = 0; i < c.layersAdded.size(); ++i) addImageLayer(c.layersAdded[i], int(i) + 1);
    for (int i = 0; i < layers().count(); ++i)
      layers().at(i).fSelected = std::find(c.selected.begin(), c.selected.end(), i) != c.selected.end();
    layers().setCurrentIndex(c.selected.front());
    SelectionMask& selection = view()->version().Selection;
    selection = SelectionMask(60, 40);
    selection.addRect(selected);
    view()->setSelection(&selection);
    std::vector<Bitmap> before;
    for (int i = 0; i < layers().count(); ++i) before.push_back(image(i).bitmap);

    acceptPreviews([&](PreviewsDialog& dialog) { setNumber(dialog, PE::peContrast, "CONTRAST_CONTRAST", 40); });
    command("ActionAdjustContrastBrightness")->trigger();
    ASSERT_EQ(history().undoCount(), 1);
    for (int i = 0; i < layers().count(); ++i) {
      const bool adjusted = std::find(c.selected.begin(), c.selected.end(), i) != c.selected.end();
      const QImage was = toQImage(before[size_t(i)]), now = toQImage(image(i).bitmap);
      const QImage whole = toQImage(applyEffect(expected, before[size_t(i)]));
      // Layer pixel (x, y) lies at corner + (x, y) in the picture; for the layer at (10, 5), pixel
      // (10, 5) is picture point (20, 10), the selection's first corner.
      const QPoint corner = layers().at(i).rect().topLeft().toPoint();
      int inside = 0;
      for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
          // A pixel is changed only if its layer was adjusted and the pixel falls inside the
          // selection.
          const bool in = adjusted && selected.contains(corner + QPoint(x, y));
          inside += in;
          // Inside: the pixel equals the whole layer adjusted; outside: it equals the original.
          ASSERT_EQ(now.pixel(x, y), (in ? whole : was).pixel(x, y)) << "layer " << i << " at " << x << "," << y;
        }
      if (adjusted) {
        // Makes sure the selection actually meets the layer, so the pixel checks aren't vacuous.
        EXPECT_GT(inside, 0) << i;
        EXPECT_FALSE(image(i).bitmap.samePixels(before[size_t(i)])) << i;
      }
    }
  }
}

TEST_F(ImageCommandsTest, SeveralSelectedLayersArePreviewedMergedAndAdjustedAlikeInOneStep) {
  openPhoto();
  addImageLayer(QRectF(5, 5, 30, 20), 1);
  addImageLayer(QRectF(30, 15, 25, 20), 2);
  addImageLayer(QRectF(0, 0, 20, 10), 3);  // not selected
  for (int i : {1, 2}) layers().at(i).fSelected = true;
  layers().at(0).fSelected = false;
  std::vector<Bitmap> before;
  for (int i = 0; i < 4; ++i) before.push_back(image(i).bitmap);
  // What the dialog shows: the selected layers alone, merged.
  LayerStack selectedOnly = layers();
  // Hiding the background and the unselected layer leaves the merge showing only layers 1 and 2.
  selectedOnly.at(0).fVisible = selectedOnly.at(3).fVisible = false;
  const Bitmap merged = mergeLayersToBitmap(selectedOnly);

  Bitmap shown;
  ImageEffect confirmed;
  acceptPreviews([&](PreviewsDialog& dialog) {
    shown = dialog.workingImage();
    setNumber(dialog, PE::peGamma, "GAMMACORRECTION_VALUE", 1.8);
    // Read while the dialog is still open, so the checks below use the confirmed effect's values.
    confirmed = dialog.effect();
  });
  command("ActionAdjustGamma")->trigger();
  EXPECT_TRUE(shown.samePixels(merged));
  EXPECT_DOUBLE_EQ(confirmed.real("GAMMACORRECTION_VALUE"), 1.8);
  // Each layer is adjusted from its own pixels, not cut from the merged preview.
  for (int i : {1, 2}) EXPECT_TRUE(image(i).bitmap.samePixels(applyEffect(confirmed, before[size_t(i)]))) << i;
  for (int i : {0, 3}) EXPECT_TRUE(image(i).bitmap.samePixels(before[size_t(i)])) << i;
  EXPECT_EQ(history().undoCaptions(), QStringList({"Adjust Gamma"}));
  command("ActionUndo")->trigger();
  // One undo restores both layers, since the change was one history step.
  for (int i : {1, 2}) EXPECT_TRUE(image(i).bitmap.samePixels(before[size_t(i)])) << i;
}

// Adjusting several layers counts them on the bar, which is empty again afterwards.
TEST_F(ImageCommandsTest, AdjustingSeveralLayersCountsThemOnTheProgressBar) {
  openPhoto();
  for (int i = 1; i <= 3; ++i) addImageLayer(QRectF(i * 5, i * 4, 20, 15), i);
  // Layers 1 to 3 are selected, the background is not.
  for (int i = 0; i < 4; ++i) layers().at(i).fSelected = i > 0;
  auto* bar = window().findChild<QProgressBar*>("ProgressBar1");
  ASSERT_TRUE(bar);
  QList<QPair<int, int>> shown;
  // Records each value together with the bar's maximum at that moment.
  QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) { shown.append({value, bar->maximum()}); });
  acceptPreviews([&](PreviewsDialog& dialog) { setNumber(dialog, PE::peGamma, "GAMMACORRECTION_VALUE", 1.8); });
  command("ActionAdjustGamma")->trigger();
  EXPECT_EQ(history().undoCaptions(), QStringList({"Adjust Gamma"}));
  // One tick per adjusted layer, 1 to 3 of 3, then reset to 0 of 100.
  EXPECT_EQ(shown, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}, {0, 100}}));
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(bar->maximum(), 100);
}

TEST_F(ImageCommandsTest, AFilterRefusesSeveralSelectedLayersAndTakesTheCurrentOneOtherwise) {
  openPhoto();
  addImageLayer(QRectF(5, 5, 30, 20), 1);
  // Two layers selected, so a filter refuses to run.
  layers().at(1).fSelected = true;  // with the background
  command("ActionFilterSharpen")->trigger();
  EXPECT_EQ(prompter_.asked, QStringList({"Select single layer."}));
  // Refused before any dialog.
  EXPECT_TRUE(prompter_.dialogsShown.isEmpty());

  // No layer selected: the current one.
  layers().deselectAll();
  layers().setCurrentIndex(1);
  const Bitmap background = image(0).bitmap, before = image(1).bitmap;
  Bitmap shown, result;
  acceptPreviews([&](PreviewsDialog& dialog) {
    shown = dialog.workingImage();
    setNumber(dialog, PE::peSharpen, "SHARPEN_SHARPEN", 300);
  });
  command("ActionFilterSharpen")->trigger();
  // The dialog shows that layer's pixels alone.
  EXPECT_TRUE(shown.samePixels(before));
  EXPECT_FALSE(image(1).bitmap.samePixels(before));
  EXPECT_TRUE(image(0).bitmap.samePixels(background));
  EXPECT_EQ(history().undoCaptions(), QStringList({"Sharpen"}));
}

// The drawing effects open on the Sobel edges with their negative: what is applied is
// what the dialog showed, once.
TEST_F(ImageCommandsTest, TheSobelEdgesAreAppliedAsPreviewedOnce) {
  for (const char* action : {"ActionFilterDrawing", "ActionEffects_Browser"}) {
    openPhoto();
    addImageLayer(QRectF(0, 0, 60, 40), 1);
    layers().selectOnly(1);
    const Bitmap before = image(1).bitmap;
    Bitmap result;
    ImageEffect confirmed;
    acceptPreviews([&](PreviewsDialog& dialog) {
      auto* effects = static_cast<OtherEffectsPage*>(dialog.page(PE::peOtherEffects));
      // The effect browser has no effect chosen for this, so the row whose user data is 15 is
      // picked; the name check below confirms which effect it is.
      if (QString(action) == "ActionEffects_Browser") {
        // Chosen from the list of all effects.
        auto* list = effects->findChild<QListWidget*>("lstEffects");
        for (int row = 0; row < list->count(); ++row)
          if (list->item(row)->data(Qt::UserRole).toInt() == 15) list->setCurrentRow(row);
      }
      confirmed = dialog.effect();
    });
    command(action)->trigger();
    ASSERT_STREQ(otherEffect(confirmed.integer("OTHEREFFECT_METHOD"))->name, "EdgeDetect_Sobel (and Negative)");
    // Applying the confirmed effect twice gives different pixels, so matching "once" shows it was
    // applied a single time.
    const Bitmap once = applyEffect(confirmed, before);
    EXPECT_TRUE(image(1).bitmap.samePixels(once)) << action;
    EXPECT_FALSE(image(1).bitmap.samePixels(applyEffect(confirmed, once))) << action;
    EXPECT_EQ(history().undoCount(), 1);
  }
}

TEST_F(ImageCommandsTest, SelectedTextIsRasterizedBeforeTheDialogWhenTheUserSaysYes) {
  openPhoto();
  auto text = std::make_unique<TextLayer>();
  text->setRect(QRectF(4, 4, 50, 20));
  text->fText = "Lumora";
  layers().add(std::move(text));
  const int flippedIndex = addImageLayer(QRectF(20, 10, 30, 20), 2);
  // fFlip set to 1 marks the layer flipped without changing its pixels.
  image(flippedIndex).fFlip = 1;
  const Bitmap flippedPixels = image(flippedIndex).bitmap;
  // The text layer and the flipped layer are selected; the background is not.
  for (int i = 0; i < layers().count(); ++i) layers().at(i).fSelected = i >= 1;
  layers().setCurrentIndex(1);
  // How the background with the flipped layer alone looks.
  auto flippedLook = [&] {
    LayerStack alone;
    alone.add(layers().at(0).clone());
    alone.add(layers().at(flippedIndex).clone());
    return composeLayers(alone);
  };
  const QImage look = flippedLook();

  // Cancel: no dialog, nothing changes.
  prompter_.answers = {mbCancel};
  // The text layer is selected, so the question comes before any dialog.
  command("ActionAdjustLevels")->trigger();
  EXPECT_EQ(prompter_.asked.size(), 1);
  EXPECT_EQ(prompter_.asked.front(),
            "Non-image layers must be rasterized before to process this operation. Rasterize and continue?");
  EXPECT_TRUE(prompter_.dialogsShown.isEmpty());
  EXPECT_FALSE(layers().at(1).isImage());
  EXPECT_EQ(history().undoCount(), 0);

  // Yes: the text is an image layer when the dialog opens; the flipped layer has its
  // flip in its pixels and looks the same.
  prompter_.answers = {mbYes};
  bool imageWhenShown = false;
  // Records whether layer 1 is already an image layer when the dialog appears.
  prompter_.dialogs.push_back([&](QDialog&) {
    imageWhenShown = layers().at(1).isImage();
    return int(QDialog::Rejected);
  });
  command("ActionAdjustLevels")->trigger();
  EXPECT_TRUE(imageWhenShown);
  // The flip is written into the pixels and the flag cleared.
  EXPECT_EQ(layers().at(flippedIndex).fFlip, 0);
  const Bitmap& mirrored = image(flippedIndex).bitmap;
  ASSERT_EQ(mirrored.width(), flippedPixels.width());
  // Three bytes per pixel: column x of the new pixels must equal column width - 1 - x of the old
  // ones, that is, a horizontal mirror.
  for (int y = 0; y < mirrored.height(); ++y)
    for (int x = 0; x < mirrored.width(); ++x)
      ASSERT_EQ(0, std::memcmp(mirrored.scanline(y) + 3 * x, flippedPixels.scanline(y) + 3 * (mirrored.width() - 1 - x), 3));
  // The flipped layer looks the same before and after rasterizing.
  EXPECT_TRUE(flippedLook() == look);
  // The rasterization stays, with its own step, though the dialog was cancelled.
  EXPECT_EQ(history().undoCaptions(), QStringList({"Rasterize layers"}));
  // Rasterizing keeps the layers it replaced selected.
  EXPECT_EQ(layers().selectedIndices(), std::vector<int>({1, 2}));
}

TEST_F(ImageCommandsTest, ThePanelButtonsRunTheirCommandsAndNameThemInTheirHints) {
  LumoraMainForm& w = window();
  const auto* pages = w.findChild<QTabWidget*>("PageControlTools");
  ASSERT_NE(pages, nullptr);
  // Both right-panel pages are checked the same way.
  for (auto [page, buttons] : {std::pair{"TabColors", colorsPageButtons()}, std::pair{"TabFilters", filtersPageButtons()}}) {
    const QWidget* sheet = pages->findChild<QWidget*>(page);
    ASSERT_EQ(buttons.size(), 10u);
    for (const CommandButton& row : buttons) {
      auto* button = sheet->findChild<QToolButton*>(row.name);
      ASSERT_NE(button, nullptr) << row.name;
      // A button's hint is its command's English caption.
      EXPECT_EQ(button->toolTip(), w.actions().englishCaption(command(row.action))) << row.name;
      // With no document open, every button is disabled.
      EXPECT_FALSE(button->isEnabled()) << row.name;  // no document
      EXPECT_FALSE(button->icon().isNull()) << row.name;
    }
  }
  openPhoto();
  for (auto buttons : {colorsPageButtons(), filtersPageButtons()})
    for (const CommandButton& row : buttons) {
      auto* button = w.findChild<QToolButton*>(row.name);
      ASSERT_TRUE(button->isEnabled()) << row.name;
      // Cleared per button so each click is checked alone.
      prompter_.dialogsShown.clear();
      button->click();
      // Each click opens exactly one previews dialog.
      EXPECT_EQ(prompter_.dialogsShown, QStringList({"PreviewsDialog"})) << row.name;
    }
}

}  // namespace
}  // namespace lumo
