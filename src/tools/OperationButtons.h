#pragma once
// The "OK" and "Cancel" buttons of a page whose tool runs an operation on the view (a
// crop, a warp): side by side at the end of `layout`, disabled until the view reports
// that the operation started (ToolPalette::ImageEnUserInteraction).
#include <utility>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace lumo {

std::pair<QPushButton*, QPushButton*> addOperationButtons(QWidget* page, QBoxLayout* layout, const char* okName,
                                                          const char* cancelName);

}  // namespace lumo
