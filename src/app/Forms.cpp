#include "app/Forms.h"

#include "app/LumoraMainForm.h"
#include "app/TabsList.h"
#include "filecommands/CullAndOpenDialog.h"

namespace lumo {

Forms::Forms(SettingsStore& store)
    : mainForm(std::make_unique<LumoraMainForm>(store)),
      FormCullAndOpenDialog(std::make_unique<TFormCullAndOpenDialog>(store, mainForm.get())),
      frmTabsList(std::make_unique<TabsList>(mainForm.get())) {
  mainForm->FormCullAndOpenDialog = FormCullAndOpenDialog.get();
  mainForm->setTabsList(frmTabsList.get());
}

Forms::~Forms() = default;

}  // namespace lumo
