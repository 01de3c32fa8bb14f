// Picking a colour from the screen: the way each session takes, the desktop portal's
// picker (a portal of the test's own on a private bus), and the grab under X11 (on a
// virtual screen of its own).
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include "DialogsFixture.h"
#include "dialogs/ColorSelHsvBox.h"
#include "dialogs/ColorSelScreenPick.h"
#include "dialogs/ColorSelector.h"

namespace lumo {

// The portal's colour: red, green and blue 0 ... 1 as "(ddd)".
struct PortalRgb {
  double r = 0, g = 0, b = 0;
};
// Writes a D-Bus structure of three doubles, r then g then b; the reader below must take them in
// the same order.
QDBusArgument& operator<<(QDBusArgument& out, const PortalRgb& c) {
  out.beginStructure();
  out << c.r << c.g << c.b;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, PortalRgb& c) {
  in.beginStructure();
  in >> c.r >> c.g >> c.b;
  in.endStructure();
  return in;
}

}  // namespace lumo
// Lets QVariant::fromValue hold a PortalRgb; qDBusRegisterMetaType in SetUp then ties it to the
// two operators, so it crosses the bus as (ddd).
Q_DECLARE_METATYPE(lumo::PortalRgb)

namespace lumo {

// org.freedesktop.portal.Screenshot's PickColor as the desktop answers it: the request's
// path at once, then its Response signal with what `answer` says.
class FakePortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
 public:
  explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}
  // The Response code sent with each answer: 0 means success, and the tests send 1 for cancelled
  // and 2 for failed. It is read when the answer is sent, not when the call arrives.
  uint response = 0;
  QVariantMap results;
  QStringList requests;  // the request paths answered

 public slots:
  // The request path joins the caller's unique name, with the leading colon dropped and dots made
  // underscores, to the handle_token option: ":1.7" with token "t" gives .../request/1_7/t. The
  // Response is queued, so the reply carrying the path leaves first and the caller can watch that
  // path before the signal comes. The first argument is ignored.
  QDBusObjectPath PickColor(const QString&, const QVariantMap& options, const QDBusMessage& call) {
    QString sender = call.service().mid(1);
    sender.replace('.', '_');
    const QString path = "/org/freedesktop/portal/desktop/request/" + sender + '/' +
                         options.value("handle_token").toString();
    requests << path;
    QMetaObject::invokeMethod(this, [this, path] {
      QDBusMessage signal = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
      signal << response << results;
      bus_.send(signal);
    }, Qt::QueuedConnection);
    return QDBusObjectPath(path);
  }

 private:
  QDBusConnection bus_;
};

namespace {

// A set XDG_SESSION_TYPE decides, matched without regard to case, and x11 wins over a
// WAYLAND_DISPLAY. With no session type, WAYLAND_DISPLAY by itself chooses the portal, and an
// unknown type such as tty grabs.
TEST(ScreenPick, TheSessionTypeChoosesTheWay) {
  struct WayCase {
    const char* session;
    const char* wayland;
    ScreenPickWay way;
  };
  const WayCase cases[] = {{"x11", "", ScreenPickWay::Grab},        {"wayland", "", ScreenPickWay::Portal},
                           {"Wayland", "", ScreenPickWay::Portal},  {"x11", "wayland-0", ScreenPickWay::Grab},
                           {"", "wayland-0", ScreenPickWay::Portal}, {"", "", ScreenPickWay::Grab},
                           {"tty", "", ScreenPickWay::Grab}};
  for (const WayCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.session << '/' << c.wayland);
    // Starts from an empty environment so the host's own session variables cannot reach
    // screenPickWay; an empty string in a case means the variable stays unset.
    QProcessEnvironment env;
    if (*c.session) env.insert("XDG_SESSION_TYPE", c.session);
    if (*c.wayland) env.insert("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(screenPickWay(env), c.way);
  }
}

// A private session bus for the portal, started and ended by the test.
class PortalPickTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // Skips before anything is started or the environment is touched, so TearDown finds nothing to
    // restore or stop.
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    ASSERT_TRUE(daemon_.waitForStarted());
    // Waits until the daemon has printed a whole line or five seconds pass with no output; the
    // address check below catches the timeout.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());
    // Two connections with their own names make the portal and the program distinct senders on the
    // one bus.
    portalSide_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "lumo-test-portal"));
    ASSERT_TRUE(portalSide_->isConnected());
    const QDBusConnection ours = QDBusConnection::connectToBus(address, "lumo-test-program");
    ASSERT_TRUE(ours.isConnected());
    setPortalBus(ours);
    if (qEnvironmentVariableIsSet("XDG_SESSION_TYPE")) previousSession_ = qgetenv("XDG_SESSION_TYPE");
    // Set so the selector under test takes the portal way; the old value, or its absence, is kept
    // for TearDown.
    qputenv("XDG_SESSION_TYPE", "wayland");
    sessionChanged_ = true;
    qDBusRegisterMetaType<PortalRgb>();
  }
  void TearDown() override {
    setPortalBus(std::nullopt);
    portal_.reset();
    portalSide_.reset();
    QDBusConnection::disconnectFromBus("lumo-test-portal");
    QDBusConnection::disconnectFromBus("lumo-test-program");
    // Only when SetUp got this far; with no earlier value, the variable is removed rather than set
    // empty.
    if (sessionChanged_) previousSession_ ? qputenv("XDG_SESSION_TYPE", *previousSession_) : qunsetenv("XDG_SESSION_TYPE");
    if (daemon_.state() != QProcess::NotRunning) {
      daemon_.terminate();
      daemon_.waitForFinished();
    }
    DialogsTest::TearDown();
  }
  // Puts the test's portal on the bus.
  FakePortal& portal() {
    // Not done in SetUp, so a test can first make a call with no portal on the bus.
    portal_ = std::make_unique<FakePortal>(*portalSide_);
    EXPECT_TRUE(portalSide_->registerService("org.freedesktop.portal.Desktop"));
    EXPECT_TRUE(portalSide_->registerObject("/org/freedesktop/portal/desktop", portal_.get(),
                                            QDBusConnection::ExportAllSlots));
    return *portal_;
  }

  QProcess daemon_;
  std::unique_ptr<QDBusConnection> portalSide_;
  std::unique_ptr<FakePortal> portal_;
  std::optional<QByteArray> previousSession_;
  bool sessionChanged_ = false;
};

