#pragma once
// The buttons of the right panel's "Colors" and "Filters" pages. Each runs its command
// and shows the command's caption as its hint; enabling is the window's (the buttons'
// rule differs from their commands').
class QWidget;

namespace lumo {

class MainActions;

// Fills the two pages with their ten buttons each.
void addColorsPageButtons(QWidget* page);
void addFiltersPageButtons(QWidget* page);
// Lets every button of `window` run its command.
void bindCommandButtons(QWidget* window, const MainActions& actions);
// The hints, in the current language.
void translateCommandButtons(QWidget* window, const MainActions& actions);

}  // namespace lumo
