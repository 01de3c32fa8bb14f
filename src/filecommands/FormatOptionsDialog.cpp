/*
 * Builds an options page for one file type from the option names the type lists, and writes the
 * answers back into IOParams. The constructor adds one row per recognised name, naming each
 * control after its option. apply walks the same copied list and finds each control by that name,
 * so both methods must recognise the same names. Names addOption does not know get no row and are
 * passed over by apply. Combo boxes keep each enum value as item data, and spin boxes enforce each
 * option's range.
 */
#include "filecommands/FormatOptionsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include "engine/io/FileTypeRegistry.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

struct Choice {
  const char* text;
  int value;
};

// "Legacy JPEG" is left out: no encoder writes it.
constexpr Choice kTiffChoices[] = {
    {"Uncompressed", int(TiffCompression::Uncompressed)}, {"CCITT 1D", int(TiffCompression::CCITT1D)},
    {"G3 Fax 1D", int(TiffCompression::G3FAX1D)},         {"G3 Fax 2D", int(TiffCompression::G3FAX2D)},
    {"G4 Fax", int(TiffCompression::G4FAX)},              {"LZW", int(TiffCompression::LZW)},
    {"JPEG", int(TiffCompression::JPEG)},                 {"PackBits", int(TiffCompression::Packbits)},
    {"ZIP", int(TiffCompression::ZIP)},                   {"Deflate", int(TiffCompression::Deflate)},
};
// Shared by BMP and PCX, whose compression is stored as 0 or 1.
constexpr Choice kRleChoices[] = {{"Uncompressed", 0}, {"RLE", 1}};
constexpr Choice kDicomChoices[] = {
    {"Uncompressed", int(DicomCompression::Uncompressed)},
    {"RLE", int(DicomCompression::RLE)},
    {"JPEG", int(DicomCompression::JPEG)},
    {"JPEG 2000", int(DicomCompression::JPEG2000)},
    {"Lossless JPEG 2000", int(DicomCompression::LosslessJPEG2000)},
};

template <size_t N>
QComboBox* choiceBox(const Choice (&choices)[N], int value, QWidget* parent) {
  auto* box = new QComboBox(parent);
  for (const Choice& c : choices) box->addItem(TranslateText(c.text), c.value);
  // A value missing from the list makes findData return -1, so the first entry is shown.
  box->setCurrentIndex(std::max(0, box->findData(value)));
  return box;
}

QSpinBox* spin(int low, int high, int value, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setRange(low, high);
  // setValue clamps to the range: a stored JPEG quality of 0 shows as 1.
  box->setValue(value);
  return box;
}

int choiceOf(const QDialog& dialog, const QString& option) {
  // The control exists only when addOption created it under this option's name; its item data is
  // the enum as an int.
  return dialog.findChild<QComboBox*>(option)->currentData().toInt();
}

int spinOf(const QDialog& dialog, const QString& option) { return dialog.findChild<QSpinBox*>(option)->value(); }

}  // namespace

// An empty option list means askExportName shows no page.
bool FormatOptionsDialog::hasOptions(const FileTypeInfo& type) { return !type.options.isEmpty(); }

FormatOptionsDialog::FormatOptionsDialog(const FileTypeInfo& type, const IOParams& params, QWidget* parent)
    : QDialog(parent), options_(type.options) {
  setObjectName("FormatOptions");
  setWindowTitle(TranslateText("Format Options") + " - " + type.name);
  auto* form = new QFormLayout(this);
  for (const QString& option : options_) addOption(form, option, params);
  auto* buttons = new QDialogButtonBox(this);
  // OK is the default button, so Enter accepts the page.
  buttons->addButton(TranslateText("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(TranslateText("Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

void FormatOptionsDialog::addOption(QFormLayout* form, const QString& option, const IOParams& p) {
  QWidget* control = nullptr;
  QString label;
  if (option == "JPEG_Quality") {
    control = spin(1, 100, p.JPEG_Quality, this);
    label = TranslateText("JPEG quality:");
  } else if (option == "PNG_Compression") {
    control = spin(0, 9, p.PNG_Compression, this);
    label = TranslateText("Compression level:");
  } else if (option == "BMP_Compression") {
    control = choiceBox(kRleChoices, int(p.BMP_Compression), this);
    label = TranslateText("Compression:");
  } else if (option == "PCX_Compression") {
    control = choiceBox(kRleChoices, int(p.PCX_Compression), this);
    label = TranslateText("Compression:");
  } else if (option == "TIFF_Compression") {
    control = choiceBox(kTiffChoices, int(p.TIFF_Compression), this);
    label = TranslateText("Compression:");
  } else if (option == "DICOM_Compression") {
    control = choiceBox(kDicomChoices, int(p.DICOM_Compression), this);
    label = TranslateText("Compression:");
  } else if (option == "DICOM_JPEGQuality") {
    control = spin(1, 100, p.DICOM_JPEGQuality, this);
    label = TranslateText("JPEG quality:");
  } else if (option == "WEBP_Quality" || option == "HDP_Quality") {
    control = spin(1, 100, option == "WEBP_Quality" ? p.WEBP_Quality : p.HDP_Quality, this);
    control->setToolTip(TranslateText("100 is lossless."));
    label = TranslateText("Quality:");
  } else if (option == "J2000_Rate") {
    auto* rate = new QDoubleSpinBox(this);
    // The rate runs 0.01 to 1 in steps of 0.05 with two decimals; a stored value outside is
    // clamped.
    rate->setRange(0.01, 1.0);
    rate->setSingleStep(0.05);
    rate->setDecimals(2);
    rate->setValue(p.J2000_Rate);
    rate->setToolTip(TranslateText("1 is lossless."));
    control = rate;
    label = TranslateText("Rate:");
  } else if (option == "DpiX" || option == "DpiY") {
    control = spin(1, 65535, option == "DpiX" ? p.DpiX : p.DpiY, this);
    label = option == "DpiX" ? TranslateText("Horizontal resolution (dpi):") : TranslateText("Vertical resolution (dpi):");
  }
  // Unrecognised names end here without a row.
  if (!control) return;
  control->setObjectName(option);
  form->addRow(label, control);
}

void FormatOptionsDialog::apply(IOParams& p) const {
  for (const QString& option : options_) {
    // Each listed option reads its control back into its own field; fields not listed keep their
    // values, and combo values are cast back to their enums.
    if (option == "JPEG_Quality") p.JPEG_Quality = spinOf(*this, option);
    else if (option == "PNG_Compression") p.PNG_Compression = spinOf(*this, option);
    else if (option == "BMP_Compression") p.BMP_Compression = BmpCompression(choiceOf(*this, option));
    else if (option == "PCX_Compression") p.PCX_Compression = PcxCompression(choiceOf(*this, option));
    else if (option == "TIFF_Compression") p.TIFF_Compression = TiffCompression(choiceOf(*this, option));
    else if (option == "DICOM_Compression") p.DICOM_Compression = DicomCompression(choiceOf(*this, option));
    else if (option == "DICOM_JPEGQuality") p.DICOM_JPEGQuality = spinOf(*this, option);
    else if (option == "WEBP_Quality") p.WEBP_Quality = spinOf(*this, option);
    else if (option == "HDP_Quality") p.HDP_Quality = spinOf(*this, option);
    else if (option == "J2000_Rate") p.J2000_Rate = findChild<QDoubleSpinBox*>(option)->value();
    else if (option == "DpiX") p.DpiX = spinOf(*this, option);
    else if (option == "DpiY") p.DpiY = spinOf(*this, option);
  }
}

}  // namespace lumo
