// The layer list's model: rows follow the stack topmost first through every kind of
// change, under Qt's model checker, and thumbnails arrive in the background.
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "LayersFixture.h"

namespace lumo {
namespace {

class LayerListModelTest : public LayersTest {};

// The list's names must be the stack's, topmost first.
QStringList stackNames(const LayerStack& layers) {
  QStringList names;
  for (int i = layers.count() - 1; i >= 0; --i) names << layers.at(i).fName;
  return names;
}

TEST_F(LayerListModelTest, RowsFollowEveryChangeOfTheStackWithoutAReset) {
  open();
  QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  addNamedLayers(4);
  EXPECT_EQ(listNames(), stackNames(layers()));
  QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
  QSignalSpy moves(model(), &QAbstractItemModel::rowsMoved);
  select({2});
  run("ActionLayerArrangeBringToFront");
  EXPECT_EQ(listNames(), stackNames(layers()));
  EXPECT_GE(moves.count(), 1);
  select({1, 3});
  run("ActionLayerDuplicate");
  EXPECT_EQ(listNames(), stackNames(layers()));
  run("ActionLayerRemove");
  EXPECT_EQ(listNames(), stackNames(layers()));
  version().history().undo();
  version().history().undo();
  version().history().undo();
  EXPECT_EQ(listNames(), stackNames(layers()));
  version().history().redo();
  EXPECT_EQ(listNames(), stackNames(layers()));
  EXPECT_EQ(resets.count(), 0);
  // A property change updates its row only.
  QSignalSpy changes(model(), &QAbstractItemModel::dataChanged);
  select({2});
  window().findChild<QLineEdit*>("edOpacity")->setText("50");
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), model()->rowOfLayer(2));
  EXPECT_EQ(changes.at(0).at(1).toModelIndex().row(), model()->rowOfLayer(2));
}

TEST_F(LayerListModelTest, ThumbnailsArriveInTheBackgroundAndOnlyChangedLayersAreDrawnAgain) {
  open();
  addNamedLayers(2);
  QTRY_VERIFY(!model()->thumbnailsPending());
  for (int row = 0; row < model()->rowCount(); ++row)
    EXPECT_FALSE(model()->index(row).data(LayerListModel::ThumbnailRole).value<QImage>().isNull()) << row;
  const QImage background = model()->index(model()->rowOfLayer(0)).data(LayerListModel::ThumbnailRole).value<QImage>();
  EXPECT_EQ(background.pixelColor(background.width() / 2, background.height() / 2).rgb(), QColor(40, 90, 160).rgb());
  const int drawn = model()->thumbnailsDrawn();
  select({0});
  window().findChild<QLineEdit*>("edOpacity")->setText("40");  // not what the thumbnail shows
  select({1, 2});
  run("ActionLayerArrangeSendToBack");
  QTRY_VERIFY(!model()->thumbnailsPending());
  EXPECT_EQ(model()->thumbnailsDrawn(), drawn);
  // The list lets go of a version that is no longer shown.
  panel().AttachLayersList(nullptr);
  EXPECT_EQ(model()->rowCount(), 0);
}

}  // namespace
}  // namespace lumo
