/*
 * Connects the formatted-text card's controls to handlers that store each value in the workspace's
 * new-layer settings and, while a rich-text editor is open over the current text layer, merge the
 * same change into its text at the caret. The activate and deactivate hooks set or clear
 * CurrentRichEdit_ and install an event filter on it. The filter's mouse and key releases then
 * copy the caret's format into the settings (takeEditorValues) and onto the card
 * (showFormattedValues). That copy sets SkipChangeEvent, so the card's own handlers return early
 * instead of writing back. "Edit..." starts or ends editing of the single selected text layer.
 */
#include "tools/TextEditing.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolButton>

#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/TextEditors.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/TextPage.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

// Indexed by the alignment code 0..3 stored in fCurrentText_FormattedAlignment, which is also the
// index of the button in the constructor's and showFormattedValues' arrays (left, right, centre,
// justify); takeEditorValues maps Qt flags back to these codes.
constexpr Qt::Alignment kParaAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
// Indexed by the line-spacing list's index 0..2; takeEditorValues reads heights back with
// thresholds 125 and 175, which fall between these values.
constexpr int kLineHeights[] = {100, 150, 200};  // percent: "1x", "1.5x", "2x"

// Only red, green and blue cross over; any alpha in the QColor is dropped.
TColor toTColor(const QColor& c) { return rgbColor(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

QColor toColour(TColor c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c)); }

}  // namespace

TextEditing::TextEditing(Workspace& workspace, ToolPalette& palette, TextPage& page)
    : QObject(&page), workspace_(workspace), palette_(palette), page_(page) {
  connect(page.cmbFormattedTextFont, &QComboBox::currentIndexChanged, this, [this] { cmbFormattedTextFontChange(); });
  // The stored callable is what edFormattedTextSizeChange runs, so pushSettings can replay the
  // size. The first lambda is the condition handed to onNumericChange and is false while the layer
  // tool is active. The second stores the size and, unless the page is pushing its settings,
  // merges it into an open editor.
  sizeChange_ = onNumericChange(page.edFormattedTextSize, workspace, [this] { return !palette_.isLayerToolActive(); },
                                [this](int v) {
                                  workspace_.settings().layers.fCurrentText_FormattedFontSize = v;
                                  if (QTextEdit* editor = liveEditor(); editor && !page_.pushing()) {
                                    QTextCharFormat f;
                                    f.setFontPointSize(v);
                                    mergeWordFormat(f);
                                  }
                                });
  // Each button toggles its own style bit in the stored style mask.
  const std::pair<QToolButton*, uint8_t> styles[] = {{page.btnFormattedTextBold, fsBold},
                                                     {page.btnFormattedTextItalic, fsItalic},
                                                     {page.btnFormattedTextUnderline, fsUnderline}};
  for (auto [button, bit] : styles)
    connect(button, &QToolButton::clicked, this, [this, bit = bit] { btnFormattedTextStyleClick(bit); });
  connect(page.btnFormattedTextColor, &ColorButton::colorChanged, this, [this] { btnFormattedTextColorChange(); });
  // The position in this array is the alignment code passed to the handler, so the order must stay
  // that of kParaAlignments.
  const QToolButton* aligned[] = {page.btnFormattedTextAlignLeft, page.btnFormattedTextAlignRight,
                                  page.btnFormattedTextAlignCenter, page.btnFormattedTextAlignWide};
  for (int i = 0; i < 4; ++i)
    connect(aligned[i], &QToolButton::clicked, this, [this, i] { btnFormattedTextAlignClick(i); });
  // 1 means bullets and 2 numbering, the same codes kept in fCurrentText_FormattedNumbering.
  connect(page.btnFormattedTextDots, &QToolButton::clicked, this, [this] { btnFormattedTextListClick(1); });
  connect(page.btnFormattedTextNumbers, &QToolButton::clicked, this, [this] { btnFormattedTextListClick(2); });
  connect(page.cmbFormattedLineSpacing, &QComboBox::currentIndexChanged, this, [this] { cmbFormattedLineSpacingChange(); });
}

// ---- The editor's hand-over ----

void TextEditing::ImageEnActivateTextEditor(int, InPlaceTextEditor& editor) {
  // Only a rich editor feeds the formatted card; while a plain editor is open the headline card's
  // controls are disabled.
  if (editor.isRich()) {
    CurrentRichEdit_ = editor.editor();
    if (CurrentRichEdit_) {
      // Mouse events of a QTextEdit arrive at its viewport and key events at the editor itself, so
      // both need the filter for the card to follow clicks and typing.
      CurrentRichEdit_->installEventFilter(this);
      CurrentRichEdit_->viewport()->installEventFilter(this);
      // Shows the format at the caret as soon as editing starts, before any click or key.
      RichEditorTextValuesToCurrentFormattedTextValues();
    }
  } else {
    page_.SetCardTextHeadlineControlsEnabled(false);
  }
  // btnEditTextClick compares the button's caption with this key to decide whether a click ends
  // editing.
  setCaptionKey(page_.btnEditText, "End Editing");
  workspace_.UpdateButtonStatus();
}

