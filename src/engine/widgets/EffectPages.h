#pragma once
// The pages of the previews dialog beyond the plain table-made ones: those whose
// settings need a hand-made control or tie each other together.
#include <QSize>

#include "engine/widgets/EffectPage.h"

class QComboBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace lumo {

class ColorControl;
class CurveEditor;
class LevelsHistogram;
class NumberControl;

// Every setting from the parameter table.
class TablePage : public EffectPage {
 public:
  TablePage(PreviewEffect kind, AskColor askColor, QWidget* parent);
};

// The user filter: a 3 x 3 or 5 x 5 grid of whole weights ("edtWeight0" ... "edtWeight24",
// row by row; the 3 x 3 grid is the middle of the 5 x 5 one), the divisor and the bias.
class UserFilterPage : public EffectPage {
 public:
  UserFilterPage(AskColor askColor, QWidget* parent);
  void load(const ImageEffect& effect) override;
  void store(ImageEffect& effect) const override;
  void retranslate(const Translate& translate) override;
  int side() const;  // 3 or 5

 private:
  void showSide(int side);
  QComboBox* size_;
  QSpinBox* weights_[25];
  QLabel* sizeLabel_;
  QLabel* kernelLabel_;
};

// The crop: its margins with a lock that keeps the picture's proportions, and the size
// the picture will have ("lblNewSize").
class CropPage : public EffectPage {
 public:
  CropPage(AskColor askColor, QWidget* parent);
  void load(const ImageEffect& effect) override;
  void retranslate(const Translate& translate) override;
  void setPicture(const Bitmap& reduced, QSize fullSize) override;

 protected:
  void controlChanged(ParamControl* control) override;

 private:
  void keepProportions(bool widthChanged);
  void showNewSize();
  QLabel* newSize_;
  Translate translate_;
  QSize full_;
};

// The colour curve: the channel and the curve editor over the picture's histogram.
class CurvePage : public EffectPage {
 public:
  CurvePage(AskColor askColor, QWidget* parent);
  void load(const ImageEffect& effect) override;
  void store(ImageEffect& effect) const override;
  void setPicture(const Bitmap& reduced, QSize fullSize) override;
  CurveEditor* editor() const { return editor_; }

 protected:
  void controlChanged(ParamControl* control) override;

 private:
  void showHistogram();
  CurveEditor* editor_;
  Bitmap picture_;
};

// The levels: the histogram of the chosen channel with draggable input markers, and the
// five levels and the channel from the table.
class LevelsPage : public EffectPage {
 public:
  LevelsPage(AskColor askColor, QWidget* parent);
  void load(const ImageEffect& effect) override;
  void setPicture(const Bitmap& reduced, QSize fullSize) override;
  LevelsHistogram* histogram() const { return histogram_; }

 protected:
  void controlChanged(ParamControl* control) override;

 private:
  void showLevels();
  void showHistogram();
  LevelsHistogram* histogram_;
  Bitmap picture_;
};

// The effects page: the families ("lstFamilies": All and the eight families), the
// effects of the chosen family ("lstEffects"), and the chosen effect's own values and
// colour, each hidden when the effect has no use for it.
class OtherEffectsPage : public EffectPage {
 public:
  OtherEffectsPage(AskColor askColor, QWidget* parent);
  void load(const ImageEffect& effect) override;
  void store(ImageEffect& effect) const override;
  // The chosen effect's own defaults.
  void setDefaults(ImageEffect& effect) const override;
  void retranslate(const Translate& translate) override;

  // Lists `family` (0 All, 1 ... 8). When the effect of `effect` is not in it, either the
  // list shows All (`keepEffect`) or the family's first effect with its defaults is
  // chosen and written into `effect`.
  void openFamily(ImageEffect& effect, int family, bool keepEffect);
  int family() const;
  int method() const;  // the chosen effect
  NumberControl* value(int i) const { return values_[i]; }
  ColorControl* colorControl() const { return color_; }

 private:
  void listEffects(int family);
  void selectEffect(int method);  // without signals
  // Labels, ranges and visibility of the controls for `method`; values from `effect`
  // where it has them, else the effect's defaults.
  void showEffect(int method, const ImageEffect* effect);
  void effectChosen();

  QListWidget* families_;
  QListWidget* effects_;
  NumberControl* values_[3];
  QLabel* valueLabels_[3];
  ColorControl* color_;
  QLabel* colorLabel_;
  Translate translate_;
};

}  // namespace lumo
