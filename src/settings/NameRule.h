#pragma once
// The one rule for the names the user gives to samples, sample categories and colour
// categories: each name becomes a file or folder name in a data folder, so it must name
// exactly one entry inside that folder and nothing else.
#include <QString>
#include <QStringList>

namespace lumo {

enum class NameProblem {
  None,       // the name may be used
  Empty,      // nothing but spaces: the command stops without a message
  Invalid,    // a forbidden character, ".", "..", a leading ".", or too long a file name
  Duplicate,  // another entry has this name, letter case aside
};

struct NameCheck {
  QString name;  // the typed name, trimmed
  NameProblem problem = NameProblem::None;
};

// Checks `typed` as the name of an entry whose file name is the name followed by
// `extension` (".pal", ".lmrd"; empty for a folder). Refused: none of < > : " / \ | ? *
// nor control characters, not "." or "..", no leading "." (a hidden entry), and a file
// name that every file system keeps (255 bytes in UTF-8). `taken` holds the names already
// in use, compared without regard to letter case.
NameCheck checkName(const QString& typed, const QString& extension = QString(), const QStringList& taken = {});

// The warning shown for NameProblem::Invalid, translated.
QString invalidNameWarning();

}  // namespace lumo
