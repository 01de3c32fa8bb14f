#pragma once
// Editing text in place from the text page: the hand-over when the view opens or closes
// its editor over a text layer, "Edit..." / "End Editing", and the formatted card, which
// follows the word and paragraph at the caret of the rich-text editor and gives the
// selected words and the paragraph its changes. Without an editor the formatted controls
// only keep their setting, which new formatted text takes.
#include <functional>

#include <QObject>
#include <QPointer>
#include <QTextEdit>

class QTextCharFormat;

namespace lumo {

class InPlaceTextEditor;
class TextPage;
class ToolPalette;
class Workspace;

class TextEditing : public QObject {
  Q_OBJECT
 public:
  TextEditing(Workspace& workspace, ToolPalette& palette, TextPage& page);

  // The view's text-editor events.
  void ImageEnActivateTextEditor(int layer, InPlaceTextEditor& editor);
  void ImageEnDeactivateTextEditor(int layer, InPlaceTextEditor& editor);
  void CurrentRichEditClick() { RichEditorTextValuesToCurrentFormattedTextValues(); }
  void CurrentRichKeyUp() { RichEditorTextValuesToCurrentFormattedTextValues(); }
  // The word and paragraph at the caret into the formatted settings and onto the card.
  void RichEditorTextValuesToCurrentFormattedTextValues();

  // "Edit..." / "End Editing".
  void btnEditTextClick();
  // A double click on text layer `index` chose the text tool: its editing starts.
  void editLayer(int index);

  // The formatted card's handlers.
  void cmbFormattedTextFontChange();
  void edFormattedTextSizeChange();
  void btnFormattedTextStyleClick(uint8_t bit);
  void btnFormattedTextColorChange();
  void btnFormattedTextAlignClick(int alignment);
  void btnFormattedTextListClick(int numbering);
  void cmbFormattedLineSpacingChange();

  // The formatted settings shown on the formatted card, with SkipChangeEvent set.
  void showFormattedValues();
  // The rich-text editor of the layer being edited; null when none is open.
  QTextEdit* CurrentRichEdit() const { return CurrentRichEdit_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The editor the formatted controls may change now: open, and the current layer text.
  QTextEdit* liveEditor() const;
  void mergeWordFormat(const QTextCharFormat& format);
  // Copies the editor's values at the caret into the settings; false without an editor.
  bool takeEditorValues();

  Workspace& workspace_;
  ToolPalette& palette_;
  TextPage& page_;
  QPointer<QTextEdit> CurrentRichEdit_;
  std::function<void()> sizeChange_;
};

}  // namespace lumo
