#include "settings/NameRule.h"

#include <algorithm>

#include "settings/Translation.h"

namespace lumo {
namespace {

// The longest file name that the common file systems hold: 255 bytes (ext4, btrfs,
// XFS), or 255 UTF-16 units (NTFS), which a name of at most 255 UTF-8 bytes never exceeds.
constexpr qsizetype kMaxFileNameBytes = 255;

bool forbidden(QChar c) { return c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c); }

}  // namespace

NameCheck checkName(const QString& typed, const QString& extension, const QStringList& taken) {
  NameCheck check{typed.trimmed()};
  const QString& name = check.name;
  if (name.isEmpty())
    check.problem = NameProblem::Empty;
  else if (std::any_of(name.begin(), name.end(), forbidden) || name.startsWith('.') ||
           (name + extension).toUtf8().size() > kMaxFileNameBytes)
    check.problem = NameProblem::Invalid;
  else if (taken.contains(name, Qt::CaseInsensitive))
    check.problem = NameProblem::Duplicate;
  return check;
}

QString invalidNameWarning() {
  return TranslateText("The name cannot contain the following characters: < > : ") + QStringLiteral("\" / \\ | ? *");
}

}  // namespace lumo
