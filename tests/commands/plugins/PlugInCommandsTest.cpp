// The "Third-Party" submenu of the real window: the plug-ins of the user's filters
// folder, each run on the current layer as one step.
#include <QFile>
#include <QMenu>

#include "TestFilters.h"
#include "commands/plugins/PlugInHost.h"
#include "core/ProgramSeams.h"
#include "settings/DataFolders.h"
#include "support/CommandsFixture.h"

namespace lumo {
namespace {

class PlugInCommandsTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    plugInHost() = PlugInHost(test::filterHost());
    plugInHost().pspiSetImageOrientation(1);
  }
  // The window with the delivered plug-ins in the user's filters folder.
  LumoraMainForm& openWithPlugIns() {
    LumoraMainForm& w = openPhoto();
    for (const char* name : {"emboss", "posterize"})
      QFile::copy(test::deliveredFilter(name), w.dataFolders().filters + '/' + name + ".8bf");
    emit w.seams().UpdateThirdPartyFiltersList();
    return w;
  }
  QMenu* menu() { return window().actions().thirdPartyMenu(); }
  QAction* entry(const char* name) {
    for (QAction* a : menu()->actions())
      if (a->text().endsWith(QLatin1String(name))) return a;
    return nullptr;
  }
};

TEST_F(PlugInCommandsTest, TheSubmenuListsThePlugInsAndTheFolder) {
  LumoraMainForm& w = openWithPlugIns();
  const QList<QAction*> items = menu()->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text(), w.dataFolders().filters + "/emboss.8bf");  // the full path
  EXPECT_EQ(items[0]->property("category").toString(), "ThirdPartyFilters");
  EXPECT_TRUE(items[2]->isSeparator());
  EXPECT_EQ(items[3]->text(), "Open the Filters folder");
  EXPECT_EQ(items[3]->property("tag").toInt(), 10001);
}

TEST_F(PlugInCommandsTest, APlugInRunsOnTheCurrentLayerAsOneStep) {
  openWithPlugIns();
  const Bitmap before = image(0).bitmap;
  entry("emboss.8bf")->trigger();  // emboss asks for nothing
  EXPECT_FALSE(image(0).bitmap.samePixels(before));
  EXPECT_EQ(history().undoCaptions(), QStringList({"Apply filter: emboss.8bf"}));
  command("ActionUndo")->trigger();
  EXPECT_TRUE(image(0).bitmap.samePixels(before));
}

TEST_F(PlugInCommandsTest, SeveralSelectedLayersAreRefused) {
  openWithPlugIns();
  addImageLayer(QRectF(5, 5, 20, 10), 1);
  layers().at(0).fSelected = layers().at(1).fSelected = true;
  entry("emboss.8bf")->trigger();
  EXPECT_EQ(prompter_.asked, QStringList({"Select single layer."}));
  EXPECT_FALSE(history().canUndo());
}

}  // namespace
}  // namespace lumo
