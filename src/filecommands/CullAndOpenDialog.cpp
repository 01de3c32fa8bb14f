/*
 * Lets the user browse folders, mark image files and open the marked ones. The folder tree or the
 * path field chooses a folder; the thumbnail grid lists its files, filtered by the caller's
 * pattern list and the chosen sort, and the preview shows the current file. Each change passes
 * through a handler that ends in UpdateControls, which derives the buttons' enabled and checked
 * states and the count label from the grid. Window size and place, splitter sizes, thumbnail size
 * and sorting are read on first activation and written in done. Open sets Tag to 1 before
 * accepting, and markedFiles returns the marked files.
 */
#include "filecommands/CullAndOpenDialog.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/render/VectorPaint.h"
#include "engine/view/tools/HandTool.h"
#include "engine/view/tools/ZoomTool.h"
#include "engine/widgets/FolderTree.h"
#include "engine/widgets/ImagePreview.h"
#include "engine/widgets/ThumbnailGrid.h"
#include "platform/SettingsStore.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"

// The tool-button pictures live in this library's resources.
static void initCullResources() { Q_INIT_RESOURCE(cull); }

namespace lumo {
namespace {

// Given to the grid's exclusion mask so these video types are not listed.
constexpr char kVideoExtensions[] = "mp4,m4v,m2v,avi,mpg,mpeg,mov";
constexpr int kMinThumbnail = 16;  // the grid draws nothing smaller
// The number of entries in the sort combo; a stored sorting index is used only below this.
constexpr int kSortEntries = 6;
constexpr TColor kOuterColour = 0x242220;
constexpr int kPreviewZoomFilter = 9;

}  // namespace

// buildLayout must run first: every line after it uses widgets it creates.
TFormCullAndOpenDialog::TFormCullAndOpenDialog(SettingsStore& store, QWidget* parent)
    : QDialog(parent), store_(store) {
  initCullResources();
  setObjectName("FormCullAndOpenDialog");
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setSizeGripEnabled(true);
  buildLayout();

  NewImageEnView->setAutoFit(true);
  NewImageEnView->setScrollBarsAlwaysVisible(true);
  NewImageEnView->setRulers(false);
  NewImageEnView->setChessboard(true);
  NewImageEnView->setBackgroundOuter(vector::toQColor(kOuterColour));
  NewImageEnView->setZoomFilter(ResampleFilter(kPreviewZoomFilter), true);
  NewImageEnView->setWheelZoomInverted(true);
  NewImageEnView->setTool(std::make_unique<HandTool>());
  ImageEnFolderMView1->setExclusionMask(kVideoExtensions);
  // The range's upper end is at least the minimum, so it never inverts; FormShow widens it to the
  // grid's width.
  TrackBar1->setRange(kMinThumbnail, std::max(kMinThumbnail, ImageEnFolderMView1->thumbnailSize()));
  TrackBar1->setValue(ImageEnFolderMView1->thumbnailSize());
  // translate fills the sort combo before its signal is connected below, so filling it does not
  // sort the grid.
  translate();

  connect(IEFolderTree1, &FolderTree::folderChanged, this, &TFormCullAndOpenDialog::folderChanged);
  connect(edPath, &QLineEdit::returnPressed, this, &TFormCullAndOpenDialog::edPathReturn);
  // A new current thumbnail is shown in the preview at once.
  connect(ImageEnFolderMView1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    NewImageEnView->showFile(ImageEnFolderMView1->currentFile());
    UpdateControls();
  });
  connect(ImageEnFolderMView1, &ThumbnailGrid::selectedFilesChanged, this, &TFormCullAndOpenDialog::UpdateControls);
  connect(ImageEnFolderMView1, &ThumbnailGrid::marksChanged, this, &TFormCullAndOpenDialog::UpdateControls);
  connect(TrackBar1, &QSlider::valueChanged, ImageEnFolderMView1, &ThumbnailGrid::setThumbnailSize);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormCullAndOpenDialog::ComboBox1Change);
  connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, &TFormCullAndOpenDialog::FilterComboBox1Change);
  connect(btPrevious, &QToolButton::clicked, this, &TFormCullAndOpenDialog::btPreviousClick);
  connect(btNext, &QToolButton::clicked, this, &TFormCullAndOpenDialog::btNextClick);
  connect(SpeedButton5, &QToolButton::clicked, this, &TFormCullAndOpenDialog::SpeedButton5Click);
  connect(SpeedButton6, &QToolButton::clicked, this, &TFormCullAndOpenDialog::SpeedButton6Click);
  connect(SpeedButton1, &QToolButton::clicked, NewImageEnView, &ImagePreview::rotateLeft);
  connect(SpeedButton2, &QToolButton::clicked, NewImageEnView, &ImagePreview::rotateRight);
  connect(SpeedButton3, &QToolButton::clicked, this,
          [this] { NewImageEnView->setTool(std::make_unique<ZoomTool>()); });
  connect(SpeedButton4, &QToolButton::clicked, this,
          [this] { NewImageEnView->setTool(std::make_unique<HandTool>()); });
  connect(Button1, &QPushButton::clicked, this, [this] {
    // Tag tells the caller the dialog ended through Open; FormShow resets it to 0.
    Tag = 1;
    accept();
  });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  // Space marks the selected photo wherever the focus is (a text being typed keeps it);
  // on a focused button it presses that button, as everywhere else.
  auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
  // The shortcut works while the focus is anywhere inside the dialog.
  space->setContext(Qt::WidgetWithChildrenShortcut);
  connect(space, &QShortcut::activated, this, [this] {
    if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
      button->click();
      return;
    }
    if (!SpeedButton5->isEnabled()) return;
    // toggle does not emit clicked, so the click handler is called by hand; it reads the button's
    // new checked state.
    SpeedButton5->toggle();
    SpeedButton5Click();
  });
  UpdateControls();
}

