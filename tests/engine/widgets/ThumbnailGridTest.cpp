/*
 * Tests a thumbnail grid for one folder of pictures through its public calls and through real
 * mouse and key events. The fixture fills a temporary folder with four real pictures, two broken
 * files with picture extensions and two files of other types. It sets a 64-pixel box and name
 * sorting before the folder is loaded. Tests then check the listed files, their order, marks and
 * selection kept by path, and the thumbnails that arrive later. Tests that click call show() first
 * so the cells have on-screen positions, and tests that need thumbnails poll loadingThumbnails or
 * thumbnailsFinished.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "WidgetsFixture.h"
#include "engine/widgets/ThumbnailDelegate.h"
#include "engine/widgets/ThumbnailGrid.h"
#include "support/WidgetEnvironment.h"

namespace lumo {
namespace {

using testing::testPicture;
using testing::writeBytes;
using testing::writePicture;

// Reduces full paths to file names, so the expected lists do not depend on where the temporary
// folder was made.
QStringList namesOf(const QStringList& paths) {
  QStringList out;
  for (const QString& p : paths) out << QFileInfo(p).fileName();
  return out;
}

// A folder of pictures of several types, two files that only look like pictures, and
// files that are no pictures at all.
class ThumbnailGridTest : public ::testing::Test {
 protected:
  // Size and sorting are set before setFolder, so the rows start in name order: 0 a.jpg, 1 b.png,
  // 2 bad.jpg, 3 c.bmp, 4 d.jpeg, 5 empty.png. The row numbers passed to centreOf and markOf in
  // the tests rely on this order.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    writePicture(file("a.jpg"), testPicture(160, 120));
    writePicture(file("b.png"), testPicture(40, 30, 1));
    writePicture(file("c.bmp"), testPicture(200, 100, 2));
    writePicture(file("d.jpeg"), testPicture(90, 120, 3));
    writeBytes(file("bad.jpg"), "this is not a picture");
    writeBytes(file("empty.png"), {});
    writeBytes(file("notes.txt"), "text");
    writeBytes(file("clip.mp4"), "movie");
    grid_.setThumbnailSize(64);
    grid_.setSorting(ThumbnailSort::FileName);
    grid_.setFolder(dir_.path());
  }
  QString file(const QString& name) const { return dir_.filePath(name); }
  // The mouse helpers below need real cell geometry, so the grid must be sized and exposed first;
  // the region test also relies on this width leaving space below a single row of cells.
  void show() {
    grid_.resize(900, 400);
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
  }
  // A click here selects the cell without touching its mark.
  QPoint centreOf(int row) const { return grid_.visualRect(grid_.model()->index(row, 0)).center(); }
  // The mark area sits inside the cell as ThumbnailDelegate::markRect places it; a click on it
  // toggles the mark.
  QPoint markOf(int row) const {
    return ThumbnailDelegate::markRect(grid_.visualRect(grid_.model()->index(row, 0))).center();
  }
  // Finds the row by full path, so it stays right whatever sorting or filter is in force, then
  // turns the integer StateRole back into the enum.
  ThumbnailModel::State stateOf(const QString& name) const {
    const int row = grid_.thumbnailModel()->rowOf(file(name));
    return ThumbnailModel::State(grid_.model()->index(row, 0).data(ThumbnailModel::StateRole).toInt());
  }
  // For a file whose thumbnail failed, this QImage is null.
  QImage thumbnailOf(const QString& name) const {
    const int row = grid_.thumbnailModel()->rowOf(file(name));
    return grid_.model()->index(row, 0).data(Qt::DecorationRole).value<QImage>();
  }

  QTemporaryDir dir_;
  ThumbnailGrid grid_;
};

// Listing goes by extension, not by content: bad.jpg and empty.png appear, while notes.txt and
// clip.mp4 never do.
TEST_F(ThumbnailGridTest, ListsImageFilesAndFiltersByType) {
  const QStringList all{"a.jpg", "b.png", "bad.jpg", "c.bmp", "d.jpeg", "empty.png"};
  EXPECT_EQ(namesOf(grid_.files()), all);

  const struct {
    const char* mask;
    QStringList names;
  } cases[] = {
      {"*.png", {"b.png", "empty.png"}},
      {"*.jpg;*.jpeg", {"a.jpg", "bad.jpg", "d.jpeg"}},
      {"*.JPG *.bmp", {"a.jpg", "bad.jpg", "c.bmp"}},
      {"*.tif", {}},
      {"*.*", all},
      {"", all},
  };
  // Patterns may be split by ';' or a space and match without regard to case ("*.JPG" finds
  // a.jpg); an empty mask and "*.*" both let every picture through.
  for (const auto& c : cases) {
    grid_.setTypeMask(c.mask);
    EXPECT_EQ(namesOf(grid_.files()), c.names) << c.mask;
  }

  // Excluded extensions stay hidden whatever the type mask lets through.
  grid_.setExclusionMask("png, JPEG");
  // "png, JPEG" drops b.png, empty.png and d.jpeg, but keeps bad.jpg because its extension is jpg,
  // not jpeg.
  EXPECT_EQ(namesOf(grid_.files()), QStringList({"a.jpg", "bad.jpg", "c.bmp"}));
  // The two filters combine: the mask admits png and jpg, then the exclusion still removes the png
  // files.
  grid_.setTypeMask("*.png;*.jpg");
  EXPECT_EQ(namesOf(grid_.files()), QStringList({"a.jpg", "bad.jpg"}));
  grid_.setExclusionMask("");
  // Clearing the exclusion leaves the mask *.png;*.jpg in force, so c.bmp and d.jpeg stay hidden.
  EXPECT_EQ(namesOf(grid_.files()), QStringList({"a.jpg", "b.png", "bad.jpg", "empty.png"}));
}

TEST_F(ThumbnailGridTest, SortsByEveryKeyBothWays) {
  QTemporaryDir dir;
  // Names, sizes and dates in three different orders; BMP sizes follow the dimensions.
  const QDateTime base = QDateTime::currentDateTime().addDays(-10);
  // The sides give a > b > c > d in size, so size order is the reverse of name order. The ages put
  // d at base, a one hour later, b two and c three, so d is the oldest.
  const struct {
    const char* name;
    int side;
    int age;
  } files[] = {{"a.bmp", 50, 1}, {"b.bmp", 30, 2}, {"c.bmp", 10, 3}, {"d.png", 4, 0}};
  for (const auto& f : files) {
    const QString path = dir.filePath(f.name);
    writePicture(path, testPicture(f.side, f.side));
    QFile file(path);
    // setFileTime needs an open file; ReadWrite leaves the written picture intact.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(base.addSecs(3600 * f.age), QFileDevice::FileModificationTime));
  }
  // Replaces the fixture's folder, so only these four files are listed.
  grid_.setFolder(dir.path());

  const struct {
    ThumbnailSort key;
    Qt::SortOrder order;
    QStringList names;
  } cases[] = {
      {ThumbnailSort::FileName, Qt::AscendingOrder, {"a.bmp", "b.bmp", "c.bmp", "d.png"}},
      {ThumbnailSort::FileName, Qt::DescendingOrder, {"d.png", "c.bmp", "b.bmp", "a.bmp"}},
      {ThumbnailSort::Extension, Qt::AscendingOrder, {"a.bmp", "b.bmp", "c.bmp", "d.png"}},
      {ThumbnailSort::Extension, Qt::DescendingOrder, {"d.png", "c.bmp", "b.bmp", "a.bmp"}},
      {ThumbnailSort::Size, Qt::AscendingOrder, {"d.png", "c.bmp", "b.bmp", "a.bmp"}},
      {ThumbnailSort::Size, Qt::DescendingOrder, {"a.bmp", "b.bmp", "c.bmp", "d.png"}},
      {ThumbnailSort::Modified, Qt::AscendingOrder, {"d.png", "a.bmp", "b.bmp", "c.bmp"}},
      {ThumbnailSort::Modified, Qt::DescendingOrder, {"c.bmp", "b.bmp", "a.bmp", "d.png"}},
  };
  // Extension ascending puts the three bmp files before the png, with ties in name order, and
  // descending reverses the whole list.
  for (const auto& c : cases) {
    grid_.setSorting(c.key, c.order);
    EXPECT_EQ(namesOf(grid_.files()), c.names) << int(c.key) << " " << int(c.order);
  }
}

TEST_F(ThumbnailGridTest, ClickOnTheMarkTogglesItAndMarksStayWithTheFile) {
  show();
  QSignalSpy marks(&grid_, &ThumbnailGrid::marksChanged);
  // Row 1 is b.png in the fixture's name order.
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, markOf(1));
  EXPECT_EQ(namesOf(grid_.markedFiles()), QStringList{"b.png"});
  // A click beside the mark selects without marking.
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, centreOf(3));
  EXPECT_EQ(namesOf(grid_.markedFiles()), QStringList{"b.png"});
  EXPECT_EQ(namesOf(grid_.selectedFiles()), QStringList{"c.bmp"});
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, markOf(3));
  EXPECT_EQ(namesOf(grid_.markedFiles()), (QStringList{"b.png", "c.bmp"}));
  // Only the two clicks on marks emitted marksChanged; the click that merely selected c.bmp did
  // not.
  EXPECT_EQ(marks.count(), 2);

  // Filtering hides a mark without losing it; a visit elsewhere keeps it too.
  grid_.setTypeMask("*.bmp");
  // markedFiles reports only marked files that are currently listed; b.png is hidden, not
  // unmarked.
  EXPECT_EQ(namesOf(grid_.markedFiles()), QStringList{"c.bmp"});
  grid_.setTypeMask({});
  QTemporaryDir other;
  grid_.setFolder(other.path());
  // The other folder is empty, so it shows no marks; on return both marks come back, kept by path.
  EXPECT_TRUE(grid_.markedFiles().isEmpty());
  grid_.setFolder(dir_.path());
  EXPECT_EQ(namesOf(grid_.markedFiles()), (QStringList{"b.png", "c.bmp"}));

  // A second click on the same mark unmarks b.png.
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, markOf(1));
  EXPECT_EQ(namesOf(grid_.markedFiles()), QStringList{"c.bmp"});
  grid_.clearMarks();
  EXPECT_TRUE(grid_.markedFiles().isEmpty());

  QSignalSpy opened(&grid_, &ThumbnailGrid::fileDoubleClicked);
  // A view acts on a double click only after the press that began it.
  QTest::mousePress(grid_.viewport(), Qt::LeftButton, {}, centreOf(4));
  QTest::mouseDClick(grid_.viewport(), Qt::LeftButton, {}, centreOf(4));
  ASSERT_EQ(opened.count(), 1);
  // The signal carries the full path of row 4, d.jpeg, and the double click leaves marks
  // unchanged.
  EXPECT_EQ(opened.at(0).at(0).toString(), file("d.jpeg"));
  EXPECT_TRUE(grid_.markedFiles().isEmpty());
}

TEST_F(ThumbnailGridTest, SpaceMarksTheSelectionAndMarkedFilesFollowGridOrder) {
  show();
  // Row 0 becomes current and selected; the Ctrl click adds row 4 without dropping it.
  grid_.setCurrentRow(0);
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(4));
  ASSERT_EQ(namesOf(grid_.selectedFiles()), (QStringList{"a.jpg", "d.jpeg"}));
  // The selection is wholly unmarked, so Space marks both files.
  QTest::keyClick(&grid_, Qt::Key_Space);
  EXPECT_EQ(namesOf(grid_.markedFiles()), (QStringList{"a.jpg", "d.jpeg"}));
  // Once all selected files are marked, Space unmarks them.
  QTest::keyClick(&grid_, Qt::Key_Space);
  EXPECT_TRUE(grid_.markedFiles().isEmpty());
  // A selection that is partly marked becomes wholly marked.
  grid_.setMarked(file("d.jpeg"), true);
  QTest::keyClick(&grid_, Qt::Key_Space);
  EXPECT_EQ(namesOf(grid_.markedFiles()), (QStringList{"a.jpg", "d.jpeg"}));

  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, centreOf(0));
  // Shift extends from the last clicked row 0 to row 2: a.jpg, b.png, bad.jpg.
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(2));
  EXPECT_EQ(namesOf(grid_.selectedFiles()), (QStringList{"a.jpg", "b.png", "bad.jpg"}));

  grid_.setSorting(ThumbnailSort::FileName, Qt::DescendingOrder);
  // Marks are reported in grid order, so descending sorting lists d.jpeg before a.jpg.
  EXPECT_EQ(namesOf(grid_.markedFiles()), (QStringList{"d.jpeg", "a.jpg"}));
  // The selection survives the new order and a filter, as far as its files are shown.
  EXPECT_EQ(namesOf(grid_.selectedFiles()), (QStringList{"bad.jpg", "b.png", "a.jpg"}));
  // The current file follows its file through the re-sort: bad.jpg was clicked last.
  EXPECT_EQ(QFileInfo(grid_.currentFile()).fileName(), "bad.jpg");
  grid_.setTypeMask("*.jpg");
  // The "*.jpg" mask hides b.png, so it leaves the reported selection.
  EXPECT_EQ(namesOf(grid_.selectedFiles()), (QStringList{"bad.jpg", "a.jpg"}));
  grid_.setTypeMask({});
  grid_.setAllMarked(true);
  // setAllMarked marks every listed file, so the marked count equals the row count.
  EXPECT_EQ(grid_.markedCount(), grid_.count());
}

TEST_F(ThumbnailGridTest, DraggingARegionSelectsTheFilesItTouches) {
  show();
  QWidget* viewport = grid_.viewport();
  // Below the single row of cells the grid is empty, so a press there starts a region.
  const QPoint start(2, viewport->height() - 5);
  // The region spans from the bottom left corner up to the centre of row 1, so it touches the
  // cells of rows 0 and 1.
  const QPoint end = centreOf(1);
  QTest::mousePress(viewport, Qt::LeftButton, {}, start);
  // The move is sent directly, carrying the held left button, so the view sees a drag between the
  // press and the release.
  QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
  EXPECT_EQ(namesOf(grid_.selectedFiles()), (QStringList{"a.jpg", "b.png"}));
}

TEST_F(ThumbnailGridTest, ThumbnailsArriveAndUnreadableFilesKeepAPlaceholder) {
  show();
  // Thumbnails arrive asynchronously; the test waits up to 30 seconds for loading to stop.
  QTRY_VERIFY_WITH_TIMEOUT(!grid_.loadingThumbnails(), 30000);
  for (const char* name : {"a.jpg", "b.png", "c.bmp", "d.jpeg"})
    EXPECT_EQ(stateOf(name), ThumbnailModel::State::Ready) << name;
  for (const char* name : {"bad.jpg", "empty.png"}) {
    EXPECT_EQ(stateOf(name), ThumbnailModel::State::Failed) << name;
    EXPECT_TRUE(thumbnailOf(name).isNull()) << name;
  }
  // Fitted into the box, never enlarged, the right way round.
  EXPECT_EQ(thumbnailOf("a.jpg").size(), QSize(64, 48));
  EXPECT_EQ(thumbnailOf("c.bmp").size(), QSize(64, 32));
  EXPECT_EQ(thumbnailOf("d.jpeg").size(), QSize(48, 64));
  EXPECT_EQ(thumbnailOf("b.png").size(), QSize(40, 30));
  const QImage c = thumbnailOf("c.bmp");
  // The limits 40 and 210 leave room for scaling and compression at the edges of a gradient that
  // runs from 0 to 254.
  EXPECT_LT(qBlue(c.pixel(0, 16)), 40);    // blue grows to the right,
  EXPECT_GT(qBlue(c.pixel(63, 16)), 210);
  EXPECT_LT(qGreen(c.pixel(32, 0)), 40);   // green downwards
  EXPECT_GT(qGreen(c.pixel(32, 31)), 200);
  // Painting a grid that mixes ready and failed cells must still produce an image.
  EXPECT_FALSE(grid_.grab().isNull());

  // A larger box brings larger pictures; a small picture is already complete.
  QSignalSpy finished(&grid_, &ThumbnailGrid::thumbnailsFinished);
  // With a 128 box, a.jpg scales by 0.8 to 128x96; b.png stays at its own 40x30, and bad.jpg stays
  // Failed.
  grid_.setThumbnailSize(128);
  QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, 30000);
  EXPECT_EQ(thumbnailOf("a.jpg").size(), QSize(128, 96));
  EXPECT_EQ(thumbnailOf("b.png").size(), QSize(40, 30));
  EXPECT_EQ(stateOf("bad.jpg"), ThumbnailModel::State::Failed);
}

TEST_F(ThumbnailGridTest, AWideBoxFitsTallPicturesAboveTheirCaption) {
  // A box wider than tall reports its width as the thumbnail size.
  grid_.setThumbnailBox(QSize(110, 100));
  EXPECT_EQ(grid_.thumbnailSize(), 110);
  show();
  QTRY_VERIFY_WITH_TIMEOUT(!grid_.loadingThumbnails(), 30000);
  // 160x120 scaled by 110/160 gives 110x82.5, truncated to 82; 90x120 scaled by 110/120 gives
  // 82x110, taller than the 100-pixel box.
  EXPECT_EQ(thumbnailOf("a.jpg").size(), QSize(110, 82));
  EXPECT_EQ(thumbnailOf("d.jpeg").size(), QSize(82, 110));
  const QRect a = grid_.visualRect(grid_.model()->index(grid_.thumbnailModel()->rowOf(file("a.jpg")), 0));
  // The cell is at least the box wide and, less one line of caption text, at least 100 high.
  EXPECT_GE(a.width(), 110);
  EXPECT_LT(a.width(), 130);
  EXPECT_GE(a.height() - grid_.fontMetrics().height(), 100);

  // The tall picture is drawn within the 100 pixels: the gap between the box and the
  // caption shows the grid's background, as it does beside the wide one.
  grid_.clearSelection();
  const QImage shot = grid_.viewport()->grab().toImage();
  const QRect d = grid_.visualRect(grid_.model()->index(grid_.thumbnailModel()->rowOf(file("d.jpeg")), 0));
  // Reference background: a pixel just below the 100-pixel picture area in a.jpg's cell, taken at
  // the same offset that is then probed in d.jpeg's cell.
  const QRgb background = shot.pixel(a.center().x(), a.top() + 4 + 100 + 1);
  for (int y : {d.top() + 4 + 100 + 1, d.top() + 2})
    EXPECT_EQ(shot.pixel(d.center().x(), y), background) << y;
  // The middle of the picture area in d.jpeg's cell must show picture, not background.
  EXPECT_NE(shot.pixel(d.center().x(), d.top() + 4 + 50), background);
}

TEST_F(ThumbnailGridTest, LeavingAFolderBeforeItsThumbnailsArriveFillsTheNextOne) {
  QTemporaryDir big;
  // Thirty 1200x900 pictures make it likely that requests are still pending when the folder
  // changes on the next line.
  for (int i = 0; i < 30; ++i) writePicture(big.filePath(QString("p%1.jpg").arg(i)), testPicture(1200, 900, i % 5));
  grid_.setFolder(big.path());
  // Leaving at once drops the big folder's pending requests; the small folder must still fill
  // completely.
  grid_.setFolder(dir_.path());
  QTRY_VERIFY_WITH_TIMEOUT(!grid_.loadingThumbnails(), 30000);
  EXPECT_EQ(stateOf("a.jpg"), ThumbnailModel::State::Ready);
  // Back to the first folder: the requests dropped on leaving are made again.
  grid_.setFolder(big.path());
  // Sixty seconds allow for re-requesting all thirty large pictures.
  QTRY_VERIFY_WITH_TIMEOUT(!grid_.loadingThumbnails(), 60000);
  for (int row = 0; row < grid_.count(); ++row)
    EXPECT_EQ(grid_.model()->index(row, 0).data(ThumbnailModel::StateRole).toInt(),
              int(ThumbnailModel::State::Ready))
        << row;
}

}  // namespace
}  // namespace lumo
