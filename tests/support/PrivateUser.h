#pragma once
// The environment of a program started by a test for a user of its own: home, the XDG
// folders and temporary files below `root`, the offscreen platform. Nothing of the real
// user's is read or written.
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

namespace lumo {

inline QProcessEnvironment privateUserEnvironment(const QDir& root) {
  for (const char* sub : {"home", "config", "data", "runtime", "cache"}) root.mkpath(sub);
  QFile::setPermissions(root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", root.filePath("home"));
  env.insert("XDG_CONFIG_HOME", root.filePath("config"));
  env.insert("XDG_DATA_HOME", root.filePath("data"));
  env.insert("XDG_CACHE_HOME", root.filePath("cache"));
  env.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
  env.insert("TMPDIR", root.path());
  return env;
}

}  // namespace lumo
