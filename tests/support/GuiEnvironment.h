#pragma once
// Including this header in one source file of a test binary gives it a GUI application
// (fonts for text drawing, no widgets).
#include <QGuiApplication>

#include "support/ApplicationEnvironment.h"

namespace lumo {

inline const auto* const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment<QGuiApplication>);

}  // namespace lumo
