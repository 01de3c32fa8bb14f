/*
 * Serves scripted HTTPS answers on loopback for the update tests. A self-signed certificate is
 * made once per process and added to the default TLS configuration, so clients in this process
 * trust it. serve splits incoming bytes into requests and records each path and User-Agent.
 * respond writes the head at once and then the body in timed pieces. MuteServer accepts plain TCP
 * connections and only drops them.
 */
#include "LoopbackServer.h"

#include <memory>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace lumo {
namespace {

constexpr int kDropAfterMs = 5000;

// BIO_get_mem_data points data at the BIO's buffer and returns its length; the QByteArray copies
// those bytes while the BIO is still alive.
QByteArray pemOf(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return QByteArray(data, size);
}

// A self-signed certificate for 127.0.0.1, made once and trusted by this process.
struct Identity {
  QSslCertificate certificate;
  QSslKey key;
};

const Identity& identity() {
  // As a function-local static, the key, the certificate and the trust change are made once, on
  // the first call.
  static const Identity made = [] {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    X509_sign(cert, key, EVP_sha256());

    std::unique_ptr<BIO, decltype(&BIO_free)> certBio(BIO_new(BIO_s_mem()), BIO_free), keyBio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(certBio.get(), cert);
    PEM_write_bio_PrivateKey(keyBio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    Identity id{QSslCertificate(pemOf(certBio.get())), QSslKey(pemOf(keyBio.get()), QSsl::Ec)};
    X509_free(cert);
    EVP_PKEY_free(key);

    // After this, later sockets in this process that take the default configuration accept this
    // server's certificate.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificate(id.certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    return id;
  }();
  return made;
}

}  // namespace

LoopbackServer::LoopbackServer() {
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setLocalCertificate(identity().certificate);
  tls.setPrivateKey(identity().key);
  tls.setPeerVerifyMode(QSslSocket::VerifyNone);
  server_.setSslConfiguration(tls);
  connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
    while (QTcpSocket* socket = server_.nextPendingConnection()) serve(static_cast<QSslSocket*>(socket));
  });
  server_.listen(QHostAddress::LocalHost);
}

LoopbackServer::~LoopbackServer() = default;

QByteArray LoopbackServer::certificatePem() { return identity().certificate.toPem(); }

QString LoopbackServer::host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }

// Reads requests one after another on a kept-alive connection.
void LoopbackServer::serve(QSslSocket* socket) {
  connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
  auto pending = std::make_shared<QByteArray>();
  const auto read = [this, socket, pending] {
    *pending += socket->readAll();
    // Each header block that ends in a blank line is one request, and any request body is ignored;
    // a request line "GET /a HTTP/1.1" gives the path "/a".
    for (qsizetype end; (end = pending->indexOf("\r\n\r\n")) >= 0;) {
      const QList<QByteArray> lines = pending->left(end).split('\n');
      pending->remove(0, end + 4);
      const QByteArray path = lines.value(0).split(' ').value(1);
      requested << path;
      // Each line keeps its carriage return after the split on newline; trimmed() drops it, and
      // mid(11) skips "user-agent:".
      for (const QByteArray& line : lines)
        if (line.toLower().startsWith("user-agent:")) userAgents << line.mid(11).trimmed();
      respond(socket, path);
    }
  };
  connect(socket, &QSslSocket::readyRead, this, read);
  read();
}

void LoopbackServer::respond(QSslSocket* socket, const QByteArray& path) {
  const Answer a = answers_.value(path, Answer{.status = 404, .body = "Not here"});
  if (a.silent) {
    // The request is recorded but never answered; the socket is disconnected after kDropAfterMs
    // unless it is deleted first.
    QTimer::singleShot(kDropAfterMs, socket, &QSslSocket::disconnectFromHost);
    return;
  }
  // A status below 300 reads "OK" and 300 to 399 reads "Moved"; 400 or more is replaced on the
  // next line by "Failed", as in "HTTP/1.1 404 Failed".
  QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status < 300 ? " OK" : " Moved") + "\r\n";
  if (a.status >= 400) head = "HTTP/1.1 " + QByteArray::number(a.status) + " Failed\r\n";
  if (!a.location.isEmpty()) head += "Location: " + a.location + "\r\n";
  head += a.chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                    : "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
  head += "Content-Type: text/html\r\n\r\n";
  socket->write(head);

  const int pieces = std::max(1, a.pieces);
  // Piece size is rounded up: a 40000-byte body in 4 pieces gives 10000 each, and a 10-byte body
  // in 4 gives parts of 3, 3, 3 and 1.
  const qsizetype size = (a.body.size() + pieces - 1) / pieces;
  for (int i = 0; i < pieces; ++i) {
    const QByteArray part = a.body.mid(i * size, size);
    const bool last = i == pieces - 1;
    const auto send = [this, socket, part, last, path, i, chunked = a.chunked] {
      if (chunked && !part.isEmpty()) socket->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
      else if (!chunked) socket->write(part);
      if (chunked && last) socket->write("0\r\n\r\n");
      socket->flush();
      emit pieceSent(path, i);
    };
    // Piece i goes out pauseMs times i after the head, so pieces are pauseMs apart; with the
    // socket as the timer context, pending pieces are dropped along with it.
    if (i == 0) send();
    else QTimer::singleShot(a.pauseMs * i, socket, send);
  }
}

MuteServer::MuteServer() {
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_.nextPendingConnection())
      QTimer::singleShot(kDropAfterMs, socket, [socket] { socket->abort(); });
  });
  server_.listen(QHostAddress::LocalHost);
}

QString MuteServer::host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }

}  // namespace lumo
