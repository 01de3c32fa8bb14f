#pragma once
// What the reusable widgets ask of the program that uses them: the translation of their
// texts, and a colour chosen by the user.
#include <functional>
#include <optional>

#include <QString>

#include "engine/layers/LayerTypes.h"

namespace lumo {

// The text shown for an English key.
using Translate = std::function<QString(const QString&)>;
// Asks the user for a colour, starting from `current`; nothing when the user cancels.
using AskColor = std::function<std::optional<TColor>(TColor current)>;

// `key` through `translate`, or `key` itself when no translation is given.
inline QString translated(const Translate& translate, const QString& key) { return translate ? translate(key) : key; }

}  // namespace lumo
