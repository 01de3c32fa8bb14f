/*
 * Builds the polyline page around a PolylineTool and a LayerKindPage whose filter admits only
 * polyline layers that are not paths. Each widget change first checks kind_.handles(), writes the
 * new value into the workspace's new-layer settings, then gives it to the selected polylines
 * through applyKeepingPoints. fill copies the settings into the widgets, copyFromSelectedLayer
 * copies a selected layer into the settings, and UpdatePolylineControlsEnabledState keeps the fill
 * controls usable only when closing and filling allow them. The Finish button's enabled state
 * follows the tool's creation callbacks.
 */
#include "tools/PolylinePage.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/render/VectorPoints.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "tools/GradientList.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"
#include "tools/VectorPageParts.h"

namespace lumo {

namespace {

// The editing line shared by both creation hints, placed after a newline.
QString editingHint() {
  return TranslateText("EDITING: Drag and drop points to change their position; Hold ALT to convert point to a curve.");
}

}  // namespace

QString polylineHint() {
  return TranslateText("CREATION: Click to create new point of polyline; Press ENTER to end polyline") + '\n' +
         editingHint();
}

QString pathHint() {
  return TranslateText("CREATION: Click to create new point of path; Press ENTER to end path") + '\n' + editingHint();
}

// Each selected layer's picture points are read before `change` and written back after it, so the
// points after the change equal those before. The cast relies on `kind` selecting only
// PolylineLayer layers.
void applyKeepingPoints(const LayerKindPage& kind, const std::function<void(PolylineLayer&)>& change) {
  kind.applyToSelected([&change](Layer& layer) {
    auto& polyline = static_cast<PolylineLayer&>(layer);
    const std::vector<QPointF> points = polylinePicturePoints(polyline);
    change(polyline);
    setPolylinePicturePoints(polyline, points);
  });
}

PolylinePage::PolylinePage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), kind_(workspace, palette, ToolId::Polyline, [](const Layer& l) {
        // layerAs yields null for a layer of another type, so only polylines with fIsPath false
        // pass the filter.
        const auto* polyline = layerAs<PolylineLayer>(&l);
        return polyline && !polyline->fIsPath;
      }) {
  build(page);
  kind_.connectCreation(tool_.creation);
  // A polyline begun by clicks can be finished with the button until it is complete.
  const auto newLayer = tool_.creation.newLayer;
  // The wrapper keeps whatever newLayer held after connectCreation and calls it first, so that
  // behaviour is kept; assigning newLayer after this point would replace the wrapper.
  tool_.creation.newLayer = [this, newLayer](int index) {
    newLayer(index);
    // Freehand input leaves Finish disabled; only a click-made polyline can be finished with the
    // button.
    if (tool_.input == PolylineTool::Input::Click) btnFinish1->setEnabled(true);
  };
  // Finishing or cancelling the polyline disables Finish again.
  tool_.creation.created = [this](int) { btnFinish1->setEnabled(false); };
  tool_.creation.cancelled = [this] { btnFinish1->setEnabled(false); };
  // Stores the width for new polylines and sets fBorderWidth on the selected ones; skipped when
  // kind_.handles() is false.
  borderChange_ = onNumericChange(EdPolylineBorderWidth, workspace, [this] { return kind_.handles(); }, [this](int v) {
    kind_.workspace().settings().layers.fCurrentPolylineBorderWidth = v;
    applyToPolylines([v](PolylineLayer& l) { l.fBorderWidth = v; });
  });
  connect(cmbPolylineType, &QComboBox::currentIndexChanged, this, &PolylinePage::cmbPolylineTypeChange);
  connect(btnPolylineBorderColor, &ColorButton::colorChanged, this, &PolylinePage::btnPolylineBorderColorChange);
  connect(chPolylineClosed, &QCheckBox::toggled, this, &PolylinePage::chPolylineClosedClick);
  connect(chPolylineFill, &QCheckBox::toggled, this, &PolylinePage::chPolylineFillClick);
  connect(btnPolylineFillColor1, &ColorButton::colorChanged, this, &PolylinePage::btnPolylineFillColor1Change);
  connect(btnPolylineFillColor2, &ColorButton::colorChanged, this, &PolylinePage::btnPolylineFillColor2Change);
  connect(cmbPolylineFillGradient, &QComboBox::currentIndexChanged, this, &PolylinePage::cmbPolylineFillGradientChange);
  connect(btnFinish1, &QPushButton::clicked, this, &PolylinePage::btnFinish1Click);
  connect(btnPolylineDeselectAll, &QPushButton::clicked, this, [this] { kind_.deselectAll(); });
  palette.setSteps(ToolId::Polyline,
                   {.copyFromSelectedLayer = [this] { copyFromSelectedLayer(); },
                    .fillPage = [this] { fill(); },
                    .configureView =
                        [this](VersionView& view) {
                          // Finish starts disabled each time the tool is set on a view; newLayer
                          // enables it once a click polyline begins.
                          btnFinish1->setEnabled(false);
                          // Stored method 0 means clicks and any other value freehand; `click`
                          // also decides whether the view shows the hint, as in
                          // cmbPolylineTypeChange.
                          const bool click = kind_.workspace().settings().fCurrentPolylineInputMethod == 0;
                          tool_.input = click ? PolylineTool::Input::Click : PolylineTool::Input::Freehand;
                          kind_.showTool(view, tool_, polylineHint(), click);
                        }});
}

