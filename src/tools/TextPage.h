#pragma once
// The text tool's page: the text type with its two cards, the headline's font, style,
// fill, gradient and border, which reach the selected text layers, and the formatted
// text's word and paragraph controls, which reach the text being edited (TextEditing).
// Choosing the tool takes the settings of a selected text layer first.
#include <array>
#include <functional>

#include <QObject>
#include <QStringList>

#include "engine/view/tools/TextTool.h"
#include "tools/LayerKindPage.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace lumo {

class ColorButton;
class GradientList;
class NumericEdit;
class TextEditing;
class TextLayer;
class ToolPalette;
class Workspace;

class TextPage : public QObject {
  Q_OBJECT
 public:
  TextPage(Workspace& workspace, ToolPalette& palette, QWidget* page);
  ~TextPage() override;

  TextTool& tool() { return tool_; }
  TextEditing& editing() { return *editing_; }
  // Set while the program runs the change handlers itself.
  bool pushing() const { return pushing_; }

  // The change handlers. Run by the user, they give the selected text layers the change
  // as a step; run by the program (when the tool is chosen), they only keep the setting.
  void cmbTextTypeChange();
  void cmbFontNameChange();
  void edtFontSizeChange() { edtFontSizeChange_(); }
  void btnFontStyleClick(uint8_t bit);
  void chTextFillClick();
  void btnFontColor1Change();
  void cmbFontGradientChange();
  void btnFontColor2Change();
  void edtFontBorderWidthChange() { edtFontBorderWidthChange_(); }
  void btnFontBorderColorChange();
  // Enables the headline card's controls, or disables them all while a headline is edited
  // in place; enabled, the colours and the gradient follow "Fill with:".
  void SetCardTextHeadlineControlsEnabled(bool enable);
  // Follows the topmost selected text layer when the tool is chosen.
  void copyFromSelectedLayer();
  void fillPage();

  QComboBox* cmbTextType = nullptr;
  QStackedWidget* CardPanelTextType = nullptr;
  QWidget* CardTextHeadline = nullptr;
  QWidget* CardTextFormatted = nullptr;
  QComboBox* cmbFontName = nullptr;
  NumericEdit* edtFontSize = nullptr;
  QToolButton* btnFontStyleBold = nullptr;
  QToolButton* btnFontStyleItalic = nullptr;
  QToolButton* btnFontStyleUnderline = nullptr;
  QCheckBox* chTextFill = nullptr;
  ColorButton* btnFontColor1 = nullptr;
  QWidget* lblFontGradient = nullptr;
  GradientList* cmbFontGradient = nullptr;
  ColorButton* btnFontColor2 = nullptr;
  NumericEdit* edtFontBorderWidth = nullptr;
  ColorButton* btnFontBorderColor = nullptr;
  QComboBox* cmbFormattedTextFont = nullptr;
  NumericEdit* edFormattedTextSize = nullptr;
  QToolButton* btnFormattedTextBold = nullptr;
  QToolButton* btnFormattedTextItalic = nullptr;
  QToolButton* btnFormattedTextUnderline = nullptr;
  ColorButton* btnFormattedTextColor = nullptr;
  QToolButton* btnFormattedTextAlignLeft = nullptr;
  QToolButton* btnFormattedTextAlignRight = nullptr;
  QToolButton* btnFormattedTextAlignCenter = nullptr;
  QToolButton* btnFormattedTextAlignWide = nullptr;
  QToolButton* btnFormattedTextDots = nullptr;
  QToolButton* btnFormattedTextNumbers = nullptr;
  QComboBox* cmbFormattedLineSpacing = nullptr;
  QPushButton* btnEditText = nullptr;
  QPushButton* btnTextDeselectAll = nullptr;

 private:
  void build(QWidget* page);
  // A card with the font list, the size and the three style buttons in its first rows.
  struct FontRows {
    QWidget* card;
    QGridLayout* grid;
    QComboBox* font;
    NumericEdit* size;
    std::array<QToolButton*, 3> styles;
    QHBoxLayout* styleRow;
  };
  FontRows buildFontRows(const char* cardName, const char* fontName, const char* sizeName,
                         std::array<const char*, 3> styleNames);
  QWidget* buildHeadline();
  QWidget* buildFormatted();
  // Whether a change handler acts: not while the program fills the page or the layer
  // tool is active, and for some controls only while the text tool is.
  bool handles(bool needsTextTool) const;
  // Gives every selected text layer above the background the change, as one step of the
  // run of property edits when the user made it; the program's own calls leave layers be.
  void applyToSelected(const std::function<void(TextLayer&)>& change);
  void showFillRule();

  Workspace& workspace_;
  ToolPalette& palette_;
  LayerKindPage kind_;
  TextTool tool_;
  TextEditing* editing_ = nullptr;
  bool pushing_ = false;  // the program runs the handlers
  std::function<void()> edtFontSizeChange_, edtFontBorderWidthChange_;
};

// The font names a font list offers: the system's families, and the faces that stored
// text names most ("Arial", "Arial Black"), which the renderer draws in installed
// metric-compatible families.
QStringList fontListNames();

// Chooses `name` in a font list, adding it when the system has no such face.
void selectFont(QComboBox* box, const QString& name);

}  // namespace lumo
