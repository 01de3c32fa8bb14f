#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "app/LumoraMainForm.h"
#include "dialogs/CompareCommand.h"
#include "dialogs/FormCompare.h"
#include "dialogs/SideBySideView.h"
#include "document/Document.h"
#include "document/ProjectFile.h"
#include "engine/view/ImageView.h"
#include "support/WindowFixture.h"

namespace lumo {
namespace {

class CompareTest : public WindowTest {
 protected:
  // Runs "Compare Images" and hands the shown dialog to `use`.
  void compare(const std::function<void(TFormCompare&)>& use) {
    prompter_.dialogs.push_back([&](QDialog& dialog) {
      dialog.show();
      use(static_cast<TFormCompare&>(dialog));
      dialog.reject();
      return int(QDialog::Rejected);
    });
    QAction* action = window().findChild<QAction*>("ActionCompareImages");
    // The command wants a document, like every command of the "Image" menu; the dialog
    // itself also starts without one.
    EXPECT_EQ(action->isEnabled(), window().activeDocument() != nullptr);
    if (action->isEnabled())
      action->trigger();
    else
      ActionCompareImagesExecute(window());
    ASSERT_TRUE(prompter_.dialogs.empty());
  }
  static QStringList captions(const TFormCompare& f) {
    QStringList out;
    for (int i = 0; i < f.PageControl1->count(); ++i) out << f.PageControl1->tabText(i);
    return out;
  }
  static const Bitmap& shown(ImageView* view) { return view->layers()->background()->bitmap; }
};

TEST_F(CompareTest, TheActiveVersionIsImageOneAndFilesAreCompared) {
  window().CreateEditorTab(picture("first.png", 40, 30, Qt::red), false);
  const QString same = picture("same.png", 40, 30, Qt::red);
  const QString other = picture("other.png", 40, 30, Qt::blue);
  compare([&](TFormCompare& f) {
    EXPECT_EQ(f.windowTitle(), "Compare Images");
    EXPECT_EQ(captions(f), QStringList({"  first.png  ", "  Image 2 ", "  Differences  ", "  Side by Side  "}));
    EXPECT_TRUE(f.Image1Present);
    EXPECT_EQ(shown(f.ImageEnView1).width(), 40);
    prompter_.openFiles = {{same}};
    f.Button2Click();
    EXPECT_EQ(captions(f).mid(1, 2), QStringList({"  same.png  ", "  Similarity: 100.0%  "}));
    EXPECT_TRUE(f.lblCompareFigures->text().contains(QString::fromUtf8("PSNR: \u221E")));
    ASSERT_NE(f.ImageEnView3->layers(), nullptr);
    EXPECT_EQ(shown(f.ImageEnView3).format(), PixelFormat::ie8g);
    prompter_.openFiles = {{other}};
    f.Button2Click();
    EXPECT_EQ(captions(f)[2], "  Similarity: 33.3%  ");  // red against blue: two of three channels differ fully
    EXPECT_EQ(shown(f.ImageEnView3).scanline(0)[0], 255);
  });
  // Every showing starts afresh.
  compare([&](TFormCompare& f) {
    EXPECT_EQ(captions(f).mid(1, 2), QStringList({"  Image 2 ", "  Differences  "}));
    EXPECT_FALSE(f.Image2Present);
    EXPECT_EQ(f.ImageEnView2->layers(), nullptr);
    EXPECT_EQ(f.ImageEnView3->layers(), nullptr);
    EXPECT_TRUE(f.lblCompareFigures->text().isEmpty());
  });
}

TEST_F(CompareTest, WithoutADocumentBothImagesComeFromFilesAndAProjectIsMerged) {
  window();
  // A project whose first version is white with a black layer over its left half: merged
  // as the editor shows it, not its background alone.
  Version version;
  auto background = std::make_unique<ImageLayer>();
  background->bitmap = Bitmap(20, 10, PixelFormat::ie24RGB);
  background->bitmap.fill(255);
  background->Width = 20;
  background->Height = 10;
  version.Layers.add(std::move(background));
  auto half = std::make_unique<ImageLayer>();
  half->bitmap = Bitmap(10, 10, PixelFormat::ie24RGB);
  half->bitmap.fill(0);
  half->Width = half->Height = 10;
  version.Layers.add(std::move(half));
  const QString project = root_.filePath("half.lmrd");
  ASSERT_EQ(saveProjectFile(project, {&version}), QString());

  compare([&](TFormCompare& f) {
    EXPECT_FALSE(f.Image1Present);
    for (ImageView* view : {f.ImageEnView1, f.ImageEnView2, f.ImageEnView3}) EXPECT_EQ(view->layers(), nullptr);
    prompter_.openFiles = {{project}};
    f.Button1Click();
    EXPECT_TRUE(f.Image1Present);
    EXPECT_EQ(captions(f)[2], "  Differences  ");  // one image alone is not compared
    EXPECT_EQ(shown(f.ImageEnView1).scanline(5)[0], 0);
    // A white picture wider than the project: compared over the common 20 × 10.
    prompter_.openFiles = {{picture("white.png", 30, 10, Qt::white)}};
    f.Button2Click();
    EXPECT_EQ(captions(f)[2], "  Similarity: 50.0%  ");
    EXPECT_TRUE(f.lblCompareFigures->text().contains(QString::fromUtf8("20 \u00D7 10"))) << qPrintable(f.lblCompareFigures->text());
    // A file that cannot be read changes nothing but its flag.
    const QString broken = root_.filePath("broken.png");
    QFile(broken).open(QIODevice::WriteOnly);
    prompter_.openFiles = {{broken}};
    f.Button2Click();
    EXPECT_FALSE(f.Image2Present);
    EXPECT_EQ(captions(f)[1], "  white.png  ");
  });
}

TEST_F(CompareTest, VersionsOfOpenDocumentsAndTheSideBySideTab) {
  window().CreateEditorTab(picture("a.png", 40, 30, Qt::red), false);
  Document* document = window().activeDocument();
  Version copy = document->current()->version();
  copy.VersionName = "Dark";
  copy.Layers.background()->bitmap.fill(0);
  document->append(std::move(copy));
  compare([&](TFormCompare& f) {
    QMenu* menu = f.btnVariant2->menu();
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), QString::fromUtf8("a.png \u2013 Dark"));
    menu->actions()[1]->trigger();
    EXPECT_TRUE(f.Image2Present);
    EXPECT_EQ(captions(f)[1], QString::fromUtf8("  a.png \u2013 Dark  "));
    EXPECT_NE(captions(f)[2], "  Differences  ");
    // Zoom and scroll follow from one side to the other.
    ImageView* left = f.SideBySide1->left();
    ImageView* right = f.SideBySide1->right();
    left->setZoom(400);
    EXPECT_DOUBLE_EQ(right->zoom(), 400);
    right->scrollBy(QPoint(15, 10));
    EXPECT_EQ(left->visibleImageRect().topLeft(), right->visibleImageRect().topLeft());
  });
}

}  // namespace
}  // namespace lumo
