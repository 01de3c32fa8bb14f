// The information commands through the window: each change of layer 0 is one step of
// the version's history, and the information dialog edits the version's own metadata.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "dialogs/EncryptForm.h"
#include "dialogs/HiddenTextForm.h"
#include "dialogs/ImageInfoForm.h"
#include "engine/effects/HiddenData.h"
#include "support/CommandsFixture.h"

namespace lumo {
namespace {

// Adds a helper that answers the password dialog of Encrypt and Decrypt.
class InfoCommandsTest : public CommandsTest {
 protected:
  // The next password dialog gets `password` and OK.
  void answerPassword(const QString& password) {
    // Queues a handler for the next dialog; any other dialog fails the test and is rejected, and
    // the form's own result tells whether OK accepted it.
    prompter_.dialogs.push_back([password](QDialog& shown) {
      auto* form = dynamic_cast<TFormEncrypt*>(&shown);
      EXPECT_NE(form, nullptr);
      if (!form) return int(QDialog::Rejected);
      form->show();
      form->Edit1->setText(password);
      form->Button1->click();
      return form->result();
    });
  }
};

TEST_F(InfoCommandsTest, EncryptAndDecryptAreOneStepEachAndRestoreThePixels) {
  openPhoto();
  const Bitmap before = image(0).bitmap;
  answerPassword("secret words");
  command("ActionEncrypt")->trigger();
  EXPECT_FALSE(image(0).bitmap.samePixels(before));
  answerPassword("secret words");
  command("ActionDecrypt")->trigger();
  EXPECT_TRUE(image(0).bitmap.samePixels(before));
  // Each command adds exactly one undo step, named by its caption.
  EXPECT_EQ(history().undoCaptions(), QStringList({"Encrypt", "Decrypt"}));
  EXPECT_TRUE(view()->isModified());
  // Undoing only the Decrypt step brings the encrypted pixels back.
  command("ActionUndo")->trigger();
  EXPECT_FALSE(image(0).bitmap.samePixels(before));
}

TEST_F(InfoCommandsTest, HiddenTextIsWrittenAsOneStepIntoLayerZero) {
  openPhoto();
  addImageLayer(QRectF(5, 5, 10, 10), 1);  // current, but the text goes into the background
  prompter_.dialogs.push_back([](QDialog& shown) {
    auto* form = dynamic_cast<TfrmHiddenText*>(&shown);
    EXPECT_NE(form, nullptr);
    if (!form) return int(QDialog::Rejected);
    form->show();
    form->Memo1->setPlainText("two\nlines");
    form->Button2->click();  // "Write"
    // Accepted is returned whatever Write did; the undo step checked below is what proves the
    // write.
    return int(QDialog::Accepted);
  });
  command("ActionHiddenText")->trigger();
  EXPECT_EQ(history().undoCaptions(), QStringList({"Hidden Text"}));
  // After the write, layer 0 is current and its bitmap holds the text; one undo removes it.
  EXPECT_EQ(layers().currentIndex(), 0);
  EXPECT_TRUE(readHiddenData(image(0).bitmap).has_value());
  command("ActionUndo")->trigger();
  EXPECT_FALSE(readHiddenData(image(0).bitmap).has_value());
}

TEST_F(InfoCommandsTest, TheInformationDialogShowsTheActiveVersion) {
  openPhoto();
  bool shown = false;
  prompter_.dialogs.push_back([&](QDialog& dialog) {
    shown = dynamic_cast<TFormImageInfo*>(&dialog) != nullptr;
    return int(QDialog::Rejected);
  });
  command("ActionGeneralEXIFIPTCInfo")->trigger();
  EXPECT_TRUE(shown);
  // Only showing the dialog and cancelling leaves the version unmodified.
  EXPECT_FALSE(view()->isModified());
}

}  // namespace
}  // namespace lumo
