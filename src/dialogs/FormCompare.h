#pragma once
// "Compare Images": two pictures on tabs of their own, their difference image with the
// similarity, the signal-to-noise ratio and the structural similarity, and both side by
// side. The first picture is the active version as it looks (paths hidden, layers
// merged); either can be replaced by a file or by any version of an open document.
#include <functional>
#include <vector>

#include <QDialog>
#include <QString>

#include "engine/layers/LayerStack.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace lumo {

class ImageView;
class SideBySideView;

// A version the dialog can take a picture from.
struct CompareSource {
  QString caption;                 // the document's file name without folder (and the variant)
  std::function<Bitmap()> picture; // the version merged, paths hidden
};

// What the next showing starts from.
struct CompareSubject {
  CompareSource active;                // image 1; no picture while no document is open
  std::vector<CompareSource> versions; // every version of every open document
  TColor background = 0x242220;        // the views' background
  QString startFolder;                 // where the open dialog starts
};

class TFormCompare : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCompare(QWidget* parent = nullptr);
  ~TFormCompare() override;

  void setSubject(CompareSubject subject) { subject_ = std::move(subject); }

  void FormShow();
  void FormClose();
  void FormResize();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void PerformCompare();

  QTabWidget* PageControl1 = nullptr;
  QWidget* tabImage1 = nullptr;
  QWidget* tabImage2 = nullptr;
  QWidget* tabDifferences = nullptr;
  QWidget* tabSideBySide = nullptr;
  ImageView* ImageEnView1 = nullptr;
  ImageView* ImageEnView2 = nullptr;
  ImageView* ImageEnView3 = nullptr;
  SideBySideView* SideBySide1 = nullptr;
  QLabel* lblCompareFigures = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QToolButton* btnVariant1 = nullptr;
  QToolButton* btnVariant2 = nullptr;
  QPushButton* Button3 = nullptr;

  // The comparison's coverage: 1.0 (every pixel takes part) at each showing.
  double Coverage = 1.0;
  bool Image1Present = false;
  bool Image2Present = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  // Shows `picture` as image `which` (1 or 2) captioned `caption`, and compares when
  // both are there.
  void setImage(int which, const Bitmap& picture, const QString& caption);
  void loadImage(int which);
  void fillVariantMenu(int which);
  void blank();
  void setupView(ImageView* view);

  CompareSubject subject_;
  LayerStack image1_, image2_, difference_;
};

}  // namespace lumo
