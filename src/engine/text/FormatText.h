#pragma once
#include <QString>
#include <QStringList>

namespace lumo {

// `pattern` with each "%s" or "%d" replaced by the next of `args`, in order (a translated format
// string keeps the placeholders of its English key).
QString formatText(const QString& pattern, const QStringList& args);

}  // namespace lumo
