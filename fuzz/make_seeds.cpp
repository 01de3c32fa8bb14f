// Writes the writer-made seeds of one fuzz target into a folder for the fuzzer.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "EffectTextFuzz.h"
#include "ExifRowsFuzz.h"
#include "HiddenTextFuzz.h"
#include "ImageReaderFuzz.h"
#include "RecoveryInfoFuzz.h"
#include "ReleasePageFuzz.h"
#include "PaletteReaderFuzz.h"
#include "PlugInReplyFuzz.h"
#include "RtfReaderFuzz.h"
#include "ScanFramesFuzz.h"
#include "SeedProjects.h"

namespace {

// Each fuzz target and the seeds its writers make; the thumbnailer reads the same
// project files as the project reader.
struct Target {
  const char* name;
  // Taking makeSeedProjects' type makes every generator take no arguments and return named byte
  // vectors.
  decltype(&lumo::makeSeedProjects) seeds;
};
// Each name is a fuzz target's name; fuzz_project_reader and fuzz_project_thumbnail share one
// generator.
constexpr Target kTargets[] = {
    {"fuzz_project_reader", lumo::makeSeedProjects},
    {"fuzz_project_thumbnail", lumo::makeSeedProjects},
    {"fuzz_image_reader", lumo::makeSeedImages},
    {"fuzz_rtf_reader", lumo::makeSeedRtf},
    {"fuzz_effect_text", lumo::makeSeedEffectTexts},
    {"fuzz_release_page", lumo::makeSeedReleasePages},
    {"fuzz_palette_reader", lumo::makeSeedPalettes},
    {"fuzz_hidden_text", lumo::makeSeedHiddenTexts},
    {"fuzz_exif_rows", lumo::makeSeedExifRows},
    {"fuzz_plugin_reply", lumo::makeSeedPlugInReplies},
    {"fuzz_recovery_info", lumo::makeSeedRecoveryInfos},
    {"fuzz_scan_frames", lumo::makeSeedScans},
};

}  // namespace

int main(int argc, char** argv) {
  const Target* target = nullptr;
  // Exactly two arguments are needed, the target name and the folder; an unknown name leaves
  // target null.
  for (const Target& t : kTargets)
    if (argc == 3 && std::strcmp(argv[1], t.name) == 0) target = &t;
  if (!target) {
    std::fputs("usage: make_seeds TARGET FOLDER, the target one of:", stderr);
    for (const Target& t : kTargets) std::fprintf(stderr, " %s", t.name);
    std::fputs("\n", stderr);
    // Exit code 2 means wrong usage; 1 means a seed could not be written.
    return 2;
  }
  // Each seed becomes the binary file FOLDER/name. The folder must already exist, or opening fails
  // and the check below returns 1.
  for (const auto& [name, bytes] : target->seeds()) {
    std::ofstream out(std::string(argv[2]) + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The run stops at the first seed that fails to open or write, and files written before it
    // stay.
    if (!out) return 1;
  }
  return 0;
}
