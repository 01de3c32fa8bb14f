// The Edit menu's clipboard and selection commands on the real window.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "EditFixture.h"
#include "edit/ClipboardPicture.h"
#include "engine/io/ImageFile.h"
#include "tools/NumericEdit.h"
#include "tools/SelectPage.h"

namespace lumo {
namespace {

// Adds two helpers to the shared edit fixture: one reads back what the clipboard hands other
// programs as PNG, and one offers new clipboard data.
class EditCommandsTest : public EditTest {
 protected:
  // The PNG that the clipboard gives another program, read back.
  Bitmap clipboardPngPicture() {
    // Decodes with the program's own image reader; a failed decode is recorded by the EXPECT, and
    // an empty bitmap is still returned.
    const QByteArray png = QApplication::clipboard()->mimeData()->data("image/png");
    Bitmap picture;
    IOParams params;
    EXPECT_TRUE(decodeImage(reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size()), "x.png", picture,
                            params, nullptr));
    return picture;
  }
  void offer(QMimeData* data) {
    // Qt's clipboard takes ownership of the mime data, and refreshing the button states afterwards
    // makes Paste follow the new contents.
    QApplication::clipboard()->setMimeData(data);
    window().UpdateButtonStatus();
  }
};

TEST_F(EditCommandsTest, CopyAndPasteKeepTheSelectedShapeInTheAlpha) {
  openFocused();
  selectEllipse(QRectF(100, 50, 200, 100));
  run("ActionCopy");
  EXPECT_EQ(history().undoCount(), 0);  // copying changes nothing
  const Bitmap copied = clipboardPngPicture();
  ASSERT_EQ(QSize(copied.width(), copied.height()), QSize(200, 100));
  ASSERT_TRUE(copied.hasAlpha());
  // The copy is the ellipse's 200x100 bounding box, opaque at its centre (100, 50) and transparent
  // in its corner.
  EXPECT_EQ(copied.alphaScanline(50)[100], 255);
  EXPECT_EQ(copied.alphaScanline(0)[0], 0);
  // Byte 2 of a three-byte pixel is red, so offset 300 + 2 is pixel 100's red.
  EXPECT_EQ(copied.scanline(50)[300 + 2], 40);  // the picture's red

  ASSERT_TRUE(command("ActionPaste")->isEnabled());
  run("ActionPaste");
  ASSERT_EQ(layers().count(), 2);
  EXPECT_EQ(history().undoCaption(), "Paste");
  EXPECT_TRUE(selection().isEmpty());
  EXPECT_TRUE(layers().at(1).fSelected);
  EXPECT_FALSE(layers().at(0).fSelected);
  EXPECT_EQ(layers().currentIndex(), 1);
  // Centred in the view, in the background's format, the alpha kept.
  const QPointF centre = QRectF(view()->visibleImageRect()).center();
  EXPECT_NEAR(layers().at(1).rect().center().x(), centre.x(), 1);
  EXPECT_NEAR(layers().at(1).rect().center().y(), centre.y(), 1);
  EXPECT_EQ(imageLayer(1).bitmap.format(), background().format());
  EXPECT_EQ(alphaAt(1, 0, 0), 0);
  EXPECT_EQ(alphaAt(1, 100, 50), 255);
}

TEST_F(EditCommandsTest, CopyingLeavesThePictureToBeMadeWhenAsked) {
  int made = 0;
  auto* data = new ClipboardPicture([&made] {
    ++made;
    Bitmap b(3, 2, PixelFormat::ie24RGB);
    b.addAlpha(128);
    return b;
  });
  QApplication::clipboard()->setMimeData(data);
  // The producer has not run yet, because setting the data only promises a picture.
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(clipboardPastable(QApplication::clipboard()->mimeData()));
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("image/png"));
  const QByteArray png = QApplication::clipboard()->mimeData()->data("image/png");
  // A second request for the PNG must not build the picture again, so made stays 1.
  QApplication::clipboard()->mimeData()->data("image/png");
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(png.startsWith("\x89PNG"));
}

TEST_F(EditCommandsTest, PasteTakesEachReadableFileOfAList) {
  openFocused();
  const QString a = picture("a.png", 30, 20, Qt::green), b = picture("b.png", 10, 10, Qt::blue);
  const QString text = root_.filePath("notes.txt");
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  auto* data = new QMimeData;
  // The text file in the middle fails with one message, while the two pictures still paste at
  // their own sizes, selected, as one undo step.
  data->setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(text), QUrl::fromLocalFile(b)});
  offer(data);
  ASSERT_TRUE(command("ActionPaste")->isEnabled());
  run("ActionPaste");
  ASSERT_EQ(layers().count(), 3);
  EXPECT_EQ(layers().at(1).rect().size(), QSizeF(30, 20));
  EXPECT_EQ(layers().at(2).rect().size(), QSizeF(10, 10));
  EXPECT_TRUE(layers().at(1).fSelected && layers().at(2).fSelected);
  EXPECT_EQ(history().undoCount(), 1);
  ASSERT_EQ(prompter_.asked.size(), 1);
  EXPECT_TRUE(prompter_.asked.front().startsWith("Unable to open file:"));
  EXPECT_TRUE(prompter_.asked.front().endsWith("notes.txt"));
}

