#pragma once
// The layer tool's "Effects" page: soft shadow, inner glow and edge feathering of the
// selected layers. The page shows the current layer's effects; every change goes to all
// selected layers above the background except paths, and a run of changes is one step.
#include <functional>
#include <vector>

#include <QObject>

class QCheckBox;
class QLabel;
class QToolButton;
class QWidget;

namespace lumo {

class ColorButton;
class Layer;
class LayerStack;
class NumericEdit;
class ToolPalette;
class Workspace;

class EffectsPage : public QObject {
  Q_OBJECT
 public:
  EffectsPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  // Fills the page from the current layer and enables its groups.
  void UpdateEffectsTabControls();

  void chSoftShadowClick();
  void chInnerGlowClick();
  void edSoftShadowSizeChange() { changes_[0](); }
  void edSoftShadowIntensityChange() { changes_[1](); }
  void edSoftShadowOffsetXChange() { changes_[2](); }
  void edSoftShadowOffsetYChange() { changes_[3](); }
  void edInnerGlowSizeChange() { changes_[4](); }
  void edFeatherEdgesSizeChange() { changes_[5](); }
  void btnSoftShadowColorChange();
  void btnInnerGlowColorChange();

  QCheckBox* chSoftShadow = nullptr;
  NumericEdit* edSoftShadowSize = nullptr;
  NumericEdit* edSoftShadowIntensity = nullptr;
  NumericEdit* edSoftShadowOffsetX = nullptr;
  NumericEdit* edSoftShadowOffsetY = nullptr;
  ColorButton* btnSoftShadowColor = nullptr;
  QCheckBox* chInnerGlow = nullptr;
  NumericEdit* edInnerGlowSize = nullptr;
  ColorButton* btnInnerGlowColor = nullptr;
  NumericEdit* edFeatherEdgesSize = nullptr;

 private:
  // Whether the handlers act: the program is not filling the page and the layer tool is
  // the active one.
  bool handles() const;
  // Sets a property of every layer the page acts on, in one step with the run before.
  void edit(const std::function<void(Layer&)>& change);
  // The controls of each group follow its check box.
  void enableGroups();

  Workspace& workspace_;
  ToolPalette& palette_;
  std::vector<QWidget*> shadowControls_, glowControls_;
  std::function<void()> changes_[6];
};

// The layers an effects change acts on: the selected layers above the background that
// are not paths, in index order.
std::vector<int> effectsTargets(const LayerStack& layers);

}  // namespace lumo
