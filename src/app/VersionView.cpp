/*
 * Puts one version's layers and selection into the image view and builds an undo history over
 * those layers. The view reacts to the history through a callback: when the stack revision moves,
 * the version is marked modified, its stored picture size is resynced and the image is repainted.
 */
#include "app/VersionView.h"

#include <cmath>

#include "engine/pixels/PixelConvert.h"

namespace lumo {

VersionView::VersionView(QWidget* parent) : ImageView(parent) {
  setLayers(&version_.Layers);
  setSelection(&version_.Selection);
  startHistory();
}

void VersionView::setVersion(Version&& version) {
  version_ = std::move(version);
  startHistory();  // the steps of the old layers mean nothing to the new ones
  setLayers(&version_.Layers);
  setSelection(&version_.Selection);
  setColorProfile(version_.IO.InputICCProfile);
  updateImage();
}

void VersionView::startHistory() {
  history_ = std::make_unique<History>(version_.Layers);
  // Reset together with the history, so the first revision the new history reports that differs
  // from 0 counts as a change to show.
  shownStackRevision_ = 0;
  history_->setChangedCallback([this] { historyChanged(); });
}

void VersionView::historyChanged() {
  // Undo and redo changed the layers; recording and clearing leave them to the caller.
  if (history_->stackRevision() != shownStackRevision_) {
    shownStackRevision_ = history_->stackRevision();
    version_.Modified = true;
    syncImageSize();
    updateImage();
  }
  if (!imageChangeDetached_) emit imageChanged();
}

void VersionView::syncImageSize() {
  if (const ImageLayer* background = version_.Layers.background()) {
    // The background's size may be fractional and is rounded to whole pixels, e.g. 1023.5 becomes
    // 1024, because lround rounds halves away from zero.
    version_.IO.Width = int(std::lround(background->Width));
    version_.IO.Height = int(std::lround(background->Height));
  }
}

void CheckAndCorrectPixelFormatOfLayer(VersionView* view, int index) {
  LayerStack& layers = view->version().Layers;
  const ImageLayer* background = layers.background();
  auto* layer = layerAs<ImageLayer>(&layers.at(index));
  // This returns without repainting when there is no background, when the layer at index is not an
  // image layer, or when either bitmap is null.
  if (!background || !layer || layer->bitmap.isNull() || background->bitmap.isNull()) return;
  if (layer->bitmap.format() != background->bitmap.format())
    layer->bitmap = convertPixelFormat(layer->bitmap, background->bitmap.format());
  view->updateImage();
}

std::vector<VersionView*> versionViewsOf(const QObject* tab) {
  std::vector<VersionView*> views;
  if (tab)
    for (QObject* child : tab->children())
      if (auto* view = qobject_cast<VersionView*>(child)) views.push_back(view);
  return views;
}

}  // namespace lumo
