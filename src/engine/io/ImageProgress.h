#pragma once
// Progress of reading and writing pictures. A caller opens an ImageProgressScope around a
// read or write; the codecs that work row by row report to it through RowProgress, with
// no change to their signatures.
#include <cstdint>
#include <functional>

#include <QString>

namespace lumo {

// How far a read or write has come, in percent (0 ... 100). Answering false asks the
// codec to stop: the read or write then fails with stoppedMessage() and nothing is
// written.
using ImageProgressFn = std::function<bool(int percent)>;

// While it lives, the codecs on this thread report to `progress`; scopes nest, and the
// innermost one is heard. An empty function hears nothing (and hides the outer scope).
class ImageProgressScope {
 public:
  explicit ImageProgressScope(ImageProgressFn progress);
  ~ImageProgressScope();
  ImageProgressScope(const ImageProgressScope&) = delete;
  ImageProgressScope& operator=(const ImageProgressScope&) = delete;

 private:
  friend class RowProgress;
  ImageProgressFn progress_;
  ImageProgressScope* outer_;
};

// A codec's count of the rows it has done out of `rows` (all passes together). Between
// reports it costs one comparison per row; a report comes at most once per percent.
class RowProgress {
 public:
  explicit RowProgress(int64_t rows);
  // `done` rows are finished; false once the listener has asked to stop.
  bool at(int64_t done) { return done < next_ || report(done); }

 private:
  bool report(int64_t done);
  const ImageProgressFn* listener_;
  int64_t rows_;
  int64_t next_;
  bool stopped_ = false;
};

// The error of a read or write stopped by its progress listener.
QString stoppedMessage();

}  // namespace lumo
