/*
 * Finds the active document's current version, or null when none.
 */
#include "core/Workspace.h"

#include "document/Document.h"

namespace lumo {

VersionModel* Workspace::activeVersion() const {
  const Document* document = activeDocument();
  return document ? document->current() : nullptr;
}

}  // namespace lumo
