#pragma once
// The retouch tool's page: the type of retouching with one card of numbers for each of
// the 13 types, and the dab's shape, size and feathering common to them all. Each number
// is stored as typed and given to the tool as its type takes it (a blur of 10 is 1.0
// pixels).
#include <array>
#include <functional>
#include <vector>

#include <QObject>

#include "engine/view/tools/RetouchTool.h"

class QComboBox;
class QStackedWidget;
class QWidget;

namespace lumo {

class NumericEdit;
class ToolPalette;
class Workspace;

// The number of retouch types, and so of cards.
inline constexpr int kRetouchTypeCount = 13;

class RetouchPage : public QObject {
  Q_OBJECT
 public:
  RetouchPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void cmbRetouchToolChange();
  void cmbRetouchShapeChange();
  void edtRetouch_WidthChange() { widthChange_(); }
  void edtRetouch_HeightChange() { heightChange_(); }
  void edtRetouch_FeatheringChange() { featheringChange_(); }
  // The edit box of a card by its name ("edtRetouch_BlurRadius"); null when none.
  NumericEdit* cardEdit(const QString& name) const;
  RetouchTool& tool() { return tool_; }

  QComboBox* cmbRetouchTool = nullptr;
  QComboBox* cmbRetouchShape = nullptr;
  NumericEdit* edtRetouch_Width = nullptr;
  NumericEdit* edtRetouch_Height = nullptr;
  NumericEdit* edtRetouch_Feathering = nullptr;
  QStackedWidget* CardPanelRetouchSettings = nullptr;

 private:
  struct CardEdit {
    NumericEdit* edit;
    int row;  // in the table of the cards' numbers
    std::function<void()> change;
  };
  bool handles() const;
  void buildCards(QWidget* page);
  // Gives the tool the setting of row `row`, scaled; raises a value that must be positive.
  void applyRow(int row);
  void pushCommonSettings();

  Workspace& workspace_;
  ToolPalette& palette_;
  RetouchTool tool_{QStringLiteral("Retouch")};
  std::vector<CardEdit> cardEdits_;  // card by card, in card order
  std::function<void()> widthChange_, heightChange_, featheringChange_;
};

}  // namespace lumo
