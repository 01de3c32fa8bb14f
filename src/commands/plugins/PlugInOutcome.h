#pragma once
// How a plug-in's run ended, and the sentence that tells the user.
#include <QString>

#include "commands/plugins/PlugInReply.h"

namespace lumo {

enum class PlugInFailure {
  None,
  Cancelled,       // the user stopped it
  MissingFile,     // no such plug-in file
  TooSmall,        // the picture is one pixel wide or high
  NoImage,         // no usable picture was set
  NotLoaded,       // no plug-in was loaded
  NoMemory,        // no shared memory of that size
  NoHelper,        // the helper program could not be started
  NotALibrary,     // the file is not a shared library
  NoEntry,         // it exports no entry point
  OtherVersion,    // `detail`: the header version it declares
  BadDescription,  // its description breaks the header's rules
  Crashed,         // `detail`: the signal that ended it
  Ended,           // it ended without answering; `detail`: the exit code
  FilterError,     // `detail`: the error number its filter returned
};

struct PlugInOutcome {
  PlugInFailure failure = PlugInFailure::None;
  int detail = 0;
  PlugInDescription description;  // of a plug-in that answered

  bool ok() const { return failure == PlugInFailure::None; }
};

// "The filter plug-in "name.8bf" did not run: ..." with the reason, translated; empty for
// a run that worked or was cancelled.
QString plugInFailureText(const PlugInOutcome& outcome, const QString& plugInPath);

}  // namespace lumo