TEST_F(PortalPickTest, ThePortalsColourBecomesTheCurrentOne) {
  FakePortal& fake = portal();
  // Expected colour: 0 × 255 = 0, 1 × 255 = 255, and 0.5 × 255 = 127.5 rounded to 128, giving
  // #00FF80.
  fake.results = {{"color", QVariant::fromValue(PortalRgb{0.0, 1.0, 0.5})}};
  TfrmColorSelector d(colors());
  d.show();
  d.setColor(rgbColor(10, 20, 30));
  d.btnColorPick->click();
  // Still active after the click, because the answer only arrives later, through the queued
  // Response and the event loop.
  EXPECT_TRUE(d.pickerActive());
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);  // the portal picks, the program grabs nothing
  QTRY_VERIFY_WITH_TIMEOUT(!d.pickerActive(), 5000);
  EXPECT_EQ(d.color(), rgbColor(0, 255, 128));
  EXPECT_EQ(d.edHex->text(), "#00FF80");
  ASSERT_EQ(fake.requests.size(), 1);
}

TEST_F(PortalPickTest, ACancelledOrMissingPickerIsIgnored) {
  TfrmColorSelector d(colors());
  d.show();
  d.setColor(rgbColor(10, 20, 30));
  // No portal on the bus: the call fails.
  d.btnColorPick->click();
  QTRY_VERIFY_WITH_TIMEOUT(!d.pickerActive(), 5000);
  EXPECT_EQ(d.color(), rgbColor(10, 20, 30));

  FakePortal& fake = portal();
  struct Answer {
    uint response;
    QVariantMap results;
  };
  // Each answer keeps the old colour: a non-zero response even with a colour, success without a
  // colour, or a colour sent as a string instead of three doubles.
  const Answer answers[] = {{1, {}},                                                          // cancelled
                            {2, {{"color", QVariant::fromValue(PortalRgb{1, 1, 1})}}},       // failed
                            {0, {}},                                                          // no colour
                            {0, {{"color", QVariant(QStringLiteral("#ffffff"))}}}};           // not (ddd)
  for (const Answer& a : answers) {
    fake.response = a.response;
    fake.results = a.results;
    d.btnColorPick->click();
    QTRY_VERIFY_WITH_TIMEOUT(!d.pickerActive(), 5000);
    EXPECT_EQ(d.color(), rgbColor(10, 20, 30));
  }
  // Four, one for each answer; the call made before the portal existed never reached FakePortal.
  EXPECT_EQ(fake.requests.size(), 4);
  // Out-of-range components are kept within 0 ... 255.
  fake.response = 0;
  fake.results = {{"color", QVariant::fromValue(PortalRgb{-0.5, 2.0, 0.2})}};
  d.btnColorPick->click();
  QTRY_VERIFY_WITH_TIMEOUT(!d.pickerActive(), 5000);
  // -0.5 is held at 0, 2.0 at 255, and 0.2 × 255 = 51.
  EXPECT_EQ(d.color(), rgbColor(0, 255, 51));
}

// The X11 grab runs in a program of its own, on a virtual screen (Xvfb) or the display
// the tests run on; without either it is skipped.
TEST(ScreenPick, UnderX11ThePixelUnderThePointerAfterTheClick) {
  QProcess xvfb;
  QString display;
  if (!QStandardPaths::findExecutable("Xvfb").isEmpty()) {
    // -displayfd 1 makes Xvfb choose a free display and print its number on standard output; a ':'
    // is put before that number.
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForStarted());
    while (!xvfb.canReadLine() && xvfb.waitForReadyRead(10000)) {
    }
    display = ':' + QString::fromLatin1(xvfb.readLine()).trimmed();
  } else {
    display = qEnvironmentVariable("DISPLAY");
  }
  // Fewer than two characters means no number was read, or DISPLAY is empty or unset.
  if (display.size() < 2) GTEST_SKIP() << "no X display";

  QProcess probe;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  // xcb, no WAYLAND_DISPLAY and an x11 session make the probe take the grab way, whatever the host
  // runs.
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("WAYLAND_DISPLAY");
  env.insert("XDG_SESSION_TYPE", "x11");
  probe.setProcessEnvironment(env);
  probe.start(COLOUR_PICK_PROBE, {});
  ASSERT_TRUE(probe.waitForFinished(60000));
  const QString said = QString::fromUtf8(probe.readAllStandardOutput() + probe.readAllStandardError());
  xvfb.terminate();
  xvfb.waitForFinished();
  EXPECT_EQ(probe.exitCode(), 0) << said.toStdString();
}

}  // namespace
}  // namespace lumo

#include "ScreenPickTest.moc"
