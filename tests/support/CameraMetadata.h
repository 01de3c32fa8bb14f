/*
 * Writes a fixed, fully known set of camera metadata into an encoded image with Exiv2, so tests
 * can check what the program reads back against values they set themselves. exiv2Edited opens the
 * bytes in memory, reads the existing metadata, runs a caller's edit, writes the metadata back and
 * copies the rewritten bytes out. addCameraMetadata is one such edit; it fills EXIF, IPTC and XMP,
 * and adds a thumbnail only when one is given. withCameraMetadata joins the two for the common
 * case.
 */
#pragma once
// A camera's metadata put into an encoded JPEG or TIFF by Exiv2 itself, so that fixtures
// do not depend on the code under test: EXIF with every field the information dialog
// shows (GPS position and thumbnail included), IPTC, and XMP that repeats EXIF facts.
#include <exiv2/exiv2.hpp>

#include <functional>

#include <QByteArray>
#include <QString>

namespace lumo::testing {

// The file with its metadata changed by `edit`.
inline QByteArray exiv2Edited(const QByteArray& file, const std::function<void(Exiv2::Image&)>& edit) {
  // Exiv2 works on its own in-memory copy of the bytes, so `file` itself is never changed; open
  // throws an Exiv2 error if the bytes are not a format it knows.
  auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file.constData()), long(file.size()));
  // Reading first keeps whatever metadata the file already has, so the edit adds to it rather than
  // starting empty.
  image->readMetadata();
  edit(*image);
  // Writing rebuilds the whole file inside the image's in-memory io, which is why the result is
  // read back from io() and not from `file`.
  image->writeMetadata();
  Exiv2::BasicIo& io = image->io();
  // The io is reopened so that reading starts at its first byte, after writing left the position
  // elsewhere.
  io.open();
  // The buffer is sized from the rewritten file, which differs from the input's size once metadata
  // has been added.
  QByteArray out(qsizetype(io.size()), '\0');
  io.read(reinterpret_cast<Exiv2::byte*>(out.data()), long(out.size()));
  io.close();
  return out;
}