QToolButton* TFormCullAndOpenDialog::toolButton(const char* name, const char* icon, bool checkable) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  // The icon comes from the ":/cull" resources, registered by initCullResources at the start of
  // the constructor.
  button->setIcon(QIcon(QStringLiteral(":/cull/%1.svg").arg(QLatin1String(icon))));
  button->setIconSize(QSize(22, 22));
  button->setFixedSize(34, 34);
  button->setAutoRaise(true);
  button->setCheckable(checkable);
  return button;
}

void TFormCullAndOpenDialog::buildLayout() {
  resize(1180, 740);
  setMinimumSize(720, 460);

  auto* left = new QWidget(this);
  left->setObjectName("PanelLeft");
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  edPath = new QLineEdit(left);
  edPath->setObjectName("edPath");
  IEFolderTree1 = new FolderTree(left, TranslateText);
  IEFolderTree1->setObjectName("IEFolderTree1");
  ImageEnFolderMView1 = new ThumbnailGrid(left, TranslateText);
  ImageEnFolderMView1->setObjectName("ImageEnFolderMView1");
  Splitter2 = new QSplitter(Qt::Vertical, left);
  Splitter2->setObjectName("Splitter2");
  Splitter2->setChildrenCollapsible(false);
  Splitter2->addWidget(IEFolderTree1);
  Splitter2->addWidget(ImageEnFolderMView1);
  // Extra height goes to the thumbnail grid rather than the folder tree.
  Splitter2->setStretchFactor(1, 1);
  Splitter2->setSizes({200, 420});

  // The option rows end where the grid ends, whatever the splitters do.
  auto* options = new QGridLayout;
  options->setColumnStretch(1, 1);
  lblThumb = new QLabel(left);
  TrackBar1 = new QSlider(Qt::Horizontal, left);
  TrackBar1->setObjectName("TrackBar1");
  lblSort = new QLabel(left);
  ComboBox1 = new QComboBox(left);
  ComboBox1->setObjectName("ComboBox1");
  lblFilter = new QLabel(left);
  FilterComboBox1 = new QComboBox(left);
  FilterComboBox1->setObjectName("FilterComboBox1");
  FilterComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FilterComboBox1->setMinimumContentsLength(10);
  int row = 0;
  for (auto [label, control] : {std::pair<QLabel*, QWidget*>{lblThumb, TrackBar1}, {lblSort, ComboBox1},
                                {lblFilter, FilterComboBox1}}) {
    // Each label is the buddy of its control, so its mnemonic moves the focus there.
    label->setBuddy(control);
    options->addWidget(label, row, 0);
    options->addWidget(control, row++, 1);
  }
  leftColumn->addWidget(edPath);
  leftColumn->addWidget(Splitter2, 1);
  leftColumn->addLayout(options);

  auto* right = new QWidget(this);
  right->setObjectName("PanelRight");
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(0, 0, 0, 0);
  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  btPrevious = toolButton("btPrevious", "previous", false);
  btNext = toolButton("btNext", "next", false);
  SpeedButton5 = toolButton("SpeedButton5", "mark", true);
  SpeedButton6 = toolButton("SpeedButton6", "mark-all", true);
  SpeedButton1 = toolButton("SpeedButton1", "rotate-left", false);
  SpeedButton2 = toolButton("SpeedButton2", "rotate-right", false);
  SpeedButton3 = toolButton("SpeedButton3", "zoom", true);
  SpeedButton4 = toolButton("SpeedButton4", "scroll", true);
  // Zoom and scroll are auto-exclusive, so checking one unchecks the other; scroll starts checked
  // to match the hand tool set in the constructor.
  SpeedButton3->setAutoExclusive(true);
  SpeedButton4->setAutoExclusive(true);
  SpeedButton4->setChecked(true);
  const QList<QList<QToolButton*>> groups{
      {btPrevious, btNext}, {SpeedButton5, SpeedButton6}, {SpeedButton1, SpeedButton2}, {SpeedButton3, SpeedButton4}};
  for (const auto& group : groups) {
    for (QToolButton* b : group) tools->addWidget(b);
    tools->addSpacing(14);
  }
  tools->addStretch();
  Label1 = new QLabel(right);
  Label1->setObjectName("Label1");
  tools->addWidget(Label1);
  NewImageEnView = new ImagePreview(right);
  NewImageEnView->setObjectName("NewImageEnView");
  rightColumn->addLayout(tools);
  rightColumn->addWidget(NewImageEnView, 1);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(left);
  Splitter1->addWidget(right);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({340, 820});

  Button1 = new QPushButton(this);
  Button1->setObjectName("Button1");
  Button2 = new QPushButton(this);
  Button2->setObjectName("Button2");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {Button1, Button2}) {
    // With auto-default off, neither button becomes the default that Return presses.
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
    buttons->addWidget(b);
  }
  auto* column = new QVBoxLayout(this);
  column->addWidget(Splitter1, 1);
  column->addLayout(buttons);
}

