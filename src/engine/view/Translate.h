#pragma once
// How the engine's widgets and tools show text: the program hands them its translation,
// since the engine cannot call the program's own.
#include <functional>

#include <QString>

namespace lumo {

// The text shown for an English key.
using Translate = std::function<QString(const QString&)>;

// `key` through `translate`, or `key` itself when no translation is given.
inline QString translated(const Translate& translate, const QString& key) { return translate ? translate(key) : key; }

}  // namespace lumo