// Each EXIF key is set through operator[], which replaces any value the file already had under
// that key.
inline void addCameraMetadata(Exiv2::Image& image, int width, int height, const QByteArray& thumbnailJpeg) {
  Exiv2::ExifData& exif = image.exifData();
  exif["Exif.Image.ImageDescription"] = "Harbour at dawn";
  exif["Exif.Image.Make"] = "Lumo Optics";
  exif["Exif.Image.Model"] = "LX-1";
  exif["Exif.Image.Orientation"] = uint16_t(1);
  exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
  exif["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
  exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
  exif["Exif.Image.Software"] = "LX firmware 1.2";
  exif["Exif.Image.DateTime"] = "2024:05:06 07:10:00";
  exif["Exif.Image.Copyright"] = "A. Photographer";
  exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
  exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
  exif["Exif.Photo.ExposureProgram"] = uint16_t(2);
  exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(400);
  exif["Exif.Photo.ExifVersion"] = "48 50 51 50";
  exif["Exif.Photo.DateTimeOriginal"] = "2024:05:06 07:08:09";
  exif["Exif.Photo.DateTimeDigitized"] = "2024:05:06 07:08:09";
  exif["Exif.Photo.CompressedBitsPerPixel"] = Exiv2::URational(4, 1);
  // The APEX form of the 1/250 s exposure: log2(250) ≈ 7.965784, so it agrees with ExposureTime.
  exif["Exif.Photo.ShutterSpeedValue"] = Exiv2::Rational(7965784, 1000000);
  // The APEX form of FNumber 2.8: 2 × log2(2.8) ≈ 2 × 1.485427 = 2.970854.
  exif["Exif.Photo.ApertureValue"] = Exiv2::URational(2970854, 1000000);
  exif["Exif.Photo.BrightnessValue"] = Exiv2::Rational(53, 10);
  exif["Exif.Photo.ExposureBiasValue"] = Exiv2::Rational(-1, 3);
  exif["Exif.Photo.MaxApertureValue"] = Exiv2::URational(3, 1);
  exif["Exif.Photo.SubjectDistance"] = Exiv2::URational(35, 10);
  exif["Exif.Photo.MeteringMode"] = uint16_t(5);
  exif["Exif.Photo.LightSource"] = uint16_t(0);
  exif["Exif.Photo.Flash"] = uint16_t(16);
  exif["Exif.Photo.FocalLength"] = Exiv2::URational(50, 1);
  exif["Exif.Photo.SubSecTime"] = "12";
  exif["Exif.Photo.SubSecTimeOriginal"] = "12";
  exif["Exif.Photo.SubSecTimeDigitized"] = "12";
  exif["Exif.Photo.FlashpixVersion"] = "48 49 48 48";
  exif["Exif.Photo.ColorSpace"] = uint16_t(1);
  // The pixel size is the caller's, so it can match the picture actually encoded in `file`.
  exif["Exif.Photo.PixelXDimension"] = uint32_t(width);
  exif["Exif.Photo.PixelYDimension"] = uint32_t(height);
  exif["Exif.Photo.FocalPlaneXResolution"] = Exiv2::URational(6000000, 23500);
  exif["Exif.Photo.FocalPlaneYResolution"] = Exiv2::URational(4000000, 15600);
  exif["Exif.Photo.FocalPlaneResolutionUnit"] = uint16_t(3);
  exif["Exif.Photo.SensingMethod"] = uint16_t(2);
  exif["Exif.Photo.FileSource"] = "3";
  exif["Exif.Photo.SceneType"] = "1";
  // The charset prefix makes Exiv2 store the comment as ASCII, with only the text after it as the
  // comment.
  exif["Exif.Photo.UserComment"] = "charset=Ascii Morning light";
  exif["Exif.Photo.CameraOwnerName"] = "A. Photographer";
  exif["Exif.Photo.BodySerialNumber"] = "LX1-004711";
  exif["Exif.Photo.LensMake"] = "Lumo Optics";
  exif["Exif.Photo.LensModel"] = "LX 50mm F1.8";
  exif["Exif.Photo.LensSerialNumber"] = "L50-0815";
  exif["Exif.Photo.SubjectArea"] = "2000 1500 400 300";
  exif["Exif.Photo.SubjectLocation"] = "2000 1500";
  exif["Exif.Image.XPTitle"] = "72 0 97 0 114 0 98 0 111 0 117 0 114 0 0 0";  // "Harbour"
  exif["Exif.GPSInfo.GPSVersionID"] = "2 3 0 0";
  exif["Exif.GPSInfo.GPSDateStamp"] = "2024:05:06";
  exif["Exif.GPSInfo.GPSAltitude"] = Exiv2::URational(120, 1);
  exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
  // Degrees, minutes and seconds as rationals: 48°, 51′, 2400/100 = 24″, which is 51.4 minutes, as
  // the XMP value below repeats.
  exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 2400/100";
  exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
  exif["Exif.GPSInfo.GPSLongitude"] = "2/1 17/1 3600/100";
  // With the default empty thumbnail no thumbnail is written at all.
  if (!thumbnailJpeg.isEmpty())
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumbnailJpeg.constData()),
                                            long(thumbnailJpeg.size()));
  image.iptcData()["Iptc.Application2.Caption"] = "Harbour at dawn";
  image.iptcData()["Iptc.Application2.City"] = "Saint-Malo";
  // Keywords may repeat, and operator[] would overwrite a single entry, so each keyword is added
  // as its own dataset and both are kept.
  for (const char* keyword : {"sea", "boats"}) {
    Exiv2::StringValue value(keyword);
    image.iptcData().add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &value);
  }
  image.xmpData()["Xmp.dc.title"] = "Harbour";
  // The same place as the EXIF GPS tags, in minutes: 24″ = 0.4′ gives 51.4, and for longitude 36″
  // = 0.6′ gives 17.6.
  image.xmpData()["Xmp.exif.GPSLatitude"] = "48,51.4N";
  image.xmpData()["Xmp.exif.GPSLongitude"] = "2,17.6E";
  image.xmpData()["Xmp.tiff.Make"] = "Lumo Optics";
}

// Without a thumbnail the EXIF carries no preview image.
inline QByteArray withCameraMetadata(const QByteArray& file, int width, int height,
                                     const QByteArray& thumbnailJpeg = {}) {
  return exiv2Edited(file, [&](Exiv2::Image& image) { addCameraMetadata(image, width, height, thumbnailJpeg); });
}

}  // namespace lumo::testing
