#pragma once
// JPEG files written by libjpeg itself, for the tests of the JPEG reader.
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include <QByteArray>

#include "engine/pixels/Bitmap.h"

namespace lumo::testjpeg {

// `image` (ie24RGB) encoded progressively: with `script` as the scan script, or with the
// library's standard progression when it is empty.
inline QByteArray progressiveJpeg(const Bitmap& image, const std::vector<jpeg_scan_info>& script = {}) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  jpeg_mem_dest(&c, &buffer, &length);
  c.image_width = JDIMENSION(image.width());
  c.image_height = JDIMENSION(image.height());
  c.input_components = 3;
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  if (script.empty()) {
    jpeg_simple_progression(&c);
  } else {
    c.scan_info = script.data();
    c.num_scans = int(script.size());
  }
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < image.height(); ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(image.scanline(y));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(length));
  std::free(buffer);
  return bytes;
}

}  // namespace lumo::testjpeg
