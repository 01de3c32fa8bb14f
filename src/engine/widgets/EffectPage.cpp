/*
 * Base of the effect settings pages. A page builds one ParamControl per table parameter of its
 * effect kind, and load and store pass an ImageEffect through all controls in turn. Control
 * changes go to controlChanged, which subclasses override, then to notify, which emits changed
 * unless a load is running. makeEffectPage picks a dedicated page class for five kinds and
 * TablePage for the rest.
 */
#include "engine/widgets/EffectPage.h"

#include <algorithm>

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/effects/EffectParams.h"
#include "engine/widgets/EffectPages.h"
#include "engine/widgets/ParamControls.h"

namespace lumo {

EffectPage::EffectPage(PreviewEffect kind, AskColor askColor, QWidget* parent)
    : QWidget(parent), askColor_(std::move(askColor)), kind_(kind) {
  // E.g. a kind with value 3 gives the object name "page3".
  setObjectName(QStringLiteral("page%1").arg(int(kind)));
}

void EffectPage::addTableControls(QFormLayout* form, std::initializer_list<std::string_view> handMade) {
  for (const EffectParam& param : effectParams(int(kind_)))
    if (std::find(handMade.begin(), handMade.end(), param.key) == handMade.end()) addControl(form, param);
}

ParamControl* EffectPage::addControl(QFormLayout* form, const EffectParam& param) {
  ParamControl* control = makeParamControl(param, askColor_, this);
  // A parameter without a control gets no row and is not in controls_, so load and store pass it
  // by.
  if (!control) return nullptr;
  controls_.push_back(control);
  // Labelled controls take the whole row; the others get a QLabel whose text is set in retranslate
  // from the key kept in labels_.
  if (control->labelled()) {
    form->addRow(control);
  } else {
    auto* label = new QLabel(this);
    labels_.emplace_back(label, labelKey(param.label));
    form->addRow(label, control);
  }
  connect(control, &ParamControl::changed, this, [this, control] { controlChanged(control); });
  return control;
}

void EffectPage::controlChanged(ParamControl*) { notify(); }

void EffectPage::notify() {
  // loading_ is set across load, so controls changing as values are loaded cause no changed
  // signal.
  if (!loading_) emit changed();
}

void EffectPage::load(const ImageEffect& effect) {
  loading_ = true;
  for (ParamControl* control : controls_) control->load(effect);
  loading_ = false;
}

void EffectPage::store(ImageEffect& effect) const {
  for (const ParamControl* control : controls_) control->store(effect);
}

void EffectPage::setDefaults(ImageEffect& effect) const {
  // Defaults come from the whole parameter table, hand-made keys included, not only from built
  // controls.
  for (const EffectParam& param : effectParams(int(kind_))) setParamDefault(effect, param);
}

void EffectPage::retranslate(const Translate& translate) {
  for (auto& [label, key] : labels_) label->setText(translated(translate, key));
  for (ParamControl* control : controls_) {
    control->retranslate(translate);
    // The label of an unlabelled control is a separate widget, so its text is also given to the
    // control as its spoken name.
    if (!control->labelled()) control->setSpokenName(translated(translate, labelKey(control->param().label)));
  }
}

// The base page ignores the picture; pages that use it override this.
void EffectPage::setPicture(const Bitmap&, QSize) {}

ParamControl* EffectPage::control(std::string_view key) const {
  // Linear search over controls_; nullptr for a key without a control, such as a hand-made one.
  for (ParamControl* control : controls_)
    if (key == control->param().key) return control;
  return nullptr;
}

TablePage::TablePage(PreviewEffect kind, AskColor askColor, QWidget* parent)
    : EffectPage(kind, std::move(askColor), parent) {
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  column->addLayout(form);
  column->addStretch();
  addTableControls(form);
}

EffectPage* makeEffectPage(PreviewEffect kind, const AskColor& askColor, QWidget* parent) {
  switch (kind) {
    case PreviewEffect::peUserFilt: return new UserFilterPage(askColor, parent);
    case PreviewEffect::peCrop: return new CropPage(askColor, parent);
    case PreviewEffect::peColorCurve: return new CurvePage(askColor, parent);
    case PreviewEffect::peLevels: return new LevelsPage(askColor, parent);
    case PreviewEffect::peOtherEffects: return new OtherEffectsPage(askColor, parent);
    default: return new TablePage(kind, askColor, parent);
  }
}

}  // namespace lumo
