#pragma once
// The desktop's trash, so that a removal can be undone outside the program.
#include <QString>

namespace lumo {

// Moves the file or folder `path` to the trash; false when there is no trash to take it
// (none on this desktop, or not for this drive), and `path` is then left as it was.
bool moveToTrash(const QString& path);

// Tests: behave as a desktop without a trash while set.
void setTrashMissing(bool missing);

}  // namespace lumo
