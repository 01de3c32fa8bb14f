#include "app/Forms.h"

#include "app/LumoraMainForm.h"
#include "app/TabsList.h"

namespace lumo {

Forms::Forms(SettingsStore& store)
    : mainForm(std::make_unique<LumoraMainForm>(store)), frmTabsList(std::make_unique<TabsList>(mainForm.get())) {
  mainForm->setTabsList(frmTabsList.get());
}

Forms::~Forms() = default;

}  // namespace lumo
