/*
 * Builds the text tool's page: a type list switching a stack between a headline card and a
 * formatted-text card, with Edit and Deselect All buttons below, and creates the TextEditing
 * helper that runs the formatted card. Headline handlers store each value in the new-layer
 * settings and pass it through LayerKindPage to the selected text layers. The palette's steps copy
 * the selected layer into the settings, fill the page from them, attach the tool to a view and
 * push every setting. Pushing runs the handlers with pushing_ set, so they store values but change
 * no layer. The tool's hooks forward editor opening and closing to TextEditing and report
 * unrecorded stack changes to the view's model.
 */
#include "tools/TextPage.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "tools/GradientList.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/TextEditing.h"
#include "tools/ToolPalette.h"
#include "tools/VectorPageParts.h"

namespace lumo {

namespace {

// A small drawn picture for the paragraph buttons: lines set as `alignment` places them,
// with bullets or numbers before them for the list buttons.
QIcon paragraphIcon(Qt::Alignment alignment, int numbering) {
  // A 16 by 16 picture with four lines at y 2, 6, 10 and 14.
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(QPen(QColor(220, 220, 220), 1.5));
  const int widths[] = {14, 10, 14, 8};
  for (int i = 0; i < 4; ++i) {
    const int y = 2 + i * 4;
    if (numbering) {
      // List icons draw a dot for bullets or a short vertical tick for numbering at x 2, then a
      // line from x 6 to 15.
      if (numbering == 1) p.drawEllipse(QPointF(2, y), 1, 1);
      else p.drawLine(QPointF(2, y - 1.5), QPointF(2, y + 1.5));
      p.drawLine(QPointF(6, y), QPointF(15, y));
      continue;
    }
    // Line widths alternate 14, 10, 14, 8 unless justified, where all are 14.
    const int w = alignment == Qt::AlignJustify ? 14 : widths[i];
    // Right-aligned lines end at x 15, centred ones start at (16 - w) / 2 and left ones at 1.
    // Example: w = 10 gives x 5 right, 3 centred, 1 left.
    const int x = alignment == Qt::AlignRight ? 15 - w : alignment == Qt::AlignHCenter ? (16 - w) / 2 : 1;
    p.drawLine(QPointF(x, y), QPointF(x + w, y));
  }
  return QIcon(picture);
}

QToolButton* toggleButton(QWidget* parent, const char* name, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setCheckable(true);
  // StrongFocus lets the buttons be reached with Tab as well as clicked.
  button->setFocusPolicy(Qt::StrongFocus);
  button->setFixedSize(26, 26);
  setHintKey(button, hint);
  return button;
}

// The bold, italic and underline buttons, drawn as their letters.
std::array<QToolButton*, 3> styleButtons(QWidget* parent, const char* bold, const char* italic, const char* underline) {
  std::array<QToolButton*, 3> buttons{toggleButton(parent, bold, "Bold"), toggleButton(parent, italic, "Italic"),
                                      toggleButton(parent, underline, "Underline")};
  // Each button shows its letter in its own style: bold B, italic I, underlined U.
  const char* letters[] = {"B", "I", "U"};
  for (size_t i = 0; i < 3; ++i) {
    QFont font = buttons[i]->font();
    font.setBold(i == 0);
    font.setItalic(i == 1);
    font.setUnderline(i == 2);
    buttons[i]->setFont(font);
    buttons[i]->setText(QString::fromLatin1(letters[i]));
  }
  return buttons;
}

QComboBox* fontList(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromUtf8(name));
  box->addItems(fontListNames());
  box->setMaxVisibleItems(20);
  setAccessibleKey(box, "Font:");
  return box;
}

}  // namespace

