// A started headless platform in a fresh working folder, with empty text state, fonts and interface
// pictures for each test; helpers to write scripts, press keys for a frame, load the real font and read
// what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "framework/UiText.h"
#include "platform/Cp932.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/SoundLog.h"
#include "support/TempFolder.h"

namespace texts_test {

constexpr uint32_t kGround = 0x102030;

inline void ClearUiState() {
  GameFonts::DefaultFont = GameFonts::EdgeFont = GameFonts::LargeFont = GameFonts::SmallFont = 0;
  UiPictures::font10 = UiPictures::font20 = UiPictures::frame = 0;
  for (GraphicHandle& p : UiPictures::portraits) p = 0;
  for (int32_t& w : UiPictures::portraitWidths) w = 0;
  for (auto& faces : UiPictures::faces)
    for (GraphicHandle& f : faces) f = 0;
}

class TextsFixture : public ::testing::Test {
 public:
  void SetUp() override {
    device_ = &platform::UseHeadlessBackend();
    ASSERT_EQ(StartPlatform(), 0);
    SetColorKey(0, 255, 0);
    ClearUiState();
    Settings = SettingsGroup{};
    InputState = InputStateGroup{};
    StageState.inputEnabled = 1;
    SoundEffect::masterEffectVolume = 1.0f;
    SoundEffect::currentTune[0] = '\0';
    Texts::Reset();
    platform::RecordedSounds().Clear();
    target_ = CreateRenderTarget(800, 600, 0);
    SelectDrawTarget(target_);
    ClearTarget();
  }
  void TearDown() override {
    Texts::Reset();
    for (int i = 0; i < SoundEffect::kCount; ++i) {
      SoundEffect::effectHandles[i] = 0;
      SoundEffect::effectVolume[i] = 0;
    }
    SelectDrawTarget(kBackBuffer);
    ShutdownPlatform();
    ClearUiState();
    Settings = SettingsGroup{};
    InputState = InputStateGroup{};
  }

  // Writes data/text/<name>.txt (or <name>_e.txt) from UTF-8, stored as cp932.
  void WriteScript(const std::string& utf8, const std::string& name = "x", bool english = false) {
    folder_.Write("data/text/" + name + (english ? "_e" : "") + ".txt", platform::Utf8ToCp932(utf8));
  }
  void Load(const std::string& utf8) {
    WriteScript(utf8);
    Texts::LoadScript("x");
  }

  // One frame of the runner; `decide` or `cancel` presses that key in this frame only.
  bool Frame(bool decide = false, bool cancel = false, int window = 1, int nameBox = 1, int centred = 0) {
    for (int i = 0; i < 256; ++i) InputState.previousKeys[i] = 0;
    InputState.keys[KeyCode::Z] = decide ? 1 : 0;
    InputState.keys[KeyCode::X] = cancel ? 1 : 0;
    const bool done = Texts::Run(window, nameBox, centred, -100, -100);
    InputState.keys[KeyCode::Z] = InputState.keys[KeyCode::X] = 0;
    return done;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs frames until the runner waits, finishes, or maxFrames pass; returns the frames run.
  int RunToStop(int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (Texts::pageState == 1 || Texts::finished) return i;
      Frame();
    }
    return maxFrames;
  }
  int PageOffset() const { return Texts::page == nullptr ? -1 : static_cast<int>(Texts::page - Texts::script); }
  std::string Speaker() const { return Texts::speakerName; }

  // The real font of the data set, under the path the game reads.
  void LoadRealFonts() {
    std::filesystem::create_directories(folder_.File("data"));
    std::filesystem::create_symlink(std::string(KURUVANE_RUN_DIR) + "/data/ipaexm.ttf", folder_.File("data/ipaexm.ttf"));
    LoadGameFonts();
    ASSERT_GT(GameFonts::DefaultFont, 0) << "the data set's font did not load";
  }

  // A picture of one colour (a render target serves as a source picture too).
  GraphicHandle SolidPicture(int w, int h, uint32_t colour) {
    const GraphicHandle picture = CreateRenderTarget(w, h, 0);
    SelectDrawTarget(picture);
    PaintFilledRectangle(0, 0, w, h, colour);
    SelectDrawTarget(target_);
    return picture;
  }

  void ClearTarget() { PaintFilledRectangle(0, 0, 800, 600, kGround); }
  uint32_t Pixel(int x, int y) const { return platform::ReadPixel(target_, x, y); }
  // The number of pixels in the rectangle that differ from the ground.
  int InkIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Pixel(x, y) != kGround;
    return n;
  }
  // Every pixel of the target, for comparing two drawings.
  std::vector<uint32_t> Snapshot() const {
    int w = 0, h = 0;
    const uint32_t* pixels = platform::GraphicPixels(target_, &w, &h);
    return std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(w) * h);
  }

  testing_support::TempFolder folder_{true};
  platform::HeadlessBackend* device_ = nullptr;
  GraphicHandle target_ = 0;
};

}  // namespace texts_test
