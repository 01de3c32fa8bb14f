/*
 * Tests how MainSettings is saved to and loaded from a SettingsStore backed by an ini file in a
 * temporary folder. The cases are defaults on an empty store, a full round trip of changed values,
 * tolerance of odd stored values, and the open dialog's own settings. Saving and loading are free
 * functions over a store, and each test opens its own store on the same file path.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/SettingsStore.h"
#include "settings/MainSettings.h"

namespace lumo {
namespace {

class MainSettingsTest : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary folder, so the ini file does not exist until something writes
  // it.
  QString path() const { return dir_.filePath("Lumora.ini"); }
  QTemporaryDir dir_;
};

TEST_F(MainSettingsTest, AFirstStartKeepsEveryDefault) {
  SettingsStore store(path());
  MainSettings settings;
  LoadSettingsFromStore(store, settings);
  EXPECT_EQ(settings, MainSettings{});
  EXPECT_FALSE(settings.window_x.has_value());
  EXPECT_EQ(settings.fZoomFilter, 0);
  EXPECT_EQ(settings.fJPEG_Quality, 85);
  EXPECT_EQ(settings.fJ2000_Rate, 0.95);
}

TEST_F(MainSettingsTest, EveryValueSurvivesASaveAndALoad) {
  MainSettings changed;
  changed.window_x = 10, changed.window_y = -20, changed.window_w = 800, changed.window_h = 600;
  changed.window_m = true;
  changed.fStayOnTop = true;
  changed.fZoomFilter = 18;
  changed.CurrentLanguage = "de";
  changed.fJ2000_Rate = 0.5;
  changed.fSaveFile_RecentFolder = "/home/u/Pictures";
  changed.fCurrentBrushOpacity = 40;
  changed.fCurrentRetouch_WaveAmplitude = 9;
  changed.layers.fCurrentShape = 40;
  changed.layers.fCurrentText_HeaderFontStyle = fsBold | fsUnderline;
  changed.layers.fCurrentPathClosed = true;
  changed.fNewImageCustomBodyColor = 0x123456;
  changed.fAutosaveMinutes = 0;
  {
    // The first store is flushed and destroyed at the end of this block, so the second store reads
    // only what reached the file.
    SettingsStore store(path());
    SaveSettingsToStore(store, changed);
    ASSERT_TRUE(store.flush());
  }
  SettingsStore store(path());
  // Font styles are stored as a text with one digit per flag. Bold and underline give "101", so
  // the middle position is italic, which the "01" case below relies on.
  EXPECT_EQ(store.readText("CurrentText_HeaderFontStyle"), "101");
  // The JPEG 2000 rate is stored as eight raw bytes rather than as text.
  EXPECT_EQ(store.readBinary("J2000_Rate")->size(), 8);
  MainSettings loaded;
  LoadSettingsFromStore(store, loaded);
  EXPECT_EQ(loaded, changed);
}

TEST_F(MainSettingsTest, OddStoredValuesAreReadTheSoundWay) {
  SettingsStore store(path());
  store.writeInt("StayOnTop", 2);         // only 1 means on top
  store.writeInt("window_m", 1);          // maximised
  store.writeText("JPEG_Quality", "90");  // wrong kind
  store.writeInt("PNG_Compression", 42);  // out of range
  store.writeInt("zoomfilter", -1);
  store.writeInt("AutosaveMinutes", 121);  // beyond two hours
  // Four bytes cannot be the eight-byte rate, so the default 0.95 is kept.
  store.writeBinary("J2000_Rate", QByteArray(4, '\1'));
  store.writeInt("CurrentShowRulers", 7);  // any non-zero value is true
  store.writeText("CurrentText_FormattedFontStyle", "01");  // a missing position is "0"
  MainSettings settings;
  LoadSettingsFromStore(store, settings);
  EXPECT_FALSE(settings.fStayOnTop);
  EXPECT_TRUE(settings.window_m);
  EXPECT_EQ(settings.fJPEG_Quality, 85);
  // Each rejected value falls back to its default rather than being clamped. Compression 42 gives
  // 6, and 121 autosave minutes gives 5, not 120.
  EXPECT_EQ(settings.fPNG_Compression, 6);
  EXPECT_EQ(settings.fZoomFilter, 0);
  EXPECT_EQ(settings.fAutosaveMinutes, 5);
  EXPECT_EQ(settings.fJ2000_Rate, 0.95);
  EXPECT_TRUE(settings.fCurrentShowRulers);
  EXPECT_EQ(settings.layers.fCurrentText_FormattedFontStyle, fsItalic);
}

TEST_F(MainSettingsTest, TheOpenDialogsTrackBarMaximumIsOnlyRead) {
  SettingsStore store(path());
  store.writeInt("OpenDialog_TrackBarMax", 300);
  OpenDialogSettings open;
  // The maximum is read from the store like any other field.
  LoadOpenDialogSettings(store, open);
  EXPECT_EQ(open.OpenDialog_TrackBarMax, 300);
  open.OpenDialog_X = 5;
  open.OpenDialog_TrackBarMax = 999;
  SaveOpenDialogSettings(store, open);
  EXPECT_EQ(store.readInt("OpenDialog_X"), 5);
  // The save left the stored 300 in place, so the 999 set in memory never reaches the store.
  EXPECT_EQ(store.readInt("OpenDialog_TrackBarMax"), 300);
  // OpenDialog_Y was never assigned, and it is still absent from the store after the save.
  EXPECT_FALSE(store.contains("OpenDialog_Y"));
}

}  // namespace
}  // namespace lumo
