#pragma once
// The plug-ins of the filters folder, as the Filters menu lists them.
#include <QString>
#include <QStringList>

namespace lumo {

// The full paths of the files at the top level of `folder` whose extension is ".8bf" in
// any letter case, sorted by name without regard to case. Nothing is opened or loaded;
// a missing folder lists nothing.
QStringList listPlugIns(const QString& folder);

}  // namespace lumo
