/*
 * Builds the effects page: a family list, the effect list filtered by that family, and three
 * number controls plus a colour control whose labels, ranges and visibility follow the chosen
 * effect's entry. Each list item carries its family or method number under Qt::UserRole, which
 * method() reads back. Picking a family relists the effects and keeps the current one when it
 * belongs, otherwise selects the first row, which resets the controls to that effect's defaults
 * and notifies. load and openFamily instead update both lists with signals blocked and fill the
 * controls from the given effect.
 */
#include <cmath>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

#include "engine/effects/EffectParams.h"
#include "engine/effects/OtherEffects.h"
#include "engine/widgets/EffectPages.h"
#include "engine/widgets/ParamControls.h"

namespace lumo {
namespace {

const char* const kValueKeys[] = {"EF_VALUE1", "EF_VALUE2", "EF_VALUE3"};

// Family 0 is All and takes every effect.
bool inFamily(const OtherEffectInfo& info, int family) { return family == 0 || int(info.family) == family; }

// Whole numbers where the effect's range and default are whole, tenths otherwise.
int decimalsOf(const OtherEffectValue& v) {
  const auto whole = [](double x) { return x == std::floor(x); };
  // A range of 0 ... 100 with default 50 gives 0 decimals; a default of 1.5 gives 1.
  return whole(v.min) && whole(v.max) && whole(v.def) ? 0 : 1;
}

int firstOfFamily(int family) {
  for (const OtherEffectInfo& info : otherEffects())
    if (inFamily(info, family)) return info.method;
  // 0 when no effect belongs to the family.
  return 0;
}

}  // namespace

OtherEffectsPage::OtherEffectsPage(AskColor askColor, QWidget* parent)
    : EffectPage(PreviewEffect::peOtherEffects, std::move(askColor), parent),
      families_(new QListWidget(this)),
      effects_(new QListWidget(this)),
      color_(new ColorControl(*findEffectParam("EF_COLOR"), askColor_, this)),
      colorLabel_(new QLabel(this)) {
  families_->setObjectName(QStringLiteral("lstFamilies"));
  effects_->setObjectName(QStringLiteral("lstEffects"));
  // Each row's number equals its family number, which retranslate relies on.
  for (int family = 0; family < kOtherEffectFamilyCount; ++family) {
    auto* item = new QListWidgetItem(otherEffectFamilyName(OtherEffectFamily(family)), families_);
    item->setData(Qt::UserRole, family);
  }
  // Set before the currentRowChanged handler below is connected, so it triggers nothing.
  families_->setCurrentRow(0);
  families_->setMaximumWidth(170);
  effects_->setMaximumWidth(240);
  auto* form = new QFormLayout;
  for (int i = 0; i < 3; ++i) {
    values_[i] = new NumberControl(*findEffectParam(kValueKeys[i]), this);
    valueLabels_[i] = new QLabel(this);
    form->addRow(valueLabels_[i], values_[i]);
    connect(values_[i], &ParamControl::changed, this, &OtherEffectsPage::notify);
  }
  form->addRow(colorLabel_, color_);
  connect(color_, &ParamControl::changed, this, &OtherEffectsPage::notify);
  auto* settings = new QVBoxLayout;
  settings->addLayout(form);
  settings->addStretch();
  auto* row = new QHBoxLayout(this);
  row->addWidget(families_);
  row->addWidget(effects_);
  row->addLayout(settings, 1);
  listEffects(0);

  connect(families_, &QListWidget::currentRowChanged, this, [this](int family) {
    const int chosen = method();
    listEffects(family);
    // The previous choice survives a family switch when it belongs to the new family; selectEffect
    // runs without signals, so its values are neither reset nor reported.
    if (const OtherEffectInfo* info = otherEffect(chosen); info && inFamily(*info, family))
      selectEffect(chosen);
    else
      effects_->setCurrentRow(0);  // a new effect: effectChosen
  });
  connect(effects_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) effectChosen();
  });
}

int OtherEffectsPage::family() const { return families_->currentRow(); }