void TextEditing::ImageEnDeactivateTextEditor(int, InPlaceTextEditor& editor) {
  if (editor.isRich()) {
    // Keeps the editor's last values at the caret in the settings before the pointer is cleared;
    // the card is not refreshed here.
    takeEditorValues();
    CurrentRichEdit_ = nullptr;
  } else {
    page_.SetCardTextHeadlineControlsEnabled(true);
  }
  setCaptionKey(page_.btnEditText, "Edit...");
  workspace_.UpdateButtonStatus();
}

bool TextEditing::eventFilter(QObject* watched, QEvent* event) {
  // Only observes: the base result is returned, so the editor still gets every event. Releases are
  // used so the caret has already moved when the format is read.
  if (CurrentRichEdit_ && (watched == CurrentRichEdit_ || watched == CurrentRichEdit_->viewport())) {
    if (event->type() == QEvent::MouseButtonRelease) CurrentRichEditClick();
    else if (event->type() == QEvent::KeyRelease) CurrentRichKeyUp();
  }
  return QObject::eventFilter(watched, event);
}

bool TextEditing::takeEditorValues() {
  if (!CurrentRichEdit_) return false;
  MainSettings& m = workspace_.settings();
  NewLayerSettings& s = m.layers;
  const QTextCursor caret = CurrentRichEdit_->textCursor();
  const QTextCharFormat word = CurrentRichEdit_->currentCharFormat();
  const QTextBlockFormat paragraph = caret.blockFormat();
  const QFont font = word.font();
  const QStringList families = word.fontFamilies().toStringList();
  // The first listed family wins; without any, the font's own family is used.
  s.fCurrentText_FormattedFontName = families.isEmpty() ? font.family() : families.first();
  // A point size of 0 or less means none is set, so the font's size is tried. If both are 0 or
  // less the stored size stays as it was; otherwise it is rounded, e.g. 10.6 becomes 11, and kept
  // at 1 or more.
  const double points = word.fontPointSize() > 0 ? word.fontPointSize() : font.pointSizeF();
  if (points > 0) s.fCurrentText_FormattedFontSize = std::clamp(int(std::lround(points)), 1, 100000);
  s.fCurrentText_FormattedFontStyle = uint8_t((font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
                                              (font.underline() ? fsUnderline : 0));
  // Text with no explicit foreground shows in the editor's palette text colour, so that colour is
  // stored.
  const QColor colour = word.hasProperty(QTextFormat::ForegroundBrush) ? word.foreground().color()
                                                                       : CurrentRichEdit_->palette().color(QPalette::Text);
  s.fCurrentText_FormattedFontColor = toTColor(colour);
  const Qt::Alignment horizontal = paragraph.alignment() & Qt::AlignHorizontal_Mask;
  // Justify is tested first, then centre, then right; anything else, including no horizontal flag,
  // is 0 (left). Example: AlignRight gives 1.
  m.fCurrentText_FormattedAlignment = horizontal & Qt::AlignJustify   ? 3
                                      : horizontal & Qt::AlignHCenter ? 2
                                      : horizontal & Qt::AlignRight   ? 1
                                                                      : 0;
  m.fCurrentText_FormattedNumbering = 0;
  // Disc, circle and square lists count as bullets (1); any other list style, such as decimal,
  // counts as numbering (2); no list leaves 0.
  if (const QTextList* list = caret.currentList()) {
    const QTextListFormat::Style style = list->format().style();
    m.fCurrentText_FormattedNumbering = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                                                style == QTextListFormat::ListSquare
                                            ? 1
                                            : 2;
  }
  m.fCurrentText_FormattedLineSpacing = 0;
  // Only proportional heights are read back: 150 gives 1, 200 gives 2, 100 gives 0; fixed or
  // minimum heights give 0.
  if (paragraph.lineHeightType() == QTextBlockFormat::ProportionalHeight)
    m.fCurrentText_FormattedLineSpacing = paragraph.lineHeight() >= 175 ? 2 : paragraph.lineHeight() >= 125 ? 1 : 0;
  return true;
}

void TextEditing::RichEditorTextValuesToCurrentFormattedTextValues() {
  if (takeEditorValues()) showFormattedValues();
}

void TextEditing::showFormattedValues() {
  const MainSettings& m = workspace_.settings();
  const NewLayerSettings& s = m.layers;
  // The previous flag is restored afterwards rather than cleared, so a call made while it is
  // already set leaves it set. The setters below fire the card's change signals.
  const bool skipping = workspace_.SkipChangeEvent;
  workspace_.SkipChangeEvent = true;
  selectFont(page_.cmbFormattedTextFont, s.fCurrentText_FormattedFontName);
  page_.edFormattedTextSize->setText(QString::number(s.fCurrentText_FormattedFontSize));
  page_.btnFormattedTextColor->setColor(s.fCurrentText_FormattedFontColor);
  page_.btnFormattedTextBold->setChecked(s.fCurrentText_FormattedFontStyle & fsBold);
  page_.btnFormattedTextItalic->setChecked(s.fCurrentText_FormattedFontStyle & fsItalic);
  page_.btnFormattedTextUnderline->setChecked(s.fCurrentText_FormattedFontStyle & fsUnderline);
  QToolButton* aligned[] = {page_.btnFormattedTextAlignLeft, page_.btnFormattedTextAlignRight,
                            page_.btnFormattedTextAlignCenter, page_.btnFormattedTextAlignWide};
  for (int i = 0; i < 4; ++i) aligned[i]->setChecked(m.fCurrentText_FormattedAlignment == i);
  page_.btnFormattedTextDots->setChecked(m.fCurrentText_FormattedNumbering == 1);
  page_.btnFormattedTextNumbers->setChecked(m.fCurrentText_FormattedNumbering == 2);
  // The clamp keeps a bad stored value inside the list's three entries.
  page_.cmbFormattedLineSpacing->setCurrentIndex(std::clamp(m.fCurrentText_FormattedLineSpacing, 0, 2));
  workspace_.SkipChangeEvent = skipping;
}

// ---- "Edit..." ----

void TextEditing::btnEditTextClick() {
  const VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  // Two or more selected layers give a warning; with none selected, layer 0 is taken.
  const std::vector<int> selected = version->layers().selectedIndices();
  if (selected.size() >= 2) {
    ShowTranslatedMessage(TranslateText("Select single layer."), MessageKind::Warning, mbOK);
    return;
  }
  const int index = selected.empty() ? 0 : selected.back();
  // A non-text layer at that index makes the click do nothing.
  if (!layerAs<TextLayer>(&version->layers().at(index))) return;
  // Either the button's caption or the tool's own state counts as editing being on, and then the
  // click ends it.
  if (page_.btnEditText->property("caption").toString() == QLatin1String("End Editing") ||
      page_.tool().isEditing())
    page_.tool().endEditing();
  else
    editLayer(index);
}

void TextEditing::editLayer(int index) {
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view) return;
  // The text tool is chosen when another tool is current or the text tool sits on another view.
  if (palette_.currentTool() != ToolId::Text || page_.tool().view() != view) palette_.chooseTool(ToolId::Text);
  // The editor opens only if the text tool now sits on the active view.
  if (page_.tool().view() == view) page_.tool().activateEditor(index);
}

