/*
 * Builds the brush tool's page and keeps three things in step: the page's controls, the saved
 * brush settings and the brush options of the painting tool. Each control change goes through a
 * handler that first checks handles(), then writes the setting and, when the current brush type
 * uses that value, the tool's brush as well. The tool palette drives the page through three
 * registered steps. fillPage copies the saved settings into the controls. configureView resets the
 * brush and attaches the tool to a view. pushSettings replays the handlers so the brush takes on
 * the page's values. The order of the cards in the stacked panels must match the brush type
 * indices that cmbBrushTypeChange switches on.
 */
#include "tools/BrushPage.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/tools/PaintTool.h"
#include "engine/widgets/ColorButton.h"
#include "settings/DataFolders.h"
#include "settings/MainSettings.h"
#include "tools/BrushTextureBox.h"
#include "tools/GradientList.h"
#include "tools/NumericEdit.h"
#include "tools/NumericEditTable.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

// These values are the indices of the type list built in build(), and type() returns the list
// index unchanged, so the enum and the list must keep the same order.
enum BrushType { Solid, Gradient, Spray, Textured };

// Each colour button asks the prompter for a new colour, starting from the button's current one.
ColorButton* colourButton(QWidget* parent, const char* name) {
  auto* button = new ColorButton([](TColor current) { return prompter().askColor(current); }, parent);
  button->setObjectName(QString::fromUtf8(name));
  setHintKey(button, "Select a color for the brush");
  return button;
}

QWidget* card(QStackedWidget* panel, const char* name) {
  auto* page = new QWidget(panel);
  page->setObjectName(QString::fromUtf8(name));
  // A page's stack index follows the order of calls, which the numbers in cmbBrushTypeChange rely
  // on: CardBrushSolid is 0, CardBrushGradient 1 and CardBrushTexture 2; inside the solid card,
  // the texture effect is 0 and the density 1.
  panel->addWidget(page);
  // The Maximum vertical policy keeps the panel from growing taller than its size hint when the
  // page has spare room.
  panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  return page;
}

// A label with `key` for `buddy` in `grid` at `line`, the control beside it.
void labelled(QGridLayout* grid, int line, const char* key, QWidget* buddy) {
  auto* label = captioned(new QLabel(grid->parentWidget()), key);
  label->setBuddy(buddy);
  grid->addWidget(label, line, 0);
  // The control spans columns 1 and 2; in the texture card, column 2 holds the folder button
  // instead.
  grid->addWidget(buddy, line, 1, 1, 2);
}

}  // namespace

// In the default rounding mode, nearbyint sends halves to the even neighbour: 50% gives 127.5,
// which is stored as 128, while 100% gives 255 and 0% gives 0.
int brushTransparency(int opacityPercent) { return int(std::nearbyint(opacityPercent * 255 / 100.0)); }

// The page's value is divided by 20: 10 gives 0.5 and 20 gives 1.0, while 30 would give 1.5 but is
// capped at 1.0.
double sprayDensity(int value) { return std::min(1.0, value * 5 / 100.0); }

