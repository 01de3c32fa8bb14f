// The update check against a loopback server: the outcomes at start and from the menu,
// the pages as the server may send them, and the limits on what it may send.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "UpdateFixture.h"
#include "update/FormNewVersion.h"
#include "update/HttpTransfer.h"
#include "update/NewVersionCheck.h"
#include "update/UpdateCommands.h"
#include "update/UpdateServer.h"

namespace lumo {
namespace {

using UpdateCheck = UpdateTest;

// Each case runs both at start and from the menu. A null cancelCaption means no dialog, which from
// the menu still gives one "no updates" message. "Skip" marks an optional update and "Exit" a
// compulsory one.
TEST_F(UpdateCheck, OutcomesAtStartAndFromTheMenu) {
  struct Case {
    QByteArray releases;
    const char* cancelCaption;  // nullptr: no dialog
    const char* message;
  } cases[] = {
      {"16/15", "Skip", "The new version 1.6 is available\n\nWhat's new:\nFaster start\n"},
      {"15/15", nullptr, nullptr},
      {"14/12", nullptr, nullptr},
      {"20/16",
       "Exit",
       "This version of the software is out of date. You must download the current version 2.0 to continue "
       "using the software.\n\nWhat's new:\nFaster start\n"},
      {"105/16", "Exit", nullptr},
      {"16-15", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.releases.toStdString());
    // publish answers with the release line, the installer digest and the default change list.
    publish(c.releases);
    for (const bool atStart : {true, false}) {
      // State and recorded prompts are reset so that results of the previous run cannot carry into
      // this one.
      newVersionState() = {};
      prompter_ = {};
      bool goesOn = true;
      // Only the start path returns whether the program goes on; the menu path leaves goesOn true.
      if (atStart) goesOn = RunStartupUpdateCheck();
      else ActionCheckForUpdatesExecute(nullptr);
      if (!c.cancelCaption) {
        EXPECT_EQ(prompter_.dialogsShown, 0);
        EXPECT_TRUE(goesOn);
        ASSERT_EQ(prompter_.messages.size(), atStart ? 0 : 1);
        if (!atStart) {
          EXPECT_EQ(prompter_.messages[0].text, "There are no available updates.");
          EXPECT_EQ(prompter_.messages[0].kind, MessageKind::Information);
          EXPECT_EQ(prompter_.messages[0].buttons, mbOK);
        }
        continue;
      }
      EXPECT_EQ(prompter_.dialogsShown, 1);
      EXPECT_EQ(prompter_.cancelCaption, c.cancelCaption);
      if (c.message) {
        EXPECT_EQ(prompter_.dialogText, c.message);
      }
      // Closed without updating: a compulsory update ends the program at start.
      EXPECT_EQ(goesOn, !atStart || QByteArray(c.cancelCaption) == "Skip");
      EXPECT_TRUE(prompter_.messages.isEmpty());
    }
  }
  // The count equals the size only if every recorded User-Agent is exactly this string.
  EXPECT_TRUE(server_.userAgents.count("Mozilla/4.0 (compatible; MyApp)") == server_.userAgents.size());
}

TEST_F(UpdateCheck, EveryWayOfClosingTheDialog) {
  // All three ways count as closing without updating: an optional release goes on, and a
  // compulsory one ends the start.
  const std::pair<const char*, std::function<void(TfrmNewVersion&)>> ways[] = {
      {"cancel button", [](TfrmNewVersion& f) { QTest::mouseClick(f.btCancel, Qt::LeftButton); }},
      {"escape", [](TfrmNewVersion& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
      {"close button", [](TfrmNewVersion& f) { f.close(); }},
  };
  for (const QByteArray& releases : {QByteArray("16/15"), QByteArray("20/16")}) {
    publish(releases);
    for (const auto& [name, way] : ways) {
      SCOPED_TRACE(releases.toStdString() + " " + name);
      newVersionState() = {};
      // The script closes the dialog itself, then checks that the way it used actually hid it.
      prompter_.dialogScript = [&way](TfrmNewVersion& f) {
        way(f);
        EXPECT_FALSE(f.isVisible());
      };
      EXPECT_EQ(RunStartupUpdateCheck(), releases == "16/15");
    }
  }
}

TEST_F(UpdateCheck, ChangeListShowsItsLinesAsPlainText) {
  publish("16/15", "First entry\r\n\r\n<b>Bold</b> &amp; <a href=\"x\">link</a>\n\n\nLast\n");
  prompter_.dialogScript = [](TfrmNewVersion& f) {
    // Plain text shows the change list's markup literally, as the expected dialogText below
    // confirms.
    EXPECT_EQ(f.Label1->textFormat(), Qt::PlainText);
    EXPECT_FALSE(f.ProgressBar1->isVisible());
    EXPECT_EQ(f.btUpdateNow->text(), "Update Now");
    EXPECT_EQ(f.windowTitle(), " " + QApplication::applicationDisplayName());
    EXPECT_EQ(f.size(), QSize(428, 201));
    // From the keyboard: "Update Now" first, every control named.
    EXPECT_EQ(f.focusWidget(), f.btUpdateNow);
    EXPECT_EQ(f.btUpdateNow->nextInFocusChain(), f.btCancel);
    EXPECT_EQ(f.ProgressBar1->accessibleName(), "Download progress");
    EXPECT_EQ(f.findChild<QWidget*>("Label1Scroll")->accessibleName(), "What's new:");
  };
  EXPECT_TRUE(RunStartupUpdateCheck());
  EXPECT_EQ(prompter_.dialogText,
            "The new version 1.6 is available\n\nWhat's new:\nFirst entry\n<b>Bold</b> &amp; <a href=\"x\">link</a>\nLast\n");
}

// Each case breaks one page in its own way; every one must give no update and must leave mustLeave
// unset, so these answers do not make the program end.
TEST_F(UpdateCheck, PagesThatDoNotServeGiveNoUpdate) {
  struct Case {
    const char* name;
    Answer version;
    Answer changes;
  } cases[] = {
      {"one-line page", {.body = "16/15"}, {.body = "x"}},
      {"missing version page", {.status = 404}, {.body = "x"}},
      {"server error", {.status = 500, .body = "16/15\nx\n"}, {.body = "x"}},
      {"missing change list", {.body = "16/15\nx\n"}, {.status = 404}},
      {"version page over 64 KB", {.body = "16/15\nx\n" + QByteArray(64 * 1024, 'x')}, {.body = "x"}},
      {"chunked page over 64 KB", {.body = "16/15\nx\n" + QByteArray(64 * 1024, 'x'), .chunked = true, .pieces = 8},
       {.body = "x"}},
      {"change list over 64 KB", {.body = "16/15\nx\n"}, {.body = QByteArray(65 * 1024, '\n')}},
      {"redirect to plain HTTP", {.status = 302, .location = "http://127.0.0.1:1/download/version.html"}, {.body = "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.answer("/download/version.html", c.version);
    server_.answer("/download/changes.html", c.changes);
    EXPECT_FALSE(CheckForNewVersion());
    EXPECT_FALSE(newVersionState().mustLeave);
  }
  // Just under the cap is an answer.
  server_.answer("/download/version.html", {.body = "16/15\nx\n" + QByteArray(60 * 1024, 'x')});
  server_.answer("/download/changes.html", {.body = "x"});
  EXPECT_TRUE(CheckForNewVersion());
}

TEST_F(UpdateCheck, FollowsAtMostTenRedirects) {
  publish("16/15");
  // Counting from version.html: the hop to /r2 is 1, /r2 through /r10 add 8, and /r10 to v.html is
  // the 10th; starting at /r1 adds one more hop, making 11.
  for (int i = 1; i < 10; ++i)
    server_.answer("/r" + QByteArray::number(i), {.status = 302, .location = "/r" + QByteArray::number(i + 1)});
  server_.answer("/r10", {.status = 302, .location = "/download/v.html"});
  server_.answer("/download/v.html", {.body = "16/15\nx\n"});
  server_.answer("/download/version.html", {.status = 301, .location = "/r2"});  // 10 redirects
  EXPECT_TRUE(CheckForNewVersion());
  server_.answer("/download/version.html", {.status = 301, .location = "/r1"});  // 11
  EXPECT_FALSE(CheckForNewVersion());
}

TEST_F(UpdateCheck, NoHostMeansNoCheck) {
  publish("20/16");
  // An empty host turns the check off, so even a compulsory release sends no request.
  updateHost() = QString();
  EXPECT_FALSE(updateCheckEnabled());
  EXPECT_TRUE(RunStartupUpdateCheck());
  EXPECT_TRUE(server_.requested.isEmpty());
}

// A server that says nothing is given up on: one that does not even finish the
// handshake after the connection deadline, one that does not answer after the read
// time-out. Either way the servers would drop the connection after a few seconds,
// which reads as another failure.
TEST_F(UpdateCheck, SilentServersAreGivenUpInTime) {
  MuteServer mute;
  // The mute server never finishes the TLS handshake, so only the 200 ms connect deadline ends
  // this transfer, well before the server's 5-second drop.
  transferLimits() = {.connectDeadlineMs = 200, .readTimeoutMs = 60000};
  HttpTransfer unanswered(QUrl("https://" + mute.host() + "/download/version.html"), {.readTimeout = false});
  EXPECT_FALSE(unanswered.run([](const QByteArray&) { return QString(); }));
  EXPECT_EQ(unanswered.error(), "The server did not answer in time.");

  // Here the handshake succeeds and the request is read but never answered, so the 200 ms read
  // time-out ends the transfer.
  server_.answer("/download/version.html", {.silent = true});
  transferLimits() = {.connectDeadlineMs = 60000, .readTimeoutMs = 200};
  HttpTransfer silent(releaseVersionPageUrl(), {});
  EXPECT_FALSE(silent.run([](const QByteArray&) { return QString(); }));
  EXPECT_EQ(silent.error(), "The server did not answer in time.");
  // The full check over the same silent page gives no update either.
  EXPECT_FALSE(CheckForNewVersion());
}

}  // namespace
}  // namespace lumo