// ---- The formatted card ----

QTextEdit* TextEditing::liveEditor() const {
  // The QPointer turns null when the editor is destroyed. The current layer must also be a text
  // layer, or the card's changes stay in the settings only.
  if (!CurrentRichEdit_) return nullptr;
  const VersionModel* version = workspace_.activeVersion();
  const Layer* current = version ? version->layers().current() : nullptr;
  return layerAs<TextLayer>(current) ? CurrentRichEdit_.data() : nullptr;
}

void TextEditing::mergeWordFormat(const QTextCharFormat& format) {
  QTextEdit* editor = liveEditor();
  if (!editor) return;
  // The merge goes to the selection or the caret's format; focus returns to the editor so typing
  // can go on.
  editor->mergeCurrentCharFormat(format);
  editor->setFocus();
}

void TextEditing::cmbFormattedTextFontChange() {
  // An index below 0 means nothing is chosen, and no name is stored.
  if (workspace_.SkipChangeEvent || palette_.isLayerToolActive() || page_.cmbFormattedTextFont->currentIndex() < 0) return;
  const QString name = page_.cmbFormattedTextFont->currentText();
  workspace_.settings().layers.fCurrentText_FormattedFontName = name;
  if (page_.pushing()) return;
  QTextCharFormat f;
  f.setFontFamilies({name});
  mergeWordFormat(f);
}

void TextEditing::edFormattedTextSizeChange() { sizeChange_(); }

