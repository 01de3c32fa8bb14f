// The Colors commands over the selected layers of a version, their captions and the
// tables of the mode and swap commands.
#include "commands/colour/LayerCommands.h"

#include <gtest/gtest.h>

#include "ColourFixtures.h"
#include "commands/colour/ColourCommandTable.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {
namespace {

using F = PixelFormat;
using test::colourAt;
using test::imageLayer;
using test::pixelsOf;
using test::plain;

// Collects each layer's fSelected flag in stack order, so the flags can be compared before and
// after a command.
std::vector<bool> selectionOf(const LayerStack& layers) {
  std::vector<bool> selected;
  for (int i = 0; i < layers.count(); ++i) selected.push_back(layers.at(i).fSelected);
  return selected;
}

// A background, a palette layer (selected), a text layer (selected), a 24-bit layer and
// a 32-bit layer (selected); the 24-bit layer is current.
LayerStack fourLayers() {
  LayerStack layers;
  layers.add(imageLayer(plain(8, 6, 10, 20, 30)));
  layers.add(imageLayer(plain(4, 4, 200, 40, 10, F::ie8p), true));
  auto text = std::make_unique<TextLayer>();
  text->fSelected = true;
  layers.add(std::move(text));
  layers.add(imageLayer(plain(4, 4, 200, 40, 10)));
  layers.add(imageLayer(plain(4, 4, 200, 40, 10, F::ie32RGB), true));
  // The current layer, 3, is not selected, so with several layers selected it is not a target.
  layers.setCurrentIndex(3);
  return layers;
}

TEST(LayerCommandsTest, SeveralSelectedLayersAreEachProcessedAndStaySelected) {
  LayerStack layers = fourLayers();
  const std::vector<bool> before = selectionOf(layers);
  // The selected image layers are 1 and 4; the selected text layer 2 is skipped.
  EXPECT_EQ(layerCommandTargets(layers), (std::vector<int>{1, 4}));
  EXPECT_EQ(runLayerCommand(layers, grayscaleCommand()), (std::vector<int>{1, 4}));
  // The sum 84.42 becomes 84, which is 0x54 in each channel.
  const uint32_t grey = 0x545454;  // luminance of (200, 40, 10): 59.8 + 23.48 + 1.14
  EXPECT_EQ(colourAt(pixelsOf(layers, 1), 0, 0), grey);
  EXPECT_EQ(colourAt(pixelsOf(layers, 4), 3, 3), grey);
  // Each processed layer keeps its own format, palette or 32-bit.
  EXPECT_EQ(pixelsOf(layers, 1).format(), F::ie8p);
  EXPECT_EQ(pixelsOf(layers, 4).format(), F::ie32RGB);
  // Layer 3 still holds (200, 40, 10) and the background (10, 20, 30).
  EXPECT_EQ(colourAt(pixelsOf(layers, 3), 0, 0), 0xC8280Au);  // not selected
  EXPECT_EQ(colourAt(pixelsOf(layers, 0), 0, 0), 0x0A141Eu);
  EXPECT_EQ(selectionOf(layers), before);
  // After the run the current layer is 4, the last target processed.
  EXPECT_EQ(layers.currentIndex(), 4);
}

TEST(LayerCommandsTest, OneSelectedLayerMeansTheCurrentOne) {
  // Whether or not layer 1 carries a selection flag, it is the only target because it is current.
  for (const bool selected : {true, false}) {
    LayerStack layers;
    layers.add(imageLayer(plain(4, 4, 10, 20, 30)));
    layers.add(imageLayer(plain(4, 4, 10, 20, 30), selected));
    layers.add(imageLayer(plain(4, 4, 10, 20, 30)));
    layers.setCurrentIndex(1);
    EXPECT_EQ(runLayerCommand(layers, negativeCommand()), (std::vector<int>{1}));
    // Negating (10, 20, 30) gives (245, 235, 225), which is 0xF5EBE1.
    EXPECT_EQ(colourAt(pixelsOf(layers, 1), 0, 0), 0xF5EBE1u);
    EXPECT_EQ(colourAt(pixelsOf(layers, 2), 0, 0), 0x0A141Eu);
  }
  // In a stack of an unselected background and a text layer, there is nothing to process and the
  // list comes back empty.
  LayerStack text;
  text.add(imageLayer(plain(4, 4, 10, 20, 30)));
  text.add(std::make_unique<TextLayer>());
  EXPECT_TRUE(runLayerCommand(text, negativeCommand()).empty());
}

TEST(LayerCommandsTest, TheSelectionOfLayersComesBackWhenALayerFails) {
  LayerStack layers = fourLayers();
  const std::vector<bool> before = selectionOf(layers);
  // The command throws on its first layer; the exception passes out of runLayerCommand, yet every
  // fSelected flag must come back as it was.
  const ColourLayerCommand failing{"", [](const ImageLayer&) -> Bitmap { throw std::bad_alloc(); }};
  EXPECT_THROW(runLayerCommand(layers, failing), std::bad_alloc);
  EXPECT_EQ(selectionOf(layers), before);
}

TEST(LayerCommandsTest, SwapsPassTheirCodesAndGiveSeveralLayersTheBackgroundsFormat) {
  // Each swap tag builds a command whose caption carries that swap's code; tags 0 and 6 lie
  // outside the table and give no command.
  for (const SwapCommand& swap : swapCommands()) {
    const std::optional<ColourLayerCommand> command = swapColorsCommand(swap.tag);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->historyCaption, QString("Swap Colors: RGB->") + swap.code);
  }
  EXPECT_FALSE(swapColorsCommand(0));
  EXPECT_FALSE(swapColorsCommand(6));

