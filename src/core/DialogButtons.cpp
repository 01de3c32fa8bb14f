/*
 * Creates OK and Cancel as children of the dialog and a parentless row with a leading stretch that
 * pushes them right. It sets no captions, and the caller must put the row into a layout.
 */
#include "core/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace lumo {

DialogButtons addDialogButtons(QWidget* dialog) {
  DialogButtons b{new QPushButton(dialog), new QPushButton(dialog), new QHBoxLayout};
  b.ok->setObjectName("btnOK");
  b.ok->setDefault(true);
  b.cancel->setObjectName("btnCancel");
  b.row->addStretch();
  b.row->addWidget(b.ok);
  b.row->addWidget(b.cancel);
  return b;
}

}  // namespace lumo
