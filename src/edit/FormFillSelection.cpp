/*
 * Builds the Fill Selection dialog as a stacked panel of three cards (colour, gradient and alpha),
 * chosen by the type list, and turns the controls of the shown card into a SelectionFill. On each
 * showing FormShow resets both lists and the gradient preview, then runs both change handlers so
 * that the shown card and the enabled state of the end opacity match the lists. The gradient
 * list's preview follows the two colour buttons through their change signals. fill() reads only
 * the current card's controls and stops with none at the first opacity box whose text is not a
 * number.
 */
#include "edit/FormFillSelection.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>

#include "core/Prompter.h"
#include "engine/widgets/ColorButton.h"
#include "tools/GradientList.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"

namespace lumo {

namespace {

const NumericEditRow kStartOpacity{"SpeedButton1", "Start Opacity:", "Edit1", 0, 100, 0, 100};
const NumericEditRow kEndOpacity{"SpeedButton2", "End Opacity:", "Edit2", 0, 100, 0, 100};

// Opacity in percent on the 0 ... 255 scale, an exact half going to the even neighbour.
uint8_t alphaOf(int percent) { return uint8_t(std::nearbyint(std::clamp(percent, 0, 100) * 255 / 100.0)); }

ColorButton* colourButton(QWidget* parent, const char* name, TColor colour) {
  // The button asks for a new colour through the prompter, starting from the colour it shows.
  auto* button = new ColorButton([](TColor current) { return prompter().askColor(current); }, parent);
  button->setObjectName(name);
  button->setColor(colour);
  setHintKey(button, "Select a color for the brush");
  return button;
}

void labelled(QGridLayout* grid, int line, const char* caption, QWidget* control) {
  // The label's buddy is the control, so the label's mnemonic moves the focus there.
  auto* label = captioned(new QLabel(grid->parentWidget()), caption);
  label->setBuddy(control);
  grid->addWidget(label, line, 0);
  grid->addWidget(control, line, 1);
}

}  // namespace

TFormFillSelection::TFormFillSelection(Workspace& workspace, QWidget* parent)
    : EditDialog(workspace, parent, "FormFillSelection", "Fill Selection") {
  auto* content = new QGridLayout;
  CardPanel1 = new QStackedWidget(this);
  CardPanel1->setObjectName("CardPanel1");
  content->addWidget(CardPanel1, 1, 0, 1, 3);

  // Each card of the panel, a grid of labelled controls.
  auto card = [this](const char* name) {
    auto* sheet = new QWidget(CardPanel1);
    sheet->setObjectName(name);
    CardPanel1->addWidget(sheet);
    // A card's index is the order in which it is added: 0 is colour, 1 is gradient and 2 is alpha.
    // This matches the order of ComboBox1's items and the cases in fill().
    return new QGridLayout(sheet);
  };
  QGridLayout* colourGrid = card("CardColor");
  IEColorButton1 = colourButton(colourGrid->parentWidget(), "IEColorButton1", 0x74BCF1);
  labelled(colourGrid, 0, "Color:", IEColorButton1);

  QGridLayout* gradientGrid = card("CardGradient");
  // The sixteen directions of the gradient list; its "None" is kept out of sight.
  combobox3 = new GradientList(gradientGrid->parentWidget(), "combobox3");
  // Row 0 is the gradient list's "None". Hiding it leaves only real directions, and fill() still
  // clamps the index to at least 1.
  qobject_cast<QListView*>(combobox3->view())->setRowHidden(0, true);
  setAccessibleKey(combobox3, "Gradient:");
  labelled(gradientGrid, 0, "Gradient:", combobox3);
  GrColor1 = colourButton(gradientGrid->parentWidget(), "GrColor1", 0x0000FF);
  labelled(gradientGrid, 1, "Start Color:", GrColor1);
  GrColor2 = colourButton(gradientGrid->parentWidget(), "GrColor2", 0x00FF00);
  labelled(gradientGrid, 2, "End Color:", GrColor2);

  QGridLayout* alphaGrid = card("CardAlpha");
  ComboBox2 = new QComboBox(alphaGrid->parentWidget());
  ComboBox2->setObjectName("ComboBox2");
  setAccessibleKey(ComboBox2, "Gradient:");
  labelled(alphaGrid, 0, "Gradient:", ComboBox2);
  Edit1 = addNumber(alphaGrid, 1, kStartOpacity);
  Edit1->setText("100");
  Edit2 = addNumber(alphaGrid, 2, kEndOpacity);
  Edit2->setText("0");
  finishLayout(content);

  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormFillSelection::ComboBox1Change);
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TFormFillSelection::ComboBox2Change);
  for (ColorButton* colour : {GrColor1, GrColor2})
    connect(colour, &ColorButton::colorChanged, this, [this] { combobox3->setColours(GrColor1->color(), GrColor2->color()); });
}

void TFormFillSelection::FormShow() {
  setItemKeys(ComboBox1, {"Color Fill", "Gradient Fill", "Alpha Fill"});
  setItemKeys(ComboBox2, {"None", "Horizontal", "Vertical"});
  // Both lists start at their first item on each showing, which gives a colour fill and an even
  // opacity.
  for (QComboBox* box : {ComboBox1, ComboBox2}) box->setCurrentIndex(0);
  combobox3->setCurrentIndex(int(GradientDirection::Horizontal));
  combobox3->setColours(GrColor1->color(), GrColor2->color());
  // Setting an index that already was 0 emits no change, so the handlers are called directly to
  // bring the card and the end opacity row in line.
  ComboBox1Change();
  ComboBox2Change();
}

// A list with no items gives -1, and max then keeps the panel on the colour card.
void TFormFillSelection::ComboBox1Change() { CardPanel1->setCurrentIndex(std::max(0, ComboBox1->currentIndex())); }

void TFormFillSelection::ComboBox2Change() {
  const bool fading = ComboBox2->currentIndex() > 0;
  auto* grid = static_cast<QGridLayout*>(Edit2->parentWidget()->layout());
  for (int column = 0; column < 3; ++column)
    if (QLayoutItem* item = grid->itemAtPosition(2, column)) item->widget()->setEnabled(fading);
}

std::optional<SelectionFill> TFormFillSelection::fill() const {
  SelectionFill f;
  switch (CardPanel1->currentIndex()) {
    case 0:
      f.kind = SelectionFillKind::Colour;
      f.colour = IEColorButton1->color();
      break;
    case 1:
      f.kind = SelectionFillKind::Gradient;
      f.colour = GrColor1->color();
      f.colour2 = GrColor2->color();
      // Clamping to 1 ... kGradientDirectionCount - 1 keeps index 0 ("None") and -1 out of the
      // result.
      f.direction = GradientDirection(std::clamp(combobox3->currentIndex(), 1, kGradientDirectionCount - 1));
      break;
    default: {
      const std::optional<int> start = numberIn(Edit1);
      if (!start) return std::nullopt;
      // For example, 50 percent gives 127.5, which rounds to the even 128.
      f.alpha = alphaOf(*start);
      // Without a direction only the start opacity counts. The end box is not read then, so a bad
      // end value does not matter.
      if (ComboBox2->currentIndex() <= 0) {
        f.kind = SelectionFillKind::Alpha;
        break;
      }
      const std::optional<int> end = numberIn(Edit2);
      if (!end) return std::nullopt;
      f.kind = SelectionFillKind::AlphaGradient;
      f.alpha2 = alphaOf(*end);
      // Item 2 is "Vertical". Item 1, "Horizontal", leaves vertical false.
      f.vertical = ComboBox2->currentIndex() == 2;
      break;
    }
  }
  return f;
}

}  // namespace lumo
