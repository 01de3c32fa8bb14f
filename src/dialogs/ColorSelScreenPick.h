#pragma once
// Picking a colour from anywhere on the screen. Under X11 the program reads the pixel
// under the pointer itself. A Wayland compositor lets no program read the screen (a grab
// through XWayland comes back black), so there the desktop portal's colour picker asks
// the user and answers over D-Bus.
#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QPoint>
#include <QProcessEnvironment>
#include <QVariantMap>

#include "engine/layers/LayerTypes.h"

namespace lumo {

enum class ScreenPickWay { Grab, Portal };

// The way of the session: the portal in a Wayland session (XDG_SESSION_TYPE, or
// WAYLAND_DISPLAY when the session type is not set), the grab otherwise.
ScreenPickWay screenPickWay(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The colour of the screen pixel at `global` (screen coordinates); nothing when no
// screen shows that point or it cannot be read.
std::optional<TColor> screenPixelAt(QPoint global);

// The bus the portal is asked on: the session bus, unless another one was set (a private
// bus with a portal of the tests' own); setPortalBus(std::nullopt) returns to the session bus.
QDBusConnection portalBus();
void setPortalBus(const std::optional<QDBusConnection>& bus);

// One question to the portal's colour picker (org.freedesktop.portal.Screenshot's
// PickColor) at a time. The answer comes as picked(); a refusal, a cancelled picker or
// a portal that is missing or answers nonsense as failed().
class PortalColorPick : public QObject {
  Q_OBJECT
 public:
  explicit PortalColorPick(QDBusConnection bus, QObject* parent = nullptr);

  bool running() const { return !requestPath_.isEmpty(); }
  // Asks the portal; `parentWindow` is the portal's window identifier ("x11:1a00003"),
  // or empty.
  void start(const QString& parentWindow);

 signals:
  void picked(lumo::TColor color);
  void failed();

 private slots:
  void onResponse(uint response, const QVariantMap& results);

 private:
  void listen(const QString& path);
  void stopListening();
  void finish(std::optional<TColor> color);

  QDBusConnection bus_;
  QString requestPath_;  // the request answered next, empty when none is asked
};

}  // namespace lumo
