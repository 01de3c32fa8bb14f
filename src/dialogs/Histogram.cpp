/*
 * Shows a picture's histogram in a modal dialog, with one combo box choosing the channels and one
 * choosing the drawing style. Each combo's index is mapped through a fixed table to the value
 * given to the histogram box. The constructor builds the layout and fills the texts, then selects
 * the starting items and pushes them to the box before it connects the change signals, so the box
 * starts in step with the combos. The texts are filled again on each programmatic show.
 * ShowHistogram gives the box a flattened copy of the layers, centres the dialog on a screen and
 * runs it through the prompter.
 */
#include "dialogs/Histogram.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "dialogs/HistogramBox.h"
#include "engine/render/FlattenedCopy.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

// The kinds of each channel item and the style of each style item, in list order.
constexpr unsigned kChannelKinds[] = {hkGray, hkRed | hkGreen | hkBlue, hkRed, hkGreen, hkBlue, hkHue};
// These tables are indexed by combo position, so their order must match the item lists in
// translate(); "RGB (All)" is the three primaries ORed into one set.
constexpr HistogramStyle kStyles[] = {HistogramStyle::hsBars, HistogramStyle::hsLines, HistogramStyle::hsFilledLines};

// Refills `box` with `items`, keeping the chosen position.
void refill(QComboBox* box, const QStringList& items) {
  // On the first fill the box is empty and this is -1, which the std::max below turns into the
  // first item.
  const int chosen = box->currentIndex();
  // Without the blocker, clear and addItems would emit currentIndexChanged, and the handlers would
  // push the first item's kind or style to the box before the old position is restored.
  const QSignalBlocker quiet(box);
  box->clear();
  box->addItems(items);
  box->setCurrentIndex(std::max(0, chosen));
}

}  // namespace

TfrmHistogram::TfrmHistogram(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHistogram"));
  HistogramBox1 = new HistogramBox(this);
  HistogramBox1->setObjectName(QStringLiteral("HistogramBox1"));
  lblChannel = new QLabel(this);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  lblChannel->setBuddy(ComboBox1);
  lblStyle = new QLabel(this);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  lblStyle->setBuddy(ComboBox2);
  Button1 = new QPushButton(this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);

  for (QComboBox* box : {ComboBox1, ComboBox2}) box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* choices = new QHBoxLayout;
  choices->setSpacing(4);
  choices->addWidget(lblChannel);
  choices->addWidget(ComboBox1);
  choices->addStretch();
  choices->addWidget(lblStyle);
  choices->addWidget(ComboBox2);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(Button1);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(8, 8, 8, 8);
  all->addWidget(HistogramBox1, 1);
  all->addLayout(choices);
  all->addLayout(bottom);
  // The size is fixed, so the stretch factor on the histogram box only splits this fixed height
  // among the rows.
  setFixedSize(319, 223);

  translate();
  // The handlers are called directly because the signals are not connected yet; the starting state
  // is gray counts drawn as filled lines.
  ComboBox1->setCurrentIndex(0);  // "RGB (Gray)"
  ComboBox2->setCurrentIndex(2);  // "Combined"
  ComboBox1Change();
  ComboBox2Change();
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfrmHistogram::ComboBox1Change);
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TfrmHistogram::ComboBox2Change);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmHistogram::translate() {
  setWindowTitle(TranslateText("Histogram"));
  lblChannel->setText(TranslateText("Channel:"));
  lblStyle->setText(TranslateText("Style:"));
  refill(ComboBox1, {TranslateText("RGB (Gray)"), TranslateText("RGB (All)"), TranslateText("Red"),
                     TranslateText("Green"), TranslateText("Blue"), TranslateText("Hue")});
  refill(ComboBox2, {TranslateText("Bars"), TranslateText("Lines"), TranslateText("Combined")});
  Button1->setText(TranslateText("Close"));
  HistogramBox1->setAccessibleName(TranslateText("Histogram"));
}

void TfrmHistogram::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, for example on restoring a minimised window;
  // only a show started by the program refills the texts, which picks up a language changed while
  // the dialog was hidden.
  if (!event->spontaneous()) translate();
}

void TfrmHistogram::ComboBox1Change() {
  // The clamp keeps the table index in range; -1, from an empty combo, falls to 0, which is gray.
  HistogramBox1->setKinds(kChannelKinds[std::clamp(ComboBox1->currentIndex(), 0, 5)]);
}

void TfrmHistogram::ComboBox2Change() { HistogramBox1->setStyle(kStyles[std::clamp(ComboBox2->currentIndex(), 0, 2)]); }

void ShowHistogram(const LayerStack& layers, QWidget* parent) {
  TfrmHistogram dialog(parent);
  dialog.HistogramBox1->setPicture(flattenedCopy(layers));
  // The dialog is centred on the parent's screen, or on its own screen without a parent. For an
  // available area of 1920x1040 at the origin, the centre is (959,519); subtracting the 319x223
  // dialog's centre (159,111) moves it to (800,408).
  if (QScreen* screen = parent ? parent->screen() : dialog.screen())
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  prompter().execDialog(dialog);
}

}  // namespace lumo