  // "RGB->RBG" keeps red and exchanges green and blue.
  LayerStack layers = fourLayers();
  // (200, 40, 10) becomes (200, 10, 40), which is 0xC80A28, on both selected layers.
  runLayerCommand(layers, *swapColorsCommand(1));
  EXPECT_EQ(colourAt(pixelsOf(layers, 1), 0, 0), 0xC80A28u);
  EXPECT_EQ(colourAt(pixelsOf(layers, 4), 0, 0), 0xC80A28u);
  // With several layers, each result takes the background's 24-bit format, even the palette layer
  // 1 and the 32-bit layer 4.
  EXPECT_EQ(pixelsOf(layers, 1).format(), F::ie24RGB);  // the background's
  EXPECT_EQ(pixelsOf(layers, 4).format(), F::ie24RGB);

  LayerStack one;
  one.add(imageLayer(plain(4, 4, 10, 20, 30)));
  one.add(imageLayer(plain(4, 4, 10, 20, 30, F::ie32RGB), true));
  // With one selected layer, swap 2 turns (10, 20, 30) into (30, 20, 10), which is 0x1E140A, and
  // the 32-bit format is kept.
  runLayerCommand(one, *swapColorsCommand(2));
  EXPECT_EQ(colourAt(pixelsOf(one, 1), 0, 0), 0x1E140Au);
  EXPECT_EQ(pixelsOf(one, 1).format(), F::ie32RGB);
}

TEST(LayerCommandsTest, CaptionsAreTranslatedBeforeUse) {
  EXPECT_EQ(reduceColorsCommand(16).historyCaption, "Reduce Colors: 16");
  EXPECT_EQ(convertBWCommand(false, -1).historyCaption, "Convert to Black and White");
  EXPECT_EQ(modeHistoryCaption(*modeCommandOfFormat(F::ie8g)), "Change mode: Gray-Scale");
  // The German table is installed after the first calls, so captions must be looked up each time a
  // command is built.
  const test::GermanTexts german({"Reduce Colors", "Farben reduzieren", "Swap Colors", "Farben tauschen", "Change mode:",
                                  "Modus ändern:", "Gray-Scale", "Graustufen", "Grayscale", "Graustufen"});
  EXPECT_EQ(reduceColorsCommand(16).historyCaption, "Farben reduzieren: 16");
  EXPECT_EQ(swapColorsCommand(1)->historyCaption, "Farben tauschen: RGB->GBR");
  EXPECT_EQ(modeHistoryCaption(*modeCommandOfFormat(F::ie8g)), "Modus ändern: Graustufen");
  EXPECT_EQ(grayscaleCommand().historyCaption, "Graustufen");
  EXPECT_EQ(reduceColorsQuestion().caption, "Farben reduzieren");
  // The question starts from "256".
  EXPECT_EQ(reduceColorsQuestion().value, "256");
}

