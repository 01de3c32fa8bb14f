/*
 * Builds the colour picker's page. It shows the picked colour, which is the brush colour shared
 * with the brush page, and a replace group that swaps one colour for another in the current image
 * layer. The replace controls are enabled only while "Replace With" is checked. Pressing Replace
 * parses the tolerance, calls RasterizeBeforeProcessing, and runs the replacement inside a history
 * transaction that is committed only when some area changed.
 */
#include "tools/ColorPickerPage.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/Rasterize.h"
#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/effects/ColourHandOver.h"
#include "engine/paint/ColourPick.h"
#include "engine/view/ToolCursors.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

// Text that is not a number, or is not finite, gives no value. Otherwise the percent is clamped to
// 0–100 and scaled to 0–255: " 50 " gives 127.5, which rounds to the even 128; 150 gives 255; and
// -3 gives 0.
std::optional<int> replaceTolerance(const QString& text) {
  bool ok = false;
  const double t = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(t)) return std::nullopt;
  // × 255 / 100 rather than × 2.55, which is not exact in binary: 50 gives 127.5.
  return int(std::nearbyint(std::clamp(t, 0.0, 100.0) * 255.0 / 100.0));
}

ColorPickerPage::ColorPickerPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto askColour = [](TColor current) { return prompter().askColor(current); };
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  btnColorPickerColorPicker = new ColorButton(askColour, page);
  btnColorPickerColorPicker->setObjectName("btnColorPickerColorPicker");
  setHintKey(btnColorPickerColorPicker, "Select a color for the brush");
  auto* colourLabel = captioned(new QLabel(page), "Color:");
  colourLabel->setBuddy(btnColorPickerColorPicker);
  grid->addWidget(colourLabel, 0, 0);
  grid->addWidget(btnColorPickerColorPicker, 0, 1);
  chReplaceColor = captioned(new QCheckBox(page), "Replace With:");
  chReplaceColor->setObjectName("chReplaceColor");
  colbtnColorToReplace = new ColorButton(askColour, page);
  colbtnColorToReplace->setObjectName("colbtnColorToReplace");
  setHintKey(colbtnColorToReplace, "Select a color for the brush");
  grid->addWidget(chReplaceColor, 1, 0);
  grid->addWidget(colbtnColorToReplace, 1, 1);
  auto* tolerance = new QGridLayout;
  layout->addLayout(tolerance);
  edReplaceTolerance = addNumericEdit(tolerance, 0, "edReplaceTolerance", workspace);
  // The tolerance starts at 0 percent.
  edReplaceTolerance->setText(QStringLiteral("0"));
  // The label and the tool button come from the row that addNumericEdit built, at columns 0 and 2;
  // they are enabled and disabled together with the other replace controls.
  lblReplaceTolerance = qobject_cast<QLabel*>(tolerance->itemAtPosition(0, 0)->widget());
  lblReplaceTolerance->setObjectName("lblReplaceTolerance");
  SpeedButton55 = qobject_cast<QToolButton*>(tolerance->itemAtPosition(0, 2)->widget());
  btnReplaceColorOK = captioned(new QPushButton(page), "Replace");
  btnReplaceColorOK->setObjectName("btnReplaceColorOK");
  layout->addWidget(btnReplaceColorOK);
  layout->addStretch();
  // This runs once, before the connections are made, so that the replace controls start in the
  // checkbox's state.
  chReplaceColorClick();

  connect(btnColorPickerColorPicker, &ColorButton::colorChanged, this, &ColorPickerPage::btnColorPickerColorPickerChange);
  connect(chReplaceColor, &QCheckBox::toggled, this, &ColorPickerPage::chReplaceColorClick);
  connect(btnReplaceColorOK, &QPushButton::clicked, this, &ColorPickerPage::btnReplaceColorOKClick);
  palette.setSteps(ToolId::ColorPicker,
                   {.fillPage = [this] { btnColorPickerColorPicker->setColor(workspace_.settings().fCurrentBrushColor); },
                    .configureView =
                        [this](VersionView& view) {
                          palette_.setViewTool(view, tool_,
                                               {.cursor = crCrosshair, .autoCursors = true, .menus = ievEditing | ievSelection},
                                               false);
                        },
                    .pushSettings = [this] { chReplaceColorClick(); }});
}

void ColorPickerPage::btnColorPickerColorPickerChange() {
  // This writes the brush colour shared with the brush page; unlike the brush page's handlers, it
  // does not check the layer tool.
  if (workspace_.SkipChangeEvent) return;
  workspace_.settings().fCurrentBrushColor = btnColorPickerColorPicker->color();
}

void ColorPickerPage::chReplaceColorClick() {
  const bool on = chReplaceColor->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{colbtnColorToReplace, lblReplaceTolerance, edReplaceTolerance,
                                                    SpeedButton55, btnReplaceColorOK})
    w->setEnabled(on);
}

void ColorPickerPage::btnReplaceColorOKClick() {
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view) return;
  const std::optional<int> tolerance = replaceTolerance(edReplaceTolerance->text());
  // A tolerance that is not a number shows an error quoting the text and stops before anything is
  // changed.
  if (!tolerance) {
    ShowTranslatedMessage(formatText(TranslateText("'%s' is not a valid floating point value."), {edReplaceTolerance->text()}),
                          MessageKind::Error, mbOK);
    return;
  }
  VersionModel& version = view->model();
  // The layer is made raster first, and a false result stops the replacement.
  if (!RasterizeBeforeProcessing(version, true)) return;
  const int index = version.layers().currentIndex();
  // The current index is checked against the layer count; a layer that is not an image, or an
  // empty bitmap, ends the call before any transaction is started.
  auto* image = index >= 0 && index < version.layers().count() ? layerAs<ImageLayer>(&version.layers().at(index)) : nullptr;
  if (!image || image->bitmap.isNull()) return;
  // The transaction covers only the current layer and grows with each area that replaceColour
  // reports.
  History::Transaction change = version.begin(TranslateText("Replace Color"), StepKind::Region, {index});
  // The replacement colour is converted for the current colour mode before it enters the image,
  // while the colour to find is used as picked.
  const TColor to = colourEnteringImage(colbtnColorToReplace->color(), CurrentColorMode());
  const QRect changed = replaceColour(*image, btnColorPickerColorPicker->color(), to, *tolerance,
                                      [&change](const QRect& area) { change.grow(area); });
  // When no area changed, the transaction is cancelled rather than committed.
  if (changed.isEmpty()) change.cancel();
  else change.commit();
}

}  // namespace lumo
