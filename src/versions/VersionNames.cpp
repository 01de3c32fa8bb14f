/*
 * Makes names for duplicated and preset-made versions that are not in the taken list, and tests
 * whether a name is in use.
 */
#include "versions/VersionNames.h"

#include "settings/Translation.h"

namespace lumo {

QString duplicateName(const QString& source, const QStringList& taken) {
  // The first %s is the copy number and the second is the source name.
  const QString pattern = TranslateText("Copy %s of %s");
  // At most taken.size() candidates can be in use, so this ends by then.
  for (qsizetype n = 1;; ++n) {
    const QString candidate = formatText(pattern, {QString::number(n), source});
    // Candidates are compared case-sensitively here, while nameInUse ignores case.
    if (!taken.contains(candidate, Qt::CaseSensitive)) return candidate;
  }
}

QString presetVersionName(const QString& source, const QString& preset, const QStringList& taken) {
  const QString base = source + " (" + preset + ")";
  if (!taken.contains(base, Qt::CaseSensitive)) return base;
  // Example: when "Photo (Warm)" is taken, the next candidates are "Photo (Warm) 2", then "Photo
  // (Warm) 3".
  for (qsizetype n = 2;; ++n) {
    const QString candidate = base + ' ' + QString::number(n);
    if (!taken.contains(candidate, Qt::CaseSensitive)) return candidate;
  }
}

bool nameInUse(const QString& name, const QStringList& names) { return names.contains(name, Qt::CaseInsensitive); }

}  // namespace lumo
