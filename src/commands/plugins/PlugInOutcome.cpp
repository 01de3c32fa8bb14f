/*
 * Turns a failed outcome into a translated message: a first line naming the plug-in file, then the
 * reason for the failure kind. None and Cancelled have no reason, so they yield empty text.
 */
#include "commands/plugins/PlugInOutcome.h"

#include <QFileInfo>

#include "settings/Translation.h"

namespace lumo {
namespace {

QString reason(const PlugInOutcome& outcome) {
  // `detail` carries the kind's number: the declared version, the signal, the exit code or the
  // error the plug-in returned.
  const QString detail = QString::number(outcome.detail);
  switch (outcome.failure) {
    case PlugInFailure::MissingFile: return TranslateText("The file does not exist.");
    case PlugInFailure::TooSmall: return TranslateText("The image must be at least 2 x 2 pixels.");
    case PlugInFailure::NoImage: return TranslateText("The image cannot be passed to a filter plug-in.");
    case PlugInFailure::NotLoaded: return TranslateText("The plug-in was not loaded.");
    case PlugInFailure::NoMemory: return TranslateText("Not enough memory to complete this operation.");
    case PlugInFailure::NoHelper:
      return formatText(TranslateText("The program %s that runs filter plug-ins could not be started."),
                        {QStringLiteral("lumo-filter-host")});
    case PlugInFailure::NotALibrary: return TranslateText("The file is not a filter plug-in.");
    case PlugInFailure::NoEntry: return TranslateText("The file has no filter entry point.");
    case PlugInFailure::OtherVersion:
      // The plug-in's declared version comes first, the editor's own LUMORA_FILTER_VERSION second.
      return formatText(TranslateText("It was made for version %s of the plug-in interface; this program uses version %s."),
                        {detail, QString::number(LUMORA_FILTER_VERSION)});
    case PlugInFailure::BadDescription: return TranslateText("It describes its settings wrongly.");
    case PlugInFailure::Crashed: return formatText(TranslateText("It crashed (signal %s)."), {detail});
    case PlugInFailure::Ended: return formatText(TranslateText("It ended without finishing (exit code %s)."), {detail});
    case PlugInFailure::FilterError: return formatText(TranslateText("It reported error %s."), {detail});
    case PlugInFailure::None:
    case PlugInFailure::Cancelled: break;
  }
  return {};
}

}  // namespace

QString plugInFailureText(const PlugInOutcome& outcome, const QString& plugInPath) {
  const QString why = reason(outcome);
  // An empty reason leaves the whole text empty, heading included.
  if (why.isEmpty()) return {};
  // Only the file name, not the full path, appears in the heading.
  return formatText(TranslateText("The filter plug-in \"%s\" did not run."), {QFileInfo(plugInPath).fileName()}) + '\n' +
         why;
}

}  // namespace lumo