// ---- What the caller sets ----

void TFormCullAndOpenDialog::setFilter(const QString& pipeFilter) {
  // The filter alternates label and pattern, as in "JPEG|*.jpg;*.jpeg|All|*", giving two entries;
  // a trailing label without a pattern is dropped.
  const QStringList parts = pipeFilter.split('|');
  {
    // Signals are blocked while the list is refilled, and the handler runs once below, even when
    // the index ends where it was.
    const QSignalBlocker quiet(FilterComboBox1);
    FilterComboBox1->clear();
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) FilterComboBox1->addItem(parts[i], parts[i + 1]);
    FilterComboBox1->setCurrentIndex(FilterComboBox1->count() > 0 ? 0 : -1);
  }
  // With no entries the index is -1, which gives an empty mask, so every image file shows.
  FilterComboBox1Change(FilterComboBox1->currentIndex());
}

bool TFormCullAndOpenDialog::setFolder(const QString& folder) {
  const QString before = IEFolderTree1->currentFolder();
  // False when the tree does not accept the folder; the grid is left as it was.
  if (!IEFolderTree1->setCurrentFolder(folder)) return false;
  // The same folder again is listed again: files may have come or gone meanwhile.
  if (IEFolderTree1->currentFolder() == before) folderChanged(before);
  return true;
}

QStringList TFormCullAndOpenDialog::markedFiles() const { return ImageEnFolderMView1->markedFiles(); }

// ---- Showing and closing ----

void TFormCullAndOpenDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

bool TFormCullAndOpenDialog::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // Only the first activation reads the settings, after the base class has handled the event.
  if (event->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    FormActivate();
  }
  return handled;
}

void TFormCullAndOpenDialog::done(int result) {
  // Runs for Open, Cancel and closing alike, so the window state is saved however the dialog ends.
  FormClose();
  QDialog::done(result);
}

void TFormCullAndOpenDialog::FormShow() {
  translate();
  // The upper end follows the grid's width, but is never less than the minimum.
  TrackBar1->setMaximum(std::max(kMinThumbnail, ImageEnFolderMView1->width()));
  TrackBar1->setValue(ImageEnFolderMView1->thumbnailSize());
  // Reset on every show, so a dialog used again does not report an earlier Open.
  Tag = 0;
  UpdateControls();
}

void TFormCullAndOpenDialog::FormActivate() {
  readWindowState();
  ImageEnFolderMView1->setFocus();
}

