/*
 * Colour curve settings page. The curve's points are edited in a CurveEditor instead of a table
 * control: load parses COLORCURVE_POINTS into it and store writes them back after the table
 * controls. The histogram behind the curve is computed from the reduced picture for the chosen
 * channel and recomputed when the picture or any control changes.
 */
#include <QFormLayout>
#include <QVBoxLayout>

#include "engine/effects/Histogram.h"
#include "engine/widgets/CurveEditor.h"
#include "engine/widgets/EffectPages.h"
#include "engine/widgets/ParamControls.h"

namespace lumo {

CurvePage::CurvePage(AskColor askColor, QWidget* parent)
    : EffectPage(PreviewEffect::peColorCurve, std::move(askColor), parent), editor_(new CurveEditor(this)) {
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  column->addLayout(form);
  column->addWidget(editor_, 1);
  // The points key gets no table control; the editor holds it.
  addTableControls(form, {"COLORCURVE_POINTS"});
  // Editor changes go through notify, so they emit changed except during load.
  connect(editor_, &CurveEditor::pointsChanged, this, &CurvePage::notify);
}

void CurvePage::load(const ImageEffect& effect) {
  EffectPage::load(effect);
  editor_->setPoints(parseCurvePoints(effect.text("COLORCURVE_POINTS")));
  showHistogram();
}

void CurvePage::store(ImageEffect& effect) const {
  EffectPage::store(effect);
  effect.setText("COLORCURVE_POINTS", curvePointsText(editor_->points()));
}

void CurvePage::setPicture(const Bitmap& reduced, QSize) {
  picture_ = reduced;
  showHistogram();
}

void CurvePage::controlChanged(ParamControl*) {
  showHistogram();  // of the channel chosen now
  notify();
}

void CurvePage::showHistogram() {
  ImageEffect channel(PreviewEffect::peColorCurve);
  // Only the table controls are stored into a scratch effect, which reads the current channel
  // choice without writing the points text.
  EffectPage::store(channel);
  editor_->setHistogram(levelHistogram(picture_, HistogramChannel(channel.integer("COLORCURVE_CHANNEL"))));
}

}  // namespace lumo
