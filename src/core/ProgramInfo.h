#pragma once

namespace lumo {

// The program's version, shown after its name in the title bar and compared with the
// makers' newest release.
inline constexpr char kProgramVersion[] = "1.5";
// Where translations are sent.
inline constexpr char kSupportAddress[] = "translations@lumora-editor.org";

}  // namespace lumo