// Installed families plus two names added when no installed family matches them
// case-insensitively. Duplicates are removed, then the list is sorted ignoring case.
QStringList fontListNames() {
  QStringList names = QFontDatabase::families();
  for (const char* stored : {"Arial", "Arial Black"})
    if (!names.contains(QLatin1String(stored), Qt::CaseInsensitive)) names << QString::fromLatin1(stored);
  names.removeDuplicates();
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

void selectFont(QComboBox* box, const QString& name) {
  // MatchFixedString compares the whole text without regard to case.
  int index = box->findText(name, Qt::MatchFixedString);
  if (index < 0) {
    box->addItem(name);  // a face named by a layer but not installed
    // The new last entry is selected; setCurrentIndex fires the list's change signal when the
    // index changes.
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
}

// The lambda given to kind_ picks text layers, so only those are treated as this tool's layers.
TextPage::TextPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page),
      workspace_(workspace),
      palette_(palette),
      kind_(workspace, palette, ToolId::Text, [](const Layer& l) { return l.kind() == LayerKind::ielkText; }) {
  // The page is built before TextEditing is made, because TextEditing's constructor connects to
  // the formatted card's widgets. TextEditing has this page as its QObject parent, which deletes
  // it.
  build(page);
  editing_ = new TextEditing(workspace, palette, *this);

  connect(cmbTextType, &QComboBox::currentIndexChanged, this, [this] { cmbTextTypeChange(); });
  connect(cmbFontName, &QComboBox::currentIndexChanged, this, [this] { cmbFontNameChange(); });
  const std::pair<QToolButton*, uint8_t> headlineStyles[] = {
      {btnFontStyleBold, fsBold}, {btnFontStyleItalic, fsItalic}, {btnFontStyleUnderline, fsUnderline}};
  for (auto [button, bit] : headlineStyles)
    connect(button, &QToolButton::clicked, this, [this, bit = bit] { btnFontStyleClick(bit); });
  connect(chTextFill, &QCheckBox::toggled, this, [this] { chTextFillClick(); });
  connect(btnFontColor1, &ColorButton::colorChanged, this, [this] { btnFontColor1Change(); });
  connect(cmbFontGradient, &QComboBox::currentIndexChanged, this, [this] { cmbFontGradientChange(); });
  connect(btnFontColor2, &ColorButton::colorChanged, this, [this] { btnFontColor2Change(); });
  connect(btnFontBorderColor, &ColorButton::colorChanged, this, [this] { btnFontBorderColorChange(); });
  connect(btnEditText, &QPushButton::clicked, editing_, &TextEditing::btnEditTextClick);
  // LayerKindPage calls this to close an open editor.
  kind_.endEditing = [this] { tool_.endEditing(); };
  connect(btnTextDeselectAll, &QPushButton::clicked, this, [this] { kind_.deselectAll(); });

  // The tool tells the program of its layers and editors.
  kind_.connectCreation(tool_.hooks.creation);
  // The model is told only when the tool's view is a VersionView.
  tool_.hooks.changedWithoutStep = [this] {
    if (auto* view = qobject_cast<VersionView*>(tool_.view())) view->model().changedWithoutStep({.kind = StepKind::Stack});
  };
  tool_.hooks.activated = [this](int index, InPlaceTextEditor& editor) { editing_->ImageEnActivateTextEditor(index, editor); };
  tool_.hooks.deactivated = [this](int index, InPlaceTextEditor& editor) { editing_->ImageEnDeactivateTextEditor(index, editor); };
  // Whatever changes the layers under the editor (undo, a command) moves or closes it.
  connect(&workspace.events(), &WorkspaceEvents::edited, this, [this] { tool_.layersChanged(); });
  // A double click on a layer opens its editor only when it happened under the text tool.
  connect(&palette, &ToolPalette::layerDoubleClicked, this, [this](ToolId tool, int index) {
    if (tool == ToolId::Text) editing_->editLayer(index);
  });

  palette.setSteps(ToolId::Text,
                   {.copyFromSelectedLayer = [this] { copyFromSelectedLayer(); },
                    .fillPage = [this] { fillPage(); },
                    .configureView = [this](VersionView& view) { kind_.showTool(view, tool_); },
                    .pushSettings =
                        [this] {
                          // pushing_ makes applyToSelected skip the layers, and the formatted
                          // handlers read it through pushing(), so this replay only refreshes
                          // settings from the controls. It must be cleared again at the end or
                          // later user changes would no longer reach the layers.
                          pushing_ = true;
                          cmbTextTypeChange();
                          cmbFontNameChange();
                          edtFontSizeChange_();
                          chTextFillClick();
                          btnFontColor1Change();
                          cmbFontGradientChange();
                          btnFontColor2Change();
                          edtFontBorderWidthChange_();
                          btnFontBorderColorChange();
                          editing_->cmbFormattedTextFontChange();
                          editing_->edFormattedTextSizeChange();
                          editing_->btnFormattedTextColorChange();
                          editing_->cmbFormattedLineSpacingChange();
                          pushing_ = false;
                        }});
}

TextPage::~TextPage() = default;

// ---- The page ----

void TextPage::build(QWidget* page) {
  auto* column = new QVBoxLayout(page);
  auto* top = new QGridLayout;
  column->addLayout(top);
  // The list's order gives the type codes 0 headline and 1 formatted, which are also the stack's
  // page indices.
  cmbTextType = listOf(page, "cmbTextType", {"Headline", "Formatted Text"});
  setAccessibleKey(cmbTextType, "Type:");
  labelledRow(top, 0, "Type:", cmbTextType);
  CardPanelTextType = new QStackedWidget(page);
  CardPanelTextType->setObjectName("CardPanelTextType");
  CardPanelTextType->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  column->addWidget(CardPanelTextType);
  CardTextHeadline = buildHeadline();
  CardTextFormatted = buildFormatted();
  // Headline is added first and formatted second, matching the type codes.
  CardPanelTextType->addWidget(CardTextHeadline);
  CardPanelTextType->addWidget(CardTextFormatted);

  auto* buttons = new QHBoxLayout;
  column->addLayout(buttons);
  btnEditText = pageButton(page, "btnEditText", "Edit...");
  btnTextDeselectAll = pageButton(page, "btnTextDeselectAll", "Deselect All");
  buttons->addWidget(btnEditText);
  buttons->addWidget(btnTextDeselectAll);
  column->addStretch();
}

TextPage::FontRows TextPage::buildFontRows(const char* cardName, const char* fontName, const char* sizeName,
                                           std::array<const char*, 3> styleNames) {
  // Rows 0 to 2 hold font, size and style buttons on both cards; each card adds its own rows from
  // 3 on.
  FontRows rows;
  rows.card = new QWidget(CardPanelTextType);
  rows.card->setObjectName(QString::fromUtf8(cardName));
  rows.grid = new QGridLayout(rows.card);
  rows.grid->setContentsMargins(0, 0, 0, 0);
  rows.font = fontList(rows.card, fontName);
  labelledRow(rows.grid, 0, "Font:", rows.font);
  rows.size = addNumericEdit(rows.grid, 1, sizeName, workspace_);
  rows.styleRow = new QHBoxLayout;
  rows.styles = styleButtons(rows.card, styleNames[0], styleNames[1], styleNames[2]);
  for (QToolButton* b : rows.styles) rows.styleRow->addWidget(b);
  rows.grid->addLayout(rows.styleRow, 2, 0, 1, 3);
  return rows;
}

QWidget* TextPage::buildHeadline() {
  const FontRows rows =
      buildFontRows("CardTextHeadline", "cmbFontName", "edtFontSize", {"btnFontStyleBold", "btnFontStyleItalic", "btnFontStyleUnderline"});
  QWidget* card = rows.card;
  QGridLayout* grid = rows.grid;
  cmbFontName = rows.font;
  edtFontSize = rows.size;
  // tuple_cat turns the three-button array into a tuple so std::tie can unpack it into the
  // members.
  std::tie(btnFontStyleBold, btnFontStyleItalic, btnFontStyleUnderline) = std::tuple_cat(rows.styles);
  rows.styleRow->addStretch();
  chTextFill = captioned(new QCheckBox(card), "Fill with:");
  chTextFill->setObjectName("chTextFill");
  btnFontColor1 = pageColourButton(card, "btnFontColor1");
  // The check box has a row of its own, its two colours the row below: the panel is narrow.
  grid->addWidget(chTextFill, 3, 0, 1, 3);
  grid->addWidget(btnFontColor1, 4, 1);
  cmbFontGradient = new GradientList(card, "cmbFontGradient");
  setAccessibleKey(cmbFontGradient, "Gradient:");
  btnFontColor2 = pageColourButton(card, "btnFontColor2");
  grid->addWidget(btnFontColor2, 4, 2);
  lblFontGradient = labelledRow(grid, 5, "Gradient:", cmbFontGradient);
  lblFontGradient->setObjectName("lblFontGradient");
  edtFontBorderWidth = addNumericEdit(grid, 6, "edtFontBorderWidth", workspace_);
  btnFontBorderColor = pageColourButton(card, "btnFontBorderColor");
  labelledRow(grid, 7, "Border Color:", btnFontBorderColor);
  wrapLabels(grid);

  // Both numeric handlers below act only when kind_ says this page handles the change now.
  auto applies = [this] { return kind_.handles(); };
  MainSettings& s = workspace_.settings();
  // The returned callables are kept so pushSettings can run them. The size becomes each selected
  // layer's font height through fontHeightFromSize.
  edtFontSizeChange_ = onNumericChange(edtFontSize, workspace_, applies, [this, &s](int v) {
    s.layers.fCurrentText_HeaderFontSize = v;
    applyToSelected([v](TextLayer& l) { l.fFont.Height = fontHeightFromSize(v); });
  });
  edtFontBorderWidthChange_ = onNumericChange(edtFontBorderWidth, workspace_, applies, [this, &s](int v) {
    s.layers.fCurrentText_HeaderFontBorder = v;
    applyToSelected([v](TextLayer& l) { l.fTextStyling.BorderWidth = v; });
  });
  return card;
}

QWidget* TextPage::buildFormatted() {
  const FontRows rows = buildFontRows("CardTextFormatted", "cmbFormattedTextFont", "edFormattedTextSize",
                                      {"btnFormattedTextBold", "btnFormattedTextItalic", "btnFormattedTextUnderline"});
  QWidget* card = rows.card;
  QGridLayout* grid = rows.grid;
  cmbFormattedTextFont = rows.font;
  edFormattedTextSize = rows.size;
  std::tie(btnFormattedTextBold, btnFormattedTextItalic, btnFormattedTextUnderline) = std::tuple_cat(rows.styles);
  QHBoxLayout* styles = rows.styleRow;
  // On the formatted card the colour button joins the style row before its stretch.
  btnFormattedTextColor = pageColourButton(card, "btnFormattedTextColor");
  styles->addWidget(btnFormattedTextColor);
  styles->addStretch();

  // Row 3 holds four alignment and two list buttons, row 4 the line spacing.
  auto* paragraph = new QHBoxLayout;
  paragraph->setSpacing(2);  // six buttons in the narrow panel
  btnFormattedTextAlignLeft = toggleButton(card, "btnFormattedTextAlignLeft", "Align Left");
  btnFormattedTextAlignRight = toggleButton(card, "btnFormattedTextAlignRight", "Align Right");
  btnFormattedTextAlignCenter = toggleButton(card, "btnFormattedTextAlignCenter", "Center");
  btnFormattedTextAlignWide = toggleButton(card, "btnFormattedTextAlignWide", "Justify");
  btnFormattedTextDots = toggleButton(card, "btnFormattedTextDots", "Bullets");
  btnFormattedTextNumbers = toggleButton(card, "btnFormattedTextNumbers", "Numbering");
  const std::pair<QToolButton*, Qt::Alignment> aligned[] = {{btnFormattedTextAlignLeft, Qt::AlignLeft},
                                                            {btnFormattedTextAlignRight, Qt::AlignRight},
                                                            {btnFormattedTextAlignCenter, Qt::AlignHCenter},
                                                            {btnFormattedTextAlignWide, Qt::AlignJustify}};
  for (auto [button, alignment] : aligned) {
    button->setIcon(paragraphIcon(alignment, 0));
    paragraph->addWidget(button);
  }
  btnFormattedTextDots->setIcon(paragraphIcon(Qt::AlignLeft, 1));
  btnFormattedTextNumbers->setIcon(paragraphIcon(Qt::AlignLeft, 2));
  paragraph->addWidget(btnFormattedTextDots);
  paragraph->addWidget(btnFormattedTextNumbers);
  paragraph->addStretch();
  grid->addLayout(paragraph, 3, 0, 1, 3);
  cmbFormattedLineSpacing = new QComboBox(card);
  cmbFormattedLineSpacing->setObjectName("cmbFormattedLineSpacing");
  // The entries' order is the index used with kLineHeights.
  cmbFormattedLineSpacing->addItems({QStringLiteral("1x"), QStringLiteral("1.5x"), QStringLiteral("2x")});
  setAccessibleKey(cmbFormattedLineSpacing, "Line Spacing:");
  labelledRow(grid, 4, "Line Spacing:", cmbFormattedLineSpacing);
  wrapLabels(grid);
  return card;
}

// ---- Following a layer and filling the page ----

void TextPage::copyFromSelectedLayer() {
  // Without a selected text layer the settings stay as they are.
  const auto* text = layerAs<TextLayer>(kind_.selectedLayer());
  if (!text) return;
  NewLayerSettings& s = workspace_.settings().layers;
  s.fCurrentTextType = text->fEnableFormatting ? 1 : 0;
  // A formatted layer only sets the type; the headline values are left as they were.
  if (text->fEnableFormatting) return;
  s.fCurrentText_HeaderFontColor1 = text->fFont.Color;
  s.fCurrentText_HeaderFontColor2 = text->fTextStyling.FillColor2;
  s.fCurrentText_HeaderFontGradient = text->fTextStyling.FillGradient;
  // Size and border width are clamped to 1..1000 and 0..1000 before being stored.
  s.fCurrentText_HeaderFontSize = std::clamp(fontSizeFromHeight(text->fFont.Height), 1, 1000);
  s.fCurrentText_HeaderFontName = text->fFont.Name;
  // Only bold, italic and underline are kept; any other style bit of the layer, such as
  // strike-out, is dropped.
  s.fCurrentText_HeaderFontStyle = text->fFont.Style & (fsBold | fsItalic | fsUnderline);
  s.fCurrentText_HeaderFontBorder = std::clamp(text->fTextStyling.BorderWidth, 0, 1000);
  s.fCurrentText_HeaderFontBorderColor = text->fTextStyling.BorderColor;
  // Only a fill opacity of exactly 255 counts as filled.
  s.fCurrentText_HeaderFontFilledByColor = text->fTextStyling.FillTransparency1 == 255;
}

void TextPage::fillPage() {
  const NewLayerSettings& s = workspace_.settings().layers;
  // The stack follows the list's index, so the right card shows even if the list's signal does not
  // fire because its index did not change.
  cmbTextType->setCurrentIndex(std::clamp(s.fCurrentTextType, 0, 1));
  CardPanelTextType->setCurrentIndex(cmbTextType->currentIndex());
  selectFont(cmbFontName, s.fCurrentText_HeaderFontName);
  edtFontSize->setText(QString::number(s.fCurrentText_HeaderFontSize));
  btnFontStyleBold->setChecked(s.fCurrentText_HeaderFontStyle & fsBold);
  btnFontStyleItalic->setChecked(s.fCurrentText_HeaderFontStyle & fsItalic);
  btnFontStyleUnderline->setChecked(s.fCurrentText_HeaderFontStyle & fsUnderline);
  chTextFill->setChecked(s.fCurrentText_HeaderFontFilledByColor);
  btnFontColor1->setColor(s.fCurrentText_HeaderFontColor1);
  cmbFontGradient->setColours(s.fCurrentText_HeaderFontColor1, s.fCurrentText_HeaderFontColor2);
  // The stored gradient is clamped to the list's entries.
  cmbFontGradient->setCurrentIndex(std::clamp(int(s.fCurrentText_HeaderFontGradient), 0, cmbFontGradient->count() - 1));
  btnFontColor2->setColor(s.fCurrentText_HeaderFontColor2);
  edtFontBorderWidth->setText(QString::number(s.fCurrentText_HeaderFontBorder));
  btnFontBorderColor->setColor(s.fCurrentText_HeaderFontBorderColor);
  editing_->showFormattedValues();
  // The headline controls stay disabled only while a plain (non-rich) editor is open.
  SetCardTextHeadlineControlsEnabled(!tool_.editor() || tool_.editor()->isRich());
}

void TextPage::SetCardTextHeadlineControlsEnabled(bool enable) {
  // Every child widget of the headline card is switched, labels included.
  for (QWidget* w : CardTextHeadline->findChildren<QWidget*>()) w->setEnabled(enable);
  // After enabling everything, the fill controls are set again from the fill check box so they do
  // not stay enabled while filling is off.
  if (enable) showFillRule();
}

void TextPage::showFillRule() {
  const bool filled = chTextFill->isChecked();
  btnFontColor1->setEnabled(filled);
  lblFontGradient->setEnabled(filled);
  cmbFontGradient->setEnabled(filled);
  // The second colour is only used with a gradient; index 0 leaves it disabled.
  btnFontColor2->setEnabled(filled && cmbFontGradient->currentIndex() != 0);
}

// ---- Applying changes ----

bool TextPage::handles(bool needsTextTool) const { return kind_.handles(needsTextTool); }

void TextPage::applyToSelected(const std::function<void(TextLayer&)>& change) {
  // The program's own runs of the handlers only keep the settings.
  if (!pushing_) kind_.applyToSelected([&change](Layer& l) { change(static_cast<TextLayer&>(l)); });
}

void TextPage::cmbTextTypeChange() {
  if (!handles(false)) return;
  // The clamp turns an empty list's -1 into 0 (headline).
  const int type = std::clamp(cmbTextType->currentIndex(), 0, 1);
  workspace_.settings().layers.fCurrentTextType = type;
  applyToSelected([type](TextLayer& l) { l.fEnableFormatting = type == 1; });
  // The card is switched even during pushing, when no layer changes.
  CardPanelTextType->setCurrentIndex(type);
}

void TextPage::cmbFontNameChange() {
  if (!handles(false) || cmbFontName->currentIndex() < 0) return;
  const QString name = cmbFontName->currentText();
  workspace_.settings().layers.fCurrentText_HeaderFontName = name;
  applyToSelected([&name](TextLayer& l) { l.fFont.Name = name; });
}

void TextPage::btnFontStyleClick(uint8_t bit) {
  if (!handles(false)) return;
  uint8_t& style = workspace_.settings().layers.fCurrentText_HeaderFontStyle;
  style ^= bit;
  const bool on = style & bit;
  for (auto [button, b] : {std::pair{btnFontStyleBold, fsBold}, std::pair{btnFontStyleItalic, fsItalic},
                           std::pair{btnFontStyleUnderline, fsUnderline}})
    if (b == bit) button->setChecked(on);
  const uint8_t all = style;
  // Each layer keeps its own strike-out bit while the other three take the whole stored style.
  // Example: a struck-out layer after bold is clicked on keeps strike-out and becomes bold.
  applyToSelected([all](TextLayer& l) { l.fFont.Style = uint8_t((l.fFont.Style & fsStrikeOut) | all); });
}

void TextPage::chTextFillClick() {
  if (!handles(true)) return;
  const bool filled = chTextFill->isChecked();
  workspace_.settings().layers.fCurrentText_HeaderFontFilledByColor = filled;
  applyToSelected([filled](TextLayer& l) {
    // Both fill opacities go fully on or fully off together.
    l.fTextStyling.FillTransparency1 = filled ? 255 : 0;
    l.fTextStyling.FillTransparency2 = filled ? 255 : 0;
  });
  showFillRule();
}

void TextPage::btnFontColor1Change() {
  if (!handles(true)) return;
  const TColor colour = btnFontColor1->color();
  NewLayerSettings& s = workspace_.settings().layers;
  s.fCurrentText_HeaderFontColor1 = colour;
  // The gradient list is given both colours so its entries show the current pair.
  cmbFontGradient->setColours(colour, s.fCurrentText_HeaderFontColor2);
  applyToSelected([colour](TextLayer& l) { l.fFont.Color = colour; });
}

void TextPage::cmbFontGradientChange() {
  if (!handles(true)) return;
  // A missing index (-1) is stored as 0.
  const auto gradient = uint8_t(std::max(0, cmbFontGradient->currentIndex()));
  workspace_.settings().layers.fCurrentText_HeaderFontGradient = gradient;
  applyToSelected([gradient](TextLayer& l) { l.fTextStyling.FillGradient = gradient; });
  showFillRule();
}

void TextPage::btnFontColor2Change() {
  if (!handles(true)) return;
  const TColor colour = btnFontColor2->color();
  NewLayerSettings& s = workspace_.settings().layers;
  s.fCurrentText_HeaderFontColor2 = colour;
  cmbFontGradient->setColours(s.fCurrentText_HeaderFontColor1, colour);
  applyToSelected([colour](TextLayer& l) { l.fTextStyling.FillColor2 = colour; });
}

void TextPage::btnFontBorderColorChange() {
  if (!handles(true)) return;
  const TColor colour = btnFontBorderColor->color();
  workspace_.settings().layers.fCurrentText_HeaderFontBorderColor = colour;
  applyToSelected([colour](TextLayer& l) { l.fTextStyling.BorderColor = colour; });
}

}  // namespace lumo
