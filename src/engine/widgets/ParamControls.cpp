/*
 * Builds the editing widget for each row of the parameter table and moves values between those
 * widgets and an ImageEffect. makeParamControl picks the widget class from the parameter's type.
 * Each control lays its parts out in a row with no margins, and load() copies the effect's value
 * in with the parts' signals blocked. store() writes the shown value back. Only user edits reach
 * the shared `changed` signal. A control keeps a reference to its table entry, so that entry must
 * outlive it, and setParamDefault writes a table default straight into an effect with no widget at
 * all.
 */
#include "engine/widgets/ParamControls.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSlider>

#include "engine/widgets/ColorButton.h"

namespace lumo {
namespace {

// Installs the layout on `control` itself, so the control's parts fill it edge to edge. A widget
// takes only one layout, so each control calls this once.
QHBoxLayout* rowOf(QWidget* control) {
  auto* row = new QHBoxLayout(control);
  row->setContentsMargins(0, 0, 0, 0);
  return row;
}

// Both real kinds get two decimals and go through real()/setReal(). Every other numeric parameter
// is treated as a whole number.
bool isReal(ParamType type) { return type == ParamType::RealDot || type == ParamType::RealLocale; }

}  // namespace

QString labelKey(const char* label) {
  QString key = QString::fromLatin1(label);
  // Only the first character is raised, so "blur radius" becomes "Blur radius". An empty label
  // stays empty.
  if (!key.isEmpty()) key[0] = key[0].toUpper();
  return key;
}

void setParamDefault(ImageEffect& effect, const EffectParam& p) {
  switch (p.type) {
    // int() truncates toward zero, so a table default of 2.7 gives 2.
    case ParamType::Int: effect.setInteger(p.key, int(p.def)); break;
    case ParamType::Flag: effect.setFlag(p.key, p.def != 0); break;
    case ParamType::Color: effect.setColor(p.key, TColor(p.def)); break;
    case ParamType::ColorTriple: {
      // The same byte goes into all three channels, so the default is a grey: 128 gives (128, 128,
      // 128).
      const auto grey = uint8_t(p.def);
      effect.setTriple(p.key, RGB24{grey, grey, grey});
      break;
    }
    case ParamType::RealDot:
    case ParamType::RealLocale: effect.setReal(p.key, p.def); break;
    // Text defaults come from defText; `def` is not used for them.
    case ParamType::Text: effect.setText(p.key, QString::fromLatin1(p.defText)); break;
  }
}

ParamControl::ParamControl(const EffectParam& param, QWidget* parent) : QWidget(parent), param_(param) {
  // Pages and tests find a control by its parameter key through this name.
  setObjectName(QString::fromLatin1(param.key));
}

// Number controls keep this empty version because they have no text of their own.
void ParamControl::retranslate(const Translate&) {}

void ParamControl::setSpokenName(const QString& name) {
  // Only direct children are named. Check boxes are skipped because they carry their own text: the
  // flag's label and the colour's "Transparent".
  for (QWidget* part : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!qobject_cast<QCheckBox*>(part)) part->setAccessibleName(name);
}

// The slider holds whole positions equal to value × 10^decimals, while the spin box holds the true
// value. With 2 decimals, position 250 means 2.50.
NumberControl::NumberControl(const EffectParam& param, QWidget* parent)
    : ParamControl(param, parent), slider_(new QSlider(Qt::Horizontal, this)), spin_(new QDoubleSpinBox(this)) {
  // With tracking off, valueChanged fires only once typing is finished, not at each keystroke, so
  // a half-typed number starts no preview.
  spin_->setKeyboardTracking(false);
  spin_->setMinimumWidth(90);
  spin_->setAlignment(Qt::AlignRight);
  QHBoxLayout* row = rowOf(this);
  row->addWidget(slider_, 1);
  row->addWidget(spin_);
  // The range and decimals are set before the value so that setValue clamps the default into the
  // table range.
  setRange(param.min, param.max, isReal(param.type) ? 2 : 0);
  setValue(param.def);
  // A slider move only sets the spin box. The spin box's handler then emits `changed`, so a drag
  // reports through one path.
  connect(slider_, &QSlider::valueChanged, this, [this](int position) { spin_->setValue(position / scale()); });
  connect(spin_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    // The blocker keeps the slider from echoing back into the spin box. For example, a typed 1.234
    // is rounded by the spin box to 1.23, and the slider goes to 123.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(int(std::lround(v * scale())));
    emit changed();
  });
}

