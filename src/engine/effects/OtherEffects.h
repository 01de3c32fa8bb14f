#pragma once
// The effects of the "other effects" page: a fixed numbering (stored in presets), each
// effect's family and the meaning of its three values and colour.
#include <atomic>
#include <span>
#include "engine/layers/LayerTypes.h"
#include "engine/pixels/Bitmap.h"
namespace lumo {
enum class OtherEffectFamily : int { All = 0, Distortion = 1, Colorization = 2, Drawing = 3, Pixelization = 4, DilationErosion = 5, Texture = 6, Frames = 7, Decoration = 8 };
struct OtherEffectValue { const char* name = nullptr; double min = 0, max = 0, def = 0; };  // name nullptr: unused
struct OtherEffectInfo {
  int method;                 // OTHEREFFECT_METHOD, never renumbered
  const char* name;           // English name, a translation key, e.g. "EdgeDetect_Sobel (and Negative)"
  OtherEffectFamily family;   // 1 ... 8; every effect is also listed under All
  OtherEffectValue values[3]; // EF_VALUE1 ... EF_VALUE3
  bool usesColor = false;     // EF_COLOR
  TColor defaultColor = 0;
};
// The English name of a family, as the Filters menu names it ("All" for All); a
// translation key.
const char* otherEffectFamilyName(OtherEffectFamily family);
constexpr int kOtherEffectFamilyCount = 9;  // All and the eight families
// Every effect, in the order of their numbers.
std::span<const OtherEffectInfo> otherEffects();
const OtherEffectInfo* otherEffect(int method);  // nullptr for an unknown number
// `source` is ie24RGB, with or without alpha; the result is ie24RGB and keeps the alpha
// unless the effect changes it. An unknown method returns the source unchanged.
// Values outside their ranges are taken at the nearer bound; a colour that is not a plain
// 0x00BBGGRR value (clNone, a system colour) gives the effect's default colour. The same
// arguments always give the same pixels; random-looking effects draw from a seed made of
// their values. When `cancel` becomes true the source comes back unchanged.
Bitmap applyOtherEffect(int method, double value1, double value2, double value3, TColor color, const Bitmap& source,
                        const std::atomic<bool>* cancel = nullptr);
}  // namespace lumo
