/*
 * Makes the OK and Cancel pair for operation pages. Both buttons start disabled, sit in their own
 * horizontal row appended to the page layout, and are returned so the page can enable and connect
 * them.
 */
#include "tools/OperationButtons.h"

#include <QBoxLayout>
#include <QPushButton>

#include "tools/PageTexts.h"

namespace lumo {

std::pair<QPushButton*, QPushButton*> addOperationButtons(QWidget* page, QBoxLayout* layout, const char* okName,
                                                          const char* cancelName) {
  auto* ok = captioned(new QPushButton(page), "OK");
  auto* cancel = captioned(new QPushButton(page), "Cancel");
  auto* row = new QHBoxLayout;
  for (const auto& [button, name] : {std::pair{ok, okName}, std::pair{cancel, cancelName}}) {
    button->setObjectName(QString::fromUtf8(name));
    button->setEnabled(false);
    row->addWidget(button);
  }
  layout->addLayout(row);
  return {ok, cancel};
}

}  // namespace lumo
