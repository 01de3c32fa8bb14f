#pragma once
// Small versions made for the recovery tests, and a digest of versions layer by layer
// that a copy read back must match.
#include <QCryptographicHash>

#include <cstdint>
#include <cstring>
#include <vector>

#include "document/Version.h"

namespace lumo::testing_recovery {

// `layers` image layers of width x height with pixels from `seed`, the second one
// moved and with an alpha plane.
inline Version testVersion(const QString& name, int width, int height, int layers, uint32_t seed) {
  Version version;
  version.VersionName = name;
  uint32_t state = seed * 2654435761u + 1;
  auto next = [&state] {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    return uint8_t(state >> 24);
  };
  for (int i = 0; i < layers; ++i) {
    auto layer = std::make_unique<ImageLayer>();
    layer->bitmap = Bitmap(width, height, PixelFormat::ie24RGB);
    for (int y = 0; y < height; ++y) {
      uint8_t* row = layer->bitmap.mutableScanline(y);
      for (int x = 0; x < width * 3; ++x) row[x] = next();
    }
    if (i == 1) {
      layer->bitmap.addAlpha(200);
      layer->bitmap.setAlphaFull(false);
      layer->PosX = 3;
      layer->PosY = 5;
    }
    layer->Width = width;
    layer->Height = height;
    layer->fName = QStringLiteral("layer %1").arg(i);
    version.Layers.add(std::move(layer));
  }
  version.Layers.selectOnly(0);
  version.IO.Width = width;
  version.IO.Height = height;
  return version;
}

// The names and options of the versions, and of each layer its kind, place, name and
// pixels (without the rows' padding).
inline QByteArray versionsDigest(const std::vector<const Version*>& versions) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  auto add = [&hash](const auto& value) { hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value)); };
  add(versions.size());
  for (const Version* v : versions) {
    hash.addData(v->VersionName.toUtf8() + '\0');
    add(int(v->LayersResizeAspectRatio));
    add(v->LayersSnapToGrid);
    add(v->LayersSnapDist);
    add(v->Layers.count());
    for (int i = 0; i < v->Layers.count(); ++i) {
      const Layer& layer = v->Layers.at(i);
      add(int(layer.kind()));
      for (double d : {layer.PosX, layer.PosY, layer.Width, layer.Height}) add(d);
      hash.addData(layer.fName.toUtf8() + '\0');
      const auto* image = layerAs<ImageLayer>(&layer);
      if (!image) continue;
      const Bitmap& b = image->bitmap;
      add(int(b.format()));
      add(b.width());
      add(b.height());
      const size_t rowBytes = Bitmap::rowLength(b.width(), b.format(), 8);
      for (int y = 0; y < b.height(); ++y) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(b.scanline(y)), qsizetype(rowBytes)));
        if (b.hasAlpha()) hash.addData(QByteArrayView(reinterpret_cast<const char*>(b.alphaScanline(y)), b.width()));
      }
    }
  }
  return hash.result().toHex();
}

inline QByteArray versionsDigest(const std::vector<Version>& versions) {
  std::vector<const Version*> pointers;
  for (const Version& v : versions) pointers.push_back(&v);
  return versionsDigest(pointers);
}

}  // namespace lumo::testing_recovery
