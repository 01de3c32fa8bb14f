#pragma once
// Placing samples into a version: plain pictures as new image layers on top; a project
// sample's first version appended without its bottom layer, its groups kept apart from
// the version's own, unlocked and in the version's pixel format.
#include <QStringList>

namespace lumo {

class VersionModel;

// Places `files` in their order as one step captioned "Import sample", which is recorded
// even when nothing could be placed. Files that no longer exist are skipped; returns the
// files that exist but could not be read.
QStringList placeSamples(VersionModel& version, const QStringList& files);

}  // namespace lumo
