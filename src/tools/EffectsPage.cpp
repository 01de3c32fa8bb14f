/*
 * Builds the layer tool's Effects page in one grid and sends every edit to the selected layers.
 * The controls of each effect are gathered in lists, so enableGroups can enable each group from
 * its check box. The six numeric boxes go through onNumericChange into changes_, and each one sets
 * one layer field. The check boxes and colour buttons have their own handlers. Every edit passes
 * handles() and then edit(), which finds the targets with effectsTargets, begins a step under
 * kEffectsRun, changes each target and commits. UpdateEffectsTabControls fills the page from the
 * current layer with SkipChangeEvent set.
 */
#include "tools/EffectsPage.h"

#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/VersionModel.h"
#include "engine/layers/LayerKinds.h"
#include "engine/widgets/ColorButton.h"
#include "settings/Translation.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

// Effects edits of one run merge into one step, also with those of the layers panel.
const QString kEffectsRun = QStringLiteral("layer effects");

RGB24 toRgb24(TColor c) { return RGB24{colorBlue(c), colorGreen(c), colorRed(c)}; }
TColor fromRgb24(RGB24 c) { return rgbColor(c.r, c.g, c.b); }

}  // namespace

std::vector<int> effectsTargets(const LayerStack& layers) {
  std::vector<int> targets;
  // Starts at 1, so layer 0 is never a target. Example: with layers 0 to 3, layers 0, 2 and 3
  // selected, and layer 3 a path, the result is {2}.
  for (int i = 1; i < layers.count(); ++i) {
    const Layer& layer = layers.at(i);
    const auto* poly = layerAs<PolylineLayer>(&layer);
    // Only polylines marked as paths are left out. Other polylines, and every other kind of layer,
    // count when selected.
    if (layer.fSelected && !(poly && poly->fIsPath)) targets.push_back(i);
  }
  return targets;
}

EffectsPage::EffectsPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* grid = new QGridLayout(page);
  // Each colour row puts a labelled ColorButton in columns 0 and 1. The button asks the prompter
  // for a colour, starting from the current one. Both widgets are handed back for a group's list.
  auto colourRow = [&](int line, const char* name) {
    auto* button = new ColorButton([](TColor current) { return prompter().askColor(current); }, page);
    button->setObjectName(name);
    setAccessibleKey(button, "Color:");
    auto* label = captioned(new QLabel(page), "Color:");
    label->setBuddy(button);
    grid->addWidget(label, line, 0);
    grid->addWidget(button, line, 1);
    return std::pair{label, button};
  };
  // The label and the slider button of an edit box laid out at `line`.
  auto partsOf = [grid](int line) {
    // Each of the three cells must hold a widget, as addNumericEdit lays them out. An empty cell
    // would give a null item.
    return std::vector<QWidget*>{grid->itemAtPosition(line, 0)->widget(), grid->itemAtPosition(line, 1)->widget(),
                                 grid->itemAtPosition(line, 2)->widget()};
  };

  chSoftShadow = captioned(new QCheckBox(page), "Soft Shadow");
  chSoftShadow->setObjectName("chSoftShadow");
  // The check box spans all three columns above its group.
  grid->addWidget(chSoftShadow, 0, 0, 1, 3);
  edSoftShadowSize = addNumericEdit(grid, 1, "edSoftShadowSize", workspace);
  edSoftShadowIntensity = addNumericEdit(grid, 2, "edSoftShadowIntensity", workspace);
  edSoftShadowOffsetX = addNumericEdit(grid, 3, "edSoftShadowOffsetX", workspace);
  edSoftShadowOffsetY = addNumericEdit(grid, 4, "edSoftShadowOffsetY", workspace);
  auto [shadowLabel, shadowButton] = colourRow(5, "btnSoftShadowColor");
  btnSoftShadowColor = shadowButton;
  // Rows 1 to 4 hold the four shadow boxes. Together with the colour row they form the group the
  // check box enables.
  for (int line = 1; line <= 4; ++line)
    for (QWidget* w : partsOf(line)) shadowControls_.push_back(w);
  shadowControls_.insert(shadowControls_.end(), {shadowLabel, shadowButton});

  chInnerGlow = captioned(new QCheckBox(page), "Inner Glow");
  chInnerGlow->setObjectName("chInnerGlow");
  grid->addWidget(chInnerGlow, 6, 0, 1, 3);
  edInnerGlowSize = addNumericEdit(grid, 7, "edInnerGlowSize", workspace);
  auto [glowLabel, glowButton] = colourRow(8, "btnInnerGlowColor");
  btnInnerGlowColor = glowButton;
  glowControls_ = partsOf(7);
  glowControls_.insert(glowControls_.end(), {glowLabel, glowButton});

  edFeatherEdgesSize = addNumericEdit(grid, 9, "edFeatherEdgesSize", workspace);
  // The longest label of the page: on two lines rather than cut off in a narrow panel.
  qobject_cast<QLabel*>(grid->itemAtPosition(9, 0)->widget())->setWordWrap(true);
  // Row 10 takes the spare height, which keeps the rows at the top.
  grid->setRowStretch(10, 1);

  const std::function<bool()> applies = [this] { return palette_.isLayerToolActive(); };
  // This order fixes changes_: 0 is shadow size, 1 intensity, 2 and 3 the offsets, 4 glow size and
  // 5 feathering. The inline handlers in the header call them by these indexes.
  const std::pair<NumericEdit*, std::function<void(Layer&, int)>> edits[6] = {
      {edSoftShadowSize, [](Layer& l, int v) { l.SoftShadow.Radius = v; }},
      {edSoftShadowIntensity, [](Layer& l, int v) { l.SoftShadow.Intensity = v; }},
      {edSoftShadowOffsetX, [](Layer& l, int v) { l.SoftShadow.OffsetX = v; }},
      {edSoftShadowOffsetY, [](Layer& l, int v) { l.SoftShadow.OffsetY = v; }},
      {edInnerGlowSize, [](Layer& l, int v) { l.InnerGlow.Radius = v; }},
      {edFeatherEdgesSize, [](Layer& l, int v) { l.fAlphaEdgeFeathering = v; }},
  };
  for (int i = 0; i < 6; ++i)
    changes_[i] = onNumericChange(edits[i].first, workspace, applies, [this, set = edits[i].second](int value) {
      edit([&](Layer& layer) { set(layer, value); });
    });
  connect(chSoftShadow, &QCheckBox::toggled, this, &EffectsPage::chSoftShadowClick);
  connect(chInnerGlow, &QCheckBox::toggled, this, &EffectsPage::chInnerGlowClick);
  connect(btnSoftShadowColor, &ColorButton::colorChanged, this, &EffectsPage::btnSoftShadowColorChange);
  connect(btnInnerGlowColor, &ColorButton::colorChanged, this, &EffectsPage::btnInnerGlowColorChange);
  connect(&palette, &ToolPalette::UpdateEffectsTabControls, this, &EffectsPage::UpdateEffectsTabControls);
  // Both check boxes start unchecked, so both groups start disabled.
  enableGroups();
}

