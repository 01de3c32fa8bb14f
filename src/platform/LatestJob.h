#pragma once
// Work on a background thread of its own where only the newest job counts: starting a
// job cancels the one before it (its flag is set and a result it still brings is
// dropped), and the newest job's result reaches the owner's thread through the event
// loop. Previews use it so that they never hold up a window nor show a stale picture.
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

#include <QObject>
#include <QThreadPool>

namespace lumo {

class LatestJob : public QObject {
 public:
  explicit LatestJob(QObject* parent = nullptr);
  ~LatestJob() override;  // cancels, then waits for a job under way

  // Runs `work` on the background thread with the job's cancel flag; once it returns,
  // while the job is still the newest, `deliver` runs on this object's thread with its
  // result. Returns the job's number.
  template <typename Work, typename Deliver>
  quint64 start(Work work, Deliver deliver) {
    using Result = std::invoke_result_t<Work&, const std::atomic<bool>&>;
    return launch([work = std::move(work), deliver = std::move(deliver)](const std::atomic<bool>& cancelled) {
      auto result = std::make_shared<Result>(work(cancelled));
      return std::function<void()>([deliver, result] { deliver(std::move(*result)); });
    });
  }
  // Drops the job under way, if any.
  void cancel();
  // True while the newest job has not delivered its result.
  bool busy() const { return busy_; }
  quint64 job() const { return job_; }

 private:
  // `work` gives back what is to run on this object's thread.
  quint64 launch(std::function<std::function<void()>(const std::atomic<bool>&)> work);

  QThreadPool pool_;
  quint64 job_ = 0;
  std::shared_ptr<std::atomic<bool>> cancel_;
  bool busy_ = false;
};

}  // namespace lumo
