#include "app/Forms.h"

#include "app/LumoraMainForm.h"
#include "app/TabsList.h"
#include "filecommands/FormNewImage.h"

namespace lumo {

Forms::Forms(SettingsStore& store)
    : mainForm(std::make_unique<LumoraMainForm>(store)),
      FormNewImage(std::make_unique<TFormNewImage>(mainForm.get())),
      frmTabsList(std::make_unique<TabsList>(mainForm.get())) {
  mainForm->setForms(this);
  mainForm->setTabsList(frmTabsList.get());
}

Forms::~Forms() = default;

}  // namespace lumo
