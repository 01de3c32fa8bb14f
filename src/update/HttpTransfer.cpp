#include "update/HttpTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "settings/Translation.h"

namespace lumo {
namespace {

constexpr int kMaxRedirects = 10;
constexpr qint64 kPageCap = 64 * 1024;

}  // namespace

TransferLimits& transferLimits() {
  static TransferLimits limits;
  return limits;
}

HttpTransfer::HttpTransfer(const QUrl& url, const TransferOptions& options)
    : url_(url), options_(options), watchdog_(new QTimer(this)) {
  watchdog_->setSingleShot(true);
  connect(watchdog_, &QTimer::timeout, this, [this] { fail(TranslateText("The server did not answer in time.")); });
}

HttpTransfer::~HttpTransfer() = default;

void HttpTransfer::watch(int ms) {
  if (failed_) return;
  if (ms > 0) watchdog_->start(ms);
  else watchdog_->stop();
}

void HttpTransfer::fail(const QString& reason) {
  if (failed_) return;
  failed_ = true;
  error_ = reason;
  watchdog_->stop();
  if (reply_) reply_->abort();
}

void HttpTransfer::cancel(const QString& reason) { fail(reason); }

// The answer's status, once its headers are in: a redirect the transfer may not follow
// ends it; an error status is left to the reply, which reports it when it finishes.
bool HttpTransfer::answerAccepted() {
  const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return false;
  const int code = status.toInt();
  if (code >= 300 && code < 400 && !options_.followRedirects) {
    fail(TranslateText("The server sent the download to another address, which is not accepted."));
    return false;
  }
  return code >= 200 && code < 300;
}

void HttpTransfer::readAvailable() {
  if (failed_) return;
  const QByteArray bytes = reply_->readAll();
  if (!answerAccepted()) return;  // the text of an error page, or a redirect being followed
  received_ += bytes.size();
  if (options_.cap > 0 && received_ > options_.cap) return fail(TranslateText("The server's answer is too large."));
  if (bytes.isEmpty()) return;
  if (const QString refused = body_(bytes); !refused.isEmpty()) return fail(refused);
  const bool chunked = reply_->rawHeader("Transfer-Encoding").toLower().contains("chunked");
  emit received(received_, reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(), chunked);
}

bool HttpTransfer::run(const std::function<QString(const QByteArray&)>& body) {
  body_ = body;
  auto* manager = new QNetworkAccessManager(this);
  QNetworkRequest request(url_);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/4.0 (compatible; MyApp)"));
  // Bytes as they are on the server: the cap and the progress count what was sent.
  request.setRawHeader("Accept-Encoding", "identity");
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       options_.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                : QNetworkRequest::ManualRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  request.setTransferTimeout(0);  // the watchdog keeps time

  reply_ = manager->get(request);
  QEventLoop loop;
  connect(reply_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // Until the request is out, the connection deadline runs; from then on the read time-out,
  // restarted by every sign of life.
  const auto alive = [this] { watch(options_.readTimeout ? transferLimits().readTimeoutMs : 0); };
  connect(reply_, &QNetworkReply::requestSent, this, alive);
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this, alive] {
    alive();
    const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (answerAccepted() && options_.cap > 0 && announced > options_.cap)
      fail(TranslateText("The server's answer is too large."));
  });
  connect(reply_, &QNetworkReply::readyRead, this, [this, alive] {
    alive();
    readAvailable();
  });
  watch(transferLimits().connectDeadlineMs);
  if (!reply_->isFinished()) loop.exec(options_.events);
  watchdog_->stop();

  if (!failed_) readAvailable();  // what the last signal left
  if (!failed_ && reply_->error() != QNetworkReply::NoError) fail(reply_->errorString());
  if (!failed_ && !answerAccepted())
    fail(QStringLiteral("HTTP %1 %2")
             .arg(reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())
             .arg(reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
  reply_ = nullptr;
  delete manager;
  return !failed_;
}

std::optional<QByteArray> fetchPage(const QUrl& url) {
  HttpTransfer transfer(url, {.followRedirects = true,
                              .readTimeout = true,
                              .cap = kPageCap,
                              .events = QEventLoop::ExcludeUserInputEvents});
  QByteArray page;
  if (!transfer.run([&page](const QByteArray& bytes) {
        page += bytes;
        return QString();
      }))
    return std::nullopt;
  return page;
}

}  // namespace lumo
