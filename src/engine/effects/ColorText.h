#pragma once
#include <optional>

#include <QString>

#include "engine/layers/LayerTypes.h"

namespace lumo {

// The text form of a colour that presets and settings files store: the name of a
// standard colour ("clRed", "clMoneyGreen", "clBtnFace", "clNone", ...) when the value has
// one, otherwise "$" and eight upper-case hexadecimal digits of the value 0x00BBGGRR
// ("$00336699"). System colours (0xFF0000nn) and clDefault keep their names too.
QString colorToText(TColor color);

// Reads that form back: a standard name (any letter case), "$" followed by up to eight
// hexadecimal digits, or a decimal number (negative numbers are the system colours as
// signed values). Surrounding spaces are ignored. Nothing for any other text.
std::optional<TColor> textToColor(const QString& text);

}  // namespace lumo
