/*
 * Builds one control per declared setting and keeps a preview of the filtered picture up to date.
 * setPlugIn must come first: it makes the controls from the description, makes a reduced copy of
 * the picture and starts the first preview. Each control change restarts a short single-shot
 * timer, whose timeout starts a fresh PlugInRun on a new copy of the reduced picture with the
 * current values; previewEnded shows that copy or a failure text. Closing the dialog stops the
 * timer and cancels any run.
 */
#include "commands/plugins/PlugInDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "commands/plugins/PlugInPicture.h"
#include "commands/plugins/PlugInRun.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/widgets/ColorButton.h"
#include "engine/widgets/ParamControls.h"
#include "engine/widgets/PreviewImages.h"
#include "engine/widgets/PreviewPane.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

constexpr QSize kPreviewBox(480, 360);  // the reduced copy the preview filters
// Milliseconds after the last change before a preview starts; each change restarts the single-shot
// timer.
constexpr int kSettleMs = 80;

// Plug-ins give colours as 0xRRGGBB; the program keeps 0x00BBGGRR.
TColor toColor(double value) {
  // Example: 16744448 is 0xFF8000, giving red 0xFF, green 0x80, blue 0; uint8_t drops the bits
  // above each byte.
  const auto rgb = uint32_t(value);
  return rgbColor(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}
// The reverse packing: red into bits 16 to 23, green 8 to 15, blue 0 to 7, so the example colour
// gives 16744448 back.
double fromColor(TColor color) {
  return double(uint32_t(colorRed(color)) << 16 | uint32_t(colorGreen(color)) << 8 | colorBlue(color));
}

}  // namespace

PlugInDialog::PlugInDialog(QWidget* parent)
    : QDialog(parent),
      form_(new QFormLayout),
      pane_(new PreviewPane(this)),
      lblPreviewStatus_(new QLabel(this)),
      btnOK_(new QPushButton(this)),
      btnCancel_(new QPushButton(this)) {
  setObjectName(QStringLiteral("PlugInDialog"));
  resize(760, 560);
  lblPreviewStatus_->setObjectName(QStringLiteral("lblPreviewStatus"));
  lblPreviewStatus_->setWordWrap(true);
  btnOK_->setObjectName(QStringLiteral("btnOK"));
  btnOK_->setDefault(true);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(pane_, 1);
  column->addWidget(lblPreviewStatus_);
  column->addLayout(form_);
  column->addLayout(buttons);
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &PlugInDialog::startPreview);
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

PlugInDialog::~PlugInDialog() = default;

void PlugInDialog::setPlugIn(const QString& helper, const QString& plugIn, const PlugInDescription& description,
                             const std::vector<double>& values, const Bitmap& picture) {
  // A preview of the previous plug-in is cancelled before its settings are replaced.
  if (run_) run_->cancel();
  helper_ = helper;
  plugIn_ = plugIn;
  description_ = description;
  // QFormLayout::removeRow deletes the row's widgets, so the old controls are gone before new ones
  // are made.
  clearControls();
  for (size_t i = 0; i < description_.params.size(); ++i) {
    const PlugInParam& param = description_.params[i];
    // A value missing from `values` falls back to the default, and either is clamped; with three
    // settings and two values, the third starts at its default.
    QWidget* control = makeControl(param, param.clamp(i < values.size() ? values[i] : param.defaultValue));
    control->setObjectName(QStringLiteral("PlugInParam%1").arg(i));
    controls_.push_back(control);
    QLabel* label = nullptr;
    // A check box takes the whole row and shows its name as its own text, so its label entry stays
    // null.
    if (param.kind == LUMORA_PARAM_BOOL) {
      form_->addRow(control);
    } else {
      label = new QLabel(this);
      form_->addRow(label, control);
    }
    labels_.push_back(label);
  }
  Bitmap reduced = reducedPicture(picture, kPreviewBox);
  // The preview gets the kind of picture the filter will get.
  reduced_ = picture.format() == PixelFormat::ie8g ? convertPixelFormat(reduced, PixelFormat::ie8g) : reduced;
  // The result side starts equal to the original until the first preview ends.
  pane_->setOriginal(reduced_);
  pane_->setResult(reduced_);
  retranslate();
  startPreview();
}

void PlugInDialog::clearControls() {
  while (form_->rowCount() > 0) form_->removeRow(0);
  controls_.clear();
  labels_.clear();
  tableParams_.clear();
}

