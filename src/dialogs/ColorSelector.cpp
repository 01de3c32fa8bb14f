/*
 * Builds the colour dialog and keeps its numeric and hexadecimal entries in step with the HSV box,
 * which holds the current colour. A change in the box reaches HSVBox1Change, which rewrites every
 * edit with fChanging set so their change handlers ignore the echo; a typed value goes the other
 * way, into the box. Categories are palette files in folder_, listed by UpdateColors into
 * cmbCategories with categoryFiles_ kept at the same indices, and each change to the palette is
 * written back to the chosen file at once. Screen picking uses the portal or otherwise a mouse
 * grab, which the next button release or Escape ends.
 */
#include "dialogs/ColorSelector.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "dialogs/ColorSelHsvBox.h"
#include "dialogs/ColorSelScreenPick.h"
#include "dialogs/ColorSelUpDown.h"
#include "dialogs/PaletteFile.h"
#include "dialogs/PaletteGrid.h"
#include "core/NamePrompt.h"
#include "settings/Translation.h"

// The button pictures and the picker's cursor live in this library's resources.
static void initDialogResources() { Q_INIT_RESOURCE(dialogs); }

namespace lumo {
namespace {

// Category files end in this; the listing compares it without regard to case.
const QString kExtension = QStringLiteral(".pal");

// A number typed into an edit; text that is not one counts as 0.
int typedNumber(const QLineEdit* edit) { return edit->text().trimmed().toInt(); }

// The program's colour-picker cursor, its hot spot at the tip.
QCursor pickerCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  QSvgRenderer(QStringLiteral(":/dialogs/ColorSelCursor.svg")).render(&p);
  p.end();
  return QCursor(pixmap, 3, 29);
}

// Renders an SVG resource onto a transparent 20 by 20 pixmap, so the tool buttons' icons need no
// raster pictures.
QIcon svgIcon(const QString& path) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  QSvgRenderer(path).render(&p);
  p.end();
  return QIcon(pixmap);
}

// Strong focus lets these buttons take part in the tab order that buildLayout sets.
QToolButton* toolButton(const QString& name, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

}  // namespace

// One function-local static for the whole run, shared by every dialog: FormClose writes it and
// FormShow reads it.
QString& LastColorCategory() {
  static QString name;
  return name;
}

TfrmColorSelector::TfrmColorSelector(const QString& colorsFolder, QWidget* parent)
    : QDialog(parent), folder_(colorsFolder) {
  setObjectName(QStringLiteral("frmColorSelector"));
  // Registers the resource file before buildLayout loads icons from its paths.
  initDialogResources();
  buildLayout();
  setFixedSize(548, 328);
  connect(HSVBox1, &ColorSelHsvBox::changed, this, &TfrmColorSelector::HSVBox1Change);
  // Red, green and blue share one handler, since the box receives all three together.
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) connect(e, &QLineEdit::textChanged, this, &TfrmColorSelector::Edit1Change);
  connect(Edit4, &QLineEdit::textChanged, this, &TfrmColorSelector::Edit4Change);
  for (QLineEdit* e : {Edit5, Edit6}) connect(e, &QLineEdit::textChanged, this, &TfrmColorSelector::Edit5Change);
  // An arrow writes its position into its edit, whose change handler takes it from there.
  for (int i = 0; i < 6; ++i)
    connect(upDowns()[i], &ColorSelUpDown::stepped, edits()[i],
            [edit = edits()[i]](int position) { edit->setText(QString::number(position)); });
  connect(edHex, &QLineEdit::textChanged, this, &TfrmColorSelector::edHexChange);
  connect(IEColorPalette1, &PaletteGrid::cellClicked, this, &TfrmColorSelector::IEColorPalette1CellClick);
  connect(btnColorAddToCategory, &QToolButton::clicked, this, &TfrmColorSelector::btnColorAddToCategoryClick);
  connect(btnColorPick, &QToolButton::clicked, this, &TfrmColorSelector::btnColorPickClick);
  connect(btnAddCategory, &QToolButton::clicked, this, &TfrmColorSelector::btnAddCategoryClick);
  connect(btnRemoveCategory, &QToolButton::clicked, this, &TfrmColorSelector::btnRemoveCategoryClick);
  connect(btnEditCategory, &QToolButton::clicked, this, &TfrmColorSelector::btnEditCategoryClick);
  // activated fires only on a choice by the user; UpdateColors and chooseCategory call
  // cmbCategoriesChange themselves after changing the index in code.
  connect(cmbCategories, &QComboBox::activated, this, &TfrmColorSelector::cmbCategoriesChange);
  connect(RemoveColor1, &QAction::triggered, this, &TfrmColorSelector::RemoveColor1Click);
  connect(None1, &QAction::triggered, this, &TfrmColorSelector::None1Click);
  connect(Hue1, &QAction::triggered, this, &TfrmColorSelector::Hue1Click);
  connect(Luminance1, &QAction::triggered, this, &TfrmColorSelector::Luminance1Click);
  connect(Saturation1, &QAction::triggered, this, &TfrmColorSelector::Saturation1Click);
  connect(Button1, &QPushButton::clicked, this, &TfrmColorSelector::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TfrmColorSelector::Button2Click);
  // Fills the edits, the hex field and the swatch from the box's starting colour.
  HSVBox1Change();
}

