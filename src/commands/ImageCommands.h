#pragma once
// The Colors and Filters commands that open the previews dialog on the active version:
// adjustments work on every selected layer, filters on the current layer alone.
#include <QObject>
#include <memory>

#include "commands/ImageCommandTable.h"

namespace lumo {

class LumoraMainForm;
class MainActions;
class PreviewsDialog;
struct PreviewsRequest;

class ImageCommands : public QObject {
  Q_OBJECT
 public:
  explicit ImageCommands(LumoraMainForm& window);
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

  LumoraMainForm& window_;
  std::unique_ptr<PreviewsDialog> previews_;
};

}  // namespace lumo
