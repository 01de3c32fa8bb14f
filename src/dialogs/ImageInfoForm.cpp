/*
 * Shows a three-tab dialog, General, EXIF and IPTC, each a two-column name/value grid, and writes
 * edits in the EXIF and IPTC grids back into the subject's IOParams. setSubject must come before
 * showing: FormShow runs on every show, translates the texts, resets the IPTC view to its field
 * list and refills all three grids from the subject. Each "Write" button reads its grid back into
 * the parameters, calls the subject's written callback and refills its grid. It then starts a
 * short animation in which a timer steps a progress bar and the button stays disabled until the
 * bar is full. Column widths are recomputed whenever the dialog or any grid is resized.
 */
#include "dialogs/ImageInfoForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "dialogs/ImageInfoGeneral.h"
#include "engine/io/ExifRows.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageInfo.h"
#include "engine/io/Metadata.h"
#include "settings/Translation.h"

namespace lumo {

namespace {

// This is both the default and the minimum row height in pixels, so rows cannot be dragged
// smaller.
constexpr int kRowHeight = 18;
// The feedback bar starts at 1 and stops at 5, one step per 300 ms tick, so a Write shows its bar
// for four ticks, about 1.2 s.
constexpr int kFeedbackSteps = 5;
constexpr int kFeedbackInterval = 300;  // ms

QTableWidget* makeGrid(const QString& name, QWidget* parent) {
  // The grid starts with one row and two columns, name and value; the hidden vertical header
  // leaves only those two columns visible.
  auto* grid = new QTableWidget(1, 2, parent);
  grid->setObjectName(name);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
  grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setWordWrap(false);
  grid->setTabKeyNavigation(false);  // Tab leaves the grid; the arrow keys move inside it
  return grid;
}

// The header row and one empty row.
void resetGrid(QTableWidget* grid) {
  // clearContents deletes the items but keeps the row count, so the rows are cut back to one
  // afterwards; the header labels are set again because the language may have changed.
  grid->clearContents();
  grid->setRowCount(1);
  grid->setHorizontalHeaderLabels({TranslateText("Name"), TranslateText("Value")});
}

// A row: the name, fixed, and the value, editable where `editable` says.
void setRow(QTableWidget* grid, int row, const QString& label, const QString& value, bool editable) {
  // The row count grows on demand, so callers can set rows in order from 0 without sizing the grid
  // first; it never shrinks here.
  if (grid->rowCount() <= row) grid->setRowCount(row + 1);
  auto* name = new QTableWidgetItem(label);
  // The name cell is only enabled, neither selectable nor editable, and the button colour marks it
  // as a label.
  name->setFlags(Qt::ItemIsEnabled);
  name->setBackground(grid->palette().button());
  grid->setItem(row, 0, name);
  auto* cell = new QTableWidgetItem(value);
  // The value cell allows editing only when asked; the grid's edit triggers still decide whether
  // editing can start.
  cell->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                          : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  grid->setItem(row, 1, cell);
}

QString cellText(const QTableWidget* grid, int row) {
  const QTableWidgetItem* item = grid->item(row, 1);
  // A row whose value item was never set reads as an empty string.
  return item ? item->text() : QString();
}

// A tab's row of controls above its grid, and the note below it.
QWidget* makeTab(QWidget* parent, QWidget* bar, QTableWidget* grid, QLabel* note) {
  auto* tab = new QWidget(parent);
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(6, 6, 6, 6);
  if (bar) layout->addWidget(bar);
  grid->setParent(tab);
  layout->addWidget(grid, 1);
  if (note) {
    note->setParent(tab);
    note->setWordWrap(true);
    layout->addWidget(note);
  }
  return tab;
}

// The row above a tab's grid: `first` on the left; the feedback bar and "Write" on the right.
QWidget* makeWriteRow(QWidget* first, const QString& barName, QProgressBar*& bar, const QString& buttonName,
                      QPushButton*& button, QWidget* parent) {
  auto* row = new QWidget(parent);
  bar = new QProgressBar(row);
  bar->setObjectName(barName);
  bar->setRange(0, kFeedbackSteps);
  // The bar's range is 0 to 5 but it starts at 1, and it stays hidden until a Write starts the
  // feedback.
  bar->setValue(1);
  bar->setTextVisible(false);
  bar->setMaximumWidth(120);
  bar->hide();
  button = new QPushButton(row);
  button->setObjectName(buttonName);
  // With auto-default off, the button never becomes the dialog's default when it has focus, so
  // Enter does not start a Write.
  button->setAutoDefault(false);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(first);
  layout->addStretch();
  layout->addWidget(bar);
  layout->addWidget(button);
  return row;
}

}  // namespace

TFormImageInfo::TFormImageInfo(QWidget* parent) : QDialog(parent) {
  setObjectName("FormImageInfo");
  resize(616, 424);

  StringGridGeneral = makeGrid("StringGridGeneral", this);
  // The General grid is read-only however its cells are flagged.
  StringGridGeneral->setEditTriggers(QAbstractItemView::NoEditTriggers);

  chEXIF = new QCheckBox(this);
  chEXIF->setObjectName("chEXIF");
  QWidget* exifBar = makeWriteRow(chEXIF, "ProgressBar1", ProgressBar1, "Button1", Button1, this);
  StringGridEXIF = makeGrid("StringGridEXIF", this);
  // Any trigger starts editing, but only value cells flagged editable by setRow accept it.
  StringGridEXIF->setEditTriggers(QAbstractItemView::AllEditTriggers);
  lblEXIFNote = new QLabel(this);
  lblEXIFNote->setObjectName("lblEXIFNote");

  cmbIPTC = new QComboBox(this);
  cmbIPTC->setObjectName("cmbIPTC");
  QWidget* iptcBar = makeWriteRow(cmbIPTC, "ProgressBar2", ProgressBar2, "btnSaveChanges", btnSaveChanges, this);
  StringGridIPTC = makeGrid("StringGridIPTC", this);
  lblIPTCNote = new QLabel(this);
  lblIPTCNote->setObjectName("lblIPTCNote");

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  TabSheet1 = makeTab(PageControl1, nullptr, StringGridGeneral, nullptr);
  TabSheet1->setObjectName("TabSheet1");
  TabSheet2 = makeTab(PageControl1, exifBar, StringGridEXIF, lblEXIFNote);
  TabSheet2->setObjectName("TabSheet2");
  TabSheet3 = makeTab(PageControl1, iptcBar, StringGridIPTC, lblIPTCNote);
  TabSheet3->setObjectName("TabSheet3");
  PageControl1->addTab(TabSheet1, QString());
  PageControl1->addTab(TabSheet2, QString());
  PageControl1->addTab(TabSheet3, QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(PageControl1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(kFeedbackInterval);
  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  Timer2->setInterval(kFeedbackInterval);

  // The filter only observes; each event is passed on unchanged to the base filter.
  for (QTableWidget* grid : {StringGridGeneral, StringGridEXIF, StringGridIPTC}) grid->installEventFilter(this);
  connect(chEXIF, &QCheckBox::clicked, this, [this] { chEXIFClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(btnSaveChanges, &QPushButton::clicked, this, [this] { btnSaveChangesClick(); });
  connect(cmbIPTC, &QComboBox::activated, this, [this] { cmbIPTCChange(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

bool TFormImageInfo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) FormResize();
  return QDialog::eventFilter(watched, event);
}

void TFormImageInfo::setSubject(ImageInfoSubject subject) { subject_ = std::move(subject); }

void TFormImageInfo::showEvent(QShowEvent* event) {
  // The dialog is filled before the base show so that it never appears with the previous subject's
  // contents.
  FormShow();
  QDialog::showEvent(event);
}

void TFormImageInfo::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

int32_t TFormImageInfo::fileType() const {
  // An unknown file type gives code 0.
  const FileTypeInfo* type = fileTypeOfFileName(subject_.fileName);
  return type ? type->code : 0;
}

void TFormImageInfo::FormShow() {
  setWindowTitle(TranslateText("General/EXIF/IPTC Info"));
  PageControl1->setTabText(0, TranslateText("General"));
  PageControl1->setTabText(1, "EXIF");
  PageControl1->setTabText(2, "IPTC");
  chEXIF->setText(TranslateText("Enable EXIF information tags"));
  Button1->setText(TranslateText("Write"));
  btnSaveChanges->setText(TranslateText("Write"));
  const QString note = TranslateText("Changes are kept with the variant and written into image files by Rewrite and "
                                     "Export; a project file keeps no EXIF or IPTC data.");
  lblEXIFNote->setText(note);
  lblIPTCNote->setText(note);
  // The IPTC view returns to the Photoshop field list on every show. The combo is wired to
  // activated, which fires only on a user's choice, so this reset does not trigger fillIptc;
  // fillIptc is called below.
  cmbIPTC->clear();
  cmbIPTC->addItems({TranslateText("Show Photoshop IPTC Fields"), TranslateText("Show Raw IPTC Fields")});
  cmbIPTC->setCurrentIndex(0);
  StringGridGeneral->setAccessibleName(TranslateText("General"));
  StringGridEXIF->setAccessibleName("EXIF");
  StringGridIPTC->setAccessibleName("IPTC");
  ProgressBar1->setAccessibleName(TranslateText("Write"));
  ProgressBar2->setAccessibleName(TranslateText("Write"));
  cmbIPTC->setAccessibleName("IPTC");
  fillExif();
  fillIptc();
  fillGeneral();
  // This comes after the fills because the name columns were just sized to their contents.
  FormResize();
}

void TFormImageInfo::FormResize() {
  for (QTableWidget* grid : {StringGridGeneral, StringGridEXIF, StringGridIPTC})
    grid->setColumnWidth(1, std::max(0, grid->width() - grid->columnWidth(0) - 50));
}

void TFormImageInfo::fillGeneral() {
  resetGrid(StringGridGeneral);
  if (!subject_.params) return;
  // Without a colour-count callback, a counter that returns 0 is used, so generalRows can always
  // call it.
  const auto count = subject_.colorCount ? subject_.colorCount : [] { return uint32_t(0); };
  const std::vector<ImageInfoRow> rows = generalRows(subject_.fileName, *subject_.params, count, QLocale());
  for (size_t i = 0; i < rows.size(); ++i) setRow(StringGridGeneral, int(i), rows[i].label, rows[i].value, false);
  StringGridGeneral->resizeColumnToContents(0);
}

void TFormImageInfo::fillExif() {
  resetGrid(StringGridEXIF);
  const FileTypeInfo* type = fileTypeOfFileName(subject_.fileName);
  // The EXIF rows are filled only when there are parameters and the file name maps to a readable
  // file type. Otherwise the grid keeps its single empty row.
  exifShown_ = subject_.params && type && type->reads;
  const bool has = subject_.params && subject_.params->EXIF_HasEXIFData;
  if (exifShown_) {
    const QLocale locale;
    // exifRow numbers rows from 1 and the grid from 0, so row r lands in grid row r-1. Without
    // EXIF data the values are blank but the labels are still listed for entry. A row is editable
    // unless its write mode is Shown.
    for (int row = 1; row <= kExifRowCount; ++row) {
      const ExifRowInfo& info = exifRow(row);
      setRow(StringGridEXIF, row - 1, info.label, has ? exifRowText(*subject_.params, row, locale) : QString(),
             info.write != ExifRowWrite::Shown);
    }
    StringGridEXIF->resizeColumnToContents(0);
  }
  // setChecked does not emit clicked, so chEXIFClick is called directly to enable or disable the
  // grid to match.
  chEXIF->setChecked(has);
  chEXIFClick();
  // Without the rows there is nothing to write, and writing would empty what is kept.
  Button1->setEnabled(exifShown_ && !Timer1->isActive());
}

void TFormImageInfo::fillIptc() {
  resetGrid(StringGridIPTC);
  // carries means there are parameters and the file type can hold IPTC. fields is true in the
  // Photoshop field view, index 0, or with an empty combo, index -1; index 1 is the raw view.
  const bool carries = subject_.params && canCarryIptc(fileType());
  const bool fields = cmbIPTC->currentIndex() <= 0;
  // Only the field view of a file that can hold IPTC is editable; the raw record list is
  // read-only.
  StringGridIPTC->setEditTriggers(carries && fields ? QAbstractItemView::AllEditTriggers
                                                    : QAbstractItemView::NoEditTriggers);
  // The button also stays disabled while its feedback timer is running.
  btnSaveChanges->setEnabled(carries && fields && !Timer2->isActive());
  // For a file that cannot hold IPTC, the grid keeps just its one empty row.
  if (!carries) return;
  const std::vector<IptcRecord>& records = subject_.params->IPTC_Info;
  if (fields) {
    const std::vector<IptcField>& all = iptcFields();
    for (size_t i = 0; i < all.size(); ++i)
      setRow(StringGridIPTC, int(i), all[i].name, iptcFieldText(records, all[i]), true);
  } else {
    // In the raw view there is one row per stored record, labelled with its record and dataset
    // numbers in parentheses.
    for (size_t i = 0; i < records.size(); ++i)
      setRow(StringGridIPTC, int(i), QStringLiteral("(%1, %2)").arg(records[i].record).arg(records[i].dataset),
             records[i].value, false);
  }
  StringGridIPTC->resizeColumnToContents(0);
  // The name column just changed width, so the value column is recomputed.
  FormResize();
}

// Unchecking only disables the grid; its cell values stay until the next fill.
void TFormImageInfo::chEXIFClick() { StringGridEXIF->setEnabled(chEXIF->isChecked()); }

void TFormImageInfo::cmbIPTCChange() { fillIptc(); }

void TFormImageInfo::Button1Click() {
  // Without filled rows there are no cells to read, so nothing is written.
  if (!subject_.params || !exifShown_) return;
  IOParams& params = *subject_.params;
  if (chEXIF->isChecked()) {
    QStringList cells;
    for (int row = 0; row < kExifRowCount; ++row) cells << cellText(StringGridEXIF, row);
    // Cells are read for every EXIF row, with "" where no item exists. failedRow counts from 1,
    // which is why it is lowered by one for the cell list and for the grid.
    const ExifWriteResult result = writeExifRows(params, cells, QLocale());
    if (!result.ok()) {
      ShowTranslatedMessage(formatText(TranslateText("The value \"%s\" of \"%s\" is not a valid number."),
                                       {cells[result.failedRow - 1].trimmed(), exifRow(result.failedRow).label}),
                            MessageKind::Warning, mbOK);
      // The return comes before the written callback and the refill, so the user's typed cells
      // stay as they are, with the cursor on the bad value.
      StringGridEXIF->setCurrentCell(result.failedRow - 1, 1);
      return;
    }
    params.EXIF_HasEXIFData = true;
  } else {
    // An unchecked box takes the EXIF data out of the parameters instead of writing the cells.
    removeExif(params);
  }
  if (subject_.written) subject_.written();
  // fillExif enables the button because Timer1 is not running yet, and startFeedback then disables
  // it. The order matters: the button must end disabled for the duration of the feedback.
  fillExif();
  startFeedback(ProgressBar1, Button1, Timer1);
}

void TFormImageInfo::btnSaveChangesClick() {
  // This repeats the conditions under which the button is enabled: parameters present, field view,
  // and a file type that can hold IPTC.
  if (!subject_.params || cmbIPTC->currentIndex() != 0 || !canCarryIptc(fileType())) return;
  std::vector<IptcRecord>& records = subject_.params->IPTC_Info;
  const std::vector<IptcField>& all = iptcFields();
  for (size_t i = 0; i < all.size(); ++i) {
    const QString cell = cellText(StringGridIPTC, int(i));
    // What was shown and not changed stays as the file had it.
    if (cell != iptcFieldText(records, all[i])) setIptcFieldText(records, all[i], cell);
  }
  if (subject_.written) subject_.written();
  fillIptc();
  startFeedback(ProgressBar2, btnSaveChanges, Timer2);
}

void TFormImageInfo::startFeedback(QProgressBar* bar, QPushButton* button, QTimer* timer) {
  // Resetting to 1 lets a new Write restart the bar even if the last feedback was cut short.
  bar->setValue(1);
  bar->show();
  button->setEnabled(false);
  timer->start();
}

void TFormImageInfo::advanceFeedback(QProgressBar* bar, QPushButton* button, QTimer* timer) {
  // Each tick moves the bar from 1 towards 5. On reaching 5, the timer stops, the bar is hidden
  // and reset to 1, and the button is enabled again.
  bar->setValue(bar->value() + 1);
  if (bar->value() < kFeedbackSteps) return;
  timer->stop();
  bar->hide();
  bar->setValue(1);
  button->setEnabled(true);
}

void TFormImageInfo::Timer1Timer() { advanceFeedback(ProgressBar1, Button1, Timer1); }
void TFormImageInfo::Timer2Timer() { advanceFeedback(ProgressBar2, btnSaveChanges, Timer2); }

}  // namespace lumo
