// The scrolling backdrop of the story ending.
#include "screens/cutscenes/EndScrollTask.h"

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/Platform.h"
#include "play/Effects.h"

namespace {

constexpr int kColumnWidth = 80;
constexpr int kColumnHeight = 440;
constexpr int kColumnTopHeight = 200;
constexpr int kFinalStopX = 180;

}  // namespace

EndScrollTask::EndScrollTask(MapData* m, int32_t* scriptWord) : Character(-1, 0, 0), word(scriptWord) {
  map = m;
  picture = m != nullptr ? m->FindGraphic("ending") : 0;
  hitShape = 0;
  drawLayer = 15;
  CharRegist(8);
}

void EndScrollTask::Update() {
  if (phase == 0) {
    if (word != nullptr && *word == 1) {
      finalMoving = 1;
      // Joined to the columns' seam, so the closing picture comes in with them.
      finalX = kScreenWidth - scrollX;
      phase = 1;
    }
  } else if (phase == 1) {
    if (finalX <= kFinalStopX) {
      scrolling = 0;
      finalMoving = 0;
      if (word != nullptr) *word = 2;
      phase = 2;
      // The middle of the closing picture's top beam, lasting in front of the actors who walk under it.
      new AfterimageTask(380 + ViewOffset.x, ViewOffset.y, 40, 20, 280, 0, picture, kBlendAlpha, 255, -1);
    }
  }
  if (scrolling) {
    ++scrollX;
    if (scrollX > kColumnWidth) scrollX -= kColumnWidth;
  }
  if (finalMoving) --finalX;
  ++frame;
  DrawRegist();
}

void EndScrollTask::Draw() {
  for (int x = -scrollX; x < kScreenWidth; x += kColumnWidth) {
    BlitGraphicRect(x, 0, 0, 0, kColumnWidth, kColumnHeight, picture, 1, 0, 0);
    BlitGraphicRect(x, kColumnHeight, 0, 0, kColumnWidth, kColumnTopHeight, picture, 1, 0, 0);
  }
  BlitGraphicRect(finalX, 0, 80, 0, 360, 200, picture, 1, 0, 0);
}