void TextEditing::btnFormattedTextStyleClick(uint8_t bit) {
  if (workspace_.SkipChangeEvent || palette_.isLayerToolActive()) return;
  uint8_t& style = workspace_.settings().layers.fCurrentText_FormattedFontStyle;
  // XOR flips only the clicked bit, and only that bit's button is updated.
  style ^= bit;
  for (auto [button, b] : {std::pair{page_.btnFormattedTextBold, fsBold}, std::pair{page_.btnFormattedTextItalic, fsItalic},
                           std::pair{page_.btnFormattedTextUnderline, fsUnderline}})
    if (b == bit) button->setChecked(style & bit);
  // All three properties are set from the whole mask, so the merge also writes the two unchanged
  // styles as they are stored.
  QTextCharFormat f;
  f.setFontWeight(style & fsBold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(style & fsItalic);
  f.setFontUnderline(style & fsUnderline);
  mergeWordFormat(f);
}

void TextEditing::btnFormattedTextColorChange() {
  if (workspace_.SkipChangeEvent || palette_.currentTool() != ToolId::Text) return;
  const TColor colour = page_.btnFormattedTextColor->color();
  workspace_.settings().layers.fCurrentText_FormattedFontColor = colour;
  if (page_.pushing()) return;
  QTextCharFormat f;
  f.setForeground(toColour(colour));
  mergeWordFormat(f);
}

void TextEditing::btnFormattedTextAlignClick(int alignment) {
  if (workspace_.SkipChangeEvent || palette_.currentTool() != ToolId::Text) return;
  workspace_.settings().fCurrentText_FormattedAlignment = alignment;
  QToolButton* aligned[] = {page_.btnFormattedTextAlignLeft, page_.btnFormattedTextAlignRight,
                            page_.btnFormattedTextAlignCenter, page_.btnFormattedTextAlignWide};
  for (int i = 0; i < 4; ++i) aligned[i]->setChecked(i == alignment);
  if (QTextEdit* editor = liveEditor()) {
    QTextBlockFormat f;
    // The clamp keeps the index inside the four-entry table.
    f.setAlignment(kParaAlignments[std::clamp(alignment, 0, 3)]);
    QTextCursor caret = editor->textCursor();
    // mergeBlockFormat changes the caret's paragraph or every paragraph in the selection;
    // setTextCursor writes the cursor back into the editor.
    caret.mergeBlockFormat(f);
    editor->setTextCursor(caret);
    editor->setFocus();
  }
}

void TextEditing::btnFormattedTextListClick(int numbering) {
  if (workspace_.SkipChangeEvent || palette_.currentTool() != ToolId::Text) return;
  QToolButton* pressed = numbering == 1 ? page_.btnFormattedTextDots : page_.btnFormattedTextNumbers;
  QToolButton* other = numbering == 1 ? page_.btnFormattedTextNumbers : page_.btnFormattedTextDots;
  // Both up means no list.
  const int wanted = pressed->isChecked() ? numbering : 0;
  other->setChecked(false);
  workspace_.settings().fCurrentText_FormattedNumbering = wanted;
  QTextEdit* editor = liveEditor();
  if (!editor) return;
  QTextCursor caret = editor->textCursor();
  // The edit block makes the list change a single undo step in the editor.
  caret.beginEditBlock();
  if (wanted == 0) {
    // Every paragraph of the selection leaves its list.
    const int from = std::min(caret.anchor(), caret.position()), to = std::max(caret.anchor(), caret.position());
    QTextDocument* doc = editor->document();
    // Walks from the paragraph holding the selection's start through each paragraph starting at or
    // before its end.
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next())
      if (QTextList* list = b.textList()) {
        list->remove(b);
        QTextBlockFormat f = b.blockFormat();
        // The indent is reset so the paragraph leaving the list lines up with plain paragraphs.
        f.setIndent(0);
        QTextCursor(b).setBlockFormat(f);
      }
  } else {
    QTextListFormat list;
    list.setStyle(wanted == 1 ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
    list.setIndent(1);
    // A paragraph already in a list restyles that whole list; otherwise a new list is made from
    // the caret's paragraphs.
    if (QTextList* current = caret.currentList()) current->setFormat(list);
    else caret.createList(list);
  }
  caret.endEditBlock();
  editor->setFocus();
}

void TextEditing::cmbFormattedLineSpacingChange() {
  if (workspace_.SkipChangeEvent || palette_.isLayerToolActive()) return;
  // The clamp maps a missing index (-1) to 0 and keeps the value a valid index into kLineHeights.
  const int spacing = std::clamp(page_.cmbFormattedLineSpacing->currentIndex(), 0, 2);
  workspace_.settings().fCurrentText_FormattedLineSpacing = spacing;
  if (page_.pushing()) return;
  if (QTextEdit* editor = liveEditor()) {
    QTextBlockFormat f;
    f.setLineHeight(kLineHeights[spacing], QTextBlockFormat::ProportionalHeight);
    QTextCursor caret = editor->textCursor();
    caret.mergeBlockFormat(f);
    editor->setTextCursor(caret);
    editor->setFocus();
  }
}

}  // namespace lumo
