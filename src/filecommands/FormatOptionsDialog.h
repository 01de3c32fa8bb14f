#pragma once
// The save options of one file type: a control for each option its writer takes,
// named after the option ("JPEG_Quality", "TIFF_Compression", ...).
#include <QDialog>
#include <QStringList>

#include "engine/io/IOParams.h"

class QFormLayout;

namespace lumo {

struct FileTypeInfo;

class FormatOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  // Shows `params`' values of the options `type` takes.
  FormatOptionsDialog(const FileTypeInfo& type, const IOParams& params, QWidget* parent = nullptr);

  // Copies the values of the controls into `params`; other fields stay.
  void apply(IOParams& params) const;

  // Whether the type has any option to show.
  static bool hasOptions(const FileTypeInfo& type);

 private:
  void addOption(QFormLayout* form, const QString& option, const IOParams& params);

  QStringList options_;
};

}  // namespace lumo
