/*
 * Shows two pictures and their comparison in a tabbed dialog. The owner hands over a
 * CompareSubject through setSubject before showing. Each showing started by the program resets the
 * state, sets up the views and loads the active version as image 1. Pictures come from files
 * through loadImage or from the variant menus, and both paths meet in setImage. setImage keeps the
 * picture in a LayerStack owned by the form, points the views at it and runs PerformCompare once
 * both images are present. Closing clears every stack and view.
 */
#include "dialogs/FormCompare.h"

#include <cmath>

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "dialogs/SideBySideView.h"
#include "document/ProjectFile.h"
#include "engine/effects/Compare.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageFile.h"
#include "engine/render/FlattenedCopy.h"
#include "engine/render/VectorPaint.h"
#include "engine/text/FormatText.h"
#include "engine/view/ImageView.h"
#include "engine/view/tools/ZoomTool.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

// Pads the tab text with two spaces on each side.
QString tabCaption(const QString& text) { return "  " + text + "  "; }

// A picture file, or a project's first version merged as the editor shows it.
Bitmap loadPicture(const QString& file) {
  // The project extension is matched without regard to case; every other suffix goes to the image
  // loader.
  if (QFileInfo(file).suffix().compare(QLatin1String("lmrd"), Qt::CaseInsensitive) == 0) {
    ProjectLoadOptions options;
    options.firstVersionOnly = true;
    const ProjectLoadResult project = loadProjectFile(file, options);
    // A failed load, or a project without versions, gives a null bitmap, which loadImage reports
    // as a file it cannot open.
    if (!project.ok() || project.versions.empty()) return {};
    return flattenedCopy(project.versions.front().Layers);
  }
  Bitmap picture;
  IOParams params;
  // The load parameters are not used after the call; only the bitmap is kept.
  if (!loadImageFile(file, picture, params, nullptr)) return {};
  return picture;
}

}  // namespace

TFormCompare::TFormCompare(QWidget* parent) : QDialog(parent) {
  setObjectName("FormCompare");
  setSizeGripEnabled(true);
  resize(1018, 608);
  auto* layout = new QVBoxLayout(this);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  // Each tab wraps one content widget with no margins. The tabs are added in the order 0 to 3,
  // which the index-based setTabText calls depend on.
  auto page = [this](const char* name, QWidget* content) {
    auto* tab = new QWidget(PageControl1);
    tab->setObjectName(name);
    auto* inside = new QVBoxLayout(tab);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(content, 1);
    PageControl1->addTab(tab, QString());
    return tab;
  };
  ImageEnView1 = new ImageView(this);
  ImageEnView1->setObjectName("ImageEnView1");
  ImageEnView2 = new ImageView(this);
  ImageEnView2->setObjectName("ImageEnView2");
  ImageEnView3 = new ImageView(this);
  ImageEnView3->setObjectName("ImageEnView3");
  SideBySide1 = new SideBySideView(this);
  SideBySide1->setObjectName("SideBySide1");
  tabImage1 = page("tabImage1", ImageEnView1);
  tabImage2 = page("tabImage2", ImageEnView2);
  tabDifferences = page("tabDifferences", ImageEnView3);
  // The figures label sits below the difference view inside the same tab.
  lblCompareFigures = new QLabel(tabDifferences);
  lblCompareFigures->setObjectName("lblCompareFigures");
  lblCompareFigures->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  tabDifferences->layout()->addWidget(lblCompareFigures);
  tabSideBySide = page("tabSideBySide", SideBySide1);
  layout->addWidget(PageControl1, 1);

  auto* bar = new QHBoxLayout;
  // Each variant button opens its menu on press. The menu is rebuilt from subject_.versions each
  // time it is about to show, so it follows the latest subject.
  auto variantButton = [this](const char* name, int which) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(new QMenu(button));
    connect(button->menu(), &QMenu::aboutToShow, this, [this, which] { fillVariantMenu(which); });
    return button;
  };
  Button1 = new QPushButton(this);
  Button1->setObjectName("Button1");
  btnVariant1 = variantButton("btnVariant1", 1);
  Button2 = new QPushButton(this);
  Button2->setObjectName("Button2");
  btnVariant2 = variantButton("btnVariant2", 2);
  Button3 = new QPushButton(this);
  Button3->setObjectName("Button3");
  for (QWidget* w : std::initializer_list<QWidget*>{Button1, btnVariant1, Button2, btnVariant2}) bar->addWidget(w);
  bar->addStretch();
  bar->addWidget(Button3);
  layout->addLayout(bar);

  // A view on a hidden tab has no size of its own yet: it is fitted when its tab shows.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { QTimer::singleShot(0, this, &TFormCompare::FormResize); });
  connect(Button1, &QPushButton::clicked, this, &TFormCompare::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFormCompare::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFormCompare::Button3Click);
}

