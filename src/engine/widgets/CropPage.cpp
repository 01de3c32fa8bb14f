/*
 * Crop settings page: table controls plus a label with the size the crop leaves. setPicture
 * records the full size and sets the margin slider ranges from it. With the aspect lock checked,
 * editing one pair of margins recomputes the other pair through keepProportions. Every control
 * change refreshes the size label and then notifies. The size comes from appliedCropMargins on the
 * stored settings, not from the raw slider values.
 */
#include <cmath>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/effects/EffectKernels.h"
#include "engine/text/FormatText.h"
#include "engine/widgets/EffectPages.h"
#include "engine/widgets/ParamControls.h"

namespace lumo {
namespace {

// Index 0 and 1 are the two sides of each margin pair; keepProportions relies on this pairing.
const char* const kHorizontal[] = {"CROP_LEFT", "CROP_RIGHT"};
const char* const kVertical[] = {"CROP_TOP", "CROP_BOTTOM"};

}  // namespace

CropPage::CropPage(AskColor askColor, QWidget* parent)
    : EffectPage(PreviewEffect::peCrop, std::move(askColor), parent), newSize_(new QLabel(this)) {
  newSize_->setObjectName(QStringLiteral("lblNewSize"));
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  column->addLayout(form);
  column->addWidget(newSize_);
  column->addStretch();
  addTableControls(form);
}

void CropPage::load(const ImageEffect& effect) {
  EffectPage::load(effect);
  showNewSize();
}

void CropPage::retranslate(const Translate& translate) {
  EffectPage::retranslate(translate);
  translate_ = translate;
  showNewSize();
}

void CropPage::setPicture(const Bitmap&, QSize fullSize) {
  full_ = fullSize;
  // The sliders reach from adding the picture's size again to cutting all of it.
  for (const char* key : kHorizontal)
    static_cast<NumberControl*>(control(key))->setSliderRange(-fullSize.width(), fullSize.width() - 1);
  for (const char* key : kVertical)
    static_cast<NumberControl*>(control(key))->setSliderRange(-fullSize.height(), fullSize.height() - 1);
  showNewSize();
}

void CropPage::controlChanged(ParamControl* changed) {
  const QString key = changed->objectName();
  const bool locked = static_cast<FlagControl*>(control("CROP_LOCKASPECTRATIO"))->checkBox()->isChecked();
  if (locked) {
    // Ticking the lock box itself also fits the vertical margins to the current horizontal ones.
    if (key == kHorizontal[0] || key == kHorizontal[1] || key == "CROP_LOCKASPECTRATIO")
      keepProportions(true);
    else if (key == kVertical[0] || key == kVertical[1])
      keepProportions(false);
  }
  showNewSize();
  notify();
}

// The other pair of margins follows, split evenly between its two sides.
void CropPage::keepProportions(bool widthChanged) {
  if (full_.isEmpty()) return;
  const auto margin = [this](const char* key) { return static_cast<NumberControl*>(control(key)); };
  const char* const* given = widthChanged ? kHorizontal : kVertical;
  const char* const* follows = widthChanged ? kVertical : kHorizontal;
  const double from = widthChanged ? full_.width() : full_.height(), to = widthChanged ? full_.height() : full_.width();
  const double kept = from - margin(given[0])->value() - margin(given[1])->value();
  // E.g. 800x600 with left and right 100: kept = 600, scaled to 450 of 600 rows, so total = 150,
  // giving top 75 and bottom 75; an odd total such as 151 gives 75 and 76, the extra pixel to the
  // second side.
  const int total = int(to - std::lround(kept * to / from));
  margin(follows[0])->setValue(total / 2);
  margin(follows[1])->setValue(total - total / 2);
}

void CropPage::showNewSize() {
  // The label stays hidden until a picture size is known.
  newSize_->setVisible(!full_.isEmpty());
  if (full_.isEmpty()) return;
  ImageEffect crop(PreviewEffect::peCrop);
  store(crop);
  // The settings are stored into a scratch effect first, so the size reflects the margins as
  // appliedCropMargins works them out for this picture.
  const CropMargins m = appliedCropMargins(crop, full_.width(), full_.height());
  newSize_->setText(formatText(translated(translate_, QStringLiteral("Size: %s x %s")),
                               {QString::number(full_.width() - m.left - m.right),
                                QString::number(full_.height() - m.top - m.bottom)}));
}

}  // namespace lumo
