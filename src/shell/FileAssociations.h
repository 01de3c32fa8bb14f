#pragma once
// "Set File Associations...": after the user agrees, the program becomes the user's
// default application for the image types of "associations-list.txt" (one MIME type a
// line) in the installation folder.
#include <QString>
#include <QStringList>

namespace lumo {

// The MIME types of the list; lines that are empty or start with "#" are left out, and
// so is anything that is not "type/subtype".
QStringList readAssociationsList(const QByteArray& bytes);

// The command: the question, then the program's desktop entry (written for the user
// when none is installed, for a program run from its build folder) and the defaults.
// Like the shell's own tools, a failure shows nothing.
void ActionSetFileAssociationsExecute();

}  // namespace lumo
