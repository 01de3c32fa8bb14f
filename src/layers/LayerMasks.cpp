/*
 * Implements the Layer menu's mask commands on the active version's layer stack. The five add
 * commands share addMasks, which inserts one mask above each selected layer within a single
 * history step and ties each pair with a fresh group index. Each command then picks the tool that
 * edits that kind of mask. Setting a layer as a mask and unsetting the current mask each run as
 * their own step through setLayerAsMask and unsetCurrentMask, and every command ends with a
 * refresh. bindCommands must run before the menu's actions can reach any of this.
 */
#include "layers/LayerMasks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>

#include "core/MainActions.h"
#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/VersionModel.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageFile.h"
#include "engine/layers/LayerArrange.h"
#include "engine/layers/LayerKinds.h"
#include "engine/widgets/ColorButton.h"
#include "filecommands/FileCommands.h"
#include "layers/LayerCommands.h"
#include "layers/NewLayers.h"
#include "settings/Translation.h"
#include "tools/BrushPage.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

constexpr int kRectangle = 4, kHeart = 40;                 // shapes
constexpr uint8_t kGradientNone = 0, kGradientVertical = 2;  // fill gradients
constexpr uint8_t kCentre = 2;                             // text alignment and layout

// A shape layer used as a mask has border width 0 and fMaskInverted set, the same flag the empty
// and text masks set.
std::unique_ptr<Layer> shapeMask(int shape, TColor fill, TColor fill2, uint8_t gradient, TColor border) {
  auto mask = std::make_unique<ShapeLayer>();
  mask->fShape = uint8_t(shape);
  mask->fFillColor = fill;
  mask->fFillColor2 = fill2;
  mask->fFillGradient = gradient;
  mask->fBorderWidth = 0;
  mask->fBorderColor = border;
  mask->fMaskInverted = true;
  return mask;
}

}  // namespace

QString maskName() { return TranslateText("Mask") + QLatin1Char(' '); }

LayerMasks::LayerMasks(Workspace& workspace, ToolPalette& palette, NewLayers& newLayers, QObject* parent)
    : QObject(parent), workspace_(workspace), palette_(palette), newLayers_(newLayers) {}

// Each action name is bound to a lambda that calls the handler of the same name; the unset action
// goes through the inline wrapper in the header.
void LayerMasks::bindCommands() {
  MainActions& a = workspace_.actions();
  a.setHandler("ActionLayerMaskAddEmpty", [this] { ActionLayerMaskAddEmptyExecute(); });
  a.setHandler("ActionLayerMaskAddGradient", [this] { ActionLayerMaskAddGradientExecute(); });
  a.setHandler("ActionLayerMaskAddShape", [this] { ActionLayerMaskAddShapeExecute(); });
  a.setHandler("ActionLayerMaskAddText", [this] { ActionLayerMaskAddTextExecute(); });
  a.setHandler("ActionLayerMaskAddFromFile", [this] { ActionLayerMaskAddFromFileExecute(); });
  a.setHandler("ActionLayerMaskSetThisLayerAsMask", [this] { ActionLayerMaskSetThisLayerAsMaskExecute(); });
  a.setHandler("ActionLayerUnsetThisMask", [this] { ActionLayerUnsetThisMaskExecute(); });
}

void LayerMasks::refresh() { refreshAfterLayerCommand(workspace_); }

void LayerMasks::addMasks(const QString& caption, const std::function<std::unique_ptr<Layer>(const Layer&)>& make) {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  // The transaction is opened before anything changes, so all inserts and group changes form one
  // undo step; whether it is kept is decided at the end.
  History::Transaction step = version->begin(caption, StepKind::Stack);
  LayerStack& layers = version->layers();
  // The indices are taken once, before any insert shifts them.
  const std::vector<int> selected = layers.selectedIndices();
  {
    // The masks get neither tool settings nor preset effects.
    const NewLayers::Detached quiet(newLayers_);
    // Walking from the highest index down keeps the lower indices valid. With layers 1 and 3
    // selected, layer 3 gets its mask at 4 first, then layer 1 gets its mask at 2. Going upwards
    // instead, the insert at 2 would leave index 3 holding the former layer 2.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
      const int index = *it;
      std::unique_ptr<Layer> mask = make(layers.at(index));
      mask->newGuid();
      // The mask starts unselected; only the layers chosen before the command keep their flag.
      mask->fSelected = false;
      layers.insert(index + 1, std::move(mask));
      setLayerAsMask(layers, index + 1, true, maskName());
      // A group number is fetched on each pass and written to both the layer and its mask.
      const int group = nextMaskGroupIndex(layers);
      layers.at(index).fGroupIndex = group;
      layers.at(index + 1).fGroupIndex = group;
    }
  }
  // With nothing selected, no step is recorded; refresh runs either way.
  if (selected.empty()) step.cancel();
  else step.commit();
  refresh();
}

