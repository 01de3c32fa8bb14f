#include "app/VersionView.h"

namespace lumo {

VersionView::VersionView(QWidget* parent) : ImageView(parent) { setLayers(&version_.Layers); }

void VersionView::setVersion(Version&& version) {
  version_ = std::move(version);
  setLayers(&version_.Layers);
  setColorProfile(version_.IO.InputICCProfile);
  updateImage();
}

}  // namespace lumo