TfrmColorSelector::~TfrmColorSelector() = default;

// Built fresh on each call from the fields; index i pairs an edit with its arrow and with its
// maximum in buildLayout.
std::array<QLineEdit*, 6> TfrmColorSelector::edits() const { return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}; }

std::array<ColorSelUpDown*, 6> TfrmColorSelector::upDowns() const {
  return {UpDown1, UpDown2, UpDown3, UpDown4, UpDown5, UpDown6};
}

void TfrmColorSelector::buildLayout() {
  HSVBox1 = new ColorSelHsvBox(this);
  HSVBox1->setObjectName(QStringLiteral("HSVBox1"));

  lblColor = new QLabel(this);
  pnlColor = new QFrame(this);
  pnlColor->setObjectName(QStringLiteral("pnlColor"));
  pnlColor->setFrameShape(QFrame::Box);
  pnlColor->setAutoFillBackground(true);
  pnlColor->setFixedSize(64, 40);
  edHex = new QLineEdit(this);
  edHex->setObjectName(QStringLiteral("edHex"));
  edHex->setMaxLength(16);
  edHex->setFixedWidth(100);

  auto* numbers = new QGridLayout;
  numbers->setHorizontalSpacing(3);
  numbers->setVerticalSpacing(4);
  QLineEdit** editFields[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
  ColorSelUpDown** arrowFields[] = {&UpDown1, &UpDown2, &UpDown3, &UpDown4, &UpDown5, &UpDown6};
  // The arrows' upper bounds: 0...255 for each of red, green and blue, 0...359 for hue, 0...99 for
  // saturation and value.
  const int maxima[] = {255, 255, 255, 359, 99, 99};
  for (int i = 0; i < 6; ++i) {
    lblChannels[i] = new QLabel(this);
    QLineEdit* edit = *editFields[i] = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    edit->setFixedWidth(40);
    edit->setMaxLength(8);
    lblChannels[i]->setBuddy(edit);
    ColorSelUpDown* upDown = *arrowFields[i] = new ColorSelUpDown(0, maxima[i], edit, this);
    upDown->setObjectName(QStringLiteral("UpDown%1").arg(i + 1));
    // Two blocks of three rows: i = 0...2 use columns 0 to 2 and i = 3...5 use columns 4 to 6;
    // e.g. i = 4 lands in row 1, column 4.
    const int row = i % 3, column = i / 3 * 4;
    numbers->addWidget(lblChannels[i], row, column);
    numbers->addWidget(edit, row, column + 1);
    numbers->addWidget(upDown, row, column + 2);
  }
  // Column 3 stays empty as an 8-pixel gap between the two blocks.
  numbers->setColumnMinimumWidth(3, 8);

  auto* middle = new QVBoxLayout;
  auto* swatchRow = new QHBoxLayout;
  swatchRow->addWidget(lblColor);
  swatchRow->addWidget(pnlColor);
  swatchRow->addStretch();
  middle->addLayout(swatchRow);
  middle->addWidget(edHex);
  middle->addSpacing(6);
  middle->addLayout(numbers);
  middle->addStretch();

  cmbCategories = new QComboBox(this);
  cmbCategories->setObjectName(QStringLiteral("cmbCategories"));
  cmbCategories->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cmbCategories->setMinimumContentsLength(6);
  btnAddCategory = toolButton(QStringLiteral("btnAddCategory"), this);
  btnAddCategory->setText(QStringLiteral("+"));
  btnRemoveCategory = toolButton(QStringLiteral("btnRemoveCategory"), this);
  btnRemoveCategory->setText(QStringLiteral("-"));
  btnEditCategory = toolButton(QStringLiteral("btnEditCategory"), this);
  btnEditCategory->setText(QStringLiteral("..."));
  auto* categoryRow = new QHBoxLayout;
  categoryRow->setSpacing(2);
  categoryRow->addWidget(cmbCategories, 1);
  categoryRow->addWidget(btnAddCategory);
  categoryRow->addWidget(btnRemoveCategory);
  categoryRow->addWidget(btnEditCategory);

  IEColorPalette1 = new PaletteGrid(this);
  IEColorPalette1->setObjectName(QStringLiteral("IEColorPalette1"));
  // A custom menu policy makes the grid emit customContextMenuRequested, which pops up PopupMenu1
  // at the click mapped to global coordinates.
  IEColorPalette1->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = new QMenu(this);
  RemoveColor1 = PopupMenu1->addAction(QString());
  RemoveColor1->setObjectName(QStringLiteral("RemoveColor1"));
  Sorting1 = PopupMenu1->addMenu(QString());
  Sorting1->setObjectName(QStringLiteral("Sorting1"));
  // A QActionGroup is exclusive by default, so checking one sort item unchecks the other three.
  auto* sortings = new QActionGroup(this);
  for (auto [item, name] : {std::pair{&None1, "None1"}, std::pair{&Hue1, "Hue1"}, std::pair{&Luminance1, "Luminance1"},
                            std::pair{&Saturation1, "Saturation1"}}) {
    *item = Sorting1->addAction(QString());
    (*item)->setObjectName(QString::fromLatin1(name));
    (*item)->setCheckable(true);
    sortings->addAction(*item);
  }
  // The menu starts with None checked on each new dialog.
  None1->setChecked(true);
  connect(IEColorPalette1, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { PopupMenu1->popup(IEColorPalette1->mapToGlobal(at)); });

  btnColorAddToCategory = toolButton(QStringLiteral("btnColorAddToCategory"), this);
  btnColorAddToCategory->setIcon(svgIcon(QStringLiteral(":/dialogs/ColorSelAdd.svg")));
  btnColorPick = toolButton(QStringLiteral("btnColorPick"), this);
  btnColorPick->setIcon(svgIcon(QStringLiteral(":/dialogs/ColorSelPicker.svg")));
  auto* paletteButtons = new QHBoxLayout;
  paletteButtons->addWidget(btnColorAddToCategory);
  paletteButtons->addWidget(btnColorPick);
  paletteButtons->addStretch();

  auto* right = new QVBoxLayout;
  right->addLayout(categoryRow);
  right->addWidget(IEColorPalette1, 1);
  right->addLayout(paletteButtons);

  auto* top = new QHBoxLayout;
  top->addWidget(HSVBox1);
  top->addLayout(middle);
  top->addLayout(right, 1);

  Button1 = new QPushButton(this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // OK is the default button, so Enter in an edit accepts the dialog.
  Button1->setDefault(true);
  Button2 = new QPushButton(this);
  Button2->setObjectName(QStringLiteral("Button2"));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(Button1);
  bottom->addWidget(Button2);

  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addLayout(bottom);

  QWidget* const order[] = {HSVBox1,         edHex,           Edit1,        Edit2,   Edit3,  Edit4,
                            Edit5,           Edit6,           cmbCategories, btnAddCategory, btnRemoveCategory,
                            btnEditCategory, IEColorPalette1, btnColorAddToCategory, btnColorPick, Button1, Button2};
  // Chains each widget to the next, giving the tab order in which the array lists them.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Called from FormShow, so the texts follow the language in effect each time the dialog is shown.
void TfrmColorSelector::translate() {
  setWindowTitle(TranslateText("Color Select"));
  lblColor->setText(TranslateText("Color:"));
  Button1->setText(TranslateText("OK"));
  Button2->setText(TranslateText("Cancel"));
  const std::pair<QToolButton*, QString> hints[] = {
      {btnAddCategory, TranslateText("Add Category")},
      {btnRemoveCategory, TranslateText("Remove Category")},
      {btnEditCategory, TranslateText("Edit Name of Category")},
      {btnColorAddToCategory, TranslateText("Add color to current category")},
      {btnColorPick, TranslateText("Pick Color")}};
  for (const auto& [button, hint] : hints) {
    button->setToolTip(hint);
    button->setAccessibleName(hint);
  }
  RemoveColor1->setText(TranslateText("Remove Color"));
  Sorting1->setTitle(TranslateText("Sorting"));
  None1->setText(TranslateText("None"));
  Hue1->setText(TranslateText("Hue"));
  Luminance1->setText(TranslateText("Luminance"));
  Saturation1->setText(TranslateText("Saturation"));

  // The edits' short labels and the names assistive technology reads for them.
  const QString letters[] = {TranslateText("R"), TranslateText("G"), TranslateText("B"),
                             TranslateText("H"), TranslateText("S"), TranslateText("V")};
  const QString names[] = {TranslateText("Red"), TranslateText("Green"), TranslateText("Blue"),
                           TranslateText("Hue"), TranslateText("Saturation"), TranslateText("Value")};
  for (int i = 0; i < 6; ++i) {
    lblChannels[i]->setText(letters[i]);
    edits()[i]->setAccessibleName(names[i]);
    // Each arrow pair is named after its channel, e.g. "Red Increase" and "Red Decrease".
    upDowns()[i]->setAccessibleTexts(names[i] + ' ' + TranslateText("Increase"), names[i] + ' ' + TranslateText("Decrease"));
  }
  edHex->setAccessibleName(TranslateText("Hexadecimal"));
  pnlColor->setAccessibleName(TranslateText("Color:"));
  HSVBox1->setAccessibleName(TranslateText("Color Select"));
  cmbCategories->setAccessibleName(TranslateText("Category"));
  IEColorPalette1->setAccessibleName(TranslateText("Colors"));
}

// ---- Showing and closing ----

void TfrmColorSelector::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show the program asks for runs FormShow; a spontaneous one from the window system does
  // not reset the dialog.
  if (!event->spontaneous()) FormShow();
}

void TfrmColorSelector::FormShow() {
  translate();
  // A new showing starts with no pick pending and with the OK mark cleared.
  fPickerActive = false;
  Tag = 0;
  UpdateColors();
  // The remembered category is restored only if its file is still listed; otherwise the choice
  // made by UpdateColors stands.
  if (const QString& last = LastColorCategory(); !last.isEmpty() && cmbCategories->findText(last) >= 0)
    chooseCategory(last);
}

void TfrmColorSelector::done(int result) {
  // Releases a pending mouse grab before closing, then remembers the chosen category, whatever the
  // result.
  endPicking();
  FormClose();
  QDialog::done(result);
}

void TfrmColorSelector::FormClose() { LastColorCategory() = chosenCategory(); }

void TfrmColorSelector::Button1Click() {
  // Callers read Tag after the dialog closes to tell OK from any other way out.
  Tag = 1;
  accept();
}

void TfrmColorSelector::Button2Click() { reject(); }

// ---- The current colour ----

TColor TfrmColorSelector::color() const { return HSVBox1->color(); }

void TfrmColorSelector::setColor(TColor color) { HSVBox1->setColor(color); }

void TfrmColorSelector::HSVBox1Change() {
  // Set while the dialog writes its own edits, so Edit1Change, Edit4Change, Edit5Change and
  // edHexChange return at once instead of sending the values back to the box.
  fChanging = true;
  const int values[] = {HSVBox1->red(), HSVBox1->green(), HSVBox1->blue(),
                        HSVBox1->hue(), HSVBox1->sat(),   HSVBox1->val()};
  for (int i = 0; i < 6; ++i) {
    edits()[i]->setText(QString::number(values[i]));
    // setPosition emits no stepped(), so aligning the arrows writes no edit a second time.
    upDowns()[i]->setPosition(values[i]);
  }
  // Two zero-padded hexadecimal digits per channel, upper case: 255, 128, 0 gives "#FF8000".
  edHex->setText(QStringLiteral("#%1%2%3")
                     .arg(HSVBox1->red(), 2, 16, QChar('0'))
                     .arg(HSVBox1->green(), 2, 16, QChar('0'))
                     .arg(HSVBox1->blue(), 2, 16, QChar('0'))
                     .toUpper());
  // Cleared before the swatch is painted, since that writes no edit.
  fChanging = false;
  QPalette swatch = pnlColor->palette();
  // The frame fills its background from the Window role, as autoFillBackground was set in
  // buildLayout.
  swatch.setColor(QPalette::Window, QColor(HSVBox1->red(), HSVBox1->green(), HSVBox1->blue()));
  pnlColor->setPalette(swatch);
}

void TfrmColorSelector::Edit1Change() {
  if (fChanging) return;
  // All three edits are read, so changing one carries the other two as they stand.
  HSVBox1->setRGB(typedNumber(Edit1), typedNumber(Edit2), typedNumber(Edit3));
}

void TfrmColorSelector::Edit4Change() {
  if (fChanging) return;
  HSVBox1->setHue(typedNumber(Edit4));
}

void TfrmColorSelector::Edit5Change() {
  if (fChanging) return;
  HSVBox1->setSatVal(typedNumber(Edit5), typedNumber(Edit6));
}

void TfrmColorSelector::edHexChange() {
  if (fChanging) return;
  const QString text = edHex->text().trimmed();
  // Only the full form "#RRGGBB" is taken; a short form such as "#FFF" or text without the '#'
  // leaves the colour as it is while typing goes on.
  if (text.size() != 7 || text[0] != '#') return;
  uint8_t rgb[3];
  for (int i = 0; i < 3; ++i) {
    const QStringView pair = QStringView(text).mid(1 + 2 * i, 2);
    // Digits only: toUInt would also take a sign or a space.
    const auto digit = [](QChar c) { return QStringLiteral("0123456789abcdefABCDEF").contains(c); };
    if (!std::all_of(pair.begin(), pair.end(), digit)) return;
    // Each checked pair of digits becomes one byte, e.g. "#1A2B3C" gives 26, 43, 60.
    rgb[i] = uint8_t(pair.toUInt(nullptr, 16));
  }
  HSVBox1->setRGB(rgb[0], rgb[1], rgb[2]);
}

void TfrmColorSelector::IEColorPalette1CellClick(TColor color) { HSVBox1->setColor(color); }

// ---- Screen picking ----

void TfrmColorSelector::btnColorPickClick() {
  // A click while a pick is pending, by either way, is ignored.
  if (fPickerActive) return;
  fPickerActive = true;
  if (screenPickWay() == ScreenPickWay::Portal) {
    if (!portal_) {
      // Created once and kept for the dialog's life; it takes the bus that portalBus gives at that
      // moment.
      portal_ = new PortalColorPick(portalBus(), this);
      connect(portal_, &PortalColorPick::picked, this, [this](TColor c) {
        // Both outcomes clear fPickerActive, so the button works again after an answer or a
        // failure.
        fPickerActive = false;
        HSVBox1->setColor(c);
      });
      connect(portal_, &PortalColorPick::failed, this, [this] { fPickerActive = false; });
    }
    // The portal places its picker over our window when it knows it.
    portal_->start(QGuiApplication::platformName() == QLatin1String("xcb")
                       ? QStringLiteral("x11:%1").arg(quintptr(window()->winId()), 0, 16)
                       : QString());
    return;
  }
  // The dialog grabs the mouse with the picker cursor; the next button release anywhere then
  // arrives at mouseReleaseEvent.
  grabMouse(pickerCursor());
}

// Both conditions are needed: the portal way sets fPickerActive without any grab, and a grab held
// by another widget is not this picker's.
bool TfrmColorSelector::grabbing() const { return fPickerActive && QWidget::mouseGrabber() == this; }

void TfrmColorSelector::mouseReleaseEvent(QMouseEvent* event) {
  // The release ends the pick at the pointer's global position and does not reach the dialog's
  // normal handling.
  if (grabbing()) return pickAt(event->globalPosition().toPoint());
  QDialog::mouseReleaseEvent(event);
}

void TfrmColorSelector::pickAt(QPoint global) {
  // pickAt is public, so it returns at once when no grab of this dialog is pending.
  if (!grabbing()) return;
  // The grab is released before the pixel is read, so it ends even when the read gives nothing.
  endPicking();
  if (const std::optional<TColor> c = screenPixelAt(global)) HSVBox1->setColor(*c);
}

void TfrmColorSelector::endPicking() {
  if (!grabbing()) return;
  fPickerActive = false;
  releaseMouse();
}

// Escape while the picker waits for its click ends the picking, not the dialog.
void TfrmColorSelector::keyPressEvent(QKeyEvent* event) {
  if (grabbing() && event->key() == Qt::Key_Escape) return endPicking();
  QDialog::keyPressEvent(event);
}

// ---- Categories ----

QString TfrmColorSelector::chosenCategory() const { return cmbCategories->currentText(); }

QString TfrmColorSelector::categoryFile(const QString& name) const {
  // categoryFiles_ shares the combo's indices, so a name maps to its file through the index; an
  // unknown name gives an empty path.
  const int index = cmbCategories->findText(name);
  return index >= 0 ? categoryFiles_.value(index) : QString();
}

void TfrmColorSelector::UpdateColors() {
  // The current name is kept before the combo is cleared, so the same category can be chosen again
  // after re-listing.
  const QString chosen = chosenCategory();
  QStringList names;
  categoryFiles_.clear();
  // Files only, sorted by name without regard to case, which is also the order of the combo.
  const QFileInfoList files = QDir(folder_).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : files) {
    // Skips names not ending in the extension and a file named only ".pal", which would give an
    // empty category name.
    if (!file.fileName().endsWith(kExtension, Qt::CaseInsensitive) || file.fileName().size() == kExtension.size())
      continue;
    // Names and paths are appended together, keeping index i of both lists on the same file.
    names << file.fileName().chopped(kExtension.size());
    categoryFiles_ << file.filePath();
  }
  cmbCategories->clear();
  cmbCategories->addItems(names);
  // indexOf gives -1 for a vanished name and max turns that into the first entry; with no files
  // the combo stays empty and its index -1.
  cmbCategories->setCurrentIndex(std::max(0, int(names.indexOf(chosen))));
  cmbCategoriesChange();
  // Removal needs at least two categories, so the button cannot remove the last one.
  btnRemoveCategory->setEnabled(names.size() >= 2);
}

void TfrmColorSelector::chooseCategory(const QString& name) {
  // A name not in the list gives index -1, and cmbCategoriesChange then empties the grid.
  cmbCategories->setCurrentIndex(cmbCategories->findText(name));
  cmbCategoriesChange();
}

void TfrmColorSelector::cmbCategoriesChange() {
  const int index = cmbCategories->currentIndex();
  // value() returns an empty path for an index outside categoryFiles_, and no choice at all shows
  // an empty grid.
  IEColorPalette1->setColors(index >= 0 ? loadPaletteFile(categoryFiles_.value(index)) : std::vector<TColor>());
}

void TfrmColorSelector::saveCategory() {
  const int index = cmbCategories->currentIndex();
  // With no category chosen nothing is written, and the change stays only in the grid.
  if (index < 0) return;
  const QString file = categoryFiles_.value(index);
  // The whole palette in the grid is written to the chosen category's file.
  if (!savePaletteFile(file, IEColorPalette1->colors()))
    ShowTranslatedMessage(TranslateText("Unable to save file:") + '\n' + file, MessageKind::Error, mbOK);
}

void TfrmColorSelector::btnColorAddToCategoryClick() {
  // The current colour of the box is added to the grid, then the category is saved.
  IEColorPalette1->addColor(color());
  saveCategory();
}

void TfrmColorSelector::RemoveColor1Click() {
  // Saves only when an entry was actually removed.
  if (IEColorPalette1->removeSelected()) saveCategory();
}

void TfrmColorSelector::sortBy(QAction* item) {
  // Any item other than the three named ones falls back to no sorting.
  const PaletteSort sort = item == Hue1          ? PaletteSort::HSLHue
                           : item == Luminance1  ? PaletteSort::HSLLuminance
                           : item == Saturation1 ? PaletteSort::HSLSaturation
                                                 : PaletteSort::None;
  IEColorPalette1->setSortMethod(sort);
  // Checked here too, so a call from code also moves the mark in the menu.
  item->setChecked(true);
  // Saved after re-sorting, as after any other change to the palette.
  saveCategory();
}

void TfrmColorSelector::None1Click() { sortBy(None1); }
void TfrmColorSelector::Hue1Click() { sortBy(Hue1); }
void TfrmColorSelector::Luminance1Click() { sortBy(Luminance1); }
void TfrmColorSelector::Saturation1Click() { sortBy(Saturation1); }

std::optional<QString> TfrmColorSelector::askCategoryName(const QString& caption, const QString& value,
                                                          const QString& unchanged) {
  QStringList existing;
  // The names already listed go to the prompt, which checks a new name against them.
  for (int i = 0; i < cmbCategories->count(); ++i) existing << cmbCategories->itemText(i);
  return lumo::askCategoryName(caption, value, unchanged, kExtension, existing);
}

void TfrmColorSelector::btnAddCategoryClick() {
  const std::optional<QString> name = askCategoryName(TranslateText("New Category"), QString(), QString());
  if (!name) return;
  const QString file = folder_ + '/' + *name + kExtension;
  QFile created(file);
  // mkpath creates the folder when it is missing; NewOnly makes the open fail when a file of that
  // name already exists, so no existing palette is overwritten.
  if (!QDir().mkpath(folder_) || !created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    ShowTranslatedMessage(TranslateText("Unable to save file:") + '\n' + file, MessageKind::Error, mbOK);
    return;
  }
  // The file stays empty; listing again and choosing it by name shows the new, empty category.
  created.close();
  UpdateColors();
  chooseCategory(*name);
}

void TfrmColorSelector::btnEditCategoryClick() {
  const QString current = chosenCategory();
  // With no categories there is nothing to rename.
  if (current.isEmpty()) return;
  const std::optional<QString> name = askCategoryName(TranslateText("Rename Category"), current, current);
  if (!name) return;
  const QString file = folder_ + '/' + *name + kExtension;
  // QFile::rename does not replace an existing file, so a clash with another category's name ends
  // here with the message.
  if (!QFile::rename(categoryFile(current), file)) {
    ShowTranslatedMessage(TranslateText("Unable to save file:") + '\n' + file, MessageKind::Error, mbOK);
    return;
  }
  UpdateColors();
  chooseCategory(*name);
}

void TfrmColorSelector::btnRemoveCategoryClick() {
  const QString current = chosenCategory();
  if (current.isEmpty()) return;
  // The question names the category through formatText's "%s"; anything but Yes leaves everything
  // as it is.
  if (ShowTranslatedMessage(formatText(TranslateText("Remove the category \"%s\"?"), {current}),
                            MessageKind::Confirmation, mbYes | mbCancel) != mbYes)
    return;
  // The file is removed only when it exists.
  if (const QString file = categoryFile(current); QFileInfo::exists(file)) QFile::remove(file);
  // Listing the folder again shows what actually remains; since the removed name is gone, the
  // first category becomes the chosen one.
  UpdateColors();
}

}  // namespace lumo