BrushPage::BrushPage(Workspace& workspace, ToolPalette& palette, PaintTool& tool, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette), tool_(tool) {
  // The widgets must exist before the change handlers below capture their pointers.
  build(page);
  // Numeric changes apply only while the palette's layer tool is not active, which matches the
  // second condition of handles().
  auto applies = [this] { return !palette_.isLayerToolActive(); };
  MainSettings& s = workspace.settings();
  // Each onNumericChange call returns the function kept in the matching member, and the edt…Change
  // methods run it. The callback receives the edit's integer value and writes both the saved
  // setting and the tool's brush.
  widthChange_ = onNumericChange(edtBrushWidth, workspace, applies, [this, &s](int v) {
    s.fCurrentBrushWidth = tool_.brush().width = v;
    // While the type is Textured, a size change reads the texture file again through loadTexture.
    if (type() == Textured) loadTexture();
  });
  heightChange_ = onNumericChange(edtBrushHeight, workspace, applies, [this, &s](int v) {
    s.fCurrentBrushHeight = tool_.brush().height = v;
    if (type() == Textured) loadTexture();
  });
  featheringChange_ = onNumericChange(edtBrushFeathering, workspace, applies,
                                      [this, &s](int v) { s.fCurrentBrushFeathering = tool_.brush().feathering = v; });
  // The setting keeps the percent as typed, while the brush receives it on the 0–255 scale of
  // brushTransparency.
  opacityChange_ = onNumericChange(edtBrushTransparency, workspace, applies, [this, &s](int v) {
    s.fCurrentBrushOpacity = v;
    tool_.brush().transparency = brushTransparency(v);
  });
  // The setting keeps the page's value, while the brush receives the fraction computed by
  // sprayDensity.
  densityChange_ = onNumericChange(edtBrushSprayDensity, workspace, applies, [this, &s](int v) {
    s.fCurrentBrushSpray_Density = v;
    tool_.brush().sprayDensity = sprayDensity(v);
  });
  stepChange_ = onNumericChange(edtBrushTextureStep, workspace, applies, [this, &s](int v) {
    s.fCurrentBrushTexture_Step = v;
    // The step reaches the brush only for textured brushes, because cmbBrushTypeChange sets it to
    // 0 for every other type.
    if (type() == Textured) tool_.brush().step = v;
  });
  connect(cmbBrushType, &QComboBox::currentIndexChanged, this, &BrushPage::cmbBrushTypeChange);
  connect(cmbBrushShape, &QComboBox::currentIndexChanged, this, &BrushPage::cmbBrushShapeChange);
  connect(cmbBrushOperation, &QComboBox::currentIndexChanged, this, &BrushPage::cmbBrushOperationChange);
  connect(cmbBrushGradientType, &QComboBox::currentIndexChanged, this, &BrushPage::cmbBrushGradientTypeChange);
  connect(cmbexBrushTexture, &QComboBox::currentIndexChanged, this, &BrushPage::cmbexBrushTextureChange);
  connect(btnBrushSolidColor, &ColorButton::colorChanged, this, &BrushPage::btnBrushSolidColorChange);
  connect(btnBrushGradientColor1, &ColorButton::colorChanged, this, &BrushPage::btnBrushGradientColor1Change);
  connect(btnBrushGradientColor2, &ColorButton::colorChanged, this, &BrushPage::btnBrushGradientColor2Change);
  connect(chTextureEffect, &QCheckBox::toggled, this, &BrushPage::chTextureEffectClick);
  connect(SpeedButton59, &QToolButton::clicked, this, &BrushPage::SpeedButton59Click);
  // When the program asks for the texture list to be refreshed, the list is rebuilt from the
  // folder and the saved name is chosen again.
  connect(&workspace.seams(), &ProgramSeams::PopulateComboboxWithBrushTextures, this,
          &BrushPage::PopulateComboboxWithBrushTextures);
  palette.setSteps(ToolId::Brush, {.fillPage = [this] { fill(); },
                                   .configureView =
                                       [this](VersionView& view) {
                                         BrushOptions& b = tool_.brush();
                                         // Every brush field goes back to its default here, so the
                                         // page's values reach the brush again only through
                                         // pushSettings or later control changes; only the fill is
                                         // chosen, from the saved texture-effect flag.
                                         b = BrushOptions{};
                                         b.fill = workspace_.settings().fCurrentBrushTextureEffect ? BrushFill::Textured
                                                                                                  : BrushFill::Solid;
                                         tool_.setCaption(QStringLiteral("Brush"));
                                         // When the tool changes the brush size itself, the width
                                         // and height edits show the new numbers.
                                         tool_.sizeChanged = [this](int w, int h) {
                                           edtBrushWidth->setText(QString::number(w));
                                           edtBrushHeight->setText(QString::number(h));
                                         };
                                         palette_.setViewTool(view, tool_,
                                                              {.cursor = crCrosshair, .autoCursors = true,
                                                               .menus = ievEditing | ievSelection},
                                                              false);
                                       },
                                   .pushSettings = [this] { pushSettings(); }});
}

