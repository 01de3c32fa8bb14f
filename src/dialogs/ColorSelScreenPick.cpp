/*
 * Reads a colour from the screen in one of two ways, which screenPickWay chooses from the
 * environment: screenPixelAt grabs one pixel itself, and PortalColorPick asks the desktop portal
 * over D-Bus. A PortalColorPick run goes from start to listen on the request path, then to
 * onResponse, then to finish, which stops listening and emits picked or failed. requestPath_ is
 * the only state that marks a run, so running() is true from the first listen until finish.
 * portalBus gives the session bus unless setPortalBus chose another, which a function-local static
 * holds.
 */
#include "dialogs/ColorSelScreenPick.h"

#include <algorithm>
#include <cmath>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>

namespace lumo {
namespace {

// The portal's well-known name and object path; answers come as the Response signal of the Request
// interface on a per-request path.
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal's colour: red, green and blue 0 ... 1 as a structure of three doubles.
std::optional<TColor> portalColor(const QVariantMap& results) {
  const QVariant value = results.value(QStringLiteral("color"));
  // A structure arrives still marshalled as a QDBusArgument, so anything else under "color",
  // including a missing entry, yields nothing.
  if (!value.canConvert<QDBusArgument>()) return std::nullopt;
  const QDBusArgument argument = value.value<QDBusArgument>();
  // Checking the signature first keeps the extraction below from reading a structure of any other
  // shape.
  if (argument.currentSignature() != QLatin1String("(ddd)")) return std::nullopt;
  double rgb[3];
  argument.beginStructure();
  argument >> rgb[0] >> rgb[1] >> rgb[2];
  argument.endStructure();
  uint8_t bytes[3];
  for (int i = 0; i < 3; ++i) {
    // A channel that is NaN or infinite makes the whole colour nothing rather than a guessed byte.
    if (!std::isfinite(rgb[i])) return std::nullopt;
    // Each channel is clamped to 0...1, scaled and rounded half away from zero: 0.5 gives
    // lround(127.5) = 128, and 1.2 clamps to 1 and gives 255.
    bytes[i] = uint8_t(std::lround(std::clamp(rgb[i], 0.0, 1.0) * 255));
  }
  return rgbColor(bytes[0], bytes[1], bytes[2]);
}

}  // namespace

ScreenPickWay screenPickWay(const QProcessEnvironment& environment) {
  const QString session = environment.value(QStringLiteral("XDG_SESSION_TYPE"));
  // With no session type set, a non-empty WAYLAND_DISPLAY alone selects the portal.
  if (session.isEmpty()) return environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ? ScreenPickWay::Grab : ScreenPickWay::Portal;
  // A set session type decides even when WAYLAND_DISPLAY is also set, and case is ignored:
  // "Wayland" gives Portal, "x11" gives Grab.
  return session.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0 ? ScreenPickWay::Portal
                                                                              : ScreenPickWay::Grab;
}

std::optional<TColor> screenPixelAt(QPoint global) {
  QScreen* screen = QGuiApplication::screenAt(global);
  if (!screen) return std::nullopt;
  // The grab takes coordinates within the screen, so the point is shifted by the screen's
  // top-left: (2000, 100) on a screen starting at (1920, 0) reads (80, 100).
  const QPoint local = global - screen->geometry().topLeft();
  const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
  // A null image from the grab gives nothing instead of a colour.
  if (pixel.isNull()) return std::nullopt;
  const QRgb c = pixel.pixel(0, 0);
  return rgbColor(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

namespace {
// An empty optional means no bus was chosen, which portalBus turns into the session bus.
std::optional<QDBusConnection>& chosenPortalBus() {
  static std::optional<QDBusConnection> bus;
  return bus;
}
}  // namespace

// Read at each call, so a PortalColorPick built afterwards uses whatever bus is set by then; one
// already built keeps the connection it was given.
QDBusConnection portalBus() { return chosenPortalBus().value_or(QDBusConnection::sessionBus()); }

void setPortalBus(const std::optional<QDBusConnection>& bus) { chosenPortalBus() = bus; }

PortalColorPick::PortalColorPick(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

void PortalColorPick::start(const QString& parentWindow) {
  // A second start while a request is outstanding is ignored, not queued.
  if (running()) return;
  // Without a connected bus, failed() is emitted at once, from within start itself.
  if (!bus_.isConnected()) return finish(std::nullopt);
  // The request's object path follows from our name and a token of ours; listening to it
  // before asking leaves no moment in which the answer could come unheard.
  const QString token = QStringLiteral("lumora%1").arg(QRandomGenerator::global()->generate());
  // The unique name loses its leading colon and has dots turned into underscores, e.g. ":1.42"
  // becomes "1_42", the form the request path uses.
  QString sender = bus_.baseService().mid(1);
  sender.replace('.', '_');
  // listen sets requestPath_, so running() turns true here, before the call is sent.
  listen(kPortalPath + QStringLiteral("/request/") + sender + '/' + token);

  QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                     QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                     QStringLiteral("PickColor"));
  call << parentWindow << QVariantMap{{QStringLiteral("handle_token"), token}};
  // Parented to this object, so the watcher goes with it; the handler below also schedules its
  // deletion once the reply is in.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *w;
    // A D-Bus error reply, such as no portal on the bus, ends the run with failed().
    if (reply.isError()) return finish(std::nullopt);
    // Portals older than the handle token choose the path themselves.
    if (const QString path = reply.value().path(); running() && path != requestPath_) listen(path);
  });
}

void PortalColorPick::stopListening() {
  // Returns early when nothing is being listened to, so finish after finish repeats nothing.
  if (requestPath_.isEmpty()) return;
  // The disconnect must name the same service, path, interface, signal and slot as the connect in
  // listen to undo it.
  bus_.disconnect(kPortalService, requestPath_, kRequestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
  requestPath_.clear();
}

void PortalColorPick::listen(const QString& path) {
  // Dropping the earlier subscription first keeps at most one Response path heard; this is how a
  // path returned by the portal replaces the predicted one.
  stopListening();
  requestPath_ = path;
  bus_.connect(kPortalService, requestPath_, kRequestInterface, QStringLiteral("Response"), this,
               SLOT(onResponse(uint, QVariantMap)));
}

void PortalColorPick::onResponse(uint response, const QVariantMap& results) {
  // 0 is success; 1 the user cancelled, 2 anything else.
  finish(response == 0 ? portalColor(results) : std::nullopt);
}

void PortalColorPick::finish(std::optional<TColor> color) {
  // Listening stops before the signal, so a receiver that calls start again from picked() or
  // failed() finds running() false and begins a new request.
  stopListening();
  if (color)
    emit picked(*color);
  else
    emit failed();
}

}  // namespace lumo
