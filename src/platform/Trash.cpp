#include "platform/Trash.h"

#include <QFile>

namespace lumo {
namespace {

bool trashMissing = false;

}  // namespace

bool moveToTrash(const QString& path) { return !trashMissing && QFile::moveToTrash(path); }

void setTrashMissing(bool missing) { trashMissing = missing; }

}  // namespace lumo
