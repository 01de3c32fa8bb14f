/*
 * Builds the main window and every dialog of the program once, each held by its own unique pointer
 * and given the main form as its Qt parent, then hands the main form a pointer back to this set
 * and to the tabs list.
 */
#include "core/Forms.h"

#include "app/LumoraMainForm.h"
#include "app/TabsList.h"
#include "batchdialog/BatchConverterDialog.h"
#include "commands/ResizeImage.h"
#include "dialogs/ChangePosition.h"
#include "dialogs/EncryptForm.h"
#include "edit/FormFillSelection.h"
#include "edit/FormSelectionBorder.h"
#include "dialogs/FormCompare.h"
#include "dialogs/ImageInfoForm.h"
#include "commands/colour/RGBChannels.h"
#include "filecommands/CullAndOpenDialog.h"
#include "filecommands/FormNewImage.h"
#include "rawimport/FormRAWImport.h"
#include "shell/AboutBox.h"
#include "tools/FormToolSizeAdjustment.h"
#include "tools/FormTrackBar.h"
#include "versions/VersionPresets.h"
#include "versions/VersionPresetsSelection.h"

namespace lumo {

// Members are built in the order they are declared in the class, so the main form must come before
// every dialog that takes it as parent or reference, and FormPresetEditor before
// FormPresetSelection, which is built on it.
Forms::Forms(SettingsStore& store)
    : mainForm(std::make_unique<LumoraMainForm>(store)),
      frmAboutBox(std::make_unique<TfrmAboutBox>(mainForm.get())),
      FormNewImage(std::make_unique<TFormNewImage>(mainForm.get())),
      FormCompare(std::make_unique<TFormCompare>(mainForm.get())),
      FormImageInfo(std::make_unique<TFormImageInfo>(mainForm.get())),
      frmBatchConverter(std::make_unique<TfrmBatchConverter>(mainForm.get())),
      FormEncrypt(std::make_unique<TFormEncrypt>(mainForm.get())),
      frmResize(std::make_unique<TfrmResize>(mainForm.get())),
      FormTrackBar(std::make_unique<TFormTrackBar>(mainForm.get())),
      FormToolSizeAdjustment(std::make_unique<TFormToolSizeAdjustment>(mainForm.get())),
      FormRGBChannels(std::make_unique<TFormRGBChannels>(mainForm.get())),
      FormFillSelection(std::make_unique<TFormFillSelection>(*mainForm, mainForm.get())),
      FormSelectionBorder(std::make_unique<TFormSelectionBorder>(*mainForm, mainForm.get())),
      FormPresetEditor(std::make_unique<TFormPresetEditor>(mainForm.get())),
      FormPresetSelection(std::make_unique<TFormPresetSelection>(*FormPresetEditor, mainForm.get())),
      FormCullAndOpenDialog(std::make_unique<TFormCullAndOpenDialog>(store, mainForm.get())),
      FormRAWImport(std::make_unique<TFormRAWImport>(mainForm.get())),
      frmTabsList(std::make_unique<TabsList>(mainForm.get())),
      frmChangePosition(std::make_unique<TfrmChangePosition>(mainForm.get())) {
  // Only now, with every form built, can the main form reach the dialogs through this set.
  mainForm->setForms(this);
  mainForm->setTabsList(frmTabsList.get());
}

// Defaulted here, where the includes make every form type complete, so the unique pointers can
// delete them.
Forms::~Forms() = default;

}  // namespace lumo