TEST_F(EditCommandsTest, ADamagedPictureOnTheClipboardIsRefused) {
  openFocused();
  QByteArray png = clipboardPng(background());
  // Halving the PNG and overwriting a byte leaves data that cannot decode, so the paste adds no
  // layer and no undo step.
  png.truncate(png.size() / 2);
  png[20] = char(0xFF);
  auto* data = new QMimeData;
  data->setData("image/png", png);
  offer(data);
  run("ActionPaste");
  EXPECT_EQ(layers().count(), 1);
  EXPECT_EQ(history().undoCount(), 0);
  ASSERT_EQ(prompter_.asked.size(), 1);
  EXPECT_EQ(prompter_.asked.front(), "The picture on the clipboard cannot be read.");
}

TEST_F(EditCommandsTest, PasteTellsTheLayersApartWithoutTouchingTheirTags) {
  openFocused();
  addLayer(LayerKind::ielkShape, QRectF(10, 10, 50, 50));
  addLayer(LayerKind::ielkShape, QRectF(60, 10, 50, 50));
  // Tags 1000 and 7 stay as they are after the paste and the new layer gets 0, so the paste finds
  // its layer without marking the others; the selection moves to the new layer alone.
  layers().at(1).fTag = 1000;
  layers().at(2).fTag = 7;
  layers().at(1).fSelected = layers().at(2).fSelected = true;
  view()->setFocus();
  offer(new ClipboardPicture([] { return Bitmap(8, 8, PixelFormat::ie24RGB); }));
  run("ActionPaste");
  ASSERT_EQ(layers().count(), 4);
  EXPECT_EQ(layers().at(1).fTag, 1000);
  EXPECT_EQ(layers().at(2).fTag, 7);
  EXPECT_EQ(layers().at(3).fTag, 0);
  EXPECT_FALSE(layers().at(1).fSelected);
  EXPECT_FALSE(layers().at(2).fSelected);
  EXPECT_TRUE(layers().at(3).fSelected);
}

TEST_F(EditCommandsTest, CutCopiesThenClearsAsOneStep) {
  openFocused();
  select(QRect(10, 10, 20, 20));
  run("ActionCut");
  EXPECT_EQ(history().undoCaptions(), QStringList{"Cut"});
  EXPECT_EQ(alphaAt(0, 15, 15), 0);
  EXPECT_EQ(alphaAt(0, 35, 15), 255);
  const Bitmap copied = clipboardPngPicture();
  EXPECT_EQ(copied.width(), 20);
  // The cut pixels go to the clipboard before the clearing, so they are still opaque there.
  EXPECT_EQ(copied.alphaScanline(5)[5], 255);  // what was there, not the transparency
  history().undo();
  EXPECT_EQ(alphaAt(0, 15, 15), 255);
  // Without a selection the whole layer goes.
  removeSelection(view()->model());
  run("ActionCut");
  // With no selection, the whole 400-pixel-wide layer is cleared and copied.
  EXPECT_EQ(alphaAt(0, 200, 150), 0);
  EXPECT_EQ(clipboardPngPicture().width(), 400);
}

TEST_F(EditCommandsTest, ClearEmptiesTheSelectionOrRemovesTheSelectedLayers) {
  openFocused();
  select(QRect(10, 10, 20, 20));
  run("ActionClear");
  EXPECT_EQ(alphaAt(0, 15, 15), 0);
  EXPECT_TRUE(selection().isEmpty());
  EXPECT_EQ(history().undoCaption(), "Clear");
  addLayer(LayerKind::ielkShape, QRectF(10, 10, 50, 50));
  addLayer(LayerKind::ielkShape, QRectF(60, 10, 50, 50));
  layers().at(1).fSelected = layers().at(2).fSelected = true;
  view()->setFocus();
  // The selection is already empty here, so Clear removes the two selected shape layers instead
  // and leaves the background.
  run("ActionClear");
  EXPECT_EQ(layers().count(), 1);
  EXPECT_EQ(history().undoCaption(), "Remove Layer");
}

