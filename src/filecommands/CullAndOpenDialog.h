#pragma once
// "Mark and Open": browse folders, look at each photo, mark the ones to open. The dialog
// only chooses files; the Open command opens the marked ones when it closes with Tag 1.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSplitter;
class QToolButton;

namespace lumo {

class FolderTree;
class ImagePreview;
class SettingsStore;
class ThumbnailGrid;

class TFormCullAndOpenDialog : public QDialog {
  Q_OBJECT
 public:
  // The window state is read from and written to `store`.
  explicit TFormCullAndOpenDialog(SettingsStore& store, QWidget* parent = nullptr);

  // The filter list, "Caption|patterns|Caption|patterns|...", with its first entry chosen.
  void setFilter(const QString& pipeFilter);
  // Shows `folder` in the tree and the grid; false when it is not a folder.
  bool setFolder(const QString& folder);
  // The marked files of the grid, with full paths, in grid order.
  QStringList markedFiles() const;

  int Tag = 0;  // 0 on show, 1 when closed with Open

  FolderTree* IEFolderTree1 = nullptr;
  QLineEdit* edPath = nullptr;
  ThumbnailGrid* ImageEnFolderMView1 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* FilterComboBox1 = nullptr;
  ImagePreview* NewImageEnView = nullptr;
  QToolButton* btPrevious = nullptr;
  QToolButton* btNext = nullptr;
  QToolButton* SpeedButton5 = nullptr;  // Mark/Unmark
  QToolButton* SpeedButton6 = nullptr;  // Mark/Unmark All
  QToolButton* SpeedButton1 = nullptr;  // Rotate Left
  QToolButton* SpeedButton2 = nullptr;  // Rotate Right
  QToolButton* SpeedButton3 = nullptr;  // Zoom In/Out
  QToolButton* SpeedButton4 = nullptr;  // Scroll
  QLabel* Label1 = nullptr;
  QPushButton* Button1 = nullptr;  // Open
  QPushButton* Button2 = nullptr;  // Cancel
  QSplitter* Splitter1 = nullptr;  // the left panel and the preview
  QSplitter* Splitter2 = nullptr;  // the tree and the grid

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void buildLayout();
  QToolButton* toolButton(const char* name, const char* icon, bool checkable);
  void FormShow();
  void FormActivate();
  void FormClose();
  void translate();
  void readWindowState();
  void writeWindowState();

  void folderChanged(const QString& folder);
  void edPathReturn();
  void ComboBox1Change(int index);
  void FilterComboBox1Change(int index);
  void btPreviousClick();
  void btNextClick();
  void SpeedButton5Click();
  void SpeedButton6Click();
  void selectRow(int row);
  // The first entry becomes the selected one when none is.
  void selectSomeEntry();
  void UpdateControls();

  SettingsStore& store_;
  bool activated_ = false;
  QLabel* lblThumb = nullptr;
  QLabel* lblSort = nullptr;
  QLabel* lblFilter = nullptr;
};

}  // namespace lumo
