#pragma once
// The controls an effect page makes from the parameter table (EffectParams.h): a slider
// with a spin box for a number, a check box for a flag, a drop-down list for named
// choices, a colour button for a colour or a colour triple.
#include <QWidget>

#include "engine/effects/EffectParams.h"
#include "engine/effects/ImageEffect.h"
#include "engine/widgets/WidgetSeams.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSlider;

namespace lumo {

class ColorButton;

// The translation key of a table label: its first letter upper-case ("contrast" →
// "Contrast").
QString labelKey(const char* label);

// Sets `param` of `effect` to the table's default.
void setParamDefault(ImageEffect& effect, const EffectParam& param);

// One parameter shown and edited. Its object name is the parameter's key. `changed`
// follows each change the user makes, never load().
class ParamControl : public QWidget {
  Q_OBJECT
 public:
  ParamControl(const EffectParam& param, QWidget* parent);
  const EffectParam& param() const { return param_; }

  virtual void load(const ImageEffect& effect) = 0;
  virtual void store(ImageEffect& effect) const = 0;
  virtual void retranslate(const Translate& translate);
  // Names the control's parts for screen readers after the label beside them.
  void setSpokenName(const QString& name);
  // True when the control shows its label itself (a check box).
  virtual bool labelled() const { return false; }

 signals:
  void changed();

 protected:
  const EffectParam& param_;
};

// A slider beside a spin box, over the table's range, or a range set later (the values
// of the effects page). Integers for Int parameters, hundredths for reals.
class NumberControl : public ParamControl {
  Q_OBJECT
 public:
  NumberControl(const EffectParam& param, QWidget* parent);
  void setRange(double min, double max, int decimals);
  // Narrows the slider to a useful part of a wide range; the spin box keeps all of it.
  void setSliderRange(double min, double max);
  double value() const;
  void setValue(double value);  // without `changed`

  void load(const ImageEffect& effect) override;
  void store(ImageEffect& effect) const override;

  QDoubleSpinBox* spinBox() const { return spin_; }
  QSlider* slider() const { return slider_; }

 private:
  double scale() const;
  QSlider* slider_;
  QDoubleSpinBox* spin_;
};

class FlagControl : public ParamControl {
  Q_OBJECT
 public:
  FlagControl(const EffectParam& param, QWidget* parent);
  void load(const ImageEffect& effect) override;
  void store(ImageEffect& effect) const override;
  void retranslate(const Translate& translate) override;
  bool labelled() const override { return true; }
  QCheckBox* checkBox() const { return box_; }

 private:
  QCheckBox* box_;
};

class ChoiceControl : public ParamControl {
  Q_OBJECT
 public:
  ChoiceControl(const EffectParam& param, QWidget* parent);
  void load(const ImageEffect& effect) override;
  void store(ImageEffect& effect) const override;
  void retranslate(const Translate& translate) override;
  QComboBox* comboBox() const { return combo_; }

 private:
  QStringList choices_;  // English
  QComboBox* combo_;
};

// A colour button; for a colour that may be "no colour", a "Transparent" check box too.
class ColorControl : public ParamControl {
  Q_OBJECT
 public:
  ColorControl(const EffectParam& param, const AskColor& askColor, QWidget* parent);
  void load(const ImageEffect& effect) override;
  void store(ImageEffect& effect) const override;
  void retranslate(const Translate& translate) override;
  ColorButton* button() const { return button_; }
  QCheckBox* transparentBox() const { return transparent_; }

 private:
  ColorButton* button_;
  QCheckBox* transparent_ = nullptr;
};

// The control the table asks for `param`; nullptr for a Text parameter, which only
// hand-made controls show (the user filter's grid, the curve editor).
ParamControl* makeParamControl(const EffectParam& param, const AskColor& askColor, QWidget* parent);

}  // namespace lumo
