/*
 * Holds the static rows behind every numeric edit box and every size pair, with lookups into them.
 * A NumericEditRow lists, in order, the button, the label, the edit name, the slider minimum and
 * maximum, the accepted minimum and maximum, and an optional flag. numericEditRow scans the rows
 * linearly with strcmp and returns a pointer into the static array. That pointer stays valid for
 * the whole program, so callers and slider lambdas may keep it. If two rows shared an edit name,
 * the first would win. A name that is absent gives null.
 */
#include "tools/NumericEditTable.h"

#include <cstring>

namespace lumo {

namespace {

// The slider range and the accepted range differ in some rows. edtCurve slides from -100 to 100
// but accepts -1000 to 1000, so typing 500 is applied and typing 2000 leaves "1000" to replace it
// on exit. EdCellSize accepts 5 to 100000000. The edReplaceTolerance row has an accepted range of
// 0 to 0 and the flag set. The check of onNumericChange would accept only 0 there, so its text is
// read by the command that uses it.
constexpr NumericEditRow kRows[] = {
    {"SpeedButton56", " Opacity:", "edOpacity", 0, 100, 0, 100},
    {"sbCellSize", "Cell size:", "EdCellSize", 5, 100, 5, 100000000},
    {"btnInnerGlowSize", "Radius:", "edInnerGlowSize", 0, 50, 0, 50},
    {"btnSoftShadowSize", "Radius:", "edSoftShadowSize", 0, 1000, 0, 100000},
    {"btnFeatherEdgesSize", "Edge Feathering:", "edFeatherEdgesSize", 0, 255, 0, 255},
    {"btnSoftShadowIntensity", "Intensity:", "edSoftShadowIntensity", 0, 100, 0, 100000},
    {"btnSoftShadowOffsetX", "Offset X:", "edSoftShadowOffsetX", -100, 100, -1000000, 1000000},
    {"btnSoftShadowOffsetY", "Offset Y:", "edSoftShadowOffsetY", -100, 100, -1000000, 1000000},
    {"btnFontSizeDropdown", "Size:", "edtFontSize", 1, 200, 1, 1000},
    {"SpeedButton51", "Border Width: ", "edtFontBorderWidth", 0, 50, 0, 1000},
    {"SpeedButton42", "Size:", "edFormattedTextSize", 1, 200, 1, 100000},
    {"SpeedButton55", "Tolerance (%):", "edReplaceTolerance", 0, 100, 0, 0, true},
    {"SpeedButton52", "Border width: ", "edtShapeBorder", 0, 100, 0, 10000},
    {"SpeedButton1", "Width:", "edtLineWidth", 1, 100, 1, 10000},
    {"SpeedButton57", "Size of shape:", "edtSizeOfEnd", 1, 1000, 1, 1000},
    {"SpeedButton2", "Curve (-1000 .. 1000):", "edtCurve", -100, 100, -1000, 1000},
    {"SpeedButton58", "Border width: ", "EdPolylineBorderWidth", 0, 100, 0, 10000},
    {"SpeedButton3", "Pen width: ", "edtPencilSize", 1, 100, 1, 10000},
    {"SpeedButton9", "Feathering: ", "edtBrushFeathering", 0, 50, 0, 10000},
    {"SpeedButton6", "Opacity: ", "edtBrushTransparency", 0, 100, 0, 100},
    {"SpeedButton8", "Dencity:", "edtBrushSprayDensity", 0, 100, 0, 10000},
    {"SpeedButton4", "Step: ", "edtBrushTextureStep", 0, 100, 0, 10000},
    {"SpeedButton13", "Feathering: ", "edtRetouch_Feathering", 0, 50, 0, 10000},
    {"SpeedButton10", "Pressure (0..20):", "edtRetouch_SmudgePressure", 0, 20, 0, 20},
    {"SpeedButton7", "Blur (0..50):", "edtRetouch_SmudgeBlur", 0, 50, 0, 50},
    {"SpeedButton14", "Blur (>0):", "edtRetouch_BlurRadius", 1, 50, 1, 10000},
    {"SpeedButton17", "Angle:", "edtRetouch_MotionBlurAngle", 0, 365, -10000, 10000},
    {"SpeedButton15", "Radius (>0):", "edtRetouch_MotionBlurRadius", 1, 50, 1, 50},
    {"SpeedButton18", "Sigma (>0):", "edtRetouch_MotionBlurSigma", 1, 100, 1, 10000},
    {"SpeedButton16", "Intencity (0..100):", "edtRetouch_AutosharpenIntensity", 0, 100, 0, 100},
    {"SpeedButton19", "Rate (0..100):", "edtRetouch_AutoSharpenRate", 0, 100, 0, 100},
    {"SpeedButton33", "Intencity (1..100):", "edtRetouch_SharpenIntensity", 1, 100, 1, 100},
    {"SpeedButton20", "Neibourhood (>0):", "edtRetouch_SharpenNeighbourhood", 1, 50, 1, 10000},
    {"SpeedButton11", "Amount (0..50):", "edtRetouch_UnsharpenAmount", 0, 50, 0, 50},
    {"SpeedButton12", "Threshold (0..100):", "edtRetouch_UnsharpenThreshold", 0, 100, 0, 100},
    {"SpeedButton53", "Radius (>0):", "edtRetouch_UnsharpenRadius", 1, 100, 1, 100000},
    {"SpeedButton21", "Radius (>0):", "edtRetouch_SmoothRadius", 1, 50, 1, 100000},
    {"SpeedButton22", "Block Size (>0):", "edtRetouch_PixelizeBlockSize", 1, 100, 1, 100000},
    {"SpeedButton23", "Value (0..255):", "edtRetouch_BrightnessUp", 0, 255, 0, 255},
    {"SpeedButton24", "Value (0..255):", "edtRetouch_BrightnessDown", 0, 255, 0, 255},
    {"SpeedButton25", "Value (0..100):", "edtRetouch_SaturationUp", 0, 100, 0, 100},
    {"SpeedButton26", "Value (0..100):", "edtRetouch_SaturationDown", 0, 100, 0, 100},
    {"SpeedButton29", "Length (>0):", "edtRetouch_WaveLength", 0, 100, 1, 100000},
    {"SpeedButton28", "Phase (0..359):", "edtRetouch_WavePhase", 0, 359, 0, 359},
    {"SpeedButton27", "Amplitude (>0):", "edtRetouch_WaveAmplitude", 1, 100, 1, 10000},
    {"SpeedButton30", "Feathering: ", "edtCloneFeathering", 0, 50, 0, 100000},
    {"SpeedButton31", "Feathering: ", "edtEraserFeathering", 0, 50, 0, 100000},
    {"SpeedButton32", "Tolerance:", "edtEraserTolerance", 0, 100, 0, 100},
    {"SpeedButton36", "Transparency: ", "edtEraserTransparency", 0, 100, 0, 100},
    {"SpeedButton37", "Tolerance:", "edtFillTolerance", 0, 100, 0, 100},
    {"SpeedButton39", "Opacity:", "edtFillAlpha", 0, 100, 0, 100},
    {"SpeedButton35", "Tolerance:", "edtSelect_Tolerance", 0, 100, 0, 100},
    {"SpeedButton54", "Range:", "edHealingRange", 1, 50, 0, 10000},
};

// Each entry holds the button, the width box and the height box. The boxes have no row of their
// own and take the 1 to 100000 size range from the NumericEdit constructor.
constexpr SizePairRow kSizePairs[] = {
    {"SpeedButton40", "edtBrushWidth", "edtBrushHeight"},
    {"SpeedButton5", "edtRetouch_Width", "edtRetouch_Height"},
    {"SpeedButton34", "edtCloneWidth", "edtCloneHeight"},
    {"SpeedButton38", "edtEraserWidth", "edtEraserHeight"},
    {"SpeedButton41", "edHealingWidth", "edHealingHeight"},
};

}  // namespace

// Exposes the whole table, for code that walks every row instead of looking one up.
std::span<const NumericEditRow> numericEditRows() { return kRows; }

// For example, "edtCurve" returns the curve row. A name not in the table returns null.
const NumericEditRow* numericEditRow(const char* edit) {
  for (const NumericEditRow& row : kRows)
    if (std::strcmp(row.edit, edit) == 0) return &row;
  return nullptr;
}

std::span<const SizePairRow> sizePairRows() { return kSizePairs; }

}  // namespace lumo