// 0 decimals gives 1 and 2 decimals gives 100.
double NumberControl::scale() const { return std::pow(10.0, spin_->decimals()); }

void NumberControl::setRange(double min, double max, int decimals) {
  // Both parts are blocked so that clamping the current value into the new range emits no
  // `changed`.
  const QSignalBlocker quietSpin(spin_), quietSlider(slider_);
  spin_->setDecimals(decimals);
  spin_->setRange(min, max);
  // A step of 0.1 is used only for real ranges no wider than 20 (for example 0..10). Wider or
  // integer ranges step by 1.
  spin_->setSingleStep(decimals > 0 && max - min <= 20 ? 0.1 : 1);
  setSliderRange(min, max);
}

void NumberControl::setSliderRange(double min, double max) {
  const QSignalBlocker quiet(slider_);
  // The slider is clipped to the spin box's range. With a spin box of 0..1000 and
  // setSliderRange(0, 100) at 0 decimals, the slider spans 0..100, and a value of 500 leaves the
  // slider at its end.
  slider_->setRange(int(std::lround(std::max(min, spin_->minimum()) * scale())),
                    int(std::lround(std::min(max, spin_->maximum()) * scale())));
  // The page step is a tenth of the slider's span, but at least 1: a span of 250 gives 25.
  slider_->setPageStep(std::max(1, int((slider_->maximum() - slider_->minimum()) / 10)));
  slider_->setValue(int(std::lround(spin_->value() * scale())));
}

double NumberControl::value() const { return spin_->value(); }

void NumberControl::setValue(double value) {
  const QSignalBlocker quietSpin(spin_), quietSlider(slider_);
  spin_->setValue(value);
  // The slider follows the spin box's clamped and rounded value, not the argument.
  slider_->setValue(int(std::lround(spin_->value() * scale())));
}

void NumberControl::load(const ImageEffect& effect) {
  // Int parameters are read with integer() and widened to double.
  setValue(isReal(param_.type) ? effect.real(param_.key) : effect.integer(param_.key));
}

void NumberControl::store(ImageEffect& effect) const {
  if (isReal(param_.type))
    effect.setReal(param_.key, value());
  else
    effect.setInteger(param_.key, int(std::lround(value())));
}

FlagControl::FlagControl(const EffectParam& param, QWidget* parent)
    : ParamControl(param, parent), box_(new QCheckBox(this)) {
  rowOf(this)->addWidget(box_);
  box_->setChecked(param.def != 0);
  // toggled is forwarded directly. load() blocks it, so only clicks report.
  connect(box_, &QCheckBox::toggled, this, &ParamControl::changed);
}

void FlagControl::load(const ImageEffect& effect) {
  const QSignalBlocker quiet(box_);
  box_->setChecked(effect.flag(param_.key));
}

void FlagControl::store(ImageEffect& effect) const { effect.setFlag(param_.key, box_->isChecked()); }

// The check box shows the label itself, which is why labelled() returns true.
void FlagControl::retranslate(const Translate& translate) { box_->setText(translated(translate, labelKey(param_.label))); }

ChoiceControl::ChoiceControl(const EffectParam& param, QWidget* parent)
    : ParamControl(param, parent), combo_(new QComboBox(this)) {
  // The table's choices are split at '|' and each one is capitalised: "low|high" gives "Low" and
  // "High". These English keys are kept for retranslate().
  for (const QString& choice : QString::fromLatin1(param.choices).split(QLatin1Char('|')))
    choices_ << labelKey(choice.toLatin1().constData());
  combo_->addItems(choices_);
  // The item index is the value minus the table minimum. With min 1 and def 2, the second item is
  // selected.
  combo_->setCurrentIndex(int(param.def - param.min));
  QHBoxLayout* row = rowOf(this);
  row->addWidget(combo_);
  row->addStretch();
  connect(combo_, &QComboBox::currentIndexChanged, this, &ParamControl::changed);
}

