#pragma once
// One request to a plug-in, answered by a helper process of its own: its description,
// or its filter on a picture. A run answers one request. The pixels travel through a sealed shared block; the
// picture handed in is written only when the filter worked, so whatever happens to the
// helper (a crash, a hang, an exit) the caller's pixels stay as they were.
#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "commands/plugins/HelperProcess.h"
#include "commands/plugins/PlugInOutcome.h"
#include "commands/plugins/SharedBlock.h"

namespace lumo {

// A picture in the caller's memory: `pixels` addresses its top row and each next row lies
// `rowStep` bytes on (negative for rows stored bottom-up); the same for an alpha plane.
struct PlugInRows {
  int32_t type = LUMORA_IMAGE_RGB24;
  int32_t width = 0, height = 0;
  uint8_t* pixels = nullptr;
  ptrdiff_t rowStep = 0;
  uint8_t* alpha = nullptr;  // none when null
  ptrdiff_t alphaStep = 0;
};

class PlugInRun : public QObject {
  Q_OBJECT
 public:
  // `helper` is the helper program, `plugIn` the plug-in file.
  PlugInRun(QString helper, QString plugIn, QObject* parent = nullptr);
  ~PlugInRun() override;

  // Starts asking for the description. False when it could not start (outcome() says why).
  bool startDescribe();
  // Starts the filter on `rows` with one value per parameter (as the description has
  // them). The result goes to `result` (rows of the same size and type, with alpha when
  // `rows` have it), or back into `rows` when none is given; the rows must stay until the
  // run ended, and `rows` are only read when a result is given.
  bool startFilter(const PlugInRows& rows, const std::vector<double>& values, const PlugInRows* result = nullptr);

  bool isRunning() const { return process_.isRunning(); }
  // Blocks until the run ended, for callers without an event loop.
  void waitForFinished();
  // Ends the helper; the outcome becomes Cancelled and finished() follows.
  void cancel();
  // Part done, 0 ... 100, as the plug-in reports it.
  int progress() const;
  const PlugInOutcome& outcome() const { return outcome_; }
  const QString& plugIn() const { return plugIn_; }

 signals:
  void finished();

 private:
  bool start(uint32_t operation, const std::vector<double>& values);
  void conclude();
  bool fail(PlugInFailure failure, int detail = 0);

  QString helper_, plugIn_;
  SharedBlock block_;
  exchange::Layout layout_{};
  PlugInRows rows_, result_;
  HelperProcess process_;
  PlugInOutcome outcome_;
  bool concluded_ = false;
};

}  // namespace lumo
