/*
 * Runs the encrypt and decrypt commands against a random 90×60 RGB picture, with the password
 * dialog driven by a DialogPrompter callback. The subject's hooks count merges and background
 * selections. They also apply each pixel change straight to picture_ and record its caption, so
 * each test can check what ran. answer() types each given password and presses OK in turn,
 * recording the dialog's title, whether the warning is visible and the dialog's height.
 */
#include "dialogs/EncryptCommand.h"

#include <gtest/gtest.h>

#include <random>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DialogPrompter.h"
#include "dialogs/EncryptForm.h"
#include "engine/effects/PixelEncryption.h"

namespace lumo {
namespace {

class EncryptTest : public ::testing::Test {
 protected:
  EncryptTest() : picture_(90, 60, PixelFormat::ie24RGB) {
    // A fixed seed gives the same pixels on every run.
    std::mt19937 random(8);
    for (size_t i = 0; i < picture_.byteCount(); ++i) picture_.mutableBits()[i] = uint8_t(random());
    original_ = picture_;
    original_.mutableBits();  // a copy of its own
  }

  EncryptSubject subject(int layers = 1) {
    EncryptSubject s;
    s.layerCount = layers;
    s.mergeAll = [this] { ++merged_; };
    s.selectBackground = [this] { ++selected_; };
    s.picture = [this] { return picture_; };
    // Only changes made through this hook reach picture_, so an empty captions_ means the pixels
    // were left alone.
    s.changePixels = [this](const QString& caption, const std::function<void(Bitmap&)>& change) {
      captions_ << caption;
      change(picture_);
    };
    return s;
  }

  // The password dialog answers with `password` and "OK" (after refusals, if any).
  void answer(const QStringList& passwords) {
    prompter_.onDialog = [this, passwords](QDialog& dialog) {
      auto& form = static_cast<TFormEncrypt&>(dialog);
      form.show();
      shown_ << form.windowTitle();
      warningShown_ = form.Label2->isVisible();
      heights_ << form.height();
      // A refused password keeps the same form open, so the next password is typed into it. When
      // none is taken, the command reports false, as the spaces test shows.
      for (const QString& p : passwords) {
        form.Edit1->setText(p);
        form.Button1->click();
      }
      const int result = form.result();
      // The form is hidden so that the same form_ can be shown again by the next command.
      form.hide();
      return result;
    };
  }

