#pragma once
// "New Variants with Presets": tick the presets to make new versions from, choose how a
// preset meets several layers, or open the preset editor. The ticks of the last OK are
// remembered in "selectedpresets.dt" and ticked again the next time.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace lumo {

class TFormPresetEditor;

class TFormPresetSelection : public QDialog {
  Q_OBJECT
 public:
  TFormPresetSelection(TFormPresetEditor& editor, QWidget* parent = nullptr);

  int Tag = 0;  // 0 on show, 1 when closed with OK
  // The ticked names: those remembered when shown, those confirmed after OK.
  QStringList SelectedPresetsList;

  // Whether the preset at `row` of lbPresetNames is ticked.
  bool isTicked(int row) const;

  QLabel* Label1 = nullptr;
  QListWidget* lbPresetNames = nullptr;  // a check list
  QWidget* Panel4 = nullptr;             // "How to process multiple layers?"
  QLabel* Label2 = nullptr;
  // 0 merge all layers, 1 each image layer, 2 each layer with the others rasterised.
  QComboBox* cmbMultilayersProcessingMethod = nullptr;
  QPushButton* Button1 = nullptr;  // Check All
  QPushButton* Button3 = nullptr;  // Uncheck All
  QPushButton* Button4 = nullptr;  // Presets Editor...
  QPushButton* Button2 = nullptr;  // OK
  QPushButton* Button5 = nullptr;  // Cancel

  void Button1Click();
  void Button3Click();
  void Button4Click();
  void Button2Click();
  void Button5Click();
  void lbPresetNamesClickCheck();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void translate();
  void fillNames(const QStringList& names);  // unticked
  QStringList names() const;
  QStringList tickedNames() const;
  // Ticks each entry whose name is in `names`, letter case ignored, and unticks the rest.
  void tickNames(const QStringList& names);

  TFormPresetEditor& editor_;
};

}  // namespace lumo
