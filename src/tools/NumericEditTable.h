#pragma once
// Every number typed into the option pages, the layers panel and the effects page, one
// row each: its edit box, the range it accepts, and the drop-down button with the label
// the pop-up slider is aligned to and the slider's range. The five size pairs of the
// painting tools open the tool-size adjuster instead.
#include <span>

namespace lumo {

struct NumericEditRow {
  const char* button;  // the drop-down button of the pop-up slider
  const char* label;   // English label, the translation key
  const char* edit;    // the edit box
  int sliderMin, sliderMax;
  int acceptedMin, acceptedMax;
  bool readWhenUsed = false;  // no range: the command that uses the text reads it
};

struct SizePairRow {
  const char* button;  // opens the tool-size adjuster
  const char* width;   // the edit boxes of the pair; each accepts kSizeMin ... kSizeMax
  const char* height;
};
inline constexpr int kSizeMin = 1, kSizeMax = 100000;

std::span<const NumericEditRow> numericEditRows();
// The row of edit box `edit`; null when there is none.
const NumericEditRow* numericEditRow(const char* edit);
std::span<const SizePairRow> sizePairRows();

}  // namespace lumo
