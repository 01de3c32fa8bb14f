#include "app/VersionView.h"

namespace lumo {

VersionView::VersionView(QWidget* parent) : ImageView(parent) { setLayers(&version_.Layers); }

void VersionView::setVersion(Version&& version) {
  version_ = std::move(version);
  setLayers(&version_.Layers);
  setColorProfile(version_.IO.InputICCProfile);
  updateImage();
}

std::vector<VersionView*> versionViewsOf(const QObject* tab) {
  std::vector<VersionView*> views;
  if (tab)
    for (QObject* child : tab->children())
      if (auto* view = qobject_cast<VersionView*>(child)) views.push_back(view);
  return views;
}

}  // namespace lumo
