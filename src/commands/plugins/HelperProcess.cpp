/*
 * Starts a helper through posix_spawn with the shared descriptor at number 3, /dev/null as
 * standard input and output, descriptors from 4 up closed, signals reset and a process group of
 * its own. A process descriptor for the child is then watched two ways: a QSocketNotifier reports
 * its end to the event loop, and waitForFinished polls it. Both paths, like kill() and the
 * destructor, end in collect(), which kills the whole group, reaps the child with waitpid and
 * records how it ended in end_.
 */
#include "commands/plugins/HelperProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <QSocketNotifier>

extern char** environ;

namespace lumo {
namespace {

constexpr int kShared = 3;

class SpawnSettings {
 public:
  explicit SpawnSettings(int shared) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    // First, since the block may have any number, 0 and 1 included (a program started
    // with its standard input closed). dup2 onto another number drops close-on-exec.
    posix_spawn_file_actions_adddup2(&actions_, shared, kShared);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
    // Closes descriptors from 4 upward in the child, including the close-on-exec copy start() may
    // pass in.
    posix_spawn_file_actions_addclosefrom_np(&actions_, kShared + 1);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // An empty mask and default handling for every signal, so nothing the editor blocks, catches
    // or ignores carries into the helper; group 0 makes the helper lead a group numbered by its
    // own pid, which kill(-pid) then reaches.
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setpgroup(&attributes_, 0);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

HelperProcess::HelperProcess(QObject* parent) : QObject(parent) {}

HelperProcess::~HelperProcess() {
  kill();
  if (pidfd_ >= 0) close(pidfd_);
}

int HelperProcess::start(const QString& program, const QStringList& arguments, int shared) {
  // pid_ is never reset, so each object starts at most one helper and any later call returns
  // EBUSY.
  if (pid_ > 0) return EBUSY;
  // The descriptor must not already be number 3, or dup2 would leave it close-on-exec.
  const int source = shared == kShared ? fcntl(shared, F_DUPFD_CLOEXEC, kShared + 1) : shared;
  if (source < 0) return errno;
  // The byte arrays stay alive while argv points into them; argv[0] is also the path spawned, with
  // no PATH search.
  std::vector<QByteArray> texts{program.toLocal8Bit()};
  for (const QString& argument : arguments) texts.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  const SpawnSettings settings(source);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], settings.actions(), settings.attributes(), argv.data(), environ);
  if (source != shared) close(source);
  if (error != 0) return error;
  pid_ = pid;
  // The helper cannot be collected before waitpid, so its number stays its own here.
  pidfd_ = int(syscall(SYS_pidfd_open, pid_, 0));
  // errno is saved first since kill() makes system calls of its own; the child is killed and
  // reaped before the error returns.
  if (pidfd_ < 0) {
    const int failure = errno;
    kill();
    return failure;
  }
  notifier_ = new QSocketNotifier(pidfd_, QSocketNotifier::Read, this);
  // collect() disables the notifier once it reaped the child, so this lambda emits finished() at
  // most once.
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    if (collect()) emit finished();
  });
  return 0;
}

bool HelperProcess::collect() {
  if (ended_ || pid_ <= 0) return ended_;
  int status = 0;
  // Whatever the helper started goes with it; its number is still reserved until waitpid.
  ::kill(-pid_, SIGKILL);
  pid_t collected;
  do collected = waitpid(pid_, &status, 0);
  while (collected < 0 && errno == EINTR);
  // A waitpid failure other than an interruption leaves ended_ false, so a later call tries again.
  if (collected != pid_) return false;
  ended_ = true;
  if (notifier_) notifier_->setEnabled(false);
  end_.signalled = WIFSIGNALED(status);
  end_.code = end_.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
  return true;
}

bool HelperProcess::waitForFinished(int msecs) {
  if (!isRunning()) return ended_;
  pollfd descriptor{pidfd_, POLLIN, 0};
  int ready;
  do ready = poll(&descriptor, 1, msecs);
  while (ready < 0 && errno == EINTR);
  // A time-out (0) or a poll failure returns false without reaping.
  return ready > 0 && collect();
}

void HelperProcess::kill() {
  if (!isRunning()) return;
  ::kill(-pid_, SIGKILL);
  collect();
}

}  // namespace lumo