void BrushPage::build(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* top = new QGridLayout;
  layout->addLayout(top);
  // The item order must match BrushType, and the shape list's order must likewise match the
  // BrushShape values 0 to 2 that cmbBrushShapeChange casts to.
  cmbBrushType = listOf(page, "cmbBrushType", {"Solid", "Gradient", "Spray", "Textured"});
  labelled(top, 0, "Type:", cmbBrushType);
  cmbBrushShape = listOf(page, "cmbBrushShape", {"Circle", "Rectangle", "Round Rect"});
  labelled(top, 1, "Shape:", cmbBrushShape);
  setAccessibleKey(cmbBrushType, "Type:");
  setAccessibleKey(cmbBrushShape, "Shape:");
  auto* size = new QGridLayout;
  layout->addWidget(captioned(new QLabel(page), "Size:"));
  layout->addLayout(size);
  // The shape's index is passed as a callback, so the size pair reads it each time it is used
  // rather than once here.
  std::tie(edtBrushWidth, edtBrushHeight) = addSizePair(size, 0, sizePairRows()[0], workspace_,
                                                        [this] { return cmbBrushShape->currentIndex(); });
  auto* numbers = new QGridLayout;
  layout->addLayout(numbers);
  edtBrushFeathering = addNumericEdit(numbers, 0, "edtBrushFeathering", workspace_);
  edtBrushTransparency = addNumericEdit(numbers, 1, "edtBrushTransparency", workspace_);
  // Each item's position is the RenderOperation value that cmbBrushOperationChange casts to, so
  // this list must follow that enum's order.
  cmbBrushOperation = listOf(page, "cmbBrushOperation",
                             {"Normal", "Add", "Sub", "Div", "Mul", "OR", "AND", "XOR", "MAX", "MIN", "Average", "Screen",
                              "Negation", "Exclusion", "Overlay", "HardLight", "SoftLight", "XFader", "ColorEdge",
                              "ColorBurn", "InverseColorDodge", "InverseColorBurn", "SoftDodge", "SoftBurn", "Reflect",
                              "Glow", "Freeze", "Eat", "Subtractive", "Interpolation", "Stamp", "Red", "Green", "Blue",
                              "Hue", "Saturation", "Color", "Luminosity"});
  setAccessibleKey(cmbBrushOperation, "Operation:");
  labelled(numbers, 2, "Operation:", cmbBrushOperation);

  // Cards are added in the order solid, gradient, texture; spray reuses the solid card and
  // switches only its inner panel.
  CardPanelBrush = new QStackedWidget(page);
  CardPanelBrush->setObjectName("CardPanelBrush");
  layout->addWidget(CardPanelBrush);
  // Solid and spray: the colour, and the texture effect or the density.
  QWidget* solid = card(CardPanelBrush, "CardBrushSolid");
  auto* solidGrid = new QGridLayout(solid);
  btnBrushSolidColor = colourButton(solid, "btnBrushSolidColor");
  labelled(solidGrid, 0, "Color:", btnBrushSolidColor);
  CardPanelSolidOrSpray = new QStackedWidget(solid);
  CardPanelSolidOrSpray->setObjectName("CardPanelSolidOrSpray");
  solidGrid->addWidget(CardPanelSolidOrSpray, 1, 0, 1, 3);
  QWidget* effect = card(CardPanelSolidOrSpray, "CardBrush_Extra_TextureEffect");
  auto* effectLayout = new QVBoxLayout(effect);
  chTextureEffect = captioned(new QCheckBox(effect), "Texture Effect");
  chTextureEffect->setObjectName("chTextureEffect");
  effectLayout->addWidget(chTextureEffect);
  QWidget* density = card(CardPanelSolidOrSpray, "CardBrush_Extra_Dencity");
  edtBrushSprayDensity = addNumericEdit(new QGridLayout(density), 0, "edtBrushSprayDensity", workspace_);
  // Gradient: the direction and the two colours.
  QWidget* gradient = card(CardPanelBrush, "CardBrushGradient");
  auto* gradientGrid = new QGridLayout(gradient);
  cmbBrushGradientType = new GradientList(gradient, "cmbBrushGradientType");
  setAccessibleKey(cmbBrushGradientType, "Gradient:");
  // The list over the page's width, its samples and captions need the room.
  auto* gradientLabel = captioned(new QLabel(gradient), "Gradient:");
  gradientLabel->setBuddy(cmbBrushGradientType);
  gradientGrid->addWidget(gradientLabel, 0, 0, 1, 3);
  gradientGrid->addWidget(cmbBrushGradientType, 1, 0, 1, 3);
  btnBrushGradientColor1 = colourButton(gradient, "btnBrushGradientColor1");
  btnBrushGradientColor2 = colourButton(gradient, "btnBrushGradientColor2");
  labelled(gradientGrid, 2, "Color 1:", btnBrushGradientColor1);
  labelled(gradientGrid, 3, "Color 2:", btnBrushGradientColor2);
  // Textured: the texture, its folder and the step between dabs.
  QWidget* texture = card(CardPanelBrush, "CardBrushTexture");
  auto* textureGrid = new QGridLayout(texture);
  cmbexBrushTexture = new BrushTextureBox(texture);
  setAccessibleKey(cmbexBrushTexture, "Texture:");
  auto* textureLabel = captioned(new QLabel(texture), "Texture:");
  textureLabel->setBuddy(cmbexBrushTexture);
  SpeedButton59 = new QToolButton(texture);
  SpeedButton59->setObjectName("SpeedButton59");
  SpeedButton59->setText(QStringLiteral("…"));
  SpeedButton59->setFocusPolicy(Qt::TabFocus);
  setHintKey(SpeedButton59, "Open the Brushes folder");
  textureGrid->addWidget(textureLabel, 0, 0);
  textureGrid->addWidget(cmbexBrushTexture, 0, 1);
  textureGrid->addWidget(SpeedButton59, 0, 2);
  auto* stepGrid = new QGridLayout;
  textureGrid->addLayout(stepGrid, 1, 0, 1, 3);
  edtBrushTextureStep = addNumericEdit(stepGrid, 0, "edtBrushTextureStep", workspace_);
  layout->addStretch();
}

