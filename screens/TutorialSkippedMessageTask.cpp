// The tutorial-skipped bar: its text by stage and control form; it rises and sinks like the hint bar.
#include "screens/TutorialSkippedMessageTask.h"

#include <cstdio>

#include "framework/GameState.h"
#include "framework/Settings.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/StageStartTask.h"
#include "play/StageTaskBuilders.h"
#include "screens/ControlNames.h"
#include "screens/MenuLook.h"

namespace {

// The update layer passed to CharRegist; the draw list is chosen separately by drawLayer = 2 in
// the constructor.
constexpr int kTaskLayer = 8;

// Each ControlTextForms holds one sentence in three forms: a key given by name (%s), a button
// given by name (%s) and a button given by number (%d). The English and Japanese tables keep the
// same order.
constexpr ControlTextForms kShotEnglish = {"You can fire a shot by pressing the %s key.",
                                           "You can fire a shot by pressing the %s button.",
                                           "You can fire a shot by pressing the %d button."};
constexpr ControlTextForms kShotJapanese = {"%sキーでショットを発射", "%sボタンでショットを発射",
                                            "%dボタンでショットを発射"};
// The dig-and-fill forms have two control slots, filled in order from the Controls::Dig() and
// Controls::Fill() arguments in stage 4.
constexpr ControlTextForms kDigFillEnglish = {"You can now use digging (%s key) and filling (%s key).",
                                              "You can now use digging (%s button) and filling (%s button).",
                                              "You can now use digging (%d button) and filling (%d button)."};
constexpr ControlTextForms kDigFillJapanese = {"穴掘り（%sキー）・穴埋め（%sキー）が使えるようになりました",
                                               "穴掘り（%sボタン）・穴埋め（%sボタン）が使えるようになりました",
                                               "穴掘り（%dボタン）・穴埋め（%dボタン）が使えるようになりました"};
constexpr ControlTextForms kShieldEnglish = {"You can now use shield by pressing the %s key.",
                                             "You can now use shield by pressing the %s button.",
                                             "You can now use shield by pressing the %d button."};
constexpr ControlTextForms kShieldJapanese = {"シールド（%sキー）が使えるようになりました",
                                              "シールド（%sボタン）が使えるようになりました",
                                              "シールド（%dボタン）が使えるようになりました"};
constexpr ControlTextForms kTeleportEnglish = {"You can now use teleport by pressing the %s key.",
                                               "You can now use teleport by pressing the %s button.",
                                               "You can now use teleport by pressing the %d button."};
constexpr ControlTextForms kTeleportJapanese = {"テレポート（%sキー）が使えるようになりました",
                                                "テレポート（%sボタン）が使えるようになりました",
                                                "テレポート（%dボタン）が使えるようになりました"};
constexpr ControlTextForms kFlashEnglish = {"You can now use flash filling by pressing the %s key.",
                                            "You can now use flash filling by pressing the %s button.",
                                            "You can now use flash filling by pressing the %d button."};
constexpr ControlTextForms kFlashJapanese = {"フラッシュ穴埋め（%sキー）が使えるようになりました",
                                             "フラッシュ穴埋め（%sボタン）が使えるようになりました",
                                             "フラッシュ穴埋め（%dボタン）が使えるようになりました"};

}  // namespace

// The returned pointer is dropped; the task is reached only through the CharRegist call at the end
// of the constructor.
void BuildTutorialSkippedMessageTask(int32_t stage) { new TutorialSkippedMessageTask(stage); }

// Character(-1, 0, 600) starts the bar at y 600, the bottom edge of the 800 by 600 area Draw
// paints to, and SlideBar moves it from there.
TutorialSkippedMessageTask::TutorialSkippedMessageTask(int32_t stage) : Character(-1, 0, 600) {
  hitShape = 0;
  drawLayer = 2;
  // Key names are read before the switch, because every FormatControlText call below formats from
  // them.
  ReadKeyNames(keyNames);
  // The flag is cleared for every stage, including those that have no message and end at once.
  RunState.tutorialSkipped = 0;
  // A language value of 1 picks English; any other value picks Japanese.
  const bool english = Settings.language == 1;
  switch (stage) {
    case 1:
      FormatControlText(text, sizeof text, english ? kShotEnglish : kShotJapanese, keyNames, Controls::Shot());
      break;
    case 4:
      FormatControlText(text, sizeof text, english ? kDigFillEnglish : kDigFillJapanese, keyNames, Controls::Dig(),
                        Controls::Fill());
      break;
    // Stages 7 and 22 name no control, so their fixed text goes through ScreenText and a plain
    // "%s". snprintf cuts anything past 119 bytes and always ends the string.
    case 7:
      std::snprintf(text, sizeof text, "%s",
                    ScreenText(english ? "You can use a shot to knock an enemy back and into a hole."
                                       : "ショットで敵を後退させて穴に落とすことができます"));
      break;
    case 10:
      FormatControlText(text, sizeof text, english ? kShieldEnglish : kShieldJapanese, keyNames, Controls::Shield());
      break;
    case 13:
      FormatControlText(text, sizeof text, english ? kTeleportEnglish : kTeleportJapanese, keyNames,
                        Controls::Teleport());
      break;
    case 16:
      FormatControlText(text, sizeof text, english ? kFlashEnglish : kFlashJapanese, keyNames, Controls::Flash());
      break;
    case 22:
      std::snprintf(text, sizeof text, "%s",
                    ScreenText(english ? "You can extinguish fires by digging a hole in the tile that contains the fire."
                                       : "炎のある場所に穴を掘ることで炎を消すことができます"));
      break;
    // A stage with no message marks the task dead but still registers it below. Update then
    // returns at once, so the bar never slides into view.
    default:
      dead = 1;
      break;
  }
  CharRegist(kTaskLayer);
}

void TutorialSkippedMessageTask::Update() {
  if (dead) return;  // a stage without a message: gone before it is ever drawn
  // SlideBar shares the rise-and-sink motion of the hint bar and moves this bar's y, which Draw
  // reads as the bar's top.
  HintMessageTask::SlideBar(*this);
}

void TutorialSkippedMessageTask::Draw() {
  const int top = static_cast<int>(y);
  // The bar is a dark red drawn at alpha 120, so the field shows through it. The blend mode is
  // reset right after, so later draws are opaque again.
  SetBlendMode(kBlendAlpha, 120);
  PaintRectangle(0, top, 800, 600, MakeColor(128, 12, 6), 1);
  SetBlendMode(kBlendNone, 0);
  // The text is centred 7 pixels below the bar's top, so it rides along with the bar as it slides.
  DrawSmallTextCentered(top + 7, text);
}
