#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include <QSize>
#include <QWidget>

#include "engine/effects/ImageEffect.h"
#include "engine/pixels/Bitmap.h"
#include "engine/widgets/WidgetSeams.h"

class QFormLayout;
class QLabel;

namespace lumo {

struct EffectParam;
class ParamControl;

// One page of the previews dialog: the settings of one effect kind. The dialog keeps the
// effect; a page shows the keys of its kind from it (load) and writes them back (store).
// A plain page is made from the parameter table alone; pages with hand-made controls
// derive from it (EffectPages.h). Its object name is "page" and the kind's number.
class EffectPage : public QWidget {
  Q_OBJECT
 public:
  EffectPage(PreviewEffect kind, AskColor askColor, QWidget* parent = nullptr);
  PreviewEffect kind() const { return kind_; }

  virtual void load(const ImageEffect& effect);
  virtual void store(ImageEffect& effect) const;
  // Sets the keys of the page's kind in `effect` to their defaults.
  virtual void setDefaults(ImageEffect& effect) const;
  virtual void retranslate(const Translate& translate);
  // The picture the effect works on, reduced for display, and its full size.
  virtual void setPicture(const Bitmap& reduced, QSize fullSize);

  // The control of the table's parameter `key`, nullptr when the page has none.
  ParamControl* control(std::string_view key) const;

 signals:
  // The user changed a setting.
  void changed();

 protected:
  // A control for every parameter of the table that none of `handMade` names, as rows
  // of `form`.
  void addTableControls(QFormLayout* form, std::initializer_list<std::string_view> handMade = {});
  ParamControl* addControl(QFormLayout* form, const EffectParam& param);
  // A control's change; a page that ties settings together overrides it.
  virtual void controlChanged(ParamControl* control);
  // Emits `changed` unless the page is loading.
  void notify();

  AskColor askColor_;
  bool loading_ = false;

 private:
  PreviewEffect kind_;
  std::vector<ParamControl*> controls_;
  std::vector<std::pair<QLabel*, QString>> labels_;  // with their English keys
};

// The page of `kind`: hand-made for the user filter, crop, colour curve, levels and the
// effects page, made from the table for every other kind.
EffectPage* makeEffectPage(PreviewEffect kind, const AskColor& askColor, QWidget* parent = nullptr);

}  // namespace lumo