// populate refills the box with its signals blocked, but choose does not block them. So choosing
// an item other than the current one runs cmbexBrushTextureChange, which may store that item's
// name. A saved name that is no longer in the folder therefore falls back to the first texture.
void BrushPage::PopulateComboboxWithBrushTextures() {
  cmbexBrushTexture->populate(workspace_.dataFolders().brushTextures);
  cmbexBrushTexture->choose(workspace_.settings().fCurrentBrushTexture_Name);
}

// Indices are clamped before being shown, so a saved type of 7 shows Textured (3) and a negative
// one shows Solid. A changed index also fires its handler, which does nothing while handles() is
// false.
void BrushPage::fill() {
  const MainSettings& s = workspace_.settings();
  cmbBrushType->setCurrentIndex(std::clamp(s.fCurrentBrushType, 0, 3));
  cmbBrushShape->setCurrentIndex(std::clamp(s.fCurrentBrushShape, 0, 2));
  edtBrushWidth->setText(QString::number(s.fCurrentBrushWidth));
  edtBrushHeight->setText(QString::number(s.fCurrentBrushHeight));
  edtBrushFeathering->setText(QString::number(s.fCurrentBrushFeathering));
  edtBrushTransparency->setText(QString::number(s.fCurrentBrushOpacity));
  cmbBrushOperation->setCurrentIndex(std::clamp(s.fCurrentBrushOperation, 0, kBrushOperationCount - 1));
  btnBrushSolidColor->setColor(s.fCurrentBrushColor);
  chTextureEffect->setChecked(s.fCurrentBrushTextureEffect);
  cmbBrushGradientType->setCurrentIndex(std::clamp(s.fCurrentBrushGradient_Type, 0, kGradientDirectionCount - 1));
  btnBrushGradientColor1->setColor(s.fCurrentBrushGradient_Color1);
  btnBrushGradientColor2->setColor(s.fCurrentBrushGradient_Color2);
  // Gives the gradient list the two saved colours for its samples.
  cmbBrushGradientType->setColours(s.fCurrentBrushGradient_Color1, s.fCurrentBrushGradient_Color2);
  edtBrushSprayDensity->setText(QString::number(s.fCurrentBrushSpray_Density));
  cmbexBrushTexture->choose(s.fCurrentBrushTexture_Name);
  edtBrushTextureStep->setText(QString::number(s.fCurrentBrushTexture_Step));
}

