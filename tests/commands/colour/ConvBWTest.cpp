// The black-and-white dialog: its states and the threshold it passes on.
#include "commands/colour/ConvBW.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "ColourFixtures.h"
#include "commands/colour/RadioGroup.h"
#include "support/WidgetEnvironment.h"

namespace lumo {
namespace {

TEST(ConvBWTest, StartsWithAnEmptyThresholdAndReadsWhatIsTyped) {
  TfrmConvertBW dialog;
  // A fresh dialog selects item 0, enables GroupBox1, leaves Edit1 empty, leaves SpeedButton1
  // unchecked and makes btnOK the default.
  EXPECT_EQ(dialog.RadioGroup1->itemIndex(), 0);
  EXPECT_TRUE(dialog.GroupBox1->isEnabled());
  EXPECT_TRUE(dialog.Edit1->text().isEmpty());
  EXPECT_FALSE(dialog.SpeedButton1->isChecked());
  EXPECT_TRUE(dialog.btnOK->isDefault());
  EXPECT_FALSE(dialog.ordered());
  // threshold() trims spaces and gives 0 for empty or non-numeric text, and passes negative or
  // out-of-range numbers through, so a typed "-1" reads the same as the automatic value.
  const struct {
    const char* typed;
    int threshold;
  } cases[] = {{"", 0}, {"120", 120}, {" 90 ", 90}, {"abc", 0}, {"-1", -1}, {"300", 300}};
  for (const auto& c : cases) {
    dialog.Edit1->setText(c.typed);
    EXPECT_EQ(dialog.threshold(), c.threshold) << c.typed;
  }
}

TEST(ConvBWTest, AutoAndOrderedDisableWhatNoLongerCounts) {
  TfrmConvertBW dialog;
  dialog.show();
  dialog.Edit1->setText("77");
  // Checking SpeedButton1 makes threshold() return -1 and disables Edit1 and Label1; unchecking it
  // brings back the typed 77.
  dialog.SpeedButton1->click();
  EXPECT_EQ(dialog.threshold(), -1);
  EXPECT_FALSE(dialog.Edit1->isEnabled());
  EXPECT_FALSE(dialog.Label1->isEnabled());
  dialog.SpeedButton1->click();
  EXPECT_EQ(dialog.threshold(), 77);
  EXPECT_TRUE(dialog.Edit1->isEnabled());

  // Choosing item 1 (Ordered) disables GroupBox1, and choosing item 0 enables it again.
  dialog.RadioGroup1->item(1)->click();
  EXPECT_TRUE(dialog.ordered());
  EXPECT_FALSE(dialog.GroupBox1->isEnabled());
  dialog.RadioGroup1->item(0)->click();
  EXPECT_TRUE(dialog.GroupBox1->isEnabled());
  dialog.btnOK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ConvBWTest, TranslatesItsTextsWhenShown) {
  TfrmConvertBW dialog;
  EXPECT_EQ(dialog.windowTitle(), "Convert to Black and White");
  EXPECT_EQ(dialog.RadioGroup1->title(), " Dithering ");
  EXPECT_EQ(dialog.RadioGroup1->item(1)->text(), "Ordered");
  // The German table is installed after construction, so the new texts only appear because show()
  // translates; the English is restored when german goes out of scope.
  const test::GermanTexts german({"Convert to Black and White", "In Schwarzweiß umwandeln", "Auto", "Automatisch"});
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "In Schwarzweiß umwandeln");
  EXPECT_EQ(dialog.SpeedButton1->text(), "Automatisch");
}

}  // namespace
}  // namespace lumo
