#pragma once
// Where the tests find the helper program and the plug-ins built for them.
#include <QString>

namespace lumo::test {

inline QString filterHost() { return QStringLiteral(LUMO_FILTER_HOST); }
// A plug-in built for the tests ("bad_crash_on_run", "param_echo", ...).
inline QString testFilter(const char* name) {
  return QStringLiteral(LUMO_TEST_FILTERS "/") + QLatin1String(name) + QStringLiteral(".8bf");
}
// The filters folder delivered beside the editor.
inline QString deliveredFilters() { return QStringLiteral(LUMO_DELIVERED_FILTERS); }
inline QString deliveredFilter(const char* name) {
  return deliveredFilters() + '/' + QLatin1String(name) + QStringLiteral(".8bf");
}

}  // namespace lumo::test
