/*
 * Runs the Layer Transform menu on the active version. Flips and quarter turns change the
 * background's pixels, but only the flip or rotate properties of the other chosen layers. Rotate
 * and Resize on a layer above the background hand off to the position page's grips; on the
 * background they use the view's rotate tool or the previews dialog's resize page. Crop, Warp and
 * Perspective only offer an area to the palette's tool pages, whose hints say Enter applies it.
 * Crop Transparent Border and Round Corners compute on copies inside tryPixelWork before opening
 * one step, while Change Position moves layers without a history step.
 */
#include "commands/LayerTransformCommands.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include "commands/CommandSupport.h"
#include "commands/Rasterize.h"
#include "core/Forms.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "dialogs/ChangePosition.h"
#include "document/VersionModel.h"
#include "engine/effects/LayerBake.h"
#include "engine/effects/LayerTransforms.h"
#include "engine/view/tools/BackgroundRotateTool.h"
#include "engine/widgets/PreviewsDialog.h"
#include "settings/Translation.h"
#include "tools/CropAreaPage.h"
#include "tools/PositionPage.h"
#include "tools/ToolPalette.h"
#include "tools/WarpAreaPage.h"

namespace lumo {

namespace {

// Values of fFlip. Each flip toggles between its own value and 0, so flipping a vertically flipped
// layer horizontally sets it to 1 (horizontal only), not both.
constexpr uint8_t kFlipHorizontal = 1, kFlipVertical = 2;

// The selected layers, or the current one when none is selected.
std::vector<int> selectedOrCurrent(const LayerStack& layers) {
  std::vector<int> chosen = layers.selectedIndices();
  // A currentIndex of -1 means there is no current layer, so the list stays empty.
  if (chosen.empty() && layers.currentIndex() >= 0) chosen = {layers.currentIndex()};
  return chosen;
}

// A whole number as the input box and the position dialog read it; none for anything else.
std::optional<int> integerOf(const QString& text) {
  bool ok = false;
  // Surrounding spaces are ignored. toInt fails on empty text, non-digits and values beyond the
  // range of int.
  const int value = text.trimmed().toInt(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

LayerTransformCommands::LayerTransformCommands(Workspace& workspace, ToolPalette& palette, QObject* parent)
    : QObject(parent), workspace_(workspace), palette_(palette), rotateTool_(std::make_unique<BackgroundRotateTool>()) {
  setObjectName("LayerTransformCommands");
  // The warning shown when the background rotate tool reports a turn it could not make.
  rotateTool_->turnFailed = [] {
    ShowTranslatedMessage(TranslateText("The picture is too large to be turned."), MessageKind::Warning, mbOK);
  };
}

LayerTransformCommands::~LayerTransformCommands() {
  // A view still holding the rotate tool is made to drop it before the tool is destroyed with this
  // object.
  if (rotateTool_->view()) rotateTool_->view()->setTool(nullptr);
}

void LayerTransformCommands::bindActions(MainActions& actions) {
  const std::pair<const char*, void (LayerTransformCommands::*)()> handlers[] = {
      {"ActionLayerTransform_FlipHorizontally", &LayerTransformCommands::ActionLayerTransform_FlipHorizontallyExecute},
      {"ActionLayerTransform_FlipVertically", &LayerTransformCommands::ActionLayerTransform_FlipVerticallyExecute},
      {"ActionLayerTransform_Rotate90", &LayerTransformCommands::ActionLayerTransform_Rotate90Execute},
      {"ActionLayerTransform_Rotate90Back", &LayerTransformCommands::ActionLayerTransform_Rotate90BackExecute},
      {"ActionLayerTransform_RotateSetAngle", &LayerTransformCommands::ActionLayerTransform_RotateSetAngleExecute},
      {"ActionLayerTransform_Resize", &LayerTransformCommands::ActionLayerTransform_ResizeExecute},
      {"ActionLayerTransform_Crop", &LayerTransformCommands::ActionLayerTransform_CropExecute},
      {"ActionLayerTransform_CropTransparentBorder",
       &LayerTransformCommands::ActionLayerTransform_CropTransparentBorderExecute},
      {"ActionLayerTransform_RoundCorners", &LayerTransformCommands::ActionLayerTransform_RoundCornersExecute},
      {"ActionLayerTransform_Warp", &LayerTransformCommands::ActionLayerTransform_WarpExecute},
      {"ActionLayerTransform_Perspective", &LayerTransformCommands::ActionLayerTransform_PerspectiveExecute},
      {"ActionLayerChangePosition", &LayerTransformCommands::ActionLayerChangePositionExecute},
  };
  // Each member-function pointer is captured by value and called on this.
  for (const auto& [name, handler] : handlers) actions.setHandler(name, [this, handler] { (this->*handler)(); });
}

PreviewsDialog& LayerTransformCommands::previews() {
  if (!previews_) previews_ = makePreviewsDialog(workspace_.window());
  return *previews_;
}

// ---- Flips and quarter turns ----

void LayerTransformCommands::turnOrFlip(const char* caption, const std::function<void(LayerStack&)>& background,
                                        const std::function<void(Layer&)>& layer, bool fit) {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  LayerStack& layers = version->layers();
  const std::vector<int> chosen = selectedOrCurrent(layers);
  if (chosen.empty()) return;
  const ImageLayer* pixels = layers.background();
  // The background takes part only when index 0 is the first chosen entry and it has pixels.
  const bool withBackground = chosen.front() == 0 && pixels && !pixels->bitmap.isNull();
  // The background's new pixels are made aside: running out of memory changes nothing.
  LayerStack changed;
  // Without the background nothing heavy is computed, and changed stays empty and unused.
  if (withBackground && !tryPixelWork([&] {
        changed = layers;
        background(changed);
      }))
    return;
  // One step, begun before anything changes, holds everything the command changes.
  History::Transaction step = version->begin(TranslateText(caption), withBackground ? StepKind::Stack : StepKind::Properties,
                                             withBackground ? std::vector<int>{} : chosen);
  // With the background the step was begun as a whole-stack step; without it, only the chosen
  // layers' properties are recorded.
  if (withBackground) layers = std::move(changed);
  for (int index : chosen)
    if (index > 0) {
      layer(layers.at(index));
      layers.at(index).Changed = true;
    }
  step.commit();
  VersionView* view = workspace_.ActiveImageEnView();
  // Quarter turns refit the view because the picture's width and height swap; flips pass false.
  if (view && fit) view->fit();
  workspace_.UpdateActiveTabAndRewriteMenuItem();
}

void LayerTransformCommands::ActionLayerTransform_FlipHorizontallyExecute() {
  turnOrFlip(
      "Horizontal Flip",
      [](LayerStack& s) { s.background()->bitmap = mirrored(s.background()->bitmap, true, false); },
      [](Layer& l) { l.fFlip = l.fFlip == kFlipHorizontal ? 0 : kFlipHorizontal; }, false);
}

void LayerTransformCommands::ActionLayerTransform_FlipVerticallyExecute() {
  turnOrFlip(
      "Vertical Flip",
      [](LayerStack& s) { s.background()->bitmap = mirrored(s.background()->bitmap, false, true); },
      [](Layer& l) { l.fFlip = l.fFlip == kFlipVertical ? 0 : kFlipVertical; }, false);
}

namespace {

// The background a quarter turn further, its rectangle following its pixels.
void turnBackgroundQuarter(LayerStack& stack, bool clockwise) {
  ImageLayer& background = *stack.background();
  background.bitmap = quarterTurned(background.bitmap, clockwise);
  // A 300×200 background becomes 200×300, and its rectangle is reset to start at the origin.
  background.setRect(QRectF(0, 0, background.bitmap.width(), background.bitmap.height()));
}

}  // namespace

void LayerTransformCommands::ActionLayerTransform_Rotate90Execute() {
  // Turning right lowers fRotate by 90 and turning left raises it. The angle is not wrapped into
  // any range.
  turnOrFlip(
      "Rotate Right", [](LayerStack& s) { turnBackgroundQuarter(s, true); }, [](Layer& l) { l.fRotate -= 90; }, true);
}

void LayerTransformCommands::ActionLayerTransform_Rotate90BackExecute() {
  turnOrFlip(
      "Rotate Left", [](LayerStack& s) { turnBackgroundQuarter(s, false); }, [](Layer& l) { l.fRotate += 90; }, true);
}

// ---- With the mouse ----

void LayerTransformCommands::layerToolFor(bool resize, bool rotate) {
  // The layer case goes through the cursor tool and the position page's transform grips, with
  // resizing or rotating turned on as asked.
  palette_.chooseTool(ToolId::Cursor);
  PositionPage& position = palette_.positionPage();
  position.chTransformGrips->setChecked(true);
  position.chTransformGripsClick();  // also when it was ticked: every box shows
  position.setLayerInteraction(false, resize, rotate);
  // The view's hint is turned off while the grips are in use.
  if (VersionView* view = workspace_.ActiveImageEnView()) view->setShowHint(false);
}

void LayerTransformCommands::ActionLayerTransform_RotateSetAngleExecute() {
  VersionModel* version = workspace_.activeVersion();
  VersionView* view = workspace_.ActiveImageEnView();
  if (!version || !view) return;
  // Index 0 is the background. Any layer above it is turned with the grips instead of the
  // background rotate tool.
  if (version->layers().currentIndex() > 0) {
    layerToolFor(false, true);
    return;
  }
  palette_.chooseTool(ToolId::Cursor);
  // The background is turned by the rotate tool installed on the view, with automatic cursors and
  // the layer editing and selection menus.
  palette_.setViewTool(*view, *rotateTool_, {.autoCursors = true, .menus = ievLayerEditing | ievLayerSelection}, false);
  palette_.UpdateTabsOfPageControlLeftTop(palette_.page("tabCardPosition"));
}

void LayerTransformCommands::ActionLayerTransform_ResizeExecute() {
  VersionModel* version = workspace_.activeVersion();
  VersionView* view = workspace_.ActiveImageEnView();
  if (!version || !view) return;
  if (version->layers().currentIndex() > 0) {
    layerToolFor(true, false);
    return;
  }
  ImageLayer* background = version->layers().background();
  if (!background || background->bitmap.isNull()) return;
  // The dialog works on the background bitmap, and its result replaces that bitmap in one
  // whole-stack step.
  previews().setRequest({.image = background->bitmap, .pages = previewEffectBit(PreviewEffect::peResize)});
  if (prompter().execDialog(previews()) != QDialog::Accepted) return;
  Bitmap result = previews().result();
  History::Transaction step = version->begin(TranslateText("Resize"), StepKind::Stack);
  setLayerPixels(*background, std::move(result));
  // setLayerPixels keeps a layer's drawn scale, so the rectangle is reset afterwards to match the
  // new bitmap one to one, at the origin.
  background->setRect(QRectF(0, 0, background->bitmap.width(), background->bitmap.height()));
  step.commit();
  // Zoom returns to 100 percent after the size change.
  view->setZoom(100);
  palette_.UpdateTabsOfPageControlLeftTop(palette_.page("tabCardPosition"));
}

// ---- Through the crop and warp tools ----

QRectF LayerTransformCommands::singleLayerArea() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return {};
  // A selection of several layers is refused. The empty area returned tells callers to stop.
  if (version->layers().selectedIndices().size() > 1) {
    ShowTranslatedMessage(TranslateText("Select single layer."), MessageKind::Warning, mbOK);
    return {};
  }
  if (!RasterizeBeforeProcessing(*version, true)) return {};
  const auto* layer = layerAs<ImageLayer>(version->layers().current());
  // The area is in the layer's own pixels, at the origin: a 640×480 bitmap offers 0, 0, 640, 480.
  // A current layer that is not an image gives an empty rectangle, which callers treat as nothing
  // to do.
  return layer ? QRectF(0, 0, layer->bitmap.width(), layer->bitmap.height()) : QRectF();
}

void LayerTransformCommands::ActionLayerTransform_CropExecute() {
  const QRectF area = singleLayerArea();
  if (!area.isEmpty()) palette_.cropPage().offerArea(area, "Resize crop area and press ENTER to apply, or ESC to cancel");
}

void LayerTransformCommands::offerWarp(int type, const char* hint) {
  const QRectF area = singleLayerArea();
  // The two callers pass type 0 for Warp and 1 for Perspective.
  if (!area.isEmpty()) palette_.warpPage().offerArea(type, area, hint);
}

void LayerTransformCommands::ActionLayerTransform_WarpExecute() {
  offerWarp(0, "Warp the image by dragging the points. Press ENTER to apply or ESC to cancel.");
}

void LayerTransformCommands::ActionLayerTransform_PerspectiveExecute() {
  offerWarp(1, "Tint the image by dragging the points. Press ENTER to apply or ESC to cancel.");
}

// ---- On the pixels of the selected layers ----

void LayerTransformCommands::ActionLayerTransform_CropTransparentBorderExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version || !RasterizeBeforeProcessing(*version, true)) return;
  LayerStack changed = version->layers();
  bool any = false;
  if (!tryPixelWork([&] {
        for (int index : selectedOrCurrent(changed)) {
          auto* image = layerAs<ImageLayer>(&changed.at(index));
          if (!image) continue;
          // The opaque box and the scales are read before cropTransparentBorder changes the layer.
          const QRect kept = opaqueBox(image->bitmap);
          // sx and sy turn bitmap pixels into picture units: a background drawn 1000 wide from 500
          // pixels gives sx 2. A null bitmap uses 1, avoiding a division by zero.
          const double sx = image->bitmap.isNull() ? 1 : image->Width / image->bitmap.width();
          const double sy = image->bitmap.isNull() ? 1 : image->Height / image->bitmap.height();
          // A layer with nothing to crop leaves any unchanged and the loop moves on.
          if (!cropTransparentBorder(*image)) continue;
          any = true;
          // Only cropping the background moves the other layers.
          if (index > 0) continue;
          // The background stays at the origin; the others keep their place on its pixels.
          image->setRect(QRectF(0, 0, image->Width, image->Height));
          for (int i = 1; i < changed.count(); ++i) {
            // Example: 20 transparent columns on the background's left at sx 1 move every other
            // layer 20 to the left, so each keeps its place over the cropped pixels.
            changed.at(i).PosX -= kept.left() * sx;
            changed.at(i).PosY -= kept.top() * sy;
          }
        }
      }))
    return;
  // When nothing was cropped there is no history step, and the copy is dropped.
  if (!any) return;
  History::Transaction step = version->begin(TranslateText("Crop Transparent Border"), StepKind::Stack);
  version->layers() = std::move(changed);
  step.commit();
}

void LayerTransformCommands::ActionLayerTransform_RoundCornersExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version || !RasterizeBeforeProcessing(*version, true)) return;
  const std::optional<QString> typed = prompter().inputText(
      TranslateText("Corner Rounding"), TranslateText("Specify rounding value (0 - 100):"), QStringLiteral("10"));
  if (!typed) return;
  const std::optional<int> value = integerOf(*typed);
  // Text that is not a number, or a value outside 0 to 100, ends the command without a message.
  if (!value || *value < 0 || *value > 100) return;
  LayerStack& layers = version->layers();
  std::vector<int> targets = selectedOrCurrent(layers);
  std::erase_if(targets, [&](int i) { return !layerAs<ImageLayer>(&layers.at(i)); });
  if (targets.empty()) return;
  std::vector<Bitmap> rounded;
  if (!tryPixelWork([&] {
        for (int index : targets) {
          Bitmap bitmap = layerAs<ImageLayer>(&layers.at(index))->bitmap;
          // The value is a percentage of half of each side: 10 on a 400×300 bitmap gives radii of
          // 20 and 15.
          roundCorners(bitmap, int(std::nearbyint(*value * bitmap.width() / 200.0)),
                       int(std::nearbyint(*value * bitmap.height() / 200.0)));
          rounded.push_back(std::move(bitmap));
        }
      }))
    return;
  // The step records the pixels of the target layers only.
  History::Transaction step = version->begin(TranslateText("Round Corners"), StepKind::LayerPixels, targets);
  for (size_t i = 0; i < targets.size(); ++i) {
    auto* image = layerAs<ImageLayer>(&layers.at(targets[i]));
    // The bitmap is assigned directly, not through setLayerPixels, so the layer's Width and Height
    // stay as they were.
    image->bitmap = std::move(rounded[i]);
    image->Changed = true;
  }
  step.commit();
}

