#pragma once
// A small HTTPS server on the loopback interface for the update tests: a certificate
// made for the test and trusted by this process, and a scripted answer per path.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslServer>
#include <QString>

class QSslSocket;

namespace lumo {

struct Answer {
  int status = 200;
  QByteArray body = {};
  QByteArray location = {};  // sent as "Location" (a redirect)
  bool chunked = false;  // the body in chunks, without a length
  int pieces = 1;        // the body sent in this many parts ...
  int pauseMs = 0;       // ... with this pause before each after the first
  bool silent = false;   // the request is read and never answered
};

class LoopbackServer : public QObject {
  Q_OBJECT
 public:
  LoopbackServer();
  ~LoopbackServer() override;

  // The server's certificate (PEM), trusted by this process; another process trusts it
  // by adding it to its default TLS configuration.
  static QByteArray certificatePem();

  // "127.0.0.1:port", the form the program's update host takes.
  QString host() const;
  void answer(const QByteArray& path, const Answer& answer) { answers_[path] = answer; }

  QList<QByteArray> requested;  // the paths asked for, in order
  QList<QByteArray> userAgents;

 signals:
  void pieceSent(const QByteArray& path, int piece);

 private:
  void serve(QSslSocket* socket);
  void respond(QSslSocket* socket, const QByteArray& path);

  QSslServer server_;
  QHash<QByteArray, Answer> answers_;
};

// A TCP server on loopback that accepts connections and never says a word (no TLS
// handshake either); it drops them after a few seconds.
class MuteServer : public QObject {
 public:
  MuteServer();
  QString host() const;

 private:
  QTcpServer server_;
};

}  // namespace lumo
