#pragma once
// One GET from the makers' web server, run to its end while the event loop turns: the
// update check reads whole pages, the installer streams into a file.
#include <functional>
#include <optional>

#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkReply;
class QTimer;

namespace lumo {

// How long the server may keep us waiting. Tests shorten them.
struct TransferLimits {
  int connectDeadlineMs = 5000;  // to connect and finish the TLS handshake
  int readTimeoutMs = 10000;     // of the update check: the longest silence while a page arrives
};
TransferLimits& transferLimits();

struct TransferOptions {
  bool followRedirects = true;  // at most 10, never from HTTPS to plain HTTP
  bool readTimeout = true;      // otherwise the server may stay silent as long as it likes
  qint64 cap = 0;               // the most bytes accepted; 0: no limit
  // What the wait lets through: the check holds user input back, a download does not
  // (its dialog's "Abort" must be reachable).
  QEventLoop::ProcessEventsFlags events = QEventLoop::AllEvents;
};

class HttpTransfer : public QObject {
  Q_OBJECT
 public:
  HttpTransfer(const QUrl& url, const TransferOptions& options);
  ~HttpTransfer() override;

  // Runs the GET to its end, handing the answer's bytes to `body` as they arrive (only
  // those of a successful answer); `body` returns why it refuses them, or nothing. False
  // when anything failed; error() then says why.
  bool run(const std::function<QString(const QByteArray&)>& body);
  QString error() const { return error_; }

  // Ends a running transfer at once; run() fails with `reason`.
  void cancel(const QString& reason);

 signals:
  // More of the answer arrived: `received` bytes so far; the answer's headers say
  // whether it is chunked and what length it announces (0: none).
  void received(qint64 received, qint64 contentLength, bool chunked);

 private:
  void fail(const QString& reason);
  bool answerAccepted();
  void readAvailable();
  void watch(int ms);

  QUrl url_;
  TransferOptions options_;
  QNetworkReply* reply_ = nullptr;
  QTimer* watchdog_ = nullptr;
  std::function<QString(const QByteArray&)> body_;
  qint64 received_ = 0;
  QString error_;
  bool failed_ = false;
};

// The whole page at `url` (capped at 64 KB), through a check-style transfer; nothing
// when it cannot be had.
std::optional<QByteArray> fetchPage(const QUrl& url);

}  // namespace lumo
