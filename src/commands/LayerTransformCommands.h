#pragma once
// The Layer menu's "Transform" commands and "Change Position": flips and quarter turns
// of the selected layers (a property above the background, the pixels of the
// background), turning and resizing with the mouse, crop, warp and perspective of the
// current layer through the crop and warp tools, the transparent border cut away,
// rounded corners, and an exact position typed in a dialog.
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QRectF>

namespace lumo {

class BackgroundRotateTool;
class Layer;
class LayerStack;
class MainActions;
class PreviewsDialog;
class ToolPalette;
class VersionModel;
class Workspace;

class LayerTransformCommands : public QObject {
  Q_OBJECT
 public:
  LayerTransformCommands(Workspace& workspace, ToolPalette& palette, QObject* parent);
  ~LayerTransformCommands() override;

  void bindActions(MainActions& actions);

  void ActionLayerTransform_FlipHorizontallyExecute();
  void ActionLayerTransform_FlipVerticallyExecute();
  void ActionLayerTransform_Rotate90Execute();
  void ActionLayerTransform_Rotate90BackExecute();
  void ActionLayerTransform_RotateSetAngleExecute();
  void ActionLayerTransform_ResizeExecute();
  void ActionLayerTransform_CropExecute();
  void ActionLayerTransform_CropTransparentBorderExecute();
  void ActionLayerTransform_RoundCornersExecute();
  void ActionLayerTransform_WarpExecute();
  void ActionLayerTransform_PerspectiveExecute();
  void ActionLayerChangePositionExecute();

  BackgroundRotateTool& rotateTool() { return *rotateTool_; }
  // The dialog of resizing the background, made at its first use.
  PreviewsDialog& previews();

 private:
  // Flips or turns the selected layers as one step made before anything changes:
  // `background` changes the background's pixels, `layer` the others' properties.
  void turnOrFlip(const char* caption, const std::function<void(LayerStack&)>& background,
                  const std::function<void(Layer&)>& layer, bool fit);
  // The layer tool with the position page, the drags limited as given.
  void layerToolFor(bool resize, bool rotate);
  // Crop and warp: the whole bitmap of the current layer, which must be the only one
  // selected and is rasterized first; empty when the command stops.
  QRectF singleLayerArea();
  void offerWarp(int type, const char* hint);

  Workspace& workspace_;
  ToolPalette& palette_;
  std::unique_ptr<BackgroundRotateTool> rotateTool_;
  std::unique_ptr<PreviewsDialog> previews_;
};

}  // namespace lumo
