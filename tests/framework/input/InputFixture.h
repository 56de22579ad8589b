// A started headless platform with fresh input state, key assignment and settings for each test.
#pragma once

#include <gtest/gtest.h>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"

namespace input_test {

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = &platform::UseHeadlessBackend();
    ASSERT_EQ(StartPlatform(), 0);
    InputState = InputStateGroup{};
    Settings = SettingsGroup{};
    StageState.inputEnabled = 1;
    SoundEffect::masterEffectVolume = 1.0f;
  }
  void TearDown() override {
    ShutdownPlatform();
    InputState = InputStateGroup{};
    Settings = SettingsGroup{};
    StageState.inputEnabled = 1;
  }

  // The pad kinds the headless back end can answer as.
  void UseXInputPad() { device_->config.xinputPad = true; }
  void UseDirectInputPad() { device_->config.directInputPad = true; }

  void Hold(int code) { device_->keys[code] = 1; }
  void Release(int code) { device_->keys[code] = 0; }
  void ReleaseAll() {
    for (uint8_t& k : device_->keys) k = 0;
    device_->xpad = XInputPadState{};
    device_->dpad = DirectInputPadState{};
    for (int32_t& hat : device_->dpad.pov) hat = -1;
  }

  int32_t Poll() {
    PollInput();
    return InputState.word;
  }

  platform::HeadlessBackend* device_ = nullptr;
};

}  // namespace input_test
