#pragma once
// How versions are named: the names of duplicates, and which names a user may give.
#include <QString>
#include <QStringList>

namespace lumo {

// The name of a new copy of the version `source`: the first "Copy n of <source>"
// (n = 1, 2, ...; in the interface language) that none of `taken` equals exactly.
QString duplicateName(const QString& source, const QStringList& taken);

// True when an entry of `names` equals `name` regardless of letter case.
bool nameInUse(const QString& name, const QStringList& names);

}  // namespace lumo