QWidget* PlugInDialog::makeControl(const PlugInParam& param, double value) {
  switch (param.kind) {
    case LUMORA_PARAM_BOOL: {
      auto* box = new QCheckBox(this);
      box->setChecked(value != 0);
      connect(box, &QCheckBox::toggled, &settle_, qOverload<>(&QTimer::start));
      return box;
    }
    case LUMORA_PARAM_COLOR: {
      auto* button = new ColorButton([](TColor current) { return prompter().askColor(current); }, this);
      button->setColor(toColor(value));
      connect(button, &ColorButton::colorChanged, &settle_, qOverload<>(&QTimer::start));
      return button;
    }
    default: {
      // A deque keeps elements already handed to earlier controls in place as more are added;
      // every kind but real becomes an integer control.
      const EffectParam& table = tableParams_.emplace_back(EffectParam{
          "", param.kind == LUMORA_PARAM_REAL ? ParamType::RealDot : ParamType::Int, param.minimum, param.maximum,
          param.defaultValue, "", ""});
      auto* number = new NumberControl(table, this);
      number->setValue(value);
      connect(number, &NumberControl::changed, &settle_, qOverload<>(&QTimer::start));
      return number;
    }
  }
}

std::vector<double> PlugInDialog::values() const {
  std::vector<double> values;
  for (size_t i = 0; i < controls_.size(); ++i) {
    double value = 0;
    // Each control is one of the three kinds makeControl builds, so the fallback cast is a
    // NumberControl.
    if (auto* box = qobject_cast<QCheckBox*>(controls_[i]))
      value = box->isChecked() ? 1 : 0;
    else if (auto* button = qobject_cast<ColorButton*>(controls_[i]))
      value = fromColor(button->color());
    else
      value = static_cast<NumberControl*>(controls_[i])->value();
    values.push_back(description_.params[i].clamp(value));
  }
  return values;
}

void PlugInDialog::showEvent(QShowEvent* event) {
  // Translated on each showing, so a language change since setPlugIn takes effect.
  retranslate();
  QDialog::showEvent(event);
}

void PlugInDialog::retranslate() {
  setWindowTitle(TranslateText(description_.name));
  pane_->retranslate([](const QString& english) { return TranslateText(english); });
  for (size_t i = 0; i < controls_.size(); ++i) {
    const QString name = TranslateText(description_.params[i].name);
    if (auto* box = qobject_cast<QCheckBox*>(controls_[i])) box->setText(name);
    if (labels_[i]) labels_[i]->setText(name);
    controls_[i]->setAccessibleName(name);
    if (auto* number = qobject_cast<NumberControl*>(controls_[i])) {
      number->spinBox()->setAccessibleName(name);
      number->slider()->setAccessibleName(name);
    }
  }
  btnOK_->setText(TranslateText("OK"));
  btnCancel_->setText(TranslateText("Cancel"));
}

bool PlugInDialog::previewRunning() const { return run_ && run_->isRunning(); }

QString PlugInDialog::previewStatus() const { return lblPreviewStatus_->text(); }

void PlugInDialog::startPreview() {
  // Nothing runs before setPlugIn gave a picture.
  if (reduced_.isNull()) return;
  // Only the newest values count; a preview of the reduced copy starts again in a
  // moment, and one that hangs would otherwise hold every later one back.
  if (run_) run_->cancel();
  // Each run filters a fresh copy of the reduced picture, which previewEnded then shows.
  previewed_ = reduced_;
  run_ = std::make_unique<PlugInRun>(helper_, plugIn_);
  connect(run_.get(), &PlugInRun::finished, this, &PlugInDialog::previewEnded);
  lblPreviewStatus_->setText(TranslateText("Computing the preview..."));
  // A run that fails to start reports at once through previewEnded.
  if (!run_->startFilter(rowsOf(previewed_), values())) previewEnded();
}

void PlugInDialog::previewEnded() {
  const PlugInOutcome& outcome = run_->outcome();
  if (outcome.ok()) {
    pane_->setResult(previewed_);
    lblPreviewStatus_->clear();
  } else if (outcome.failure != PlugInFailure::Cancelled) {
    lblPreviewStatus_->setText(plugInFailureText(outcome, plugIn_));
  }
}

void PlugInDialog::done(int result) {
  // Stopped first so no new preview starts once the dialog closes, and a running one is cancelled.
  settle_.stop();
  if (run_) run_->cancel();
  QDialog::done(result);
}

}  // namespace lumo
