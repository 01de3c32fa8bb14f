#pragma once
// The program's colour chooser: a hue/saturation/value picker, numeric red, green, blue,
// hue, saturation, value and hexadecimal entry, picking from anywhere on the screen, and
// named colour categories kept as palette files in the "colors" data folder. Created for
// one use; only the category chosen when it last closed is kept, for the run.
#include <array>
#include <optional>

#include <QDialog>
#include <QStringList>

#include "engine/layers/LayerTypes.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace lumo {

class ColorSelHsvBox;
class ColorSelUpDown;
class PaletteGrid;
class PortalColorPick;

// The category chosen when the colour selector last closed; empty before the first use.
QString& LastColorCategory();

class TfrmColorSelector : public QDialog {
  Q_OBJECT
 public:
  // `colorsFolder` holds the categories, one ".pal" file each.
  explicit TfrmColorSelector(const QString& colorsFolder, QWidget* parent = nullptr);
  ~TfrmColorSelector() override;

  TColor color() const;
  void setColor(TColor color);
  // The category files by name, as the list shows them.
  QString categoryFile(const QString& name) const;

  // Handlers, named after their controls and events.
  void FormShow();
  void FormClose();
  void HSVBox1Change();
  void Edit1Change();  // Edit1 to Edit3
  void Edit4Change();
  void Edit5Change();  // Edit5 and Edit6
  void edHexChange();
  void IEColorPalette1CellClick(TColor color);
  void btnColorAddToCategoryClick();
  void btnColorPickClick();
  void btnAddCategoryClick();
  void btnRemoveCategoryClick();
  void btnEditCategoryClick();
  void cmbCategoriesChange();
  void RemoveColor1Click();
  void None1Click();
  void Hue1Click();
  void Luminance1Click();
  void Saturation1Click();
  void Button1Click();
  void Button2Click();
  void UpdateColors();

  // The screen picker's end: the colour under the pointer at `global` becomes the
  // current one (the capture-changed handler under X11). A failure to read it is ignored.
  void pickAt(QPoint global);
  bool pickerActive() const { return fPickerActive; }

  int Tag = 0;  // 1 when closed with OK

  ColorSelHsvBox* HSVBox1 = nullptr;
  QFrame* pnlColor = nullptr;
  QLineEdit* edHex = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QLineEdit* Edit5 = nullptr;
  QLineEdit* Edit6 = nullptr;
  ColorSelUpDown* UpDown1 = nullptr;
  ColorSelUpDown* UpDown2 = nullptr;
  ColorSelUpDown* UpDown3 = nullptr;
  ColorSelUpDown* UpDown4 = nullptr;
  ColorSelUpDown* UpDown5 = nullptr;
  ColorSelUpDown* UpDown6 = nullptr;
  QToolButton* btnColorAddToCategory = nullptr;
  QToolButton* btnColorPick = nullptr;
  QComboBox* cmbCategories = nullptr;
  QToolButton* btnAddCategory = nullptr;
  QToolButton* btnRemoveCategory = nullptr;
  QToolButton* btnEditCategory = nullptr;
  PaletteGrid* IEColorPalette1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* RemoveColor1 = nullptr;
  QMenu* Sorting1 = nullptr;
  QAction* None1 = nullptr;
  QAction* Hue1 = nullptr;
  QAction* Luminance1 = nullptr;
  QAction* Saturation1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildLayout();
  // The six numeric edits and their arrows: red, green, blue, hue, saturation, value.
  std::array<QLineEdit*, 6> edits() const;
  std::array<ColorSelUpDown*, 6> upDowns() const;
  void translate();
  QString chosenCategory() const;
  void chooseCategory(const QString& name);
  void saveCategory();
  void sortBy(QAction* item);
  bool grabbing() const;  // the picker waits for its click under X11
  void endPicking();
  // Asks for a category name: the trimmed name, or nothing after a cancel, an empty
  // name or a refused one (warned about).
  std::optional<QString> askCategoryName(const QString& caption, const QString& value, const QString& unchanged);

  QString folder_;
  QStringList categoryFiles_;  // beside the names in cmbCategories
  bool fChanging = false;      // the dialog itself is writing the edits
  bool fPickerActive = false;
  PortalColorPick* portal_ = nullptr;
  QLabel* lblColor = nullptr;
  QLabel* lblChannels[6] = {};
};

}  // namespace lumo
