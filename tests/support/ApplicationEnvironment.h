#pragma once
// Text and widgets need an application object; the test runner sets the offscreen
// platform. GuiEnvironment.h and WidgetEnvironment.h each register one of these.
#include <gtest/gtest.h>

#include <memory>

namespace lumo {

template <class Application>
class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "lumo_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<Application>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<Application> app_;
};

}  // namespace lumo
