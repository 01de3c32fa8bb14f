#include "versions/VersionCopy.h"

#include <QLayout>

#include "app/LumoraMainForm.h"
#include "app/VersionView.h"

namespace lumo {

Version copyOfVersion(const VersionView& source) {
  Version copy = source.version();
  copy.TheFileName = source.TheFileName();
  copy.IO.EnableAdjustOrientation = true;
  copy.Modified = true;
  if (!copy.Layers.isEmpty()) copy.Layers.setCurrentIndex(0);
  return copy;
}

VersionView* appendVersionView(LumoraMainForm& window, QWidget* tab, Version&& version) {
  auto* view = new VersionView(tab);
  view->hide();  // before it joins the layout, which would show it
  window.bindView(view);
  view->setVersion(std::move(version));
  tab->layout()->addWidget(view);
  return view;
}

}  // namespace lumo