TFormCompare::~TFormCompare() = default;

void TFormCompare::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from outside the application, such as restoring a minimized
  // window; only a show started by the program resets and reloads the pictures.
  if (!event->spontaneous()) FormShow();
}

void TFormCompare::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TFormCompare::done(int result) {
  // Accept, reject and the Close button all pass through done, so the pictures are freed on every
  // close.
  FormClose();
  QDialog::done(result);
}

void TFormCompare::setupView(ImageView* view) {
  // The background comes from subject_, so setSubject must come before showing for the colour to
  // apply.
  view->setBackgroundOuter(vector::toQColor(subject_.background));
  view->setTool(std::make_unique<ZoomTool>());
  view->setWheelZoomInverted(true);
}

void TFormCompare::blank() {
  image1_ = LayerStack();
  image2_ = LayerStack();
  difference_ = LayerStack();
  // The views held pointers to these stacks, so they are pointed at nothing as well.
  for (ImageView* view : {ImageEnView1, ImageEnView2, ImageEnView3}) view->setLayers(nullptr);
  SideBySide1->setPictures(nullptr, nullptr);
  lblCompareFigures->clear();
}

void TFormCompare::FormShow() {
  Coverage = 1.0;
  Image1Present = Image2Present = false;
  blank();
  setWindowTitle(TranslateText("Compare Images"));
  PageControl1->setTabText(0, "  " + TranslateText("Image") + " 1 ");
  PageControl1->setTabText(1, "  " + TranslateText("Image") + " 2 ");
  PageControl1->setTabText(2, tabCaption(TranslateText("Differences")));
  PageControl1->setTabText(3, tabCaption(TranslateText("Side by Side")));
  Button1->setText(TranslateText("Load Image 1..."));
  Button2->setText(TranslateText("Load Image 2..."));
  Button3->setText(TranslateText("Close"));
  btnVariant1->setText(TranslateText("Variant as Image 1"));
  btnVariant2->setText(TranslateText("Variant as Image 2"));
  ImageEnView1->setAccessibleName(TranslateText("Image") + " 1");
  ImageEnView2->setAccessibleName(TranslateText("Image") + " 2");
  ImageEnView3->setAccessibleName(TranslateText("Differences"));
  SideBySide1->left()->setAccessibleName(ImageEnView1->accessibleName());
  SideBySide1->right()->setAccessibleName(ImageEnView2->accessibleName());
  // The variant buttons are enabled only when some open document has versions.
  btnVariant1->setEnabled(!subject_.versions.empty());
  btnVariant2->setEnabled(!subject_.versions.empty());
  // The side-by-side view's own two views get the same background, zoom tool and wheel direction.
  for (ImageView* view : {ImageEnView1, ImageEnView2, ImageEnView3, SideBySide1->left(), SideBySide1->right()})
    setupView(view);
  PageControl1->setCurrentIndex(0);
  // With no document open, the active source has no picture function and image 1 stays empty.
  if (subject_.active.picture) setImage(1, subject_.active.picture(), subject_.active.caption);
}

void TFormCompare::FormClose() { blank(); }

void TFormCompare::FormResize() {
  // Views without a picture are skipped; the side-by-side view is always fitted.
  for (ImageView* view : {ImageEnView1, ImageEnView2, ImageEnView3})
    if (view->layers()) view->fit();
  SideBySide1->fit();
}