// ---- Change Position ----

void LayerTransformCommands::ActionLayerChangePositionExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  LayerStack& layers = version->layers();
  std::vector<int> chosen;
  for (int i : layers.selectedIndices())
    if (i >= 1) chosen.push_back(i);
  QString x, y;
  for (size_t k = 0; k < chosen.size(); ++k) {
    const Layer& layer = layers.at(chosen[k]);
    // Positions are rounded to whole numbers for the boxes, so layers at 10.4 and 9.6 both show 10
    // and count as equal. Any difference clears both boxes.
    const QString lx = QString::number(qRound64(layer.PosX)), ly = QString::number(qRound64(layer.PosY));
    if (k == 0) {
      x = lx, y = ly;
    } else if (lx != x || ly != y) {
      x.clear(), y.clear();
      break;
    }
  }
  TfrmChangePosition& form = *workspace_.forms().frmChangePosition;
  form.edtX->setText(x);
  form.edtY->setText(y);
  form.FormShow();
  prompter().execDialog(form);
  // Only a Tag of 1 goes on; any other value ends the command.
  if (form.Tag != 1) return;
  // Texts such as "-" or "1-2" pass the dialog's test but are no numbers.
  for (const QString& text : {form.edtX->text(), form.edtY->text()})
    if (!integerOf(text)) {
      ShowTranslatedMessage(formatText(TranslateText("'%s' is not a valid integer value."), {text}),
                            MessageKind::Error, mbOK);
      return;
    }
  // The layers move with no undo step, and the chosen indices are reported through
  // changedWithoutStep. With no layer above the background selected, chosen is empty and nothing
  // moves.
  HistoryChange moved{.kind = StepKind::Properties, .layers = chosen};
  for (int index : chosen) {
    // Both texts were checked above, so each integerOf here holds a value.
    layers.at(index).PosX = *integerOf(form.edtX->text());
    layers.at(index).PosY = *integerOf(form.edtY->text());
  }
  version->changedWithoutStep(moved);
}

}  // namespace lumo
