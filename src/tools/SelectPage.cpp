/*
 * Builds the select tool's page, with a selection type list, a tolerance edit and three buttons,
 * and wires them to the select tool and the workspace. A change of type sets the tool's mode and
 * its hint. The tolerance edit feeds the tool through onNumericChange. Deselect clears the active
 * view's selection, and the other two buttons trigger workspace actions by name. A finished
 * selection, passed through selectionMade, is stored only on an active view that uses this tool.
 * The palette steps give the view the tool and replay both handlers.
 */
#include "tools/SelectPage.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MainActions.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "settings/Translation.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

// Index of "Magic Wand" in the type list and the highest mode the list can give, so it must follow
// the list's order.
constexpr int kMagicWandItem = 4;

QPushButton* pageButton(QWidget* page, QVBoxLayout* layout, const char* name, const char* caption) {
  auto* button = captioned(new QPushButton(page), caption);
  button->setObjectName(name);
  layout->addWidget(button);
  return button;
}

}  // namespace

SelectPage::SelectPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  cmbSelectTool = listOf(page, "cmbSelectTool",
                         {"Rectangular selection", "Polygonal selection", "Elliptical selection", "Lasso selection",
                          "Magic Wand"});
  setAccessibleKey(cmbSelectTool, "Type:");
  auto* typeLabel = captioned(new QLabel(page), "Type:");
  typeLabel->setBuddy(cmbSelectTool);
  layout->addWidget(typeLabel);
  layout->addWidget(cmbSelectTool);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  edtSelect_Tolerance = addNumericEdit(grid, 0, "edtSelect_Tolerance", workspace);
  edtSelect_Tolerance->setText("15");
  // The widget addNumericEdit left in column 0 of row 0 is the edit's label, and it gets its own
  // object name here.
  grid->itemAtPosition(0, 0)->widget()->setObjectName("lblSelect_Tolerance");
  btnDeselect = pageButton(page, layout, "btnDeselect", "Deselect");
  setHintKey(btnDeselect, "Clear your selection");
  btnDetectSelect = pageButton(page, layout, "btnDetectSelect", "Detect Object");
  btnCropToSelection = pageButton(page, layout, "btnCropToSelection", "Crop to Selection");
  layout->addStretch();

  // Each accepted number goes straight to the tool's tolerance; the returned callback is what
  // edtSelect_ToleranceChange runs.
  toleranceChange_ = onNumericChange(edtSelect_Tolerance, workspace, {}, [this](int v) { tool_.setTolerance(v); });
  connect(cmbSelectTool, &QComboBox::currentIndexChanged, this, &SelectPage::cmbSelectToolChange);
  connect(btnDeselect, &QPushButton::clicked, this, [this] {
    // Without an active view nothing is cleared, but the button status is still refreshed.
    if (VersionView* view = workspace_.ActiveImageEnView()) removeSelection(view->model());
    workspace_.UpdateButtonStatus();
  });
  // The action is looked up by name on each click, not when the button is connected.
  auto runs = [this](QPushButton* button, const char* command) {
    connect(button, &QPushButton::clicked, this, [this, command] { workspace_.actions().action(command)->trigger(); });
  };
  runs(btnDetectSelect, "ActionDetectObject");
  runs(btnCropToSelection, "ActionCropToSelection");
  tool_.selectionMade = [this](SelectionMask selection) {
    // The selection is dropped when there is no active view or when that view's tool is not this
    // one.
    if (VersionView* view = workspace_.ActiveImageEnView(); view && view->tool() == &tool_)
      view->model().setSelection(std::move(selection));
    // The button status is refreshed even when the selection was dropped.
    workspace_.UpdateButtonStatus();
  };
  palette.setSteps(ToolId::Select, {.configureView =
                                        [this](VersionView& view) {
                                          palette_.setViewTool(view, tool_,
                                                               {.cursor = crCrosshair, .autoCursors = true,
                                                                .menus = ievEditing | ievSelection},
                                                               false);
                                        },
                                    .pushSettings =
                                        [this] {
                                          cmbSelectToolChange();
                                          edtSelect_ToleranceChange();
                                        }});
}

bool SelectPage::magicWandChosen() const { return cmbSelectTool->currentIndex() == kMagicWandItem; }

void SelectPage::cmbSelectToolChange() {
  // The clamp maps -1 (nothing chosen) to the first mode and caps the index at the magic wand.
  tool_.setMode(SelectMode(std::clamp(cmbSelectTool->currentIndex(), 0, kMagicWandItem)));
  VersionView* view = workspace_.ActiveImageEnView();
  // While this tool is in the view, its menus shrink to selection only; configureView had given it
  // editing and selection.
  if (view && view->tool() == &tool_) tool_.look.menus = ievSelection;
  workspace_.UpdateButtonStatus();
  // The magic wand gets three translated hint lines joined by newlines; any other type gets an
  // empty hint.
  tool_.look.hint = magicWandChosen() ? TranslateText("Click to select a color block") + '\n' +
                                            TranslateText("(Shift-click to expand selection)") + '\n' +
                                            TranslateText("(Ctrl-click to reduce selection)")
                                      : QString();
  if (view && view->tool() == &tool_) {
    // Whether the hint shows follows the tolerance edit's enabled state, not magicWandChosen
    // itself.
    view->setShowHint(edtSelect_Tolerance->isEnabled());
    // The view is told after the menus and hint change, so it picks up the new look.
    view->toolLookChanged();
  }
}

}  // namespace lumo
