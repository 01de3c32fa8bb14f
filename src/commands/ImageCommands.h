#pragma once
// The Colors and Filters commands that open the previews dialog on the active version:
// adjustments work on every selected layer, filters on the current layer alone.
#include <QObject>
#include <memory>
#include <vector>

#include "engine/pixels/Bitmap.h"

#include "commands/ImageCommandTable.h"

namespace lumo {

class MainActions;
class VersionModel;
class Workspace;
class PreviewsDialog;
struct PreviewsRequest;

class ImageCommands : public QObject {
  Q_OBJECT
 public:
  ImageCommands(Workspace& workspace, QObject* parent);
  ~ImageCommands() override;

  // Gives every adjustment and filter command its handler.
  void bindActions(MainActions& actions);

  // With several layers selected, the dialog previews them merged and its settings are
  // then applied to each of them, as one history step; otherwise it works on the
  // current layer.
  void adjust(const AdjustmentCommand& command);
  // Refuses with "Select single layer." while several layers are selected; the history
  // step carries `caption`.
  void filter(const FilterCommand& command, const QString& caption);

  // The dialog the commands open, made at its first use.
  PreviewsDialog& previews();

 private:
  bool runPreviews(PreviewsRequest request);
  // Gives each of `targets` its new pixels as one step.
  void record(VersionModel& model, const QString& caption, const std::vector<int>& targets,
              std::vector<Bitmap> results);

  Workspace& workspace_;
  std::unique_ptr<PreviewsDialog> previews_;
};

}  // namespace lumo
