// Shared by the tests that play the story's cutscenes as a player does: texts read on with the return
// key, and the lessons' panels answered with the player's own keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "framework/GameState.h"
#include "framework/Settings.h"
#include "framework/Texts.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageStartTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "screens/TutorialSkippedMessageTask.h"
#include "screens/cutscenes/CutsceneFixture.h"
#include "screens/cutscenes/TutorialGunTask.h"

namespace cutscene_test {

inline TutorialGunTask* Panel() { return FindTask<TutorialGunTask>(); }

class LessonFixture : public CutsceneFixture {
 protected:
  // Runs frames, reading every wait of the message window on with the return key, until the condition
  // holds; false after maxFrames.
  bool Play(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames && !H().Finished(); ++i) {
      if (condition()) return true;
      if (Texts::pageState == 1) {
        H().TapKey(KeyCode::Return);
        ++i;
      } else {
        H().RunFrames(1);
      }
    }
    return condition();
  }
  void PlayUntil(const std::function<bool()>& condition, int maxFrames, const char* what) {
    ASSERT_TRUE(Play(condition, maxFrames)) << what << " within " << maxFrames << " frames (step "
                                            << (Runner() != nullptr ? Runner()->phase : -1) << ")";
  }
  // Holds a key, reading texts on, until the condition holds; then lets it go.
  void HoldUntil(int key, const std::function<bool()>& condition, int maxFrames, const char* what) {
    H().PressKey(key);
    const bool held = Play(condition, maxFrames);
    H().ReleaseKey(key);
    Run(1);
    ASSERT_TRUE(held) << what << " within " << maxFrames << " frames";
  }
  // Presses a key once every `period` frames until the condition holds.
  void TapUntil(int key, const std::function<bool()>& condition, int maxTaps, int period, const char* what) {
    for (int i = 0; i < maxTaps; ++i) {
      if (condition()) return;
      H().TapKey(key);
      Play(condition, period - 2);
    }
    ASSERT_TRUE(condition()) << what << " after " << maxTaps << " presses";
  }

  // The lesson's panel shows, on its first page.
  void ReachPanel(int32_t firstPage, int maxFrames) {
    PlayUntil([] { return Panel() != nullptr; }, maxFrames, "the lesson's panel");
    if (Panel() == nullptr) return;
    EXPECT_EQ(Panel()->phase, firstPage);
    EXPECT_EQ(RunState.tutorialSkipped, 0) << "the panel clears the skipped flag";
  }
  // Confirms an advance page with the pause key once it takes presses.
  void ConfirmPage() {
    PlayUntil([] { return Panel() == nullptr || Panel()->frame > 12; }, 100, "the page takes the pause key");
    H().TapKey(KeyConfig.keyPause);
  }
  // The scene runs to its own end into `next`; the confirming press did not count toward a skip.
  void EndsInto(const char* next) {
    PlayUntil([] { return SceneRequest != kSceneNone; }, 6000, "the scene's end");
    EXPECT_EQ(SceneRequest, kSceneLoadMap);
    EXPECT_STREQ(NextMapName, next);
    ASSERT_NE(Banner(), nullptr);
    EXPECT_EQ(Banner()->phase, 0) << "not skipped";
    EXPECT_EQ(Banner()->presses, 0) << "the confirming press is the lesson's";
    EXPECT_EQ(RunState.tutorialSkipped, 0);
  }
  // The lessons as a player plays them, from wherever the scene is to the lesson's last page answered.
  void PlayShotLesson() {
    ReachPanel(TutorialPage::Shot, 9000);
    if (HasFatalFailure()) return;
    TapUntil(KeyCode::Z, [] { return Panel()->phase == TutorialPage::ShotGauge; }, 20, 30, "the shot's hit");
    ConfirmPage();
  }
  void PlayDigLesson() {
    ReachPanel(TutorialPage::Dig, 4000);
    if (HasFatalFailure()) return;
    // Digging the tile ahead of Kyo until it is a hole moves the lesson on; the Mars alien walks into it.
    HoldUntil(KeyCode::X, [] { return Runner()->phase >= 6; }, 600, "a finished hole at the lesson's tile");
    if (HasFatalFailure()) return;
    PlayUntil([] { return Panel()->phase == TutorialPage::Fill; }, 900, "the alien trapped and the fill page");
    if (HasFatalFailure()) return;
    HoldUntil(KeyCode::C, [] { return Panel() == nullptr; }, 600, "the alien buried");
  }
  void PlayKnockBackLesson() {
    ReachPanel(TutorialPage::KnockBack, 9000);
    if (HasFatalFailure()) return;
    ConfirmPage();
  }
  void PlayShieldLesson() {
    ReachPanel(TutorialPage::Shield, 6000);
    if (HasFatalFailure()) return;
    BlockABullet();
    if (HasFatalFailure()) return;
    ConfirmPage();
  }
  // As a player does: the shield is held while a bullet flies, so that its gauge lasts.
  void BlockABullet() {
    bool blocked = false;
    for (int i = 0; i < 1200 && !blocked; ++i) {
      if (play_test::TasksOf<EnemyBulletTask>(6).empty()) {
        H().ReleaseKey(KeyCode::A);
      } else {
        H().PressKey(KeyCode::A);
      }
      Play([] { return false; }, 1);
      blocked = Panel() != nullptr && Panel()->phase == TutorialPage::ShieldGauge;
    }
    H().ReleaseKey(KeyCode::A);
    ASSERT_TRUE(blocked) << "a bullet blocked within 1200 frames";
  }

  // The next map, a stage: its flow shows the usual hint, not the skipped-lesson bar.
  void EnterStage(int32_t stage) {
    Run(2);
    ASSERT_NE(play_test::StageFlow(), nullptr);
    EXPECT_EQ(play_test::StageFlow()->map->kind, stage);
    EXPECT_EQ(CountTasks<TutorialSkippedMessageTask>(), 0);
    EXPECT_EQ(CountTasks<HintMessageTask>(), 1);
  }
};

}  // namespace cutscene_test
