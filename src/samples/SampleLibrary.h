#pragma once
// The samples library on disk: category folders directly under the samples root, each
// holding sample files. Every path handed out lies strictly inside the root, so no
// command on a category or a sample can reach the root itself, its parent or a hidden
// entry.
#include <QString>
#include <QStringList>

namespace lumo {

class SampleLibrary {
 public:
  explicit SampleLibrary(const QString& root = {}) : root_(root) {}
  QString root() const { return root_; }

  // The category names: the direct, visible sub-folders, in the file system's order.
  QStringList categories() const;
  // The folder of category `name`; empty when the name could name anything but one
  // category folder ("", ".", "..", a hidden name, a path, a forbidden character).
  QString categoryFolder(const QString& name) const;
  // Whether `path` names an entry inside the root (at any depth), never the root itself.
  bool holds(const QString& path) const;

 private:
  QString root_;
};

// The extension of the program's project files, which samples saved from the program use.
inline constexpr char kSampleProjectExtension[] = "lmrd";
bool isProjectSample(const QString& path);

}  // namespace lumo
