// Widget tests share one QApplication for the whole test program, made
// before the first test runs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

namespace lobrix {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

inline const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace lobrix
