/* Emboss: the picture as grey relief, lit from the top left. No settings, so it runs at
 * once without a dialog. */
#include <stdlib.h>
#include <string.h>

#include "lumora_filter.h"

static int luminance(const uint8_t* p, int grey) {
  return grey ? p[0] : (p[0] * 114 + p[1] * 587 + p[2] * 299 + 500) / 1000;
}

static int32_t apply(const LumoraFilterImage* image, const double* values, const LumoraFilterHost* host) {
  (void)values;
  const int grey = image->type == LUMORA_IMAGE_GREY8;
  const int bpp = grey ? 1 : 3;
  const int w = image->width, h = image->height;
  /* Each pixel compares its upper left and lower right neighbours, so rows are read from
   * a copy of the luminance. */
  uint8_t* light = malloc((size_t)w * (size_t)h);
  if (!light) return 2;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = image->pixels + y * image->rowBytes;
    for (int x = 0; x < w; ++x) light[(size_t)y * w + x] = (uint8_t)luminance(row + x * bpp, grey);
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* above = light + (size_t)(y > 0 ? y - 1 : y) * w;
    const uint8_t* below = light + (size_t)(y < h - 1 ? y + 1 : y) * w;
    uint8_t* row = image->pixels + y * image->rowBytes;
    for (int x = 0; x < w; ++x) {
      const int left = x > 0 ? x - 1 : x, right = x < w - 1 ? x + 1 : x;
      int v = 128 + below[right] - above[left];
      v = v < 0 ? 0 : v > 255 ? 255 : v;
      memset(row + x * bpp, v, (size_t)bpp);
    }
    if (y % 256 == 0) host->progress(host->context, (int)((int64_t)y * 100 / h));
  }
  free(light);
  return LUMORA_OK;
}

static const LumoraFilter filter = {LUMORA_FILTER_VERSION, "Emboss", 0, 0, apply};

const LumoraFilter* lumora_filter_entry(void) { return &filter; }
