#pragma once
// The view of one version of a document: the image platform's view showing the
// version's layers and selection. It holds no data of its own: the version lives in its
// model, which the view redraws from exactly where the model reports a change.
#include <vector>

#include "document/VersionModel.h"
#include "engine/view/ImageView.h"

namespace lumo {

class VersionView : public ImageView {
  Q_OBJECT
 public:
  explicit VersionView(VersionModel& model, QWidget* parent = nullptr);

  VersionModel& model() const { return model_; }
  Version& version() { return model_.version(); }
  const Version& version() const { return model_.version(); }
  History& history() { return model_.history(); }
  const History& history() const { return model_.history(); }

  // The document's file name, and the version's name and modified flag.
  QString TheFileName() const;
  QString VersionName() const { return model_.VersionName(); }
  bool isModified() const { return model_.isModified(); }

 private:
  void redraw(const HistoryChange& change);

  VersionModel& model_;
};

// Gives image layer `index` the background's pixel format, so an image placed from a
// file keeps the version's colour mode.
void CheckAndCorrectPixelFormatOfLayer(LayerStack& layers, int index);

}  // namespace lumo
