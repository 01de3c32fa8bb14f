/*
 * Builds the ruler tool's page, with one list for what to measure and one for the units, and keeps
 * the ruler tool's options in step with both. The constructor lays out the labels and lists,
 * connects index changes to the two handlers, and registers three palette steps: filling the page
 * from the stored ruler type, giving a view the tool with a crosshair, and pushing the page's
 * settings by running both handlers. Each handler rebuilds the whole option set through
 * shownOptions, so type, unit and resolution reach the tool together.
 */
#include "tools/RulerPage.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "settings/MainSettings.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

RulerPage::RulerPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  // shownOptions casts each item's index straight to RulerType and MeasureUnit, so the order of
  // both lists must match those enums.
  cmbRulerType = listOf(page, "cmbRulerType", {"Length", "Area", "Circle", "Angle"});
  cmbMeasureUnits = listOf(page, "cmbMeasureUnits", {"Pixels", "MM", "CM", "Inches"});
  auto* typeLabel = captioned(new QLabel(page), "Measure:");
  auto* unitsLabel = captioned(new QLabel(page), "Units:");
  typeLabel->setBuddy(cmbRulerType);
  unitsLabel->setBuddy(cmbMeasureUnits);
  setAccessibleKey(cmbRulerType, "Measure:");
  setAccessibleKey(cmbMeasureUnits, "Units:");
  for (QWidget* w : std::initializer_list<QWidget*>{typeLabel, cmbRulerType, unitsLabel, cmbMeasureUnits})
    layout->addWidget(w);
  layout->addStretch();

  connect(cmbRulerType, &QComboBox::currentIndexChanged, this, &RulerPage::cmbRulerTypeChange);
  connect(cmbMeasureUnits, &QComboBox::currentIndexChanged, this, &RulerPage::cmbMeasureUnitsChange);
  // The stored ruler index is clamped to 0..3, the four items of the type list, so a saved 7 shows
  // "Angle" and a negative value shows "Length".
  palette.setSteps(ToolId::Ruler,
                   {.fillPage = [this] { cmbRulerType->setCurrentIndex(std::clamp(workspace_.settings().fCurrentRuler, 0, 3)); },
                    .configureView =
                        [this](VersionView& view) {
                          // The options are set before the tool goes to the view, so the view
                          // starts with the current type, unit and resolution.
                          tool_.setOptions(shownOptions());
                          palette_.setViewTool(view, tool_,
                                               {.cursor = crCrosshair, .autoCursors = true, .menus = ievEditing | ievSelection},
                                               false);
                        },
                    .pushSettings =
                        [this] {
                          cmbRulerTypeChange();
                          cmbMeasureUnitsChange();
                        }});
}

RulerOptions RulerPage::shownOptions() const {
  RulerOptions options;
  // currentIndex is -1 when nothing is chosen; max(0, ...) turns that into the first type and the
  // first unit.
  options.type = RulerType(std::max(0, cmbRulerType->currentIndex()));
  options.unit = MeasureUnit(std::max(0, cmbMeasureUnits->currentIndex()));
  // With no active version the dpi keeps RulerOptions' default; otherwise the version's horizontal
  // and vertical DPI are passed as doubles.
  if (const VersionModel* version = workspace_.activeVersion())
    options.dpi = Resolution{double(version->version().IO.DpiX), double(version->version().IO.DpiY)};
  return options;
}

void RulerPage::cmbRulerTypeChange() {
  // While the workspace's SkipChangeEvent is set the change is ignored, and neither the setting
  // nor the tool is touched.
  if (workspace_.SkipChangeEvent) return;
  // Only the type is kept in the settings, and fillPage reads it back; the units are not stored.
  workspace_.settings().fCurrentRuler = std::max(0, cmbRulerType->currentIndex());
  tool_.look.cursor = crCrosshair;
  tool_.setOptions(shownOptions());
}

void RulerPage::cmbMeasureUnitsChange() {
  if (workspace_.SkipChangeEvent) return;
  tool_.setOptions(shownOptions());
}

}  // namespace lumo
