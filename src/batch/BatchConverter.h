#pragma once
// A batch run: the selected files of a folder converted one after another into the
// output folder, with the log of each. The caller's thread runs the run and gets every
// callback; up to two files are worked on at once on other threads, yet the log, the
// question and the writing follow file order exactly as one file after another would.
#include <atomic>
#include <functional>
#include <vector>

#include <QString>

#include "batch/BatchSettings.h"
#include "batch/BatchTexts.h"

namespace lumo {

struct PreparedFile;

// A file to convert and its index in the dialog's grid (the progress position).
struct BatchSource {
  QString path;
  int gridIndex = 0;
};

enum class OverwriteAnswer { Yes, No, Cancel, YesToAll };

struct BatchCallbacks {
  std::function<void(const QString& line)> log;
  // Before each file: "Processing Image %d of %d", translated.
  std::function<void(const QString& caption)> status;
  // After each file: its grid index.
  std::function<void(int gridIndex)> progress;
  // The output exists: `question` is the translated question about it. Without this
  // callback existing files are rewritten.
  std::function<OverwriteAnswer(const QString& question, const QString& outputPath)> askOverwrite;
  // Called every few hundredths of a second while files are being worked on, so that a
  // window can handle its events (its Cancel button calls cancel()).
  std::function<void()> idle;
  // English without one. Also called on the worker threads: a lookup in a table that
  // stays as it is during the run.
  batchtext::Translate translate;
};

struct BatchResult {
  QString error;       // a path error (translated): the run did not start, nothing was written
  int converted = 0;   // files written
  int failed = 0;      // load or save errors
  int skipped = 0;     // non-images and existing files not rewritten
  bool cancelled = false;
};

class BatchConverter {
 public:
  BatchConverter(BatchSettings settings, BatchCallbacks callbacks);

  // Files worked on at once (1 or 2; 2 by default on a machine of two or more cores).
  void setWorkers(int workers);

  // Converts `files` (paths in `sourceFolder`, in grid order) with the settings. First
  // checks the output folder: not set, or the source folder itself (by canonical path),
  // gives `error` and writes nothing. Then logs each file as it is done and ends with
  // "Processing completed!", also after a cancel.
  BatchResult run(const QString& sourceFolder, const std::vector<BatchSource>& files);
  // The error run() would give for the output folder, empty when it may start: a window
  // checks before it shows its progress.
  QString pathError(const QString& sourceFolder) const;

  // The status window's Cancel: logs "Cancelled!"; no further file is written. Call it
  // on the thread of run(), from a callback.
  void cancel();

 private:
  QString tr(const char* key) const;
  void log(const QString& line) const;
  // The file's log, question and output, in its turn; false when the run ends here.
  bool finishFile(const PreparedFile& prepared, const BatchSource& source, const QString& target, bool& yesToAll,
                  BatchResult& result);

  BatchSettings settings_;
  BatchCallbacks callbacks_;
  int workers_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace lumo