int OtherEffectsPage::method() const {
  const QListWidgetItem* item = effects_->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

void OtherEffectsPage::listEffects(int family) {
  // Blocked so that clearing and refilling does not fire currentRowChanged and reset the settings
  // through effectChosen.
  const QSignalBlocker quiet(effects_);
  effects_->clear();
  for (const OtherEffectInfo& info : otherEffects()) {
    if (!inFamily(info, family)) continue;
    auto* item = new QListWidgetItem(translated(translate_, info.name), effects_);
    item->setData(Qt::UserRole, info.method);
  }
}

void OtherEffectsPage::selectEffect(int method) {
  const QSignalBlocker quiet(effects_);
  // Cleared first so a method that is not listed leaves no row chosen and method() returns -1.
  effects_->setCurrentRow(-1);
  for (int row = 0; row < effects_->count(); ++row)
    if (effects_->item(row)->data(Qt::UserRole).toInt() == method) effects_->setCurrentRow(row);
}

void OtherEffectsPage::showEffect(int method, const ImageEffect* effect) {
  const OtherEffectInfo* info = otherEffect(method);
  // The controls set below emit changes; with loading_ set, notify stays silent. The old flag is
  // restored so that a caller already loading stays loading.
  const bool wasLoading = loading_;
  loading_ = true;
  for (int i = 0; i < 3; ++i) {
    // A value slot is used only when its name is set; unused slots are hidden together with their
    // labels.
    const OtherEffectValue* v = info && info->values[i].name ? &info->values[i] : nullptr;
    values_[i]->setVisible(v);
    valueLabels_[i]->setVisible(v);
    if (!v) continue;
    valueLabels_[i]->setText(translated(translate_, v->name));
    values_[i]->setSpokenName(valueLabels_[i]->text());
    values_[i]->setRange(v->min, v->max, decimalsOf(*v));
    values_[i]->setValue(effect && effect->has(kValueKeys[i]) ? effect->real(kValueKeys[i]) : v->def);
  }
  const bool usesColor = info && info->usesColor;
  color_->setVisible(usesColor);
  colorLabel_->setVisible(usesColor);
  if (usesColor) {
    // The colour control loads from an effect, so the colour goes through a scratch effect.
    ImageEffect colour(PreviewEffect::peOtherEffects);
    colour.setColor("EF_COLOR", effect && effect->has("EF_COLOR") ? effect->color("EF_COLOR") : info->defaultColor);
    color_->load(colour);
  }
  loading_ = wasLoading;
}

void OtherEffectsPage::effectChosen() {
  showEffect(method(), nullptr);
  notify();
}

void OtherEffectsPage::load(const ImageEffect& effect) {
  loading_ = true;
  const int chosen = effect.integer("OTHEREFFECT_METHOD");
  const OtherEffectInfo* info = otherEffect(chosen);
  // An effect outside the shown family switches the family list to All without signals, so the
  // family handler does not replace the effect being loaded.
  if (info && !inFamily(*info, family())) {
    const QSignalBlocker quiet(families_);
    families_->setCurrentRow(0);
    listEffects(0);
  }
  selectEffect(chosen);
  showEffect(chosen, &effect);
  loading_ = false;
}

void OtherEffectsPage::store(ImageEffect& effect) const {
  const OtherEffectInfo* info = otherEffect(method());
  if (!info) return;  // an unknown number read from a preset stays as it is
  effect.setInteger("OTHEREFFECT_METHOD", info->method);
  for (int i = 0; i < 3; ++i)
    if (info->values[i].name) effect.setReal(kValueKeys[i], values_[i]->value());
  if (info->usesColor) color_->store(effect);
}

void OtherEffectsPage::setDefaults(ImageEffect& effect) const {
  const OtherEffectInfo* info = otherEffect(effect.integer("OTHEREFFECT_METHOD"));
  // An unknown method gets the table's defaults for the page.
  if (!info) return EffectPage::setDefaults(effect);
  for (int i = 0; i < 3; ++i) effect.setReal(kValueKeys[i], info->values[i].def);
  effect.setColor("EF_COLOR", info->defaultColor);
}

void OtherEffectsPage::openFamily(ImageEffect& effect, int family, bool keepEffect) {
  const int chosen = effect.integer("OTHEREFFECT_METHOD");
  const OtherEffectInfo* info = otherEffect(chosen);
  if (!info || !inFamily(*info, family)) {
    // All holds every effect, so keepEffect keeps the method; otherwise the family's first effect
    // replaces it, with its own defaults.
    if (keepEffect) {
      family = 0;
    } else {
      effect.setInteger("OTHEREFFECT_METHOD", firstOfFamily(family));
      setDefaults(effect);
    }
  }
  {
    const QSignalBlocker quiet(families_);
    families_->setCurrentRow(family);
  }
  listEffects(family);
  // The effect now belongs to the listed family, so load selects it and fills the controls from
  // `effect`.
  load(effect);
}

void OtherEffectsPage::retranslate(const Translate& translate) {
  translate_ = translate;
  for (int row = 0; row < families_->count(); ++row)
    families_->item(row)->setText(translated(translate, otherEffectFamilyName(OtherEffectFamily(row))));
  for (int row = 0; row < effects_->count(); ++row)
    effects_->item(row)->setText(translated(translate, otherEffect(effects_->item(row)->data(Qt::UserRole).toInt())->name));
  for (int i = 0; i < 3; ++i)
    if (const OtherEffectInfo* info = otherEffect(method()); info && info->values[i].name)
      valueLabels_[i]->setText(translated(translate, info->values[i].name));
  colorLabel_->setText(translated(translate, labelKey(findEffectParam("EF_COLOR")->label)));
  color_->retranslate(translate);
  color_->setSpokenName(colorLabel_->text());
  // A value the effect does not use is hidden; it keeps its table name.
  for (int i = 0; i < 3; ++i)
    values_[i]->setSpokenName(valueLabels_[i]->text().isEmpty()
                                  ? translated(translate, labelKey(values_[i]->param().label))
                                  : valueLabels_[i]->text());
  families_->setAccessibleName(translated(translate, QStringLiteral("Category")));
  effects_->setAccessibleName(translated(translate, QStringLiteral("Effects")));
}

}  // namespace lumo
