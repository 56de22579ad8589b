// The clear bonus counts the status display starts: the remaining life icons turned into points, and on
// the final stages the remaining lives and the no-miss bonus.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class StatusDispTask;

// Glides the remaining life icons to the middle of the screen and pays them one by one.
class LifeToScore : public Character {
 public:
  // x, y in screen pixels; the done word is set to 1 when the count ends.
  LifeToScore(int x, int y, int32_t icons, int32_t scoreMode, int32_t* doneWord);
  ~LifeToScore() override;
  void Update() override;
  void Draw() override;

  int32_t scoreMode;
  int32_t iconsLeft;
  int32_t iconsConverted = 0;
  int32_t* doneWord;
  // The display that started the count; each side forgets the other when it goes first.
  StatusDispTask* owner = nullptr;
};

// Pays the remaining lives on the final stages, then the no-miss bonus.
class RestToScore : public Character {
 public:
  RestToScore(int x, int y, int32_t lives, int32_t valuePerLife, int32_t scoreMode, int32_t* doneWord);
  ~RestToScore() override;
  void Update() override;
  void Draw() override;

  int32_t scoreMode;
  int32_t livesLeft;
  int32_t valuePerLife;
  uint8_t blink = 0;
  int32_t* doneWord;
  StatusDispTask* owner = nullptr;
};
