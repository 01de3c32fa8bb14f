#pragma once
// "General/EXIF/IPTC Info": facts about the active version's file and picture, its EXIF
// and IPTC metadata, and the EXIF and IPTC fields the user may edit. Edits change the
// metadata the version keeps in memory; they reach image files when the version is
// exported or rewritten.
#include <cstdint>
#include <functional>

#include <QDialog>
#include <QString>

#include "engine/io/IOParams.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QWidget;

namespace lumo {

// What the dialog shows and edits: the active version.
struct ImageInfoSubject {
  IOParams* params = nullptr;  // the version's parameters; "Write" changes their metadata
  QString fileName;            // the version's TheFileName
  // The number of distinct colours of the version's picture (kept by the version, see
  // ColorCountCache).
  std::function<uint32_t()> colorCount;
  // After a "Write": mark the version modified and refresh the active tab.
  std::function<void()> written;
};

class TFormImageInfo : public QDialog {
  Q_OBJECT
 public:
  explicit TFormImageInfo(QWidget* parent = nullptr);

  // What the next showing reads; set before each showing.
  void setSubject(ImageInfoSubject subject);

  // Handlers, as the window and tests call them.
  void FormShow();
  void FormResize();
  void chEXIFClick();
  void Button1Click();
  void btnSaveChangesClick();
  void cmbIPTCChange();
  void Timer1Timer();
  void Timer2Timer();

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* TabSheet3 = nullptr;
  QTableWidget* StringGridGeneral = nullptr;
  QCheckBox* chEXIF = nullptr;
  QPushButton* Button1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QTimer* Timer1 = nullptr;
  QTableWidget* StringGridEXIF = nullptr;
  QComboBox* cmbIPTC = nullptr;
  QPushButton* btnSaveChanges = nullptr;
  QProgressBar* ProgressBar2 = nullptr;
  QTimer* Timer2 = nullptr;
  QTableWidget* StringGridIPTC = nullptr;
  QLabel* lblEXIFNote = nullptr;
  QLabel* lblIPTCNote = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A grid on a tab not shown takes its size when the tab is shown: its value column
  // follows then.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillGeneral();
  void fillExif();
  void fillIptc();
  // Shows the short feedback of a "Write": the bar from 1 to 5, the button disabled.
  void startFeedback(QProgressBar* bar, QPushButton* button, QTimer* timer);
  void advanceFeedback(QProgressBar* bar, QPushButton* button, QTimer* timer);
  int32_t fileType() const;

  ImageInfoSubject subject_;
  bool exifShown_ = false;  // the EXIF rows were filled (the file's format is readable)
};

}  // namespace lumo
