#pragma once
// A host of its own for each test, running the helper built beside the editor, with
// every dialog answered by the scripted prompter.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include "TestFilters.h"
#include "support/WindowFixture.h"
#include "commands/plugins/PlugInHost.h"
#include "settings/Translation.h"

namespace lumo::test {

class PlugInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setPrompter(&prompter_);
    translation() = Translation{};
    host_.pspiSetImageOrientation(1);  // as the program sets it at start
  }
  void TearDown() override {
    setPrompter(nullptr);
    translation() = Translation{};
  }
  // Answers the next dialog: `fill` may change it, then it is accepted.
  void acceptNextDialog(std::function<void(QDialog&)> fill = {}) {
    prompter_.dialogs.push_back([fill](QDialog& dialog) {
      if (fill) fill(dialog);
      return int(QDialog::Accepted);
    });
  }

  ScriptedPrompter prompter_;
  PlugInHost host_{filterHost()};
};

// Lets events run until `done` holds or 20 seconds passed; returns `done`.
inline bool processEventsUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

}  // namespace lumo::test