void ChoiceControl::load(const ImageEffect& effect) {
  const QSignalBlocker quiet(combo_);
  combo_->setCurrentIndex(effect.integer(param_.key) - int(param_.min));
}

void ChoiceControl::store(ImageEffect& effect) const {
  // Inverse of load(): index 0 stores the table minimum.
  effect.setInteger(param_.key, combo_->currentIndex() + int(param_.min));
}

void ChoiceControl::retranslate(const Translate& translate) {
  // Translates from the kept English keys, not from the shown text, so repeated calls never
  // translate a translation.
  for (int i = 0; i < choices_.size(); ++i) combo_->setItemText(i, translated(translate, choices_[i]));
}

ColorControl::ColorControl(const EffectParam& param, const AskColor& askColor, QWidget* parent)
    : ParamControl(param, parent), button_(new ColorButton(askColor, this)) {
  // The button shares the parameter key as its object name, so it can be found directly.
  button_->setObjectName(objectName());
  QHBoxLayout* row = rowOf(this);
  row->addWidget(button_);
  // The "Transparent" box exists only for parameters that allow no colour. Otherwise transparent_
  // stays null, and load() and store() skip it.
  if (param.noneAllowed) {
    transparent_ = new QCheckBox(this);
    row->addWidget(transparent_);
    connect(transparent_, &QCheckBox::toggled, this, [this](bool on) {
      // The button is disabled but keeps its colour, ready for when the box is cleared.
      button_->setEnabled(!on);
      emit changed();
    });
  }
  row->addStretch();
  connect(button_, &ColorButton::colorChanged, this, &ParamControl::changed);
}

void ColorControl::load(const ImageEffect& effect) {
  // A triple has no "no colour" state, so the Transparent box plays no part here.
  if (param_.type == ParamType::ColorTriple) {
    const RGB24 c = effect.triple(param_.key);
    button_->setColor(rgbColor(c.r, c.g, c.b));
    return;
  }
  const TColor color = effect.color(param_.key);
  if (transparent_) {
    const QSignalBlocker quiet(transparent_);
    // The box is set with its signals blocked so that loading emits no `changed`.
    transparent_->setChecked(color == clNone);
    button_->setEnabled(color != clNone);
    // A colour to come back to when "Transparent" is cleared.
    if (color == clNone) {
      // Otherwise the button keeps whatever colour it showed before.
      if (button_->color() == clNone) button_->setColor(clWhite);
      return;
    }
  }
  button_->setColor(color);
}

void ColorControl::store(ImageEffect& effect) const {
  const TColor color = button_->color();
  if (param_.type == ParamType::ColorTriple)
    effect.setTriple(param_.key, RGB24{colorBlue(color), colorGreen(color), colorRed(color)});
  else
    effect.setColor(param_.key, transparent_ && transparent_->isChecked() ? clNone : color);
}

void ColorControl::retranslate(const Translate& translate) {
  if (transparent_) transparent_->setText(translated(translate, QStringLiteral("Transparent")));
}

ParamControl* makeParamControl(const EffectParam& param, const AskColor& askColor, QWidget* parent) {
  switch (param.type) {
    case ParamType::Flag: return new FlagControl(param, parent);
    case ParamType::Int:
      // An Int parameter with named choices gets a drop-down list; any other Int parameter gets a
      // slider and spin box.
      if (param.choices) return new ChoiceControl(param, parent);
      return new NumberControl(param, parent);
    case ParamType::RealDot:
    case ParamType::RealLocale: return new NumberControl(param, parent);
    case ParamType::Color:
    case ParamType::ColorTriple: return new ColorControl(param, askColor, parent);
    // Callers must check for null: Text parameters get no table-made control.
    case ParamType::Text: return nullptr;
  }
  // Reached only for a type value that none of the cases name.
  return nullptr;
}

}  // namespace lumo
