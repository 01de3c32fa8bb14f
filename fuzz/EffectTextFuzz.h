#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

// Reads the first line of arbitrary bytes (UTF-8) as the text of an effect, the way a
// preset or the batch converter's custom effect is read, in the C and in a German number
// format, and applies it to a small picture, once whole and once within a selection. The
// bytes after the line choose the picture: its format (24-bit, with alpha, 8-bit grey,
// 48-bit, palette), its size (1 ... 24 on each side), its pixels and the selection. The
// text the effect writes must read back as the same effect in either format; a
// difference aborts. An effect of the effects page goes, now and then, through every
// method of that page with its values.
void fuzzEffectText(const uint8_t* data, size_t size);

// One text per effect kind at its defaults and with other values, every method of the
// effects page, and the delivered presets; each followed by the bytes of a picture.
std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedEffectTexts();

}  // namespace lumo
