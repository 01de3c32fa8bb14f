/*
 * Edits a user convolution kernel of 3 × 3 or 5 × 5 integer weights, kept as comma-separated text
 * under "USERFILTER_KERNEL". All 25 spin boxes always exist in a 5 × 5 grid; the 3 × 3 size uses
 * the middle cells and hides the outer ring. load fills the boxes from the text, and store writes
 * the visible boxes back in the same row-major order. loading_ is raised while the page changes
 * values itself, and the size combo's handler and load keep the ring and the visible cells in step
 * with the chosen size.
 */
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

#include "engine/effects/EffectKernels.h"
#include "engine/effects/EffectParams.h"
#include "engine/widgets/EffectPages.h"
#include "engine/widgets/ParamControls.h"

namespace lumo {
namespace {

constexpr int kMaxWeight = 9999;
// These texts are both the combo's items and their translation keys; index 0 is the 3 × 3 size.
const char* const kSideKeys[] = {"3 x 3", "5 x 5"};

// Whether cell `i` of the 5 x 5 grid lies in its middle 3 x 3.
bool inMiddle(int i) { return i / 5 >= 1 && i / 5 <= 3 && i % 5 >= 1 && i % 5 <= 3; }

}  // namespace

UserFilterPage::UserFilterPage(AskColor askColor, QWidget* parent)
    : EffectPage(PreviewEffect::peUserFilt, std::move(askColor), parent),
      size_(new QComboBox(this)),
      sizeLabel_(new QLabel(this)),
      kernelLabel_(new QLabel(this)) {
  size_->setObjectName(QStringLiteral("cmbKernelSize"));
  size_->addItems({kSideKeys[0], kSideKeys[1]});
  auto* grid = new QGridLayout;
  grid->setSpacing(4);
  for (int i = 0; i < 25; ++i) {
    weights_[i] = new QSpinBox(this);
    weights_[i]->setObjectName(QStringLiteral("edtWeight%1").arg(i));
    weights_[i]->setRange(-kMaxWeight, kMaxWeight);
    // Without keyboard tracking, valueChanged fires once when editing ends rather than on every
    // keystroke.
    weights_[i]->setKeyboardTracking(false);
    weights_[i]->setAlignment(Qt::AlignRight);
    grid->addWidget(weights_[i], i / 5, i % 5);
    connect(weights_[i], &QSpinBox::valueChanged, this, &UserFilterPage::notify);
  }
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  column->addLayout(form);
  column->addStretch();
  form->addRow(sizeLabel_, size_);
  form->addRow(kernelLabel_, grid);
  addTableControls(form, {"USERFILTER_KERNEL"});
  // The page starts at 3 × 3, matching the combo's first item.
  showSide(3);
  connect(size_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // A grid that grows starts its outer ring at 0.
    loading_ = true;
    // Only a switch to 5 × 5 zeroes the ring; a switch back to 3 × 3 only hides it, and store
    // skips hidden cells.
    if (index == 1)
      for (int i = 0; i < 25; ++i)
        if (!inMiddle(i)) weights_[i]->setValue(0);
    loading_ = false;
    showSide(index == 0 ? 3 : 5);
    notify();
  });
}

int UserFilterPage::side() const { return size_->currentIndex() == 0 ? 3 : 5; }

void UserFilterPage::showSide(int side) {
  for (int i = 0; i < 25; ++i) weights_[i]->setVisible(side == 5 || inMiddle(i));
}

void UserFilterPage::load(const ImageEffect& effect) {
  EffectPage::load(effect);
  loading_ = true;
  const std::vector<int> weights = userFilterWeights(effect.text("USERFILTER_KERNEL"));
  // A list of 9 weights means 3 × 3; any other count is read as 25.
  const int side = weights.size() == 9 ? 3 : 5;
  {
    // Blocking the combo keeps its handler from zeroing the ring and notifying while the weights
    // are being loaded.
    const QSignalBlocker quiet(size_);
    size_->setCurrentIndex(side == 3 ? 0 : 1);
  }
  // k walks the list over the visible cells in row-major order: for 3 × 3, cell 6 takes
  // weights[0], cell 7 weights[1], cell 8 weights[2], cell 11 weights[3].
  for (int i = 0, k = 0; i < 25; ++i)
    weights_[i]->setValue(side == 5 || inMiddle(i) ? weights[size_t(k++)] : 0);
  showSide(side);
  loading_ = false;
}

void UserFilterPage::store(ImageEffect& effect) const {
  EffectPage::store(effect);
  QStringList weights;
  for (int i = 0; i < 25; ++i)
    if (side() == 5 || inMiddle(i)) weights << QString::number(weights_[i]->value());
  effect.setText("USERFILTER_KERNEL", weights.join(QLatin1Char(',')));
}

void UserFilterPage::retranslate(const Translate& translate) {
  EffectPage::retranslate(translate);
  sizeLabel_->setText(translated(translate, QStringLiteral("Size")));
  kernelLabel_->setText(translated(translate, labelKey(findEffectParam("USERFILTER_KERNEL")->label)));
  for (int i = 0; i < 2; ++i) size_->setItemText(i, translated(translate, kSideKeys[i]));
  sizeLabel_->setBuddy(size_);
  // Each weight is named by its row and column in the kernel.
  for (int i = 0; i < 25; ++i)
    weights_[i]->setAccessibleName(QStringLiteral("%1 %2, %3").arg(kernelLabel_->text()).arg(i / 5 + 1).arg(i % 5 + 1));
}

}  // namespace lumo