void PolylinePage::build(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  cmbPolylineType = listOf(page, "cmbPolylineType", {"Click for new point", "Freehand drawing"});
  setAccessibleKey(cmbPolylineType, "Type:");
  labelledRow(grid, 0, "Type:", cmbPolylineType);
  btnPolylineBorderColor = pageColourButton(page, "btnPolylineBorderColor");
  labelledRow(grid, 1, "Border color:", btnPolylineBorderColor);
  EdPolylineBorderWidth = addNumericEdit(grid, 2, "EdPolylineBorderWidth", kind_.workspace());
  chPolylineClosed = captioned(new QCheckBox(page), "Closed");
  chPolylineClosed->setObjectName("chPolylineClosed");
  grid->addWidget(chPolylineClosed, 3, 0, 1, 3);
  // The fill check box, start colour, gradient list and end colour are laid out from grid row 4
  // on; the returned widgets and labels are kept for the enabled-state updates.
  const FillRows fill =
      fillRows(grid, 4, {"chPolylineFill", "btnPolylineFillColor1", "cmbPolylineFillGradient", "btnPolylineFillColor2"});
  chPolylineFill = fill.fill, btnPolylineFillColor1 = fill.colour, btnPolylineFillColor2 = fill.endColour;
  cmbPolylineFillGradient = fill.gradient, lbPolylineFillGradient = fill.gradientLabel, lbPolylineEndColor = fill.endLabel;
  btnFinish1 = pageButton(page, "btnFinish1", "Finish");
  btnFinish1->setEnabled(false);
  layout->addWidget(btnFinish1);
  btnPolylineDeselectAll = pageButton(page, "btnPolylineDeselectAll", "Deselect All");
  layout->addWidget(btnPolylineDeselectAll);
  wrapLabels(grid);
  layout->addStretch();
}

void PolylinePage::copyFromSelectedLayer() {
  const auto* polyline = static_cast<const PolylineLayer*>(kind_.selectedLayer());
  if (!polyline) return;
  MainSettings& settings = kind_.workspace().settings();
  NewLayerSettings& s = settings.layers;
  // The input method is reset to clicks whatever way the layer was drawn.
  settings.fCurrentPolylineInputMethod = 0;
  // Counted as filled only when the opacity is exactly 1.0; chPolylineFillClick writes only 1.0 or
  // 0.0, so any other opacity reads as unfilled.
  s.fCurrentPolylineFilledByColor = polyline->fFillOpacity == 1.0;
  s.fCurrentPolylineClosed = polyline->fPolylineClosed;
  s.fCurrentPolylineGradient = polyline->fFillGradient;
  s.fCurrentPolylineColor1 = polyline->fFillColor;
  s.fCurrentPolylineColor2 = polyline->fFillColor2;
  s.fCurrentPolylineBorderWidth = polyline->fBorderWidth;
  s.fCurrentPolylineBorderColor = polyline->fBorderColor;
}

void PolylinePage::fill() {
  const MainSettings& settings = kind_.workspace().settings();
  const NewLayerSettings& s = settings.layers;
  // The stored method is clamped to the two list entries: a stored 5 selects index 1, freehand.
  cmbPolylineType->setCurrentIndex(std::clamp(settings.fCurrentPolylineInputMethod, 0, 1));
  btnPolylineBorderColor->setColor(s.fCurrentPolylineBorderColor);
  EdPolylineBorderWidth->setText(QString::number(s.fCurrentPolylineBorderWidth));
  chPolylineClosed->setChecked(s.fCurrentPolylineClosed);
  chPolylineFill->setChecked(s.fCurrentPolylineFilledByColor);
  btnPolylineFillColor1->setColor(s.fCurrentPolylineColor1);
  btnPolylineFillColor2->setColor(s.fCurrentPolylineColor2);
  // The stored gradient is clamped to the list: a value past the end selects the last entry.
  cmbPolylineFillGradient->setCurrentIndex(
      std::clamp(int(s.fCurrentPolylineGradient), 0, cmbPolylineFillGradient->count() - 1));
  // The gradient list is given the two fill colours.
  cmbPolylineFillGradient->setColours(s.fCurrentPolylineColor1, s.fCurrentPolylineColor2);
  UpdatePolylineControlsEnabledState();
}

