#pragma once
// Widget tests need the widgets application; the test runner sets the offscreen
// platform. Including this header in one source file of a test binary gives it one.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>

namespace lumo {

class WidgetEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "lumo_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

inline const auto* const kWidgetEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

}  // namespace lumo
