/*
 * Builds a grid of icon buttons on a page, one for each layer transform command, and binds each to
 * its action by name. A click triggers the action, and the button's enabled state follows the
 * action's. The hints come from the actions' translated English captions. They are set by a
 * separate function, so a change of language can refresh them without rebuilding the grid.
 */
#include "tools/TransformPage.h"

#include <QAction>
#include <QGridLayout>
#include <QIcon>
#include <QToolButton>

#include "core/MainActions.h"
#include "settings/Translation.h"
#include "tools/ToolTable.h"

namespace lumo {

namespace {

// Each pair is the button's object name, which also names its icon file, and the command name that
// is looked up in the actions.
constexpr std::pair<const char*, const char*> kButtons[] = {
    {"btnFlipHor", "ActionLayerTransform_FlipHorizontally"},
    {"btnFlipVert", "ActionLayerTransform_FlipVertically"},
    {"btnRotateRight", "ActionLayerTransform_Rotate90"},
    {"btnRotateLeft", "ActionLayerTransform_Rotate90Back"},
    {"btnRotateEdit", "ActionLayerTransform_RotateSetAngle"},
    {"btnResize", "ActionLayerTransform_Resize"},
    {"btnCrop", "ActionLayerTransform_Crop"},
    {"btnWarp", "ActionLayerTransform_Warp"},
    {"btnPerspective", "ActionLayerTransform_Perspective"},
    {"btnRoundCorners", "ActionLayerTransform_RoundCorners"},
};
// Ten buttons in five columns give two rows; for example, button 7 goes to row 1, column 2.
constexpr int kColumns = 5, kButtonSize = 44;

}  // namespace

void addTransformPageButtons(QWidget* page, const MainActions& actions) {
  initToolIcons();
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(6, 8, 6, 8);
  grid->setSpacing(4);
  int at = 0;
  for (const auto& [name, command] : kButtons) {
    auto* button = new QToolButton(page);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(26, 26));
    button->setIcon(QIcon(QStringLiteral(":/tools/%1.svg").arg(QLatin1String(name))));
    if (QAction* action = actions.action(command)) {
      QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
      // The button is the connection's context, so the update stops when the button is destroyed.
      QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
      button->setEnabled(action->isEnabled());
    }
    grid->addWidget(button, at / kColumns, at % kColumns);
    ++at;
  }
  // Stretch in the row and the column past the last buttons keeps the grid packed into the top
  // left corner.
  grid->setRowStretch(grid->rowCount(), 1);
  grid->setColumnStretch(kColumns, 1);
  translateTransformPageButtons(page, actions);
}

void translateTransformPageButtons(QWidget* page, const MainActions& actions) {
  for (const auto& [name, command] : kButtons) {
    // Buttons are found by object name; a name with no button or no action is skipped.
    auto* button = page->findChild<QToolButton*>(name);
    QAction* action = actions.action(command);
    if (!button || !action) continue;
    const QString caption = TranslateText(actions.englishCaption(action));
    button->setToolTip(caption);
    button->setAccessibleName(caption);
  }
}

}  // namespace lumo
