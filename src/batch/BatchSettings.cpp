/*
 * Loads and stores BatchSettings in an INI file through QSettings. All reading goes through
 * readText, and the integer, clamped, index and boolean readers built on it each fall back to a
 * given default, so a damaged or partial file still yields usable settings. readBatchSettings
 * reads the [Window] group, then [Settings], key by key. writeBatchSettings writes the same keys
 * back, with flags as 1 and 0, and syncs so that its result reflects write errors.
 */
#include "batch/BatchSettings.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include "batch/BatchOutput.h"
#include "engine/effects/ColorText.h"
#include "platform/UserFolders.h"

namespace lumo {
namespace {

// List lengths of the dialog's choices.
constexpr int kDicomChoices = 5, kPngChoices = 10, kTiffChoices = 11, kRotations = 7, kFilters = 12, kColorChoices = 6;

// A text value. An unquoted value with commas, as other INI writers leave it, reads as
// a list here: it is joined back.
std::optional<QString> readText(const QSettings& s, const QString& key) {
  // An invalid variant means the key is absent.
  const QVariant v = s.value(key);
  if (!v.isValid()) return std::nullopt;
  // An unquoted "a,b" comes back from QSettings as the list ["a", "b"] and is joined back into
  // "a,b".
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

std::optional<int> readInt(const QSettings& s, const QString& key) {
  const std::optional<QString> text = readText(s, key);
  bool ok = false;
  // A missing key or non-numeric text gives nullopt, so the caller's default applies; " 42 " reads
  // as 42.
  const int v = text ? text->trimmed().toInt(&ok) : 0;
  return ok ? std::optional<int>(v) : std::nullopt;
}

int readClamped(const QSettings& s, const QString& key, int def, int min, int max) {
  // For example, a JPEGQuality of 150 reads as 100, and a missing one reads as 80.
  return std::clamp(readInt(s, key).value_or(def), min, max);
}

int readIndex(const QSettings& s, const QString& key, int def, int count) {
  const int v = readInt(s, key).value_or(def);
  // Unlike readClamped, an out-of-list value does not move to the nearer bound: an OutputColor of
  // 9 with 6 choices reads as the default.
  return v >= 0 && v < count ? v : def;
}

// A whole number (0 is false), or "true" / "false".
bool readBool(const QSettings& s, const QString& key, bool def) {
  const std::optional<QString> text = readText(s, key);
  if (!text) return def;
  // The comparison ignores letter case, so "TRUE" also matches.
  const QString t = text->trimmed().toLower();
  if (t == QLatin1String("true")) return true;
  if (t == QLatin1String("false")) return false;
  bool ok = false;
  const int v = t.toInt(&ok);
  // "2" reads as true, and text such as "yes" gives the default.
  return ok ? v != 0 : def;
}

BatchWindowState readWindow(QSettings& s) {
  BatchWindowState window;
  s.beginGroup(QStringLiteral("Window"));
  const auto left = readInt(s, "Left"), top = readInt(s, "Top"), width = readInt(s, "Width"),
             height = readInt(s, "Height");
  // The bounds are kept only when all four values parse and the size is positive; otherwise they
  // stay unset.
  if (left && top && width && height && *width > 0 && *height > 0) window.bounds = QRect(*left, *top, *width, *height);
  window.Maximized = readBool(s, "Maximized", false);
  s.endGroup();
  return window;
}

}  // namespace

QString converterIniPath() { return applicationDataFolder() + QStringLiteral("/Lumora/converter.ini"); }

BatchSettings readBatchSettings(const QString& path) {
  using namespace batchlimits;
  QSettings s(path, QSettings::IniFormat);
  BatchSettings b;
  b.Window = readWindow(s);
  s.beginGroup(QStringLiteral("Settings"));
  b.OutputFolder = readText(s, "OutputFolder").value_or(QString());
  // The count comes from the writable-types list, so an index past its end falls back to 0.
  b.OutputType = readIndex(s, "OutputType", 0, int(batchOutputTypes().size()));
  b.DicomCompression = readIndex(s, "DicomCompression", 0, kDicomChoices);
  b.PNGQuality = readIndex(s, "PNGQuality", 0, kPngChoices);
  b.JPEGQuality = readClamped(s, "JPEGQuality", 80, 1, 100);
  b.TIFFCompression = readIndex(s, "TIFFCompression", 0, kTiffChoices);
  b.Rotation = readIndex(s, "Rotation", 0, kRotations);
  b.Contrast = readClamped(s, "Contrast", 0, -kAdjustment, kAdjustment);
  b.Brightness = readClamped(s, "Brightness", 0, -kAdjustment, kAdjustment);
  // "Scale" counts only when "Resize" is not set; neither means no resizing.
  b.Resizing = readBool(s, "Resize", false)  ? BatchResize::To
               : readBool(s, "Scale", false) ? BatchResize::By
                                             : BatchResize::None;
  b.DimensionsWidth = readClamped(s, "DimensionsWidth", 320, 1, kMaxDimension);
  b.DimensionsHeight = readClamped(s, "DimensionsHeight", 240, 1, kMaxDimension);
  b.AspectRatio = readBool(s, "AspectRatio", true);
  b.ScaleValue = readClamped(s, "ScaleValue", 50, 1, kMaxPercent);
  b.Filter = readIndex(s, "Filter", 9, kFilters);
  b.AddBorder = readBool(s, "AddBorder", false);
  b.BorderWidth = readClamped(s, "BorderWidth", 5, 1, kMaxBorderWidth);
  // Missing or unparsable colour text gives black.
  b.BorderColor = textToColor(readText(s, "BorderColor").value_or(QString())).value_or(clBlack);
  b.OutputColor = readIndex(s, "OutputColor", 0, kColorChoices);
  b.AutoEnhanceTM = readBool(s, "AutoEnhanceTM", false);
  b.AutoEnhanceEC = readBool(s, "AutoEnhanceEC", false);
  b.AutoSharpen = readBool(s, "AutoSharpen", false);
  b.Denoise = readBool(s, "Denoise", false);
  b.SoftShadow = readBool(s, "SoftShadow", false);
  b.StripMetaData = readBool(s, "StripMetaData", false);
  b.CustomEffect = readBool(s, "CustomEffect", false);
  b.CustomEffectState = readText(s, "CustomEffectState").value_or(QString());
  s.endGroup();
  return b;
}

bool writeBatchSettings(const QString& path, const BatchSettings& b) {
  // Creates the folder of the file, if needed, before QSettings opens it.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSettings s(path, QSettings::IniFormat);
  // Flags are written as 1 and 0, as other INI readers expect them.
  auto flag = [](bool v) { return v ? 1 : 0; };
  s.beginGroup(QStringLiteral("Window"));
  // With no bounds nothing is written here, and any Left, Top, Width and Height already in the
  // file stay as they were.
  if (b.Window.bounds) {
    s.setValue("Left", b.Window.bounds->left());
    s.setValue("Top", b.Window.bounds->top());
    s.setValue("Width", b.Window.bounds->width());
    s.setValue("Height", b.Window.bounds->height());
  }
  s.setValue("Maximized", flag(b.Window.Maximized));
  s.endGroup();
  s.beginGroup(QStringLiteral("Settings"));
  s.setValue("OutputFolder", b.OutputFolder);
  s.setValue("OutputType", b.OutputType);
  s.setValue("DicomCompression", b.DicomCompression);
  s.setValue("PNGQuality", b.PNGQuality);
  s.setValue("JPEGQuality", b.JPEGQuality);
  s.setValue("TIFFCompression", b.TIFFCompression);
  s.setValue("Rotation", b.Rotation);
  s.setValue("Contrast", b.Contrast);
  s.setValue("Brightness", b.Brightness);
  // Resizing is stored as two flags, at most one of them 1, which the read order above turns back
  // into the same choice.
  s.setValue("Resize", flag(b.Resizing == BatchResize::To));
  s.setValue("Scale", flag(b.Resizing == BatchResize::By));
  s.setValue("DimensionsWidth", b.DimensionsWidth);
  s.setValue("DimensionsHeight", b.DimensionsHeight);
  s.setValue("AspectRatio", flag(b.AspectRatio));
  s.setValue("ScaleValue", b.ScaleValue);
  s.setValue("Filter", b.Filter);
  s.setValue("AddBorder", flag(b.AddBorder));
  s.setValue("BorderWidth", b.BorderWidth);
  s.setValue("BorderColor", colorToText(b.BorderColor));
  s.setValue("OutputColor", b.OutputColor);
  s.setValue("AutoEnhanceTM", flag(b.AutoEnhanceTM));
  s.setValue("AutoEnhanceEC", flag(b.AutoEnhanceEC));
  s.setValue("AutoSharpen", flag(b.AutoSharpen));
  s.setValue("Denoise", flag(b.Denoise));
  s.setValue("SoftShadow", flag(b.SoftShadow));
  s.setValue("StripMetaData", flag(b.StripMetaData));
  s.setValue("CustomEffect", flag(b.CustomEffect));
  s.setValue("CustomEffectState", b.CustomEffectState);
  s.endGroup();
  // Flushes to disk, so that the status then reports any write failure.
  s.sync();
  return s.status() == QSettings::NoError;
}

}  // namespace lumo
