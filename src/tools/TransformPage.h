#pragma once
// The right panel's "Transform" page: one button for each of the layer transform
// commands, showing the command's caption as its hint and enabled as the command is.
class QWidget;

namespace lumo {

class MainActions;

// Fills `page` with the buttons and lets each run its command.
void addTransformPageButtons(QWidget* page, const MainActions& actions);
// The hints, in the current language.
void translateTransformPageButtons(QWidget* page, const MainActions& actions);

}  // namespace lumo
