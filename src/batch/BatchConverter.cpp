/*
 * Converts a list of files to one output type. One or two worker threads load, process and encode
 * the files, while the calling thread does the logging, the overwrite questions and the writing,
 * strictly in file order. Workers take indices from a shared Pipeline and park each result in that
 * file's slot. run waits for slot i, polling so the caller's idle callback keeps running, finishes
 * that file and then advances the turn so workers may take more. A cancel, from cancel or from an
 * overwrite answer, ends the loop; the workers are then told to stop and joined.
 */
#include "batch/BatchConverter.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <QDir>
#include <QFileInfo>

#include "batch/BatchFile.h"
#include "batch/BatchOutput.h"
#include "batch/OperationChain.h"
#include "engine/io/ImageFile.h"

namespace lumo {
namespace {

using namespace batchtext;

// How often the caller's idle callback runs while it waits for a file.
constexpr auto kIdleInterval = std::chrono::milliseconds(30);

// The files prepared ahead of the one whose turn it is. Workers take the next file only
// while fewer than `window` files wait for their turn, so at most that many pictures are
// in memory and a run that stops wastes little.
struct Pipeline {
  std::mutex mutex;
  std::condition_variable changed;
  // One slot per file: a worker fills it, and run empties it when that file's turn comes.
  std::vector<std::optional<PreparedFile>> done;
  size_t next = 0;  // the next file a worker takes
  size_t turn = 0;  // the file whose log and output come next
  // Set once run's loop ends; idle workers return, and one in the middle of a file finishes that
  // file first.
  bool stop = false;
};

}  // namespace

BatchConverter::BatchConverter(BatchSettings settings, BatchCallbacks callbacks)
    : settings_(std::move(settings)),
      callbacks_(std::move(callbacks)),
      workers_(int(std::clamp(std::thread::hardware_concurrency(), 1u, 2u))) {}

void BatchConverter::setWorkers(int workers) { workers_ = std::clamp(workers, 1, 2); }

QString BatchConverter::tr(const char* key) const { return text(callbacks_.translate, key); }

void BatchConverter::cancel() {
  // exchange logs the cancel line only once however often cancel is called; run clears the flag
  // when it starts.
  if (cancelled_.exchange(true)) return;
  if (callbacks_.log) callbacks_.log(tr(kCancelled));
}

BatchResult BatchConverter::run(const QString& sourceFolder, const std::vector<BatchSource>& files) {
  BatchResult result;
  cancelled_ = false;
  // Path errors end the run before any thread starts.
  result.error = pathError(sourceFolder);
  if (!result.error.isEmpty()) return result;
  const QString output = settings_.OutputFolder.trimmed();
  const auto& types = batchOutputTypes();
  // An out-of-range output type is clamped to the nearest entry, e.g. 7 with three types picks
  // index 2.
  const FileTypeInfo& type = *types.at(size_t(std::clamp(settings_.OutputType, 0, int(types.size()) - 1)));
  const EffectsList chain = operationChain(settings_);
  QDir().mkpath(output);

  Pipeline pipe;
  pipe.done.resize(files.size());
  const size_t window = size_t(workers_);
  auto work = [&] {
    for (;;) {
      size_t i;
      {
        std::unique_lock lock(pipe.mutex);
        // With a window of 2 and turn 0, workers may take files 0 and 1; file 2 waits until run
        // sets turn to 1.
        pipe.changed.wait(lock, [&] { return pipe.stop || pipe.next >= files.size() || pipe.next < pipe.turn + window; });
        if (pipe.stop || pipe.next >= files.size()) return;
        // The index is taken under the lock, so each file is prepared by exactly one worker.
        i = pipe.next++;
      }
      PreparedFile prepared;
      try {
        // The cancel flag is handed on so a preparation can end early.
        prepared = prepareBatchFile(files[i].path, chain, settings_, type, callbacks_.translate, &cancelled_);
      } catch (...) {  // nothing to write: the file counts as not loaded
        prepared = PreparedFile{true, false, {}, {}};
      }
      {
        std::lock_guard lock(pipe.mutex);
        pipe.done[i] = std::move(prepared);
      }
      pipe.changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (int w = 0; w < workers_; ++w) pool.emplace_back(work);

  bool yesToAll = false;
  for (size_t i = 0; i < files.size() && !cancelled_; ++i) {
    if (callbacks_.status)
      callbacks_.status(text(callbacks_.translate, kProcessingImage,
                             {QString::number(i + 1), QString::number(files.size())}));
    std::optional<PreparedFile> prepared;
    while (!cancelled_) {
      {
        std::unique_lock lock(pipe.mutex);
        // The 30 ms timeout lets the idle callback run between checks, so a cancel made meanwhile
        // ends the wait.
        if (pipe.changed.wait_for(lock, kIdleInterval, [&] { return pipe.done[i].has_value(); })) {
          prepared = std::move(pipe.done[i]);
          // Moving out leaves a moved-from value in the slot; reset empties it so its memory is
          // not kept until the end.
          pipe.done[i].reset();
          break;
        }
      }
      if (callbacks_.idle) callbacks_.idle();
    }
    // No prepared file means the wait ended through a cancel.
    if (!prepared || cancelled_) break;

    if (!finishFile(*prepared, files[i], batchOutputName(output, files[i].path, type), yesToAll, result)) break;
    {
      std::lock_guard lock(pipe.mutex);
      // Advancing the turn lets a worker take file i + window.
      pipe.turn = i + 1;
    }
    pipe.changed.notify_all();
    if (callbacks_.progress) callbacks_.progress(files[i].gridIndex);
    if (callbacks_.idle) callbacks_.idle();
  }
  {
    std::lock_guard lock(pipe.mutex);
    // stop is set and broadcast before the joins, or workers waiting on the window would never
    // wake.
    pipe.stop = true;
  }
  pipe.changed.notify_all();
  for (std::thread& t : pool) t.join();
  // Reports a cancel from either cancel or an overwrite answer.
  result.cancelled = cancelled_;
  // Logged even after a cancel.
  log(tr(kCompleted));
  return result;
}

QString BatchConverter::pathError(const QString& sourceFolder) const {
  const QString output = settings_.OutputFolder.trimmed();
  if (output.isEmpty()) return tr(kOutputPathNotSpecified);
  if (isSameFolder(sourceFolder, output)) return tr(kSamePaths);
  return {};
}

void BatchConverter::log(const QString& line) const {
  if (callbacks_.log) callbacks_.log(line);
}

// Returns false only when the overwrite question is answered Cancel; with no askOverwrite
// callback, existing targets are written over.
bool BatchConverter::finishFile(const PreparedFile& prepared, const BatchSource& source, const QString& target,
                                bool& yesToAll, BatchResult& result) {
  // A file that is not an image is skipped without a question.
  if (!prepared.image) {
    log(tr(kSkippingNonImage) + ' ' + source.path);
    ++result.skipped;
    return true;
  }
  OverwriteAnswer answer = OverwriteAnswer::Yes;
  if (!yesToAll && callbacks_.askOverwrite && QFileInfo::exists(target))
    answer = callbacks_.askOverwrite(text(callbacks_.translate, kRewriteQuestion, {QFileInfo(target).fileName()}),
                                     target);
  switch (answer) {
    case OverwriteAnswer::Cancel: cancelled_ = true; return false;
    case OverwriteAnswer::No: ++result.skipped; return true;
    case OverwriteAnswer::YesToAll: yesToAll = true; break;
    case OverwriteAnswer::Yes: break;
  }
  // The preparation's log lines appear only after the overwrite decision, so a file skipped with
  // No logs nothing of them.
  for (const QString& line : prepared.lines) log(line);
  if (!prepared.loaded) {
    log(tr(kLoadError) + ' ' + source.path);
    if (!prepared.loadError.isEmpty()) log(prepared.loadError);
    ++result.failed;
  } else {
    log(text(callbacks_.translate, kSaving, {target}));
    // Success needs a non-empty encoding, a successful write and the target existing afterwards.
    const bool saved =
        !prepared.encoded.isEmpty() && writeFileBytes(target, prepared.encoded, nullptr) && QFileInfo::exists(target);
    log(tr(saved ? kSaved : kSaveError));
    ++(saved ? result.converted : result.failed);
  }
  // The empty line separates files in the log.
  log(QString());
  return true;
}

}  // namespace lumo