void TFormCullAndOpenDialog::FormClose() { writeWindowState(); }

void TFormCullAndOpenDialog::translate() {
  setWindowTitle(TranslateText("Mark and Open"));
  lblThumb->setText(TranslateText("Thumb:"));
  lblSort->setText(TranslateText("Sort:"));
  lblFilter->setText(TranslateText("Filter:"));
  IEFolderTree1->setToolTip(TranslateText("Folders"));
  btPrevious->setToolTip(TranslateText("Previous Image"));
  btNext->setToolTip(TranslateText("Next Image"));
  SpeedButton5->setToolTip(TranslateText("Mark/Unmark [Space]"));
  SpeedButton6->setToolTip(TranslateText("Mark/Unmark All"));
  SpeedButton1->setToolTip(TranslateText("Rotate Left"));
  SpeedButton2->setToolTip(TranslateText("Rotate Right"));
  SpeedButton3->setToolTip(TranslateText("Zoom In/Out"));
  SpeedButton4->setToolTip(TranslateText("Scroll"));
  for (QToolButton* b : {btPrevious, btNext, SpeedButton5, SpeedButton6, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
    b->setAccessibleName(b->toolTip());
  edPath->setAccessibleName(TranslateText("Path"));
  Button1->setText(TranslateText("Open"));
  Button2->setText(TranslateText("Cancel"));
  // The entries' order is the sort key's number.
  const int kept = std::max(ComboBox1->currentIndex(), 0);
  const QSignalBlocker quiet(ComboBox1);
  ComboBox1->clear();
  ComboBox1->addItems({TranslateText("None"), TranslateText("File Name"), TranslateText("File Extension"),
                       TranslateText("File Size"), TranslateText("Date of Creation"),
                       TranslateText("Date of Modification")});
  ComboBox1->setCurrentIndex(kept);
  UpdateControls();
}

void TFormCullAndOpenDialog::readWindowState() {
  OpenDialogSettings s;
  LoadOpenDialogSettings(store_, s);
  QRect bounds = geometry();
  if (s.OpenDialog_Width && s.OpenDialog_Height)
    bounds.setSize(QSize(*s.OpenDialog_Width, *s.OpenDialog_Height).expandedTo(minimumSize()));
  if (s.OpenDialog_X && s.OpenDialog_Y) bounds.moveTopLeft(QPoint(*s.OpenDialog_X, *s.OpenDialog_Y));
  // A place on a screen that is no longer there keeps the window where it is.
  if (QGuiApplication::screenAt(bounds.center()) == nullptr) bounds.moveCenter(geometry().center());
  setGeometry(bounds);
  if (s.OpenDialog_Maximized == 1) setWindowState(windowState() | Qt::WindowMaximized);

  for (auto [splitter, first] : {std::pair(Splitter1, s.OpenDialog_LeftWidth), std::pair(Splitter2, s.OpenDialog_TreeHeight)}) {
    const QList<int> sizes = splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // The stored first size is kept and the second gets the rest of the current total, at least 1:
    // total 1160 and stored 400 give {400, 760}.
    if (first && *first > 0) splitter->setSizes({*first, std::max(total - *first, 1)});
  }
  // A stored maximum below the minimum is ignored, so the range never inverts.
  if (s.OpenDialog_TrackBarMax && *s.OpenDialog_TrackBarMax >= kMinThumbnail)
    TrackBar1->setMaximum(*s.OpenDialog_TrackBarMax);
  if (s.OpenDialog_TrackBarPos) TrackBar1->setValue(*s.OpenDialog_TrackBarPos);
  // Only indexes of existing combo entries are restored; a change here runs ComboBox1Change and
  // sorts the grid.
  if (s.OpenDialog_Sorting && *s.OpenDialog_Sorting >= 0 && *s.OpenDialog_Sorting < kSortEntries)
    ComboBox1->setCurrentIndex(*s.OpenDialog_Sorting);
}

void TFormCullAndOpenDialog::writeWindowState() {
  OpenDialogSettings s;
  const bool maximized = isMaximized();
  // When maximized, the normal geometry is stored so that the window can be restored to its
  // unmaximized size and place.
  const QRect bounds = maximized ? normalGeometry() : geometry();
  s.OpenDialog_X = bounds.x();
  s.OpenDialog_Y = bounds.y();
  s.OpenDialog_Width = bounds.width();
  s.OpenDialog_Height = bounds.height();
  s.OpenDialog_Maximized = maximized ? 1 : 0;
  s.OpenDialog_LeftWidth = Splitter1->sizes().value(0);
  s.OpenDialog_TreeHeight = Splitter2->sizes().value(0);
  s.OpenDialog_TrackBarPos = TrackBar1->value();
  s.OpenDialog_Sorting = ComboBox1->currentIndex();
  SaveOpenDialogSettings(store_, s);
  // The settings are flushed at once.
  store_.flush();
}

// ---- Browsing ----

void TFormCullAndOpenDialog::folderChanged(const QString& folder) {
  edPath->setText(QDir::toNativeSeparators(folder));
  ImageEnFolderMView1->setFolder(folder);
  // A freshly listed folder gets a current entry, or an empty preview.
  selectSomeEntry();
  UpdateControls();
}

void TFormCullAndOpenDialog::edPathReturn() {
  const QString typed = QDir::fromNativeSeparators(edPath->text().trimmed());
  // A path the tree refuses puts the current folder's path back in the field.
  if (!IEFolderTree1->setCurrentFolder(typed)) edPath->setText(QDir::toNativeSeparators(IEFolderTree1->currentFolder()));
}

void TFormCullAndOpenDialog::ComboBox1Change(int index) {
  // An index of -1 occurs while the combo is empty and is ignored.
  if (index < 0) return;
  // The combo's indexes 0 to 5 are the ThumbnailSort values None to Modified.
  ImageEnFolderMView1->setSorting(ThumbnailSort(index));  // also scrolls to the first entry
  UpdateControls();
}

void TFormCullAndOpenDialog::FilterComboBox1Change(int index) {
  ImageEnFolderMView1->setTypeMask(FilterComboBox1->itemData(index).toString());
  selectSomeEntry();
  UpdateControls();
}

void TFormCullAndOpenDialog::selectSomeEntry() {
  // An existing current row is kept; only a grid without one gets its first row, or an empty
  // preview when there are no rows.
  if (ImageEnFolderMView1->currentRow() >= 0) return;
  if (ImageEnFolderMView1->count() > 0)
    selectRow(0);
  else
    NewImageEnView->showFile(QString());
}

void TFormCullAndOpenDialog::selectRow(int row) {
  ImageEnFolderMView1->setCurrentRow(row);
  ImageEnFolderMView1->viewport()->update();
  UpdateControls();
}

void TFormCullAndOpenDialog::btPreviousClick() {
  if (const int row = ImageEnFolderMView1->currentRow(); row > 0) selectRow(row - 1);
}

void TFormCullAndOpenDialog::btNextClick() {
  // With no current row the row is -1, so Next selects row 0 when the grid has any.
  if (const int row = ImageEnFolderMView1->currentRow(); row + 1 < ImageEnFolderMView1->count()) selectRow(row + 1);
}

// ---- Marks ----

void TFormCullAndOpenDialog::SpeedButton5Click() {
  // Clicking the checkable button has already toggled it; its new state is applied to the current
  // file.
  if (const QString file = ImageEnFolderMView1->currentFile(); !file.isEmpty())
    ImageEnFolderMView1->setMarked(file, SpeedButton5->isChecked());
  UpdateControls();
}

void TFormCullAndOpenDialog::SpeedButton6Click() {
  // The mark-all button acts only when the grid has a current row.
  if (ImageEnFolderMView1->currentRow() >= 0) ImageEnFolderMView1->setAllMarked(SpeedButton6->isChecked());
  UpdateControls();
}

void TFormCullAndOpenDialog::UpdateControls() {
  const int count = ImageEnFolderMView1->count(), marked = ImageEnFolderMView1->markedCount();
  // Zoom and scroll stay enabled; every other tool button needs at least one listed file.
  for (QToolButton* b : {btPrevious, btNext, SpeedButton5, SpeedButton6, SpeedButton1, SpeedButton2})
    b->setEnabled(count > 0);
  Label1->setText(formatText(TranslateText("Marked: %s from %s"), {QString::number(marked), QString::number(count)}));
  Button1->setEnabled(marked > 0);
  // Checked only when every listed file is marked; with no files it stays unchecked, even though 0
  // equals 0.
  SpeedButton6->setChecked(count > 0 && marked == count);
  const QString current = ImageEnFolderMView1->currentFile();
  SpeedButton5->setChecked(!current.isEmpty() && ImageEnFolderMView1->isMarked(current));
}

}  // namespace lumo
