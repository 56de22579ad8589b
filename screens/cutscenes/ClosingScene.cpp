// The demo's closing scene (kind 270): a last word from the aliens over the open map, then the title.
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Sound.h"
#include "screens/cutscenes/DemoTask.h"

void DemoTask::ClosingScene(DemoTask& demo) {
  switch (demo.phase) {
    case 0:
      if (demo.frame == 0) demo.fadeAlpha = 0;
      if (demo.frame >= 180) {
        if (!demo.textShown) demo.LoadText("demo25");
        // The tune waits for the text's cue, not for its end.
        if (demo.CueIs(1, InputBits::Down)) {
          demo.Music("./bgm/demo1.ptcop");
          demo.MoveTo(1);
        }
      }
      break;
    case 1:
      if (demo.TextDone()) {
        demo.textShown = 0;
        FadeOutTune(1000);
        demo.MoveTo(15);
      }
      break;
    case 15:
      demo.End(kSceneToTitle, 2);
      break;
    default:
      break;
  }
}
