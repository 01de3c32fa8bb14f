/*
 * Adds sample files to a version's layer stack inside one history transaction. Each file goes to
 * placeProject or placePicture by its extension, and the files that fail are collected for the
 * caller.
 */
#include "samples/SamplePlacement.h"

#include <algorithm>
#include <memory>

#include <QFileInfo>

#include "core/VersionView.h"
#include "document/ProjectFile.h"
#include "document/VersionModel.h"
#include "engine/io/ImageFile.h"
#include "samples/SampleLibrary.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

bool placePicture(LayerStack& layers, const IOParams& params, const QString& file) {
  auto layer = std::make_unique<ImageLayer>();
  // Loading works on a copy, so what the file reports never changes the version's own IO
  // parameters.
  IOParams read = params;
  if (!loadImageFile(file, layer->bitmap, read, nullptr) || layer->bitmap.isNull()) return false;
  layer->Width = layer->bitmap.width();
  layer->Height = layer->bitmap.height();
  layer->fName = QFileInfo(file).completeBaseName();
  // The index that add returns is handed on, so the new layer is brought to the stack's pixel
  // format.
  CheckAndCorrectPixelFormatOfLayer(layers, layers.add(std::move(layer)));
  return true;
}

bool placeProject(LayerStack& layers, const IOParams& params, const QString& file) {
  ProjectLoadOptions options;
  options.params = params;
  options.firstVersionOnly = true;
  ProjectLoadResult project = loadProjectFile(file, options);
  // A project with no version, or one that reports a failure, counts as unreadable; one whose
  // first version has no layers counts as placed without adding anything.
  if (project.versions.empty() || !project.ok()) return false;
  LayerStack& sample = project.versions.front().Layers;
  if (sample.isEmpty()) return true;
  const int first = layers.count();
  int highestGroup = 0;
  // Incoming group numbers are shifted past the highest one already used: with existing groups up
  // to 3, sample groups 1 and 2 become 4 and 5, while 0 stays 0.
  for (int i = 0; i < first; ++i) highestGroup = std::max(highestGroup, layers.at(i).fGroupIndex);
  // The sample's background is its canvas, not part of what it shows.
  sample.remove(0);
  while (!sample.isEmpty()) layers.add(sample.take(0));
  for (int i = first; i < layers.count(); ++i) {
    Layer& layer = layers.at(i);
    layer.fLocked = false;
    if (layer.fGroupIndex > 0) layer.fGroupIndex += highestGroup;
    CheckAndCorrectPixelFormatOfLayer(layers, i);
  }
  return true;
}

}  // namespace

QStringList placeSamples(VersionModel& version, const QStringList& files) {
  QStringList unreadable;
  // The transaction opens before any file is read, so the step is committed even when every file
  // is skipped or fails.
  History::Transaction change = version.begin(TranslateText("Import sample"), StepKind::Stack);
  LayerStack& layers = version.layers();
  for (const QString& file : files) {
    if (!QFileInfo(file).isFile()) continue;
    const bool placed = isProjectSample(file) ? placeProject(layers, version.version().IO, file)
                                              : placePicture(layers, version.version().IO, file);
    if (!placed) unreadable << file;
  }
  // The selection is cleared across the whole stack, not only on the new layers.
  layers.deselectAll();
  change.commit();
  return unreadable;
}

}  // namespace lumo
