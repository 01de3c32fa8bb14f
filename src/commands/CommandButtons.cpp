/*
 * Builds the right panel's two button pages from the command table in a grid of five columns. Each
 * button is named after its table row and shows the SVG of that name from the library's resources.
 * bindCommandButtons and translateCommandButtons later find the buttons by those names under the
 * window and pair each with its action. The pages must therefore be filled before binding, and a
 * button or action that is not found is skipped.
 */
#include "commands/CommandButtons.h"

#include <QAction>
#include <QGridLayout>
#include <QIcon>
#include <QToolButton>

#include "core/MainActions.h"
#include "commands/ImageCommandTable.h"
#include "settings/Translation.h"

// The button pictures live in this library's resources.
static void initCommandResources() { Q_INIT_RESOURCE(commands); }

namespace lumo {
namespace {

constexpr int kColumns = 5;
constexpr int kButtonSize = 44;

void addButtons(QWidget* page, std::span<const CommandButton> buttons) {
  initCommandResources();
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(6, 8, 6, 8);
  grid->setSpacing(4);
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto* button = new QToolButton(page);
    button->setObjectName(buttons[i].name);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(26, 26));
    button->setIcon(QIcon(QStringLiteral(":/commands/%1.svg").arg(QLatin1String(buttons[i].name))));
    // Buttons fill the grid row by row: button 7 goes to row 1, column 2.
    grid->addWidget(button, int(i) / kColumns, int(i) % kColumns);
  }
  // The extra stretching row below the grid and column to its right keep the buttons packed into
  // the top-left corner.
  grid->setRowStretch(grid->rowCount(), 1);
  grid->setColumnStretch(kColumns, 1);
}

template <class Each>
void forEachButton(QWidget* window, const MainActions& actions, Each each) {
  for (auto buttons : {colorsPageButtons(), filtersPageButtons()})
    for (const CommandButton& row : buttons) {
      auto* button = window->findChild<QToolButton*>(row.name);
      QAction* command = actions.action(row.action);
      if (button && command) each(button, command);
    }
}

}  // namespace

void addColorsPageButtons(QWidget* page) { addButtons(page, colorsPageButtons()); }
void addFiltersPageButtons(QWidget* page) { addButtons(page, filtersPageButtons()); }

void bindCommandButtons(QWidget* window, const MainActions& actions) {
  forEachButton(window, actions, [](QToolButton* button, QAction* command) {
    QObject::connect(button, &QToolButton::clicked, command, &QAction::trigger);
  });
}

void translateCommandButtons(QWidget* window, const MainActions& actions) {
  forEachButton(window, actions, [&actions](QToolButton* button, QAction* command) {
    // The caption is translated from its English form on each call, so calling this again after a
    // language change refreshes the hints.
    const QString caption = TranslateText(actions.englishCaption(command));
    button->setToolTip(caption);
    button->setAccessibleName(caption);
  });
}

}  // namespace lumo