// The type handler runs first because it resets the step and sets the fill and colours, which the
// type's own handlers then adjust. The shape, size, feathering, opacity and operation handlers
// follow for every type. Each handler returns early when handles() is false, so in that case the
// brush is left as it is.
void BrushPage::pushSettings() {
  cmbBrushTypeChange();
  switch (type()) {
    case Solid:
      btnBrushSolidColorChange();
      // Applies the texture-effect choice again, which reads the texture when the effect is on.
      chTextureEffectClick();
      break;
    case Gradient:
      cmbBrushGradientTypeChange();
      btnBrushGradientColor1Change();
      btnBrushGradientColor2Change();
      break;
    case Spray:
      btnBrushSolidColorChange();
      edtBrushSprayDensityChange();
      break;
    case Textured:
      cmbexBrushTextureChange();
      edtBrushTextureStepChange();
      break;
  }
  cmbBrushShapeChange();
  edtBrushWidthChange();
  edtBrushHeightChange();
  edtBrushFeatheringChange();
  edtBrushTransparencyChange();
  cmbBrushOperationChange();
}

// Handlers ignore changes while the workspace sets SkipChangeEvent or while the palette's layer
// tool is active.
bool BrushPage::handles() const { return !workspace_.SkipChangeEvent && !palette_.isLayerToolActive(); }

// No selection (-1) counts as Solid; there is no upper clamp because the list holds exactly the
// four BrushType items.
int BrushPage::type() const { return std::max(0, cmbBrushType->currentIndex()); }

void BrushPage::cmbBrushTypeChange() {
  if (!handles()) return;
  MainSettings& s = workspace_.settings();
  s.fCurrentBrushType = type();
  BrushOptions& b = tool_.brush();
  // The step stays 0 unless the Textured case below sets it, so the other types paint without a
  // texture step.
  b.step = 0;
  switch (type()) {
    case Solid:
      CardPanelBrush->setCurrentIndex(0);
      // Solid and Spray share card 0 and differ only in the inner panel: 0 shows the texture
      // effect and 1 shows the density.
      CardPanelSolidOrSpray->setCurrentIndex(0);
      b.colour = s.fCurrentBrushColor;
      // The fill becomes Textured or Solid according to the saved texture-effect flag.
      setTextureEffectFill();
      break;
    case Gradient:
      // Gradient leaves the inner panel as it was, because the gradient card replaces the whole
      // solid card.
      CardPanelBrush->setCurrentIndex(1);
      b.fill = BrushFill::Gradient;
      b.colour = s.fCurrentBrushGradient_Color1;
      b.colour2 = s.fCurrentBrushGradient_Color2;
      break;
    case Spray:
      CardPanelBrush->setCurrentIndex(0);
      CardPanelSolidOrSpray->setCurrentIndex(1);
      b.fill = BrushFill::Spray;
      b.colour = s.fCurrentBrushColor;
      // The density is recomputed from the saved value; for example, 12 gives 0.6.
      b.sprayDensity = sprayDensity(s.fCurrentBrushSpray_Density);
      break;
    case Textured:
      CardPanelBrush->setCurrentIndex(2);
      // Textured keeps whatever colour the brush had and paints with the image that loadTexture
      // reads.
      b.fill = BrushFill::Image;
      b.step = s.fCurrentBrushTexture_Step;
      loadTexture();
      break;
  }
}

void BrushPage::setTextureEffectFill() {
  BrushOptions& b = tool_.brush();
  b.fill = workspace_.settings().fCurrentBrushTextureEffect ? BrushFill::Textured : BrushFill::Solid;
  // Only the textured fill needs the image, so a Solid fill skips reading the file.
  if (b.fill == BrushFill::Textured) loadTexture();
}

void BrushPage::loadTexture() {
  // The texture chosen in the list; one that cannot be read is not reported, and the
  // brush keeps painting its colour.
  const QString name = cmbexBrushTexture->currentIndex() >= 0 ? cmbexBrushTexture->currentText()
                                                              : workspace_.settings().fCurrentBrushTexture_Name;
  // When the list has no current item (index -1), the saved name is used instead. The path is the
  // folder, then "/", then the name, then ".png".
  tool_.brush().image = loadBrushTexture(brushTextureFile(workspace_.dataFolders().brushTextures, name));
}

