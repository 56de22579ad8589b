// The files tests' fixture: a started headless platform in a fresh working folder, with default settings,
// and no script left behind.
#pragma once

#include <gtest/gtest.h>

#include "framework/Settings.h"
#include "framework/Texts.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "support/TempFolder.h"

namespace files_test {

template <typename Base = testing::Test>
class FilesFixture : public Base {
 protected:
  void SetUp() override {
    backend_ = &platform::UseHeadlessBackend();
    ASSERT_EQ(StartPlatform(), 0);
    Settings = SettingsGroup{};
  }
  void TearDown() override {
    Texts::Reset();
    ShutdownPlatform();
    Settings = SettingsGroup{};
  }

  testing_support::TempFolder folder_{true};
  platform::HeadlessBackend* backend_ = nullptr;
};

}  // namespace files_test
