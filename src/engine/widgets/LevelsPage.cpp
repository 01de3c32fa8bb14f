/*
 * Builds the levels page: the histogram widget above the table's controls, kept in step both ways.
 * A marker drag writes its value into the matching control and takes the same path as a change
 * made in the control. Every change redraws the markers from the page's stored settings, and a
 * channel change or a new picture recomputes the histogram from the reduced picture.
 */
#include <QFormLayout>
#include <QVBoxLayout>

#include "engine/effects/Histogram.h"
#include "engine/widgets/EffectPages.h"
#include "engine/widgets/LevelsHistogram.h"
#include "engine/widgets/ParamControls.h"

namespace lumo {
namespace {

const char* const kMarkerKeys[] = {"LEVELS_SHADOW", "LEVELS_MIDTONE", "LEVELS_HIGHLIGHT"};

}  // namespace

LevelsPage::LevelsPage(AskColor askColor, QWidget* parent)
    : EffectPage(PreviewEffect::peLevels, std::move(askColor), parent), histogram_(new LevelsHistogram(this)) {
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  column->addWidget(histogram_, 1);
  column->addLayout(form);
  addTableControls(form);
  connect(histogram_, &LevelsHistogram::markerMoved, this, [this](LevelsHistogram::Marker marker, int value) {
    // Indexed by Marker, so kMarkerKeys must stay in the enum's order Shadow, Midtone, Highlight.
    auto* control = static_cast<NumberControl*>(this->control(kMarkerKeys[marker]));
    control->setValue(value);
    controlChanged(control);
  });
}

void LevelsPage::load(const ImageEffect& effect) {
  EffectPage::load(effect);
  showLevels();
  showHistogram();
}

void LevelsPage::setPicture(const Bitmap& reduced, QSize) {
  picture_ = reduced;
  showHistogram();
}

void LevelsPage::controlChanged(ParamControl* control) {
  showLevels();
  // Only the channel changes which histogram is shown; the levels only move the markers.
  if (control->param().key == std::string_view("LEVELS_CHANNEL")) showHistogram();
  notify();
}

void LevelsPage::showLevels() {
  // The values are read back through store into a scratch levels effect, so the markers show
  // exactly what the page would write.
  ImageEffect levels(PreviewEffect::peLevels);
  store(levels);
  histogram_->setLevels(levels.integer("LEVELS_SHADOW"), levels.integer("LEVELS_MIDTONE"),
                        levels.integer("LEVELS_HIGHLIGHT"));
}

void LevelsPage::showHistogram() {
  ImageEffect channel(PreviewEffect::peLevels);
  store(channel);
  histogram_->setHistogram(levelHistogram(picture_, HistogramChannel(channel.integer("LEVELS_CHANNEL"))));
}

}  // namespace lumo
