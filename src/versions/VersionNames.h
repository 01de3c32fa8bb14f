#pragma once
// How versions are named: the names of duplicates and of versions made from presets,
// and which names a user may give.
#include <QString>
#include <QStringList>

namespace lumo {

// The name of a new copy of the version `source`: the first "Copy n of <source>"
// (n = 1, 2, ...; in the interface language) that none of `taken` equals exactly.
QString duplicateName(const QString& source, const QStringList& taken);

// The name of a version made from `source` with the preset `preset`: "<source> (<preset>)",
// or for the second and later candidates the same followed by " 2", " 3", ...; the first
// that none of `taken` equals exactly.
QString presetVersionName(const QString& source, const QString& preset, const QStringList& taken);

// True when an entry of `names` equals `name` regardless of letter case.
bool nameInUse(const QString& name, const QStringList& names);

}  // namespace lumo
