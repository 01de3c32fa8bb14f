/* Posterize: each channel reduced to a number of evenly spaced levels. */
#include "lumora_filter.h"

/* The one setting, Levels, runs from 2 to 64 with 4 as the default; its minimum keeps levels - 1
   at least 1 for the divisions below. */
static const LumoraFilterParam params[] = {
    {"Levels", LUMORA_PARAM_INT, 2, 64, 4},
};

static int32_t apply(const LumoraFilterImage* image, const double* values, const LumoraFilterHost* host) {
  const int levels = (int)values[0];
  uint8_t table[256];
  for (int v = 0; v < 256; ++v) {
    /* Picks the nearest of the steps 0 ... levels - 1, and the next line spreads that step back
       over 0 ... 255. With 4 levels, v = 200 gives step (600 + 127) / 255 = 2 and entry (510 + 1)
       / 3 = 170. */
    const int step = (v * (levels - 1) + 127) / 255; /* the nearest level */
    table[v] = (uint8_t)((step * 255 + (levels - 1) / 2) / (levels - 1));
  }
  /* Each row changes only width times the pixel's bytes, so row padding and alpha are left as they
     are. */
  const int64_t samples = (int64_t)image->width * (image->type == LUMORA_IMAGE_GREY8 ? 1 : 3);
  for (int y = 0; y < image->height; ++y) {
    uint8_t* row = image->pixels + y * image->rowBytes;
    for (int64_t i = 0; i < samples; ++i) row[i] = table[row[i]];
    if (y % 256 == 0) host->progress(host->context, (int)((int64_t)y * 100 / image->height));
  }
  return LUMORA_OK;
}

static const LumoraFilter filter = {LUMORA_FILTER_VERSION, "Posterize", 1, params, apply};

const LumoraFilter* lumora_filter_entry(void) { return &filter; }
