/*
 * Checks how a VersionModel reports each change through its changed signal and keeps its modified
 * flag across cancel, commit, undo and clear. Also checks how a Document keeps its versions in
 * order with one of them shown. picture builds a version with a single 24-bit background layer
 * whose size matches IO.Width and IO.Height.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "document/Document.h"

namespace lumo {
namespace {

Version picture(const QString& name, int width, int height) {
  Version v;
  v.VersionName = name;
  auto background = std::make_unique<ImageLayer>();
  background->bitmap = Bitmap(width, height, PixelFormat::ie24RGB);
  background->setRect(QRectF(0, 0, width, height));
  v.Layers.add(std::move(background));
  v.IO.Width = width;
  v.IO.Height = height;
  return v;
}

TEST(VersionModel, ReportsEachChangeOnceAfterItWithTheVersionModified) {
  VersionModel model(picture("Original", 20, 10));
  std::vector<std::pair<HistoryChange::Cause, bool>> seen;  // and whether modified by then
  // The flag is read inside the handler, so each entry shows whether the model was already
  // modified when the change was reported.
  QObject::connect(&model, &VersionModel::changed,
                   [&](const HistoryChange& c) { seen.push_back({c.cause, model.isModified()}); });
  {
    // Destroyed at the closing brace without a commit, so the move of PosX is undone and reported
    // as Cancelled.
    History::Transaction cancelled = model.begin("Nudge", StepKind::Properties, {0});
    model.layers().at(0).PosX = 5;
  }
  EXPECT_EQ(model.layers().at(0).PosX, 0);
  EXPECT_FALSE(model.isModified());  // a cancelled change is no change

  History::Transaction resize = model.begin("Image Size", StepKind::Stack);
  model.layers().at(0).Width = 40;
  resize.commit();
  EXPECT_EQ(model.version().IO.Width, 40);  // the picture's size follows the background
  model.setModified(false);
  // An undo after the flag was cleared marks the picture modified again.
  model.history().undo();
  EXPECT_EQ(model.version().IO.Width, 20);
  EXPECT_TRUE(model.isModified());
  model.setModified(false);
  model.history().clear();
  EXPECT_FALSE(model.isModified());  // clearing the lists leaves the picture as it was

  const std::vector<std::pair<HistoryChange::Cause, bool>> expected = {{HistoryChange::Cancelled, false},
                                                                       {HistoryChange::Committed, true},
                                                                       {HistoryChange::Undone, true},
                                                                       {HistoryChange::Cleared, false}};
  EXPECT_EQ(seen, expected);
}

TEST(VersionModel, AChangeWithoutAStepStillCounts) {
  VersionModel model(picture("Original", 8, 8));
  QSignalSpy changed(&model, &VersionModel::changed);
  model.layers().at(0).PosX += 1;
  // Counted as modified and reported once, yet it leaves no step to undo.
  model.changedWithoutStep({.kind = StepKind::Properties, .layers = {0}});
  EXPECT_TRUE(model.isModified());
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(model.history().canUndo());
}

TEST(Document, KeepsItsVersionsInOrderWithOneCurrent) {
  Document document("/photos/a.jpg");
  QSignalSpy current(&document, &Document::currentChanged);
  VersionModel* original = document.append(picture("Original", 4, 4));
  VersionModel* copy1 = document.append(picture("Copy 1 of Original", 4, 4));
  VersionModel* copy2 = document.append(picture("Copy 2 of Original", 4, 4));
  EXPECT_EQ(document.current(), original);  // the first one added is shown
  EXPECT_EQ(original->document(), &document);

  document.setCurrent(copy2);
  // makeDefault(2) moves the version at index 2 to the front and leaves the shown one unchanged.
  document.makeDefault(2);
  EXPECT_EQ(document.versions(), (std::vector<VersionModel*>{copy2, original, copy1}));
  EXPECT_EQ(document.current(), copy2);

  document.remove(0);  // the shown one: the version now at its place is shown
  EXPECT_EQ(document.versions(), (std::vector<VersionModel*>{original, copy1}));
  EXPECT_EQ(document.current(), original);
  document.setCurrent(copy1);
  document.remove(1);  // the last one: the new last one is shown
  EXPECT_EQ(document.current(), original);
  document.remove(0);  // never the last version left
  EXPECT_EQ(document.count(), 1);
  // Five switches: the first append, setCurrent(copy2), the removal of index 0, setCurrent(copy1)
  // and the removal of index 1. makeDefault and the refused removal add none.
  EXPECT_EQ(current.count(), 5);
}

TEST(Document, IsModifiedWhileAnyVersionIs) {
  Document document("set.lmrd");
  document.append(picture("A", 4, 4));
  VersionModel* b = document.append(picture("B", 4, 4));
  EXPECT_FALSE(document.isModified());
  b->setModified(true);  // a version that is not shown
  EXPECT_TRUE(document.isModified());
  // Clears the flag set on B, even though B is not the shown version.
  document.setUnmodified();
  EXPECT_FALSE(document.isModified());
}

}  // namespace
}  // namespace lumo