  DialogPrompter prompter_;
  TFormEncrypt form_;
  Bitmap picture_, original_;
  QStringList captions_, shown_;
  QList<int> heights_;
  bool warningShown_ = false;
  int merged_ = 0, selected_ = 0;
};

TEST_F(EncryptTest, EncryptThenDecryptWithTheSamePasswordRestoresThePixels) {
  answer({" my secret "});
  EXPECT_TRUE(ActionEncryptExecute(form_, subject()));
  EXPECT_EQ(shown_, QStringList{"Encrypt Image"});
  EXPECT_TRUE(warningShown_);
  EXPECT_EQ(form_.Label1->text(), "Specify a password:");
  EXPECT_EQ(captions_, QStringList{"Encrypt"});
  EXPECT_EQ(selected_, 1);
  EXPECT_EQ(merged_, 0);  // one layer: no question
  EXPECT_TRUE(prompter_.messages.isEmpty());
  EXPECT_FALSE(picture_.samePixels(original_));
  EXPECT_TRUE(form_.Edit1->text().isEmpty());  // the password is not kept

  // The spaces belong to the password.
  answer({"my secret"});
  EXPECT_TRUE(ActionDecryptExecute(form_, subject()));
  EXPECT_EQ(shown_.last(), "Decrypt Image");
  EXPECT_FALSE(warningShown_);
  // The decrypt dialog hides the warning, so it comes out shorter than the encrypt dialog.
  EXPECT_LT(heights_.last(), heights_.first());
  EXPECT_FALSE(picture_.samePixels(original_));

  answer({"my secret"});  // undoes the wrong one
  ASSERT_TRUE(ActionDecryptExecute(form_, subject()));
  answer({" my secret "});
  ASSERT_TRUE(ActionDecryptExecute(form_, subject()));
  // The original pixels come back only after the exact password, spaces included.
  EXPECT_TRUE(picture_.samePixels(original_));
  EXPECT_EQ(captions_, (QStringList{"Encrypt", "Decrypt", "Decrypt", "Decrypt"}));
}

TEST_F(EncryptTest, APasswordOfSpacesIsRefusedAndCancelChangesNothing) {
  answer({"   ", ""});
  EXPECT_FALSE(ActionEncryptExecute(form_, subject()));
  // Each refused entry, whether spaces only or empty, gives its own message.
  EXPECT_EQ(prompter_.messages, QStringList({"Please specify a password!", "Please specify a password!"}));
  // Tag stays 0 when no password was taken.
  EXPECT_EQ(form_.Tag, 0);
  EXPECT_TRUE(captions_.isEmpty());

  prompter_.onDialog = [](QDialog& dialog) {
    auto& form = static_cast<TFormEncrypt&>(dialog);
    form.show();
    form.Edit1->setText("typed");
    // Cancelling after typing a password still changes nothing.
    form.Button2->click();
    return form.result();
  };
  EXPECT_FALSE(ActionDecryptExecute(form_, subject()));
  EXPECT_EQ(form_.Tag, 0);
  EXPECT_TRUE(captions_.isEmpty());
  EXPECT_TRUE(picture_.samePixels(original_));
}

TEST_F(EncryptTest, SeveralLayersAreMergedOnlyWhenTheUserAgrees) {
  answer({"pw"});
  prompter_.answers = {mbCancel};
  EXPECT_FALSE(ActionEncryptExecute(form_, subject(2)));
  ASSERT_EQ(prompter_.messages.size(), 1);
  EXPECT_EQ(prompter_.messages[0],
            "Before to encrypt the image, all the layers must be merged.\r\n"
            "After encryption, do not add new layers anymore.\r\n"
            "Do you want to continue and merge all layers?");
  // Only Yes and Cancel are offered.
  EXPECT_EQ(prompter_.buttonSets[0], mbYes | mbCancel);
  EXPECT_EQ(merged_, 0);
  // Cancel at the merge question ends the command before the password dialog is ever shown.
  EXPECT_EQ(prompter_.dialogs, 0);
  EXPECT_TRUE(picture_.samePixels(original_));

  prompter_.answers = {mbYes};
  EXPECT_TRUE(ActionEncryptExecute(form_, subject(2)));
  EXPECT_EQ(merged_, 1);
  // Both the merge and the background selection run once.
  EXPECT_EQ(selected_, 1);
  EXPECT_EQ(captions_, QStringList{"Encrypt"});
}

TEST_F(EncryptTest, PalettePicturesAreRefusedBeforeThePasswordIsAsked) {
  // An 8-bit palette picture is refused for its pixel format before any dialog is shown.
  picture_ = Bitmap(10, 10, PixelFormat::ie8p);
  answer({"pw"});
  EXPECT_FALSE(ActionEncryptExecute(form_, subject()));
  EXPECT_EQ(prompter_.messages,
            QStringList{"The colors of this image cannot be encrypted. Convert it to RGB colors first."});
  EXPECT_EQ(prompter_.dialogs, 0);
  EXPECT_TRUE(captions_.isEmpty());
}

TEST_F(EncryptTest, TheDialogIsAsWideAsDesignedAndEnterMeansOk) {
  form_.prepareEncrypt();
  form_.show();
  EXPECT_EQ(form_.width(), 374);
  EXPECT_EQ(form_.Button1->text(), "OK");
  EXPECT_EQ(form_.Button2->text(), "Cancel");
  // OK is the default button, which is what makes Enter press it.
  EXPECT_TRUE(form_.Button1->isDefault());
  EXPECT_EQ(form_.Edit1->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form_.Label2->text(),
            "Warning: if you will export the image, please choose a lossless format and in full rgb color spaces (no "
            "palette). If you use a lossy format such as JPEG, or a limited color format, such as GIF, you will not be "
            "able to decrypt the image.");
  form_.hide();
}

}  // namespace
}  // namespace lumo