void PolylinePage::UpdatePolylineControlsEnabledState() {
  // Filling needs a closed polyline and the end colour needs a gradient: with Closed unchecked,
  // every fill control is disabled even if Fill stays checked; with gradient index 0 only the end
  // colour and its label are disabled.
  const bool closed = chPolylineClosed->isChecked(), filled = closed && chPolylineFill->isChecked();
  const bool gradient = filled && cmbPolylineFillGradient->currentIndex() != 0;
  chPolylineFill->setEnabled(closed);
  btnPolylineFillColor1->setEnabled(filled);
  lbPolylineFillGradient->setEnabled(filled);
  cmbPolylineFillGradient->setEnabled(filled);
  lbPolylineEndColor->setEnabled(gradient);
  btnPolylineFillColor2->setEnabled(gradient);
}

// Every property change goes through here, so the enabled state is refreshed after each one.
void PolylinePage::applyToPolylines(const std::function<void(PolylineLayer&)>& change) {
  applyKeepingPoints(kind_, change);
  UpdatePolylineControlsEnabledState();
}

void PolylinePage::cmbPolylineTypeChange() {
  // currentIndex is -1 while the list has no current item; that case changes nothing.
  if (!kind_.handles() || cmbPolylineType->currentIndex() < 0) return;
  const int method = cmbPolylineType->currentIndex();
  kind_.workspace().settings().fCurrentPolylineInputMethod = method;
  // Any polyline in progress is cancelled before the input method switches.
  tool_.cancel();
  tool_.input = method == 0 ? PolylineTool::Input::Click : PolylineTool::Input::Freehand;
  // The hint is shown only for click input and only when this page's tool is on the active view.
  if (VersionView* view = kind_.workspace().ActiveImageEnView(); view && view->tool() == &tool_) view->setShowHint(method == 0);
}

void PolylinePage::btnPolylineBorderColorChange() {
  if (!kind_.handles()) return;
  const TColor c = btnPolylineBorderColor->color();
  kind_.workspace().settings().layers.fCurrentPolylineBorderColor = c;
  applyToPolylines([c](PolylineLayer& l) { l.fBorderColor = c; });
}

void PolylinePage::chPolylineClosedClick() {
  // The enabled state is updated before the handles() check, so the widgets follow the box even
  // while changes are not applied.
  UpdatePolylineControlsEnabledState();
  if (!kind_.handles()) return;
  const bool closed = chPolylineClosed->isChecked();
  kind_.workspace().settings().layers.fCurrentPolylineClosed = closed;
  applyToPolylines([closed](PolylineLayer& l) { l.fPolylineClosed = closed; });
}

void PolylinePage::chPolylineFillClick() {
  UpdatePolylineControlsEnabledState();
  if (!kind_.handles()) return;
  const bool filled = chPolylineFill->isChecked();
  kind_.workspace().settings().layers.fCurrentPolylineFilledByColor = filled;
  // Filling maps to an opacity of 1.0 and unfilling to 0.0.
  applyToPolylines([filled](PolylineLayer& l) { l.fFillOpacity = filled ? 1.0 : 0.0; });
}

void PolylinePage::btnPolylineFillColor1Change() {
  if (!kind_.handles()) return;
  NewLayerSettings& s = kind_.workspace().settings().layers;
  s.fCurrentPolylineColor1 = btnPolylineFillColor1->color();
  // The gradient list is refreshed with both current fill colours before the layers change.
  cmbPolylineFillGradient->setColours(s.fCurrentPolylineColor1, s.fCurrentPolylineColor2);
  applyToPolylines([c = s.fCurrentPolylineColor1](PolylineLayer& l) { l.fFillColor = c; });
}

void PolylinePage::btnPolylineFillColor2Change() {
  if (!kind_.handles()) return;
  NewLayerSettings& s = kind_.workspace().settings().layers;
  s.fCurrentPolylineColor2 = btnPolylineFillColor2->color();
  cmbPolylineFillGradient->setColours(s.fCurrentPolylineColor1, s.fCurrentPolylineColor2);
  applyToPolylines([c = s.fCurrentPolylineColor2](PolylineLayer& l) { l.fFillColor2 = c; });
}

void PolylinePage::cmbPolylineFillGradientChange() {
  UpdatePolylineControlsEnabledState();
  if (!kind_.handles() || cmbPolylineFillGradient->currentIndex() < 0) return;
  // The index is stored as uint8_t, the type of the layer's fFillGradient.
  const auto gradient = uint8_t(cmbPolylineFillGradient->currentIndex());
  kind_.workspace().settings().layers.fCurrentPolylineGradient = gradient;
  applyToPolylines([gradient](PolylineLayer& l) { l.fFillGradient = gradient; });
}

void PolylinePage::btnFinish1Click() {
  // The button is disabled here as well as by the created callback.
  tool_.finish();
  btnFinish1->setEnabled(false);
}

}  // namespace lumo