void TFormCompare::Button1Click() { loadImage(1); }
void TFormCompare::Button2Click() { loadImage(2); }
void TFormCompare::Button3Click() { reject(); }

void TFormCompare::loadImage(int which) {
  const QString caption = which == 1 ? TranslateText("Load Image 1...") : TranslateText("Load Image 2...");
  const QStringList files =
      prompter().openFileNames(caption, subject_.startFolder, fileDialogFilter(openDialogFilter()));
  // Cancelling the file dialog leaves both images as they were; when several files are chosen,
  // only the first is loaded.
  if (files.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const Bitmap picture = loadPicture(files.front());
  // The wait cursor covers only the load and is restored before any message box appears.
  QApplication::restoreOverrideCursor();
  if (picture.isNull()) {
    (which == 1 ? Image1Present : Image2Present) = false;
    ShowPlainMessage(TranslateText("Unable to open file:") + "\n" + files.front());
    return;
  }
  setImage(which, picture, QFileInfo(files.front()).fileName());
}

void TFormCompare::fillVariantMenu(int which) {
  QMenu* menu = (which == 1 ? btnVariant1 : btnVariant2)->menu();
  menu->clear();
  for (const CompareSource& source : subject_.versions)
    connect(menu->addAction(source.caption), &QAction::triggered, this, [this, which, source] {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      const Bitmap picture = source.picture();
      QApplication::restoreOverrideCursor();
      setImage(which, picture, source.caption);
    });
}

void TFormCompare::setImage(int which, const Bitmap& picture, const QString& caption) {
  // Any value of which other than 1 is treated as image 2.
  LayerStack& stack = which == 1 ? image1_ : image2_;
  ImageView* view = which == 1 ? ImageEnView1 : ImageEnView2;
  // The stack is assigned in place, so the member's address, which the view keeps, does not
  // change.
  stack = pictureStack(picture);
  (which == 1 ? Image1Present : Image2Present) = !picture.isNull();
  view->setLayers(&stack);
  view->fit();
  PageControl1->setTabText(which - 1, tabCaption(caption));
  SideBySide1->setPictures(Image1Present ? &image1_ : nullptr, Image2Present ? &image2_ : nullptr);
  SideBySide1->fit();
  // For example, image 1 is set at showing and image 2 loaded later: the comparison runs then, and
  // again each time either image is replaced.
  if (Image1Present && Image2Present) PerformCompare();
}

void TFormCompare::PerformCompare() {
  // The comparison uses the bitmap of each stack's background layer.
  const Bitmap& a = image1_.background()->bitmap;
  const Bitmap& b = image2_.background()->bitmap;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The difference image, the PSNR and the SSIM are all computed while the wait cursor is shown.
  const Comparison result = compareImages(a, b);
  const double psnr = peakSignalToNoise(a, b);
  const double ssim = structuralSimilarity(a, b);
  QApplication::restoreOverrideCursor();

  difference_ = pictureStack(result.difference);
  ImageEnView3->setLayers(&difference_);
  ImageEnView3->fit();
  const QLocale locale;
  // The Differences tab shows the similarity with one decimal and the locale's separator; for
  // example, a similarity of 0.9876 reads "98.8%".
  PageControl1->setTabText(2, tabCaption(TranslateText("Similarity:") + " " +
                                         locale.toString(result.similarity * 100.0, 'f', 1) + "%"));
  QString figures = TranslateText("Similarity:") + " " + locale.toString(result.similarity * 100.0, 'f', 1) + "%    " +
                    TranslateText("PSNR:") + " " +
                    (std::isinf(psnr) ? QStringLiteral("\u221E") : locale.toString(psnr, 'f', 2) + " dB") + "    " +
                    TranslateText("SSIM:") + " " + locale.toString(ssim, 'f', 4);
  // When the sizes differ, a second line gives the width and height of the common area the figures
  // were computed over.
  if (result.sizesDiffer)
    figures += "\n" + formatText(TranslateText("The pictures differ in size: compared over their common area of %s pixels."),
                                 {QStringLiteral("%1 \u00D7 %2").arg(result.common.width()).arg(result.common.height())});
  lblCompareFigures->setText(figures);
}

}  // namespace lumo
