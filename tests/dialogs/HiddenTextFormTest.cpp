/*
 * Tests the hidden-text dialog and its byte conversion: memo text becomes CR LF–terminated bytes,
 * in Windows-1252 or in UTF-8 marked by a byte order mark, and reading back drops the final line
 * break. A fixture gives each dialog a subject of two callbacks over one noisy bitmap, so "Write"
 * changes that bitmap in place and a later "Read" sees whatever an earlier dialog wrote.
 */
#include "dialogs/HiddenTextForm.h"

#include <gtest/gtest.h>

#include <random>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "DialogPrompter.h"
#include "engine/effects/HiddenData.h"

namespace lumo {
namespace {

TEST(HiddenTextBytes, LinesEndInCrLfInWindows1252OrMarkedUtf8) {
  // An empty memo gives no bytes at all, and a memo that already ends in a line break gets no
  // second CR LF.
  const std::pair<const char*, QByteArray> cases[] = {
      {"", ""},
      {"one line", "one line\r\n"},
      {"first\nsecond", "first\r\nsecond\r\n"},
      {"first\nsecond\n", "first\r\nsecond\r\n"},  // the memo's last line break
      {"a\n\nb", "a\r\n\r\nb\r\n"},
      {"Preis: 5 €", "Preis: 5 \x80\r\n"},
      {"Привет\nмир", "\xEF\xBB\xBF" + QString::fromUtf8("Привет\r\nмир\r\n").toUtf8()},
  };
  for (const auto& [memo, bytes] : cases) {
    EXPECT_EQ(hiddenTextBytes(QString::fromUtf8(memo)), bytes) << memo;
    // Reading back yields the memo minus one trailing newline: "first\nsecond\n" returns
    // "first\nsecond", while "" stays empty.
    EXPECT_EQ(memoTextOfHiddenBytes(bytes), QString::fromUtf8(memo).chopped(QString(memo).endsWith('\n') ? 1 : 0));
  }
}

class HiddenTextFormTest : public ::testing::Test {
 protected:
  HiddenTextFormTest() : picture_(120, 80, PixelFormat::ie24RGB) {
    // The fixed seed 3 fills every byte with the same pseudo-random noise on each run.
    std::mt19937 random(3);
    for (size_t i = 0; i < picture_.byteCount(); ++i) picture_.mutableBits()[i] = uint8_t(random());
  }

  // The first callback returns picture_ by value; the second logs the step caption and lets the
  // dialog change picture_ itself, which is how a write lands.
  HiddenTextSubject subject() {
    return {[this] { return picture_; },
            [this](const QString& caption, const std::function<void(Bitmap&)>& change) {
              captions_ << caption;
              change(picture_);
            }};
  }

  DialogPrompter prompter_;
  Bitmap picture_;
  QStringList captions_;
};

TEST_F(HiddenTextFormTest, TwoLinesAndCyrillicReadBackAsWritten) {
  for (const char* text : {"first line\nsecond line", "Скрытый текст\nвторая строка"}) {
    SCOPED_TRACE(text);
    captions_.clear();
    TfrmHiddenText form(subject());
    form.show();
    EXPECT_EQ(form.windowTitle(), "Hidden Text");
    EXPECT_EQ(form.Button1->text(), "Read");
    EXPECT_EQ(form.Button2->text(), "Write");
    // The space shown is the pixel bytes divided by 8, less 12: 120 × 80 × 3 / 8 = 3600, minus 12
    // gives 3588.
    EXPECT_EQ(form.Label3->text(), QString::number(120 * 80 * 3 / 8 - 12));
    form.Memo1->setPlainText(QString::fromUtf8(text));
    form.Button2->click();
    EXPECT_EQ(captions_, QStringList{"Hidden Text"});
    form.Memo1->setPlainText("typed over");
    form.Button1->click();
    EXPECT_EQ(form.Memo1->toPlainText(), QString::fromUtf8(text));
  }
  // A later showing starts with an empty memo until "Read".
  TfrmHiddenText again(subject());
  again.show();
  EXPECT_TRUE(again.Memo1->toPlainText().isEmpty());
  again.Button1->click();
  // The loop's last write, the Cyrillic text, is still in picture_, so the fresh dialog reads it.
  EXPECT_EQ(again.Memo1->toPlainText(), QString::fromUtf8("Скрытый текст\nвторая строка"));
}

TEST_F(HiddenTextFormTest, ReadOnAPlainPhotoShowsNothing) {
  TfrmHiddenText form(subject());
  form.show();
  form.Memo1->setPlainText("left from before");
  form.Button1->click();
  EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
  EXPECT_TRUE(captions_.isEmpty());
}

TEST_F(HiddenTextFormTest, TextLongerThanTheSpaceIsRefusedWithBothSizes) {
  picture_ = Bitmap(8, 8, PixelFormat::ie24RGB);  // 12 bytes of space
  const Bitmap before = picture_;
  TfrmHiddenText form(subject());
  form.show();
  EXPECT_EQ(form.Label3->text(), "12");
  form.Memo1->setPlainText("twelve chars");  // 14 bytes with the line break
  form.Button2->click();
  ASSERT_EQ(prompter_.messages.size(), 1);
  EXPECT_EQ(prompter_.messages[0], "The text takes 14 bytes, but this image can hide only 12 bytes.");
  EXPECT_TRUE(captions_.isEmpty());
  // A refused write never reaches the change callback, so the pixels stay as they were.
  EXPECT_TRUE(picture_.samePixels(before));
  form.Memo1->setPlainText("ten chars");  // 11 bytes: fits
  form.Button2->click();
  EXPECT_EQ(captions_.size(), 1);
  EXPECT_EQ(readHiddenData(picture_), QByteArray("ten chars\r\n"));
}

}  // namespace
}  // namespace lumo
