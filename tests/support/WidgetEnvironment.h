#pragma once
// Including this header in one source file of a test binary gives it a widgets
// application.
#include <QApplication>

#include "support/ApplicationEnvironment.h"

namespace lumo {

inline const auto* const kWidgetEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment<QApplication>);

}  // namespace lumo
