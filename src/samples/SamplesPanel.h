#pragma once
// The "Samples" page: the category chooser with its "+", "-" and "..." buttons, the
// thumbnails of the chosen category, the search box and the buttons that save the
// current version as a sample, place the selected samples, remove them and re-read the
// library.
#include <QObject>
#include <QString>

#include "samples/SampleLibrary.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;

namespace lumo {

class ThumbnailGrid;
class Workspace;

class SamplesPanel : public QObject {
  Q_OBJECT
 public:
  // Fills `page`; the library is the workspace's samples folder.
  SamplesPanel(Workspace& workspace, QWidget* page);

  // Re-reads the categories and shows the chosen one.
  void UpdateSamples();
  void cmbSampleFolderNamesChange();
  void ImageEnFolderMView1SelectionChanged();
  void btnImportSampleClick();
  void btnExportSampleClick();
  void btnRemoveSampleClick();
  void btUpdateSamplesClick();
  void btSearchSampleClick();
  void SearchBoxSamplesChange();
  void SpeedButton64Click();  // "...": rename the category
  void SpeedButton65Click();  // "-": remove the category
  void SpeedButton66Click();  // "+": new category

  // The samples the thumbnail view shows (after the search), for the window's enabling.
  int shownCount() const;
  // The enabling rule of the three sample buttons and of "-" and "...".
  void updateEnabling();
  void translate();

  QString PrevFileNameFromImageEnFolderMView;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString chosenCategory() const;
  QString chosenFolder() const;
  void chooseCategory(const QString& name);
  void endSearch();
  // Renames a sample from the thumbnail view's editor; its new path, or empty.
  QString renameSample(const QString& path, const QString& typed);
  // Moves `paths` to the trash; what the trash cannot take is deleted for good only
  // after asking. Returns false when something stayed.
  bool discard(const QStringList& paths);

  Workspace& workspace_;
  SampleLibrary library_;
  bool renameOnClick_ = false;
  QComboBox* cmbSampleFolderNames = nullptr;
  QToolButton* SpeedButton66 = nullptr;
  QToolButton* SpeedButton65 = nullptr;
  QToolButton* SpeedButton64 = nullptr;
  ThumbnailGrid* ImageEnFolderMView1 = nullptr;
  QLineEdit* SearchBoxSamples = nullptr;
  QToolButton* btnImportSample = nullptr;
  QToolButton* btnExportSample = nullptr;
  QToolButton* btnRemoveSample = nullptr;
  QToolButton* btUpdateSamples = nullptr;
  QToolButton* btSearchSample = nullptr;
};

}  // namespace lumo