void LayerMasks::ActionLayerMaskAddEmptyExecute() {
  addMasks(TranslateText("Add empty mask"), [](const Layer& masked) {
    auto mask = std::make_unique<ImageLayer>();
    // Width and Height are rounded and kept at 1 or more, so a layer 0.4 px wide gives a 1 px
    // mask.
    const int w = std::max(1, int(std::lround(masked.Width))), h = std::max(1, int(std::lround(masked.Height)));
    mask->bitmap = Bitmap(w, h, PixelFormat::ie8g);
    // An 8-bit grey bitmap filled with 255, white throughout.
    mask->bitmap.fill(255);
    mask->fMaskInverted = true;
    return mask;
  });
  // The brush paints the mask in white; it is chosen once it is there, with the solid
  // type applied and white as the shared colour.
  palette_.chooseTool(ToolId::Brush);
  BrushPage& brush = palette_.brushPage();
  // The type and the colour are set and then their change handlers are called directly, so the
  // page applies both.
  brush.cmbBrushType->setCurrentIndex(0);
  brush.cmbBrushTypeChange();
  brush.btnBrushSolidColor->setColor(clWhite);
  brush.btnBrushSolidColorChange();
}

void LayerMasks::ActionLayerMaskAddGradientExecute() {
  addMasks(TranslateText("Add gradient mask"),
           [](const Layer&) { return shapeMask(kRectangle, clBlack, clWhite, kGradientVertical, clBlack); });
  palette_.chooseTool(ToolId::Shape);
}

void LayerMasks::ActionLayerMaskAddShapeExecute() {
  addMasks(TranslateText("Add shape mask"),
           [](const Layer&) { return shapeMask(kHeart, clBlack, clBlack, kGradientNone, clWhite); });
  palette_.chooseTool(ToolId::Shape);
}

void LayerMasks::ActionLayerMaskAddTextExecute() {
  const QString text = TranslateText("This is Mask");
  // text is captured by reference, which holds because addMasks calls the lambda before it
  // returns.
  addMasks(TranslateText("Add shape mask"), [&text](const Layer&) {
    auto mask = std::make_unique<TextLayer>();
    mask->fText = text;
    mask->fFont.Name = QStringLiteral("Arial Black");
    // The size 144 is turned into the height stored in the font record by fontHeightFromSize.
    mask->fFont.Height = fontHeightFromSize(144);
    mask->fFont.Color = clBlack;
    mask->fFont.Style = 0;
    // kCentre is used both for the alignment and for the layout.
    mask->fAlignment = kCentre;
    mask->fLayout = kCentre;
    mask->fMaskInverted = true;
    return mask;
  });
  palette_.chooseTool(ToolId::Text);
}

void LayerMasks::ActionLayerMaskAddFromFileExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  // The dialog opens in the examples folder beside the executable.
  const QString examples = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("examples"));
  const QStringList files = prompter().openFileNames(TranslateText("Mask from Image File"), examples,
                                                     fileDialogFilter(openDialogFilter()));
  // A cancelled dialog changes nothing; if several files are chosen, only the first is used.
  if (files.isEmpty()) return;
  // The picture is read before anything is recorded: a file that cannot be read
  // changes nothing.
  Bitmap picture;
  // params is a copy of the version's IO parameters, so whatever loadImageFile does with it stays
  // out of the version.
  IOParams params = version->version().IO;
  if (!loadImageFile(files.front(), picture, params, nullptr) || picture.isNull()) {
    ShowPlainMessage(TranslateText("Unable to open file:") + "\n" + files.front());
    return;
  }
  addMasks(TranslateText("Add image mask"), [&picture](const Layer&) {
    auto mask = std::make_unique<ImageLayer>();
    // Every selected layer's mask gets the one loaded picture as its bitmap.
    mask->bitmap = picture;
    return mask;
  });
  palette_.chooseTool(ToolId::Cursor);
}

void LayerMasks::ActionLayerMaskSetThisLayerAsMaskExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  LayerStack& layers = version->layers();
  const std::vector<int> selected = selectedAboveBackground(layers);
  // With no layer returned, no step is opened.
  if (selected.empty()) return;
  // A step of its own, so that undoing earlier steps never meets a stack it did not know.
  History::Transaction step = version->begin(TranslateText("Set This Layer As Mask"), StepKind::Properties, selected);
  for (int i : selected) setLayerAsMask(layers, i, false, maskName());
  step.commit();
  refresh();
}

void LayerMasks::UnsetThisMask() {
  VersionModel* version = workspace_.activeVersion();
  // Only a current layer that is a mask can be unset; otherwise nothing is recorded.
  if (!version || !version->layers().current() || !version->layers().current()->fIsMask) return;
  History::Transaction step = version->begin(TranslateText("Unset Mask"), StepKind::Stack);
  unsetCurrentMask(version->layers(), maskName());
  step.commit();
  refresh();
}

}  // namespace lumo