bool EffectsPage::handles() const { return !workspace_.SkipChangeEvent && palette_.isLayerToolActive(); }

void EffectsPage::UpdateEffectsTabControls() {
  VersionModel* version = workspace_.activeVersion();
  const Layer* layer = version ? version->layers().current() : nullptr;
  if (layer) {
    // The old flag is saved and restored rather than cleared, so an outer fill keeps it set.
    // Setting the boxes fires their handlers, which then only re-enable the groups.
    const bool skipped = workspace_.SkipChangeEvent;
    workspace_.SkipChangeEvent = true;
    chInnerGlow->setChecked(layer->InnerGlow.Enabled);
    // Radii and offsets are rounded to whole numbers, e.g. 4.5 shows as 5. Intensity and
    // feathering are shown as stored.
    edInnerGlowSize->setText(QString::number(std::lround(layer->InnerGlow.Radius)));
    btnInnerGlowColor->setColor(fromRgb24(layer->InnerGlow.ShadowColor));
    const ShadowRecord& shadow = layer->SoftShadow;
    chSoftShadow->setChecked(shadow.Enabled);
    edSoftShadowSize->setText(QString::number(std::lround(shadow.Radius)));
    edSoftShadowIntensity->setText(QString::number(shadow.Intensity));
    edSoftShadowOffsetX->setText(QString::number(std::lround(shadow.OffsetX)));
    edSoftShadowOffsetY->setText(QString::number(std::lround(shadow.OffsetY)));
    btnSoftShadowColor->setColor(fromRgb24(shadow.ShadowColor));
    edFeatherEdgesSize->setText(QString::number(layer->fAlphaEdgeFeathering));
    workspace_.SkipChangeEvent = skipped;
  }
  // Runs with no layer too, so the groups always follow the boxes.
  enableGroups();
}

void EffectsPage::enableGroups() {
  for (QWidget* w : shadowControls_) w->setEnabled(chSoftShadow->isChecked());
  for (QWidget* w : glowControls_) w->setEnabled(chInnerGlow->isChecked());
}

void EffectsPage::edit(const std::function<void(Layer&)>& change) {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  const std::vector<int> targets = effectsTargets(version->layers());
  // When nothing is selected, or only layer 0 and paths are, no step is begun.
  if (targets.empty()) return;
  // Passing kEffectsRun lets this step merge with the one before it in the same run. The targets
  // name the layers the step covers.
  History::Transaction step =
      version->begin(TranslateText("Edit Layer Effects"), StepKind::Properties, targets, {}, kEffectsRun);
  for (int index : targets) {
    Layer& layer = version->layers().at(index);
    change(layer);
    layer.Changed = true;
  }
  // Commits once after every target is changed, so one change to several layers is one step.
  step.commit();
}

void EffectsPage::chSoftShadowClick() {
  // The groups follow the box before handles is checked, so they also follow the program's own
  // fills.
  enableGroups();
  if (!handles()) return;
  const bool on = chSoftShadow->isChecked();
  edit([on](Layer& layer) { layer.SoftShadow.Enabled = on; });
}

void EffectsPage::chInnerGlowClick() {
  enableGroups();
  if (!handles()) return;
  const bool on = chInnerGlow->isChecked();
  edit([on](Layer& layer) { layer.InnerGlow.Enabled = on; });
}

void EffectsPage::btnSoftShadowColorChange() {
  if (!handles()) return;
  // The colour is read and converted once, then copied into the closure for every target.
  const RGB24 colour = toRgb24(btnSoftShadowColor->color());
  edit([colour](Layer& layer) { layer.SoftShadow.ShadowColor = colour; });
}

void EffectsPage::btnInnerGlowColorChange() {
  if (!handles()) return;
  const RGB24 colour = toRgb24(btnInnerGlowColor->color());
  edit([colour](Layer& layer) { layer.InnerGlow.ShadowColor = colour; });
}

}  // namespace lumo
