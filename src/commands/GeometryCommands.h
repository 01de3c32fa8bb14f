#pragma once
// The Image menu's commands that change the geometry of the whole active version:
// quarter turns, flips, "Canvas Size" and "Image Size". Each is one history step.
#include <QObject>
#include <functional>
#include <memory>

namespace lumo {

class LayerStack;
class MainActions;
class PreviewsDialog;
class VersionModel;
class Workspace;

class GeometryCommands : public QObject {
  Q_OBJECT
 public:
  GeometryCommands(Workspace& workspace, QObject* parent);
  ~GeometryCommands() override;

  void bindActions(MainActions& actions);

  void ActionRotate90Execute();
  void ActionRotate90OffExecute();
  void ActionHorizontalFlipExecute();
  void ActionVerticalFlipExecute();
  // Crops or extends the canvas through the previews dialog's crop page.
  void ActionCanvasSizeExecute();
  // Resamples to the size chosen in the resize dialog.
  void ActionImageSizeExecute();

  // The dialog of "Canvas Size", made at its first use.
  PreviewsDialog& previews();

 private:
  // A turn or flip: every layer rasterized first, all deselected afterwards.
  void turnOrFlip(const QString& caption, const std::function<void(LayerStack&)>& change);
  // Changes the version by `change`, recorded as one step, its layers deselected when
  // `deselect` is set; nothing changes when the work fails.
  void apply(VersionModel& version, const QString& caption, const std::function<void(LayerStack&)>& change,
             bool deselect);

  Workspace& workspace_;
  std::unique_ptr<PreviewsDialog> previews_;
};

}  // namespace lumo