void BrushPage::cmbBrushShapeChange() {
  if (!handles()) return;
  // The setting keeps max(0, index), while the brush's value is also clamped to at most 2, so no
  // selection gives Circle in both.
  workspace_.settings().fCurrentBrushShape = std::max(0, cmbBrushShape->currentIndex());
  tool_.brush().shape = BrushShape(std::clamp(cmbBrushShape->currentIndex(), 0, 2));
}

void BrushPage::cmbBrushOperationChange() {
  if (!handles()) return;
  // Clamping keeps the cast within RenderOperation's values; no selection gives Normal.
  const int op = std::clamp(cmbBrushOperation->currentIndex(), 0, kBrushOperationCount - 1);
  workspace_.settings().fCurrentBrushOperation = op;
  tool_.brush().operation = RenderOperation(op);
}

void BrushPage::btnBrushSolidColorChange() {
  if (!handles()) return;
  workspace_.settings().fCurrentBrushColor = btnBrushSolidColor->color();
  // The colour is always saved, but it reaches the brush only for Solid and Spray; under Gradient
  // the brush keeps the gradient's first colour.
  if (type() == Solid || type() == Spray) tool_.brush().colour = btnBrushSolidColor->color();
}

void BrushPage::chTextureEffectClick() {
  if (!handles()) return;
  workspace_.settings().fCurrentBrushTextureEffect = chTextureEffect->isChecked();
  // Other types ignore the effect; it is only saved, and it is applied when Solid is chosen again.
  if (type() == Solid) setTextureEffectFill();
}

void BrushPage::cmbBrushGradientTypeChange() {
  if (!handles()) return;
  const int direction = std::clamp(cmbBrushGradientType->currentIndex(), 0, kGradientDirectionCount - 1);
  workspace_.settings().fCurrentBrushGradient_Type = direction;
  tool_.brush().gradient = GradientDirection(direction);
}

void BrushPage::btnBrushGradientColor1Change() {
  if (!handles()) return;
  MainSettings& s = workspace_.settings();
  s.fCurrentBrushGradient_Color1 = btnBrushGradientColor1->color();
  // A change to either colour passes both colours to the list's samples again.
  cmbBrushGradientType->setColours(s.fCurrentBrushGradient_Color1, s.fCurrentBrushGradient_Color2);
  // Outside Gradient the colour is only saved; cmbBrushTypeChange copies it into the brush when
  // Gradient is chosen.
  if (type() == Gradient) tool_.brush().colour = s.fCurrentBrushGradient_Color1;
}

void BrushPage::btnBrushGradientColor2Change() {
  if (!handles()) return;
  MainSettings& s = workspace_.settings();
  s.fCurrentBrushGradient_Color2 = btnBrushGradientColor2->color();
  cmbBrushGradientType->setColours(s.fCurrentBrushGradient_Color1, s.fCurrentBrushGradient_Color2);
  if (type() == Gradient) tool_.brush().colour2 = s.fCurrentBrushGradient_Color2;
}

void BrushPage::cmbexBrushTextureChange() {
  // With no current item (-1), as while the list is empty, the change is ignored so that the saved
  // name is not replaced by empty text.
  if (!handles() || cmbexBrushTexture->currentIndex() < 0) return;
  MainSettings& s = workspace_.settings();
  s.fCurrentBrushTexture_Name = cmbexBrushTexture->currentText();
  // The texture is read whatever the type, so a Solid brush with the texture effect also gets the
  // new image; the step, however, is applied only when Textured.
  if (type() == Textured) tool_.brush().step = s.fCurrentBrushTexture_Step;
  loadTexture();
}

void BrushPage::SpeedButton59Click() {
  // Opens the brush-textures folder through the desktop's handler for local folders.
  QDesktopServices::openUrl(QUrl::fromLocalFile(workspace_.dataFolders().brushTextures));
}

}  // namespace lumo