TEST_F(EditCommandsTest, KeysInAnEditBoxStayTheEditBoxs) {
  openFocused();
  select(QRect(10, 10, 20, 20));
  QApplication::clipboard()->setText("before");
  QLineEdit* edit = window().findChild<QLineEdit*>("EdZoom");
  edit->setFocus();
  edit->setText("123%");
  edit->selectAll();
  window().UpdateButtonStatus();
  // With the focus in the zoom box, Copy and Cut are disabled, Ctrl+C copies the box's text, and
  // Delete touches no pixels.
  EXPECT_FALSE(command("ActionCopy")->isEnabled());
  EXPECT_FALSE(command("ActionCut")->isEnabled());
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "123%");
  command("ActionCopy")->trigger();  // even when run, it does nothing without the focus
  EXPECT_EQ(QApplication::clipboard()->text(), "123%");
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(alphaAt(0, 15, 15), 255);
  // The layers list counts as the view.
  window().findChild<QWidget*>("ImageEnLayerMView1")->setFocus();
  window().UpdateButtonStatus();
  EXPECT_TRUE(command("ActionCopy")->isEnabled());
}

TEST_F(EditCommandsTest, SelectAllTakesTheWholePictureHoweverFarZoomedIn) {
  openFocused();
  view()->setZoom(800);
  // At 800 % only part of the picture shows, yet the selection covers all 400 pixels of width and
  // the select tool is chosen.
  run("ActionSelectAll");
  EXPECT_TRUE(selection().isFull());
  EXPECT_EQ(selection().width(), 400);
  EXPECT_TRUE(button("btnSelectTool")->isChecked());
  // A vector layer current and nothing selected: every layer is selected instead.
  removeSelection(view()->model());
  addLayer(LayerKind::ielkShape, QRectF(10, 10, 50, 50));
  run("ActionSelectAll");
  EXPECT_TRUE(selection().isEmpty());
  EXPECT_TRUE(button("btnCursorTool")->isChecked());
  EXPECT_TRUE(layers().at(0).fSelected && layers().at(1).fSelected);
}

TEST_F(EditCommandsTest, DeselectAndInvert) {
  openFocused();
  QTest::mouseClick(button("btnSelectTool"), Qt::LeftButton);
  // Index 4 is the magic wand, which shows a hint on the view; Deselect hides that hint.
  palette().selectPage().cmbSelectTool->setCurrentIndex(4);
  ASSERT_TRUE(view()->showHint());
  select(QRect(0, 0, 100, 300));
  run("ActionInvertSelection");
  // In the 400x300 picture, inverting the left 100 columns leaves the 300 columns on the right.
  EXPECT_EQ(selection().boundingBox(), QRect(100, 0, 300, 300));
  run("ActionDeselect");
  EXPECT_TRUE(selection().isEmpty());
  EXPECT_FALSE(view()->showHint());
  EXPECT_FALSE(command("ActionDeselect")->isEnabled());
  // Full screen ends with it.
  window().SetFullScreen(true);
  select(QRect(0, 0, 10, 10));
  run("ActionDeselect");
  EXPECT_FALSE(window().isFullScreen());
}

TEST_F(EditCommandsTest, DetectObjectSelectsTheObjectInTheSelection) {
  openFocused();
  Bitmap& b = imageLayer(0).bitmap;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      uint8_t* p = b.mutableScanline(y) + 3 * x;
      const bool disc = (x - 200) * (x - 200) + (y - 150) * (y - 150) < 60 * 60;
      // This paints an opaque red disc of radius 60 at (200, 150) on a dark blue ground with a
      // repeating pattern, with byte 2 as red; the corner (125, 75) of the rectangle lies about
      // 106 pixels from the centre, outside the disc.
      p[0] = disc ? 20 : uint8_t(180 + (x * 7 + y * 13) % 40), p[1] = disc ? 30 : 60, p[2] = disc ? 230 : 20;
    }
  view()->updateImage();
  select(QRect(120, 70, 160, 160));
  run("ActionDetectObject");
  EXPECT_EQ(selection().at(200, 150), 255);
  EXPECT_EQ(selection().at(125, 75), 0);
  // Detecting an object changes only the selection and adds no undo step.
  EXPECT_EQ(history().undoCount(), 0);
  // Too small a rectangle: a message, and the selection stays.
  select(QRect(10, 10, 3, 3));
  run("ActionDetectObject");
  EXPECT_EQ(selection().boundingBox(), QRect(10, 10, 3, 3));
  ASSERT_FALSE(prompter_.asked.isEmpty());
  EXPECT_EQ(prompter_.asked.back(), "The selection is too small to detect an object in it.");
}

}  // namespace
}  // namespace lumo