TEST(LayerCommandsTest, ReduceColorsReadsItsAnswer) {
  const struct {
    std::optional<QString> answer;
    std::optional<int> colours;
  } cases[] = {{std::nullopt, std::nullopt}, {"", std::nullopt},  {"abc", std::nullopt}, {"0", std::nullopt},
               {"-3", std::nullopt},         {"16", 16},          {" 256 ", 256},         {"12x", std::nullopt}};
  // Cancel, empty, non-numeric, zero, negative and trailing junk all give no count; spaces around
  // the number are accepted.
  for (const auto& c : cases) EXPECT_EQ(reduceColorsAnswer(c.answer), c.colours) << c.answer.value_or("(cancelled)").toStdString();

  LayerStack layers;
  layers.add(imageLayer(plain(4, 4, 10, 20, 30)));
  // A horizontal grey ramp from 0 to 252 in steps of 4, on a selected 8-bit grey layer.
  auto ramp = std::make_unique<ImageLayer>();
  ramp->bitmap = Bitmap(64, 4, F::ie8g);
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 4; ++y) ramp->bitmap.mutableScanline(y)[x] = uint8_t(x * 4);
  ramp->fSelected = true;
  layers.add(std::move(ramp));
  runLayerCommand(layers, reduceColorsCommand(3));
  std::set<int> greys;
  for (int x = 0; x < 64; ++x) greys.insert(pixelsOf(layers, 1).scanline(2)[x]);
  // Reducing to 3 colours leaves at most three distinct greys in a row, and the layer stays 8-bit
  // grey.
  EXPECT_LE(greys.size(), 3u);
  EXPECT_EQ(pixelsOf(layers, 1).format(), F::ie8g);
}

TEST(LayerCommandsTest, RedEyesAreLookedForWithinTheSelectionWhereTheLayerLies) {
  // A red dot on grey skin, in a layer placed at (100, 50) of the picture.
  Bitmap face = plain(60, 60, 225, 180, 150);
  // The dot covers pixels within distance 3 of (29.5, 29.5); the bytes are written blue, green,
  // red, giving red 200, green 35, blue 40.
  for (int y = 27; y < 33; ++y)
    for (int x = 27; x < 33; ++x)
      if ((x - 29.5) * (x - 29.5) + (y - 29.5) * (y - 29.5) <= 9) {
        uint8_t* p = face.mutableScanline(y) + 3 * x;
        p[0] = 40, p[1] = 35, p[2] = 200;
      }
  // Each run places the face layer at (100, 50) on a 300x200 background and reads layer pixel (29,
  // 29), which lies at picture point (129, 79).
  auto run = [&](const SelectionMask& selection) {
    LayerStack layers;
    layers.add(imageLayer(plain(300, 200, 0, 0, 0)));
    auto layer = imageLayer(face, true);
    layer->PosX = 100, layer->PosY = 50;
    layers.add(std::move(layer));
    runLayerCommand(layers, removeRedEyesCommand(selection));
    return colourAt(pixelsOf(layers, 1), 29, 29);
  };
  // Red becomes (35 + 40) / 2 = 37.5, stored as 37 (0x25), while green 0x23 and blue 0x28 stay.
  EXPECT_EQ(run(SelectionMask()), 0x252328u);  // red down to the mean of green and blue
  SelectionMask aroundTheDot(300, 200);
  // This rectangle spans x 115 to 144 and y 65 to 94, so it holds the dot at (129, 79).
  aroundTheDot.addRect(QRect(115, 65, 30, 30));
  EXPECT_EQ(run(aroundTheDot), 0x252328u);
  SelectionMask elsewhere(300, 200);
  // This rectangle covers only x 0 to 99, left of the layer, so red keeps its 200 (0xC8).
  elsewhere.addRect(QRect(0, 0, 100, 100));
  EXPECT_EQ(run(elsewhere), 0xC82328u);
}

TEST(ColourCommandTableTest, ModesAndSwapsAreFoundByTheirKeys) {
  EXPECT_EQ(modeCommands().size(), 5u);
  // Looking up a mode by its format returns the address of the table entry itself; 48-bit RGB has
  // no mode, and tag 7 has no swap.
  for (const ModeCommand& mode : modeCommands()) EXPECT_EQ(modeCommandOfFormat(mode.format), &mode);
  EXPECT_EQ(QString(modeCommandOfFormat(F::ie24RGB)->action), "ActionModeRGB24");
  EXPECT_EQ(modeCommandOfFormat(F::ie48RGB), nullptr);
  for (const SwapCommand& swap : swapCommands()) EXPECT_EQ(swapCommandOfTag(swap.tag), &swap);
  EXPECT_EQ(swapCommandOfTag(7), nullptr);
}

}  // namespace
}  // namespace lumo
