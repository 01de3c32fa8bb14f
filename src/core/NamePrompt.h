#pragma once
// Asking for the name of a category (of samples or of colours) under the one name rule.
#include <optional>

#include <QString>
#include <QStringList>

namespace lumo {

// The input box captioned `caption` with the prompt "Specify new name:", pre-filled with
// `value`. `existing` are the category names in use; `unchanged` the name of the category
// being renamed (empty for a new one), which the new name may equal in another letter case
// only by leaving the category as it is. `extension` follows the name on disk (".pal";
// empty for a folder). Returns the trimmed name, or nothing when cancelled, empty,
// unchanged, or refused with its warning.
std::optional<QString> askCategoryName(const QString& caption, const QString& value, const QString& unchanged,
                                       const QString& extension, const QStringList& existing);

}  // namespace lumo
