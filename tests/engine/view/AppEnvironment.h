#pragma once
// Widgets need a QApplication; the test runner sets the offscreen platform. Including
// this header in one source file of a test binary gives it one.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>

namespace lumo {

class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "lumo_view_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

inline const auto* const kAppEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace lumo
