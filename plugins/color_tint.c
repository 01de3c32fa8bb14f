/* Color Tint: the picture's lightness in a colour of the user's choice, mixed with the
 * original by a strength. */
#include "lumora_filter.h"

static const LumoraFilterParam params[] = {
    {"Color", LUMORA_PARAM_COLOR, 0, 0xFFFFFF, 0xC08040},
    {"Strength", LUMORA_PARAM_INT, 0, 100, 50},
};

static int32_t apply(const LumoraFilterImage* image, const double* values, const LumoraFilterHost* host) {
  const uint32_t color = (uint32_t)values[0];
  const int strength = (int)values[1];
  /* Blue, green, red, as the pixels are stored. */
  const int tint[3] = {(int)(color & 0xFF), (int)(color >> 8 & 0xFF), (int)(color >> 16 & 0xFF)};
  const int grey = image->type == LUMORA_IMAGE_GREY8;
  /* A grey picture can only take the tint's own lightness. */
  const int tintLight = (tint[0] * 114 + tint[1] * 587 + tint[2] * 299 + 500) / 1000;
  for (int y = 0; y < image->height; ++y) {
    uint8_t* p = image->pixels + y * image->rowBytes;
    for (int x = 0; x < image->width; ++x, p += grey ? 1 : 3) {
      if (grey) {
        const int tinted = p[0] * tintLight / 255;
        p[0] = (uint8_t)((p[0] * (100 - strength) + tinted * strength + 50) / 100);
        continue;
      }
      const int light = (p[0] * 114 + p[1] * 587 + p[2] * 299 + 500) / 1000;
      for (int c = 0; c < 3; ++c) {
        const int tinted = light * tint[c] / 255;
        p[c] = (uint8_t)((p[c] * (100 - strength) + tinted * strength + 50) / 100);
      }
    }
    if (y % 256 == 0) host->progress(host->context, (int)((int64_t)y * 100 / image->height));
  }
  return LUMORA_OK;
}

static const LumoraFilter filter = {LUMORA_FILTER_VERSION, "Color Tint", 2, params, apply};

const LumoraFilter* lumora_filter_entry(void) { return &filter; }
