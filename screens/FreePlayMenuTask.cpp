// The free-play editor: its rows, the placing of aliens on the 3 x 5 slot grid, copying line-ups, the
// settings that the free-play stage reads from the run state, and the editor's look.
#include "screens/FreePlayMenuTask.h"

#include <cstdio>
#include <cstring>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/SceneTasks.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/Effects.h"
#include "play/PlacementSlots.h"
#include "play/StageLineups.h"
#include "screens/FreePlayEditorTexts.h"
#include "screens/MenuLook.h"

namespace {

// The 15 slots form 3 columns of 5: the column is slot / 5 and the row is slot % 5.
constexpr int kSlotCount = 15;
constexpr int kKinds = 30;
constexpr int kTuneCount = 20;  // indexes a tune choice runs through (14 to 19 name no tune)
constexpr int kVisibleEntries = 8;
constexpr int kDimAlpha = 120;
constexpr const char* kEditorTune = "./bgm/demo1.ptcop";
constexpr const char* kClosed = "？？？";

// The default direction keys: while all four are in place the help line shows arrows.
constexpr int32_t kDefaultUp = 200, kDefaultDown = 208, kDefaultLeft = 203, kDefaultRight = 205;

// This compares against the current bindings, so a rebinding changes the page keys at once.
bool IsDirectionKey(int32_t code) {
  return code == KeyConfig.keyUp || code == KeyConfig.keyDown || code == KeyConfig.keyLeft ||
         code == KeyConfig.keyRight;
}

// The page key of a side: A/S, else Q/E, else O/P, the first pair with neither key a direction key; 0
// when every pair is taken.
int PageKey(bool right) {
  // If, for example, left is bound to A, the A/S pair is passed over and Q/E pages.
  static constexpr int kPairs[3][2] = {{KeyCode::A, KeyCode::S}, {KeyCode::Q, KeyCode::E}, {KeyCode::O, KeyCode::P}};
  for (const auto& pair : kPairs) {
    if (!IsDirectionKey(pair[0]) && !IsDirectionKey(pair[1])) return pair[right ? 1 : 0];
  }
  // 0 turns keyboard paging off, which the `key > 0` check below relies on.
  return 0;
}

bool PagePressed(bool right) {
  const InputStateGroup& s = InputState;
  bool pad;
  if (s.padIsXInput) {
    const int button = right ? XInputButton::RightShoulder : XInputButton::LeftShoulder;
    // A press counts only on its first update: the button is nonzero now and was zero before.
    pad = s.xpad.buttons[button] != 0 && s.previousXpad.buttons[button] == 0;
  } else {
    const int button = right ? 5 : 4;
    // A DirectInput button byte of 0x80 is held. Here it must be held now and not before.
    pad = s.dpad.buttons[button] == 0x80 && s.previousDpad.buttons[button] != 0x80;
  }
  const int key = PageKey(right);
  // A fresh pad press or a fresh key press either counts. The key state must be 1 now and not 1 in
  // the previous update.
  return pad || (key > 0 && s.keys[key] == 1 && s.previousKeys[key] != 1);
}

// Screen position of a slot's alien cell (column 0 is the rightmost).
int SlotScreenX(int slot) { return 740 - 120 * (slot / 5); }
// Slots 0 to 4 sit at x 740, slots 5 to 9 at 620 and slots 10 to 14 at 500. The rows fall from y
// 40 in steps of 120.
int SlotScreenY(int slot) { return 40 + 120 * (slot % 5); }

// This wraps negatives too: -1 gives ((-1 % 20) + 20) % 20 = 19.
int32_t WrapTune(int32_t value) { return ((value % kTuneCount) + kTuneCount) % kTuneCount; }

// The range check comes before the kindMet lookup, so empty slots (-1) and out-of-range kinds read
// as not met.
bool KindMet(int32_t kind) { return kind >= 0 && kind < kKinds && ProgressFlags.kindMet[kind] != 0; }

// Callers restore kBlendNone themselves after drawing the dimmed part.
void Dim(bool dimmed) { SetBlendMode(dimmed ? kBlendAlpha : kBlendNone, dimmed ? kDimAlpha : 0); }

}  // namespace

// The constructor registers the task itself, so nothing here holds the pointer.
void BuildFreePlayEditorScene(MapData* map) { new FreePlayMenuTask(map); }

// ---- Construction and the helpers the rows share ---------------------------------------------------

FreePlayMenuTask::FreePlayMenuTask(MapData* m) : Character(-1, 0, 0) {
  map = m;
  hitShape = 0;
  // Without a map, both pictures stay 0.
  picture = map != nullptr ? map->FindGraphic("select") : 0;
  alienPicture = map != nullptr ? map->FindGraphic("aliens") : 0;
  ResetGameState(kSceneToTitle);
  phase = EditorPhase::FadeIn;
  if (map != nullptr) {
    for (int i = 0; i < map->layerCount && i < 2; ++i) {
      // The first two layers start grey at 180. Layer 1 then pulses in Place, and EndUpdate resets
      // it.
      map->layers[i].tintR = map->layers[i].tintG = map->layers[i].tintB = 180;
    }
  }
  // These come back from RunState, which EndUpdate writes on every update, so returning to the
  // editor shows the last choices.
  character = RunState.freePlayCharacter;
  madness = RunState.freePlayMadness;
  tune = RunState.freePlayTune;
  ufo = RunState.freePlayUfo;
  for (int s = 0; s < kSlotCount; ++s) {
    const int32_t kind = PlacementSlots[s];
    // Any slot value that is not a kind 0 to 29 becomes -1, the empty slot.
    slots[s] = kind >= 0 && kind < kKinds ? kind : -1;
  }
  FormMadnessText();
  SetBgmTitle(static_cast<uint32_t>(tune));
  // Without a key-name file the names stay empty.
  LoadKeyNames(keyNames);
  if (map != nullptr) map->SetCamera(20, 30);
  // The result is not checked here. On failure the window title shows the error and alienText
  // keeps its previous contents.
  LoadAlienText();
  drawLayer = 13;
  // The task registers itself on update layer 8 only after every field is set.
  CharRegist(8);
}

// Any language other than 0 counts as English for the texts formed here.
bool FreePlayMenuTask::English() const { return Settings.language != 0; }

// The three list rows and the Start/Back row are always open. The four setting rows open by
// progress flags.
bool FreePlayMenuTask::RowOpen(int32_t r) {
  switch (r) {
    case EditorRow::Player: return ProgressFlags.freePlayUnlocked[1] != 0;
    case EditorRow::Madness: return ProgressFlags.arcadeReached != 0;
    case EditorRow::Ufo: return ProgressFlags.freePlayUnlocked[3] != 0;
    case EditorRow::Music: return ProgressFlags.tuneHeard[0] != 0;
    default: return true;
  }
}

int32_t FreePlayMenuTask::ListLength(int32_t r) {
  // The lengths are 30 aliens, 28 story stages and 30 arcade stages, for rows 0, 1 and 2.
  static constexpr int32_t kLengths[3] = {30, 28, 30};
  return r >= 0 && r < 3 ? kLengths[r] : 0;
}

bool FreePlayMenuTask::ListEntryAvailable(int32_t listRow, int32_t entry) const {
  switch (listRow) {
    case EditorRow::Aliens: return KindMet(entry);
    // Entry e is open when e is below the best stage reached. For example, bestStoryStage 3 opens
    // entries 0 to 2, which are stages 1 to 3.
    case EditorRow::StoryStages: return entry >= 0 && entry < 28 && entry < ProgressFlags.bestStoryStage;
    case EditorRow::ArcadeStages: return entry >= 0 && entry < 30 && entry < ProgressFlags.bestArcadeStage;
    default: return false;
  }
}

bool FreePlayMenuTask::LoadAlienText() {
  const FileHandle file = OpenDataFile(Settings.language == 1 ? "./data/text/fptxt_e.txt" : "./data/text/fptxt.txt", 0);
  // A missing file or one larger than kMaxAlienTextFileBytes is closed and reported. No kind's
  // text is read in that case.
  if (file == 0 || GetOpenDataFileSize(file) > kMaxAlienTextFileBytes) {
    if (file != 0) CloseDataFile(file);
    SetWindowTitle("Error : FreePlayMenuTask::LoadAlienText()");
    return false;
  }
  // Each kind has 10 lines in English and 8 in Japanese. DrawDataPanel reads exactly these counts.
  const int lines = Settings.language == 1 ? 10 : 8;
  // Each line takes its own slot whatever its length, so one long line never moves the ones after it;
  // lines missing at the end leave their slots empty.
  for (auto& entry : alienText) {
    for (int i = 0; i < lines; ++i) ReadDataLineCut(entry[i], sizeof entry[i], file);
    char separator[4];
    // A separator line follows each kind's lines. It is read and dropped.
    ReadDataLineCut(separator, sizeof separator, file);
  }
  CloseDataFile(file);
  return true;
}

// The `::` selects the free function of the same name, which writes into madnessText.
void FreePlayMenuTask::FormMadnessText() { ::FormMadnessText(madness, English(), madnessText, sizeof madnessText); }

void FreePlayMenuTask::SetBgmTitle(uint32_t index) {
  // Indexes 14 and above, and negative ones once cast to uint32_t, leave tuneTitle as it was.
  const char* title = index < 14 ? TuneTitle(static_cast<int32_t>(index)) : nullptr;
  if (title != nullptr) CopyCp932(title, tuneTitle, sizeof tuneTitle);
}

void FreePlayMenuTask::DescribeAlienChoice() {
  const bool english = English();
  switch (row) {
    case EditorRow::Aliens:
      // An out-of-range cursor gives nullptr, which copies as an empty line.
      CopyCp932(AlienChoiceText(listCursor, english), choiceText[0], sizeof choiceText[0]);
      CopyCp932(english ? ScreenText("You can place up to 15 aliens.")
                        : ScreenText("　エイリアンは合計15匹まで配置できます。"),
                choiceText[1], sizeof choiceText[1]);
      break;
    case EditorRow::StoryStages:
    case EditorRow::ArcadeStages: {
      const bool story = row == EditorRow::StoryStages;
      // The English formats are ASCII and used as they are. The Japanese ones are converted first.
      // The stage shown is listCursor + 1, so entry 0 reads as stage 1.
      const char* format = english
                               ? (story ? "Set to stage %d of the Story Mode." : "Set to stage %d of the Arcade Mode.")
                               : ScreenText(story ? "ストーリーモードの%d面と同じ配置にします。"
                                                  : "アーケードモードの%d面と同じ配置にします。");
      char line[160];
      std::snprintf(line, sizeof line, format, listCursor + 1);
      CopyCp932(line, choiceText[0], sizeof choiceText[0]);
      choiceText[1][0] = '\0';
      break;
    }
    default: break;
  }
}

void FreePlayMenuTask::UpdateKeyHelpLine() {
  char decide[24], cancel[24], pageLeft[24], pageRight[24];
  PromptKeyName(0, decide);
  PromptKeyName(1, cancel);
  PromptKeyName(2, pageLeft);
  PromptKeyName(3, pageRight);
  const KeyConfigGroup& k = KeyConfig;
  // A direction key still at its default shows an arrow glyph. Any other key shows its name, or ""
  // outside 0 to 255.
  const auto name = [this](int32_t code, int32_t defaultCode, const char* arrow) -> const char* {
    if (code == defaultCode) return ScreenText(arrow);
    return code >= 0 && code < 256 ? keyNames[code] : "";
  };
  KeyHelpLabels labels;
  labels.up = name(k.keyUp, kDefaultUp, "↑");
  labels.down = name(k.keyDown, kDefaultDown, "↓");
  labels.left = name(k.keyLeft, kDefaultLeft, "←");
  labels.right = name(k.keyRight, kDefaultRight, "→");
  labels.pageLeft = pageLeft;
  labels.pageRight = pageRight;
  labels.decide = decide;
  labels.cancel = cancel;

  KeyHelpContext context = KeyHelpContext::None;
  // Rows 0 to 2 are list rows. While placing, their help explains the placing keys instead.
  if (row <= EditorRow::ArcadeStages) {
    context = phase == EditorPhase::Place ? KeyHelpContext::Placing : KeyHelpContext::Lists;
  } else if (row == EditorRow::StartBack) {
    context = backSelected ? KeyHelpContext::Back : KeyHelpContext::Start;
  } else if (RowOpen(row)) {
    static constexpr KeyHelpContext kSettings[4] = {KeyHelpContext::Player, KeyHelpContext::Madness,
                                                    KeyHelpContext::Ufo, KeyHelpContext::Music};
    context = kSettings[row - EditorRow::Player];
  }
  // The arrows form needs all four direction keys at their defaults. Remapping any one of them
  // switches to named keys.
  const bool arrows =
      k.keyUp == kDefaultUp && k.keyDown == kDefaultDown && k.keyLeft == kDefaultLeft && k.keyRight == kDefaultRight;
  KeyHelpForm form = KeyHelpForm::DirectInputPad;
  if (PromptsNameKeys()) {
    form = arrows ? KeyHelpForm::KeyboardArrows : KeyHelpForm::KeyboardOther;
  } else if (InputState.padIsXInput) {
    form = KeyHelpForm::XInputPad;
  }
  BuildKeyHelpLine(context, form, Settings.language, labels, helpText, sizeof helpText);
  // Rebuilding the line also ends any warning, so the next move replaces the warning text and
  // stops the red blink.
  warning = 0;
}

void FreePlayMenuTask::ExplodeAtSlot(int slot) {
  // The explosion sits 20 right of and 30 below the slot's cell corner, shifted by ViewOffset.
  new ExplodeEffectTask(ViewOffset.x + 760 - 120 * (slot / 5), ViewOffset.y + 70 + 120 * (slot % 5));
}

void FreePlayMenuTask::CopyStoryStage(uint32_t stage) {
  // The stage table writes the placement slots; the editor's own slots take them over (and every update
  // writes them back).
  SetStoryLineup(stage <= 28 ? static_cast<int>(stage) : 0);
  // Every slot is copied, empty ones included, so a copy replaces the whole grid.
  for (int s = 0; s < kSlotCount; ++s) slots[s] = PlacementSlots[s];
  for (int s = 0; s < kSlotCount; ++s) {
    if (slots[s] >= 0) ExplodeAtSlot(s);
  }
}

void FreePlayMenuTask::CopyArcadeStage(uint32_t stage) {
  // The same as the story copy, with up to 30 stages.
  SetArcadeLineup(stage <= 30 ? static_cast<int>(stage) : 0);
  for (int s = 0; s < kSlotCount; ++s) slots[s] = PlacementSlots[s];
  for (int s = 0; s < kSlotCount; ++s) {
    if (slots[s] >= 0) ExplodeAtSlot(s);
  }
}

// ---- Update -----------------------------------------------------------------------------------------

void FreePlayMenuTask::Update() {
  switch (phase) {
    case EditorPhase::FadeIn:
      // Only the first FadeIn update starts the tune and forms the help and choice texts. After
      // that, fade falls 15 per update until it reaches 0.
      if (frame == 0) {
        PlayTune(kEditorTune, 1);
        UpdateKeyHelpLine();
        DescribeAlienChoice();
      }
      fade -= 15;
      if (fade <= 0) {
        fade = 0;
        frame = 0;
        phase = EditorPhase::Edit;
      }
      break;
    case EditorPhase::Edit: UpdateEdit(); break;
    case EditorPhase::Place: UpdatePlace(); break;
    case EditorPhase::LeaveToTitle: FadeOut(kSceneToTitle); break;
    case EditorPhase::StartStage: FadeOut(kSceneLoadMap); break;
    default: break;
  }
  // EndUpdate runs in every phase, the fades included, so the settings are written back on every
  // update.
  EndUpdate();
}

void FreePlayMenuTask::UpdateEdit() {
  MoveRow();
  // Right is tested first, so pressing both counts as right.
  const bool right = NewlyPressed(InputBits::Right);
  if (right || NewlyPressed(InputBits::Left)) {
    ChangeValue(right);
    UpdateKeyHelpLine();
    if (row <= EditorRow::ArcadeStages) DescribeAlienChoice();
  }
  // Paging runs before the clamp, and the clamp runs before Decide, so Decide always sees a cursor
  // inside the list.
  PageList();
  KeepListCursorInRange();
  if (DecidePressed()) Decide();
}

void FreePlayMenuTask::MoveRow() {
  const int32_t before = row;
  if (NewlyPressed(InputBits::Down)) {
    // Rows wrap: Down from 7 gives 0, and Up from 0 gives 7.
    row = (row + 1) % 8;
  } else if (NewlyPressed(InputBits::Up)) {
    row = (row + 7) % 8;
  } else {
    return;
  }
  // Entering a setting row resets listCursor and plays Dig. Entering the lists from outside
  // (Aliens from StartBack, or ArcadeStages from Player) puts the cursor on the first visible
  // entry. Moving between list rows keeps the cursor and plays Fall.
  if (row >= EditorRow::Player) {
    listCursor = 0;
    PlaySe(SoundEffect::Dig);
  } else if ((row == EditorRow::Aliens && before == EditorRow::StartBack) ||
             (row == EditorRow::ArcadeStages && before == EditorRow::Player)) {
    listCursor = scrollTop;
    PlaySe(SoundEffect::Dig);
  } else {
    PlaySe(SoundEffect::Fall);
  }
  // This resets to Start, so the Start/Back row always opens on Start.
  backSelected = 0;
  UpdateKeyHelpLine();
  if (row <= EditorRow::ArcadeStages) DescribeAlienChoice();
}

void FreePlayMenuTask::ChangeValue(bool right) {
  if (row <= EditorRow::ArcadeStages) {
    const int32_t length = ListLength(row);
    if (right) {
      // At the last entry, right clamps the cursor and plays no sound. Passing the last visible
      // entry scrolls the view by one: with scrollTop 0, cursor 8 gives scrollTop 1.
      if (++listCursor > length - 1) {
        listCursor = length - 1;
      } else {
        PlaySe(SoundEffect::Fall);
      }
      if (listCursor > scrollTop + kVisibleEntries - 1) ++scrollTop;
    } else {
      if (--listCursor < 0) {
        listCursor = 0;
      } else {
        PlaySe(SoundEffect::Fall);
      }
      if (listCursor < scrollTop) --scrollTop;
    }
    return;
  }
  if (row == EditorRow::StartBack) {
    // Left and right both toggle between Start and Back.
    backSelected = backSelected ? 0 : 1;
    PlaySe(SoundEffect::Dig);
    return;
  }
  if (!RowOpen(row)) return;
  switch (row) {
    // Either direction flips the character between 0 and 1.
    case EditorRow::Player: character = (character + 1) % 2; break;
    case EditorRow::Madness:
      madness += right ? 1 : -1;
      // The value wraps both ways: 15 + 1 gives 0, and 0 - 1 gives 15.
      if (madness > 15) madness = 0;
      if (madness < 0) madness = 15;
      FormMadnessText();
      break;
    case EditorRow::Ufo: ufo = ufo ? 0 : 1; break;
    case EditorRow::Music: {
      // At most one round of the 20 indexes: with no tune heard the choice comes back where it was.
      const int32_t step = right ? 1 : -1;
      for (int tries = 0; tries < kTuneCount; ++tries) {
        // This skips unheard indexes. For example, from 13 going right with 14 to 19 unheard and 0
        // heard, the choice lands on 0.
        tune = WrapTune(tune + step);
        if (ProgressFlags.tuneHeard[tune] != 0) break;
      }
      SetBgmTitle(static_cast<uint32_t>(tune));
      break;
    }
    default: break;
  }
  PlaySe(SoundEffect::Fall);
}

void FreePlayMenuTask::PageList() {
  const bool pageLeft = PagePressed(false);
  // Page-left wins when both are pressed. Both are read before the row check.
  const bool pageRight = !pageLeft && PagePressed(true);
  if (row > EditorRow::ArcadeStages) return;
  const int32_t length = ListLength(row);
  if (pageLeft && listCursor > 0) {
    // Both values step back a page, clamped at 0.
    scrollTop = scrollTop - kVisibleEntries < 0 ? 0 : scrollTop - kVisibleEntries;
    listCursor = listCursor - kVisibleEntries < 0 ? 0 : listCursor - kVisibleEntries;
  } else if (pageRight && listCursor < length - 1) {
    scrollTop += kVisibleEntries;
    listCursor += kVisibleEntries;
    if (listCursor > length - 1) listCursor = length - 1;
    // For example, with length 28, scrollTop 16 and cursor 18, a page right gives cursor 26 and
    // scrollTop 24. Since 24 ≥ 21, scrollTop becomes 20, showing entries 20 to 27, the last page.
    if (scrollTop >= length - 7) scrollTop = length - kVisibleEntries;
  } else {
    return;
  }
  PlaySe(SoundEffect::Fall);
  UpdateKeyHelpLine();
  DescribeAlienChoice();
}

void FreePlayMenuTask::KeepListCursorInRange() {
  if (row > EditorRow::ArcadeStages) return;
  const int32_t length = ListLength(row);
  // Moving from Aliens (cursor 29) to StoryStages (28 entries) sets the cursor to 27. MoveRow
  // formed the choice text with 29, so the text is formed again here.
  if (listCursor >= length) {
    listCursor = length - 1;
    DescribeAlienChoice();
  } else if (listCursor < 0) {
    listCursor = 0;
    DescribeAlienChoice();
  }
  // The view follows the cursor so it always lies within the eight entries shown.
  if (listCursor < scrollTop) {
    scrollTop = listCursor;
  } else if (listCursor > scrollTop + kVisibleEntries - 1) {
    scrollTop = listCursor - (kVisibleEntries - 1);
  }
}

void FreePlayMenuTask::Decide() {
  switch (row) {
    case EditorRow::Aliens:
      // Only a met kind can be placed. listCursor then stays the kind that Place puts down.
      if (KindMet(listCursor)) {
        frame = 0;
        phase = EditorPhase::Place;
        PlaySe(SoundEffect::Defeat);
      } else {
        PlaySe(SoundEffect::NoShot);
      }
      break;
    case EditorRow::StoryStages:
    case EditorRow::ArcadeStages:
      if (ListEntryAvailable(row, listCursor)) {
        PlaySe(SoundEffect::Appear);
        if (row == EditorRow::StoryStages) {
          // Entry 0 is stage 1.
          CopyStoryStage(static_cast<uint32_t>(listCursor + 1));
        } else {
          CopyArcadeStage(static_cast<uint32_t>(listCursor + 1));
        }
      } else {
        PlaySe(SoundEffect::NoShot);
      }
      break;
    case EditorRow::Music: {
      // Indexes that name no tune play nothing.
      char path[32] = {};
      GetTunePath(tune, path);
      if (path[0] != '\0') PlayTune(path, 1);
      break;
    }
    case EditorRow::StartBack:
      if (backSelected) {
        PlaySe(SoundEffect::Defeat);
        FadeOutTune(250);
        frame = 0;
        phase = EditorPhase::LeaveToTitle;
      } else {
        bool any = false;
        // Start is refused while every slot is -1. The warning and its blink count start from
        // zero.
        for (int32_t kind : slots) any = any || kind >= 0;
        if (!any) {
          PlaySe(SoundEffect::NoShot);
          warning = 1;
          warningFrames = 0;
        } else {
          PlaySe(SoundEffect::Defeat);
          frame = 0;
          phase = EditorPhase::StartStage;
        }
      }
      break;
    default: break;
  }
  // The warning text takes the help bar. Rebuilding the line would clear the warning, so that is
  // done only without one.
  if (warning == 1) {
    CopyCp932(English() ? "You need to place at least one alien." : ScreenText("エイリアンを１匹以上配置してください"),
              helpText, sizeof helpText);
  } else {
    UpdateKeyHelpLine();
  }
}

void FreePlayMenuTask::UpdatePlace() {
  if (NewlyPressed(InputBits::Up)) {
    // The cursor moves within its column of 5 (slot % 5) and stops at the ends, never wrapping
    // into the next column.
    if (slotCursor % 5 != 0) {
      --slotCursor;
      PlaySe(SoundEffect::Fall);
    }
  } else if (NewlyPressed(InputBits::Down)) {
    if (slotCursor % 5 != 4) {
      ++slotCursor;
      PlaySe(SoundEffect::Fall);
    }
  }
  if (NewlyPressed(InputBits::Right)) {
    // Column 0 is the rightmost, so right subtracts 5 and left adds 5, both within columns 0 to 2.
    if (slotCursor >= 5) {
      slotCursor -= 5;
      PlaySe(SoundEffect::Fall);
    }
  } else if (NewlyPressed(InputBits::Left)) {
    if (slotCursor < 10) {
      slotCursor += 5;
      PlaySe(SoundEffect::Fall);
    }
  }
  if (CancelPressed()) {
    frame = 0;
    phase = EditorPhase::Edit;
    PlaySe(SoundEffect::Fall);
    UpdateKeyHelpLine();
  }
  if (DecidePressed()) {
    // Deciding on a slot that already holds this kind empties it. An empty slot, or one holding
    // another kind, takes the kind and explodes.
    if (slots[slotCursor] == listCursor) {
      slots[slotCursor] = -1;
      PlaySe(SoundEffect::Fall);
    } else {
      slots[slotCursor] = listCursor;
      PlaySe(SoundEffect::Appear);
      ExplodeAtSlot(slotCursor);
    }
  }
  // Layer 1's red moves 3 per update between 180 and 255, turning at each end. EndUpdate copies
  // red into green and blue, so the layer pulses grey.
  if (map != nullptr && map->layerCount >= 2) {
    LayerData& layer = map->layers[1];
    int tint = layer.tintR;
    if (pulseUp) {
      tint += 3;
      if (tint >= 255) {
        tint = 255;
        pulseUp = 0;
      }
    } else {
      tint -= 3;
      if (tint < 180) {
        tint = 180;
        pulseUp = 1;
      }
    }
    layer.tintR = static_cast<uint8_t>(tint);
  }
}

void FreePlayMenuTask::FadeOut(int32_t request) {
  // The fade climbs 15 per update. At 255 the task ends and hands the scene loop its request.
  fade += 15;
  if (fade >= 255) {
    fade = 255;
    dead = 1;
    SceneRequest = request;
  }
}

void FreePlayMenuTask::EndUpdate() {
  const int32_t t = frame;
  // The list rows share y 40. Rows 3 to 6 sit at 170 + 50 × row, and row 7 lands on the buttons at
  // 520. Back moves the cursor to x 265.
  cursorY = row <= EditorRow::ArcadeStages ? 40 : 170 + 50 * row;
  cursorX = row == EditorRow::StartBack && backSelected ? 265 : 35;
  iconCellX = MenuIconCellX(t);
  // The corners open 3 to 6 pixels, changing every 5 frames. The arrows and scroll arrows swap
  // cells every 8 and 12 frames.
  cornerOffset = 3 + (t / 5) % 4;
  arrowCellX = 160 + 40 * ((t / 8) % 2);
  scrollArrowCellX = 20 + 60 * ((t / 12) % 2);
  static constexpr int32_t kWalkRows[4] = {0, 50, 100, 50};
  // The walk cycle's source rows go 0, 50, 100, 50, ten frames each.
  walkRow = kWalkRows[(t / 10) % 4];
  if (map != nullptr && map->layerCount >= 2) {
    LayerData& layer = map->layers[1];
    // Outside Place and StartStage, the pulse is reset to 180. Green and blue always follow red.
    if (phase == EditorPhase::FadeIn || phase == EditorPhase::Edit || phase == EditorPhase::LeaveToTitle) {
      layer.tintR = 180;
    }
    layer.tintG = layer.tintB = layer.tintR;
  }
  // The stage and the next visit read the settings from here.
  RunState.freePlayCharacter = character;
  RunState.freePlayMadness = madness;
  RunState.freePlayTune = tune;
  RunState.freePlayUfo = ufo;
  // The slots are written back every update. The stage placement reads them from PlacementSlots.
  for (int s = 0; s < kSlotCount; ++s) PlacementSlots[s] = slots[s];
  // warningFrames counts up only while a warning stands, and it is 0 otherwise.
  warningFrames = warning > 0 ? warningFrames + 1 : 0;
  ++frame;
  DrawRegist();
}

// ---- Draw -------------------------------------------------------------------------------------------

void FreePlayMenuTask::DrawAlienCell(int32_t kind, int srcY, int x, int y) {
  if (kind < 0 || kind >= kKinds) return;
  // The rainbow alien runs through its six colours.
  const int32_t cell = kind == 29 ? 29 + (frame / 5) % 6 : kind;
  BlitGraphicRect(x, y, 40 * cell, srcY, 40, 50, alienPicture, 1, 0, 0);
}

void FreePlayMenuTask::DrawCorners(int boxX, int boxY) {
  const int c = cornerOffset;
  // Each 20 × 20 corner sits outside a 40 × 40 box, pushed out by cornerOffset.
  BlitGraphicRect(boxX - c, boxY - c, 120, 160, 20, 20, picture, 1, 0, 0);
  BlitGraphicRect(boxX + 20 + c, boxY - c, 140, 160, 20, 20, picture, 1, 0, 0);
  BlitGraphicRect(boxX - c, boxY + 20 + c, 120, 180, 20, 20, picture, 1, 0, 0);
  BlitGraphicRect(boxX + 20 + c, boxY + 20 + c, 140, 180, 20, 20, picture, 1, 0, 0);
}

void FreePlayMenuTask::Draw() {
  DrawBitmapText("FREE PLAY MODE", 260, 13, 1);
  DrawAlienPanel();
  DrawSettingRows();
  DrawButtons();
  DrawHelpBar();
  DrawPlacedAliens();
  if (phase == EditorPhase::Edit) {
    DrawMenuCursor(cursorX, cursorY, iconCellX);
    // On the Start/Back row, a second cursor is drawn 160 pixels to the right.
    if (row == EditorRow::StartBack) DrawMenuCursor(cursorX + 160, cursorY, iconCellX);
    if (row <= EditorRow::ArcadeStages) {
      // The corners frame the current entry: x is 55 + 50 × (listCursor - scrollTop), and y is 90
      // + 50 × row.
      DrawCorners(55 + 50 * (listCursor - scrollTop), 90 + 50 * row);
      // A left arrow shows while entries lie before the view. The right one, drawn flipped, shows
      // until scrollTop reaches 22.
      if (scrollTop > 0) BlitGraphicRect(10, 130, scrollArrowCellX, 100, 40, 60, picture, 1, 0, 0);
      if (scrollTop < 22) BlitGraphicRect(450, 130, scrollArrowCellX, 100, 40, 60, picture, 1, 1, 0);
    }
  } else if (phase == EditorPhase::Place) {
    // The kind being placed blinks, shown for 20 of every 30 frames.
    if (frame % 30 < 20) DrawAlienCell(listCursor, 50, SlotScreenX(slotCursor), SlotScreenY(slotCursor));
    DrawCorners(SlotScreenX(slotCursor), 50 + 120 * (slotCursor % 5));
    DrawDataPanel();
  }
  // The fade overlay is drawn last, over everything else.
  DrawBlackOverlay(fade);
}

void FreePlayMenuTask::DrawAlienPanel() {
  DrawFrameBox(40, 310, 20, 480, 1, 0);
  DrawFrameBox(40, 310, 20, 480, 0, 0);
  // In Place and StartStage only the frame is drawn. The data panel covers this area while
  // placing.
  if (phase != EditorPhase::FadeIn && phase != EditorPhase::Edit && phase != EditorPhase::LeaveToTitle) return;
  SetBlendMode(kBlendSubtract, 120);
  PaintFilledRectangle(50, 80, 450, 240, MakeColor(90, 90, 90));
  SetBlendMode(kBlendNone, 0);
  // Off the list rows the whole panel stands back.
  Dim(row >= EditorRow::Player);
  DrawMenuText(80, 49, English() ? "Alien placement" : ScreenText("エイリアン配置"));
  if (row <= EditorRow::ArcadeStages) {
    // A locked entry shows kClosed instead of its choice text.
    if (ListEntryAvailable(row, listCursor)) {
      DrawSmallText(50, 250, choiceText[0]);
      DrawSmallText(50, 275, choiceText[1]);
    } else {
      DrawSmallText(50, 250, ScreenText(kClosed));
    }
  }
  DrawListEntries();
  // Dim may have left alpha blending on, so it is reset for the next part.
  SetBlendMode(kBlendNone, 0);
}

void FreePlayMenuTask::DrawListEntries() {
  // Eight columns from scrollTop are drawn. Alien cells exist only below 30, and unmet kinds get a
  // closed tile.
  for (int i = scrollTop; i < scrollTop + kVisibleEntries; ++i) {
    const int x = 55 + 50 * (i - scrollTop);
    if (i < 30) {
      if (KindMet(i)) {
        DrawAlienCell(i, 50, x, 80);
      } else {
        BlitGraphicRect(x, 90, 80, 160, 40, 40, picture, 1, 0, 0);
      }
    }
    struct StageList {
      int32_t row, count, y;
      int tileX;
      const char* mark;
    };
    static constexpr StageList kStageLists[2] = {{EditorRow::StoryStages, 28, 140, 0, "ST"},
                                                 {EditorRow::ArcadeStages, 30, 190, 40, "AC"}};
    for (const StageList& list : kStageLists) {
      // The story list has 28 entries, so its columns 28 and 29 stay blank.
      if (i >= list.count) continue;
      if (ListEntryAvailable(list.row, i)) {
        BlitGraphicRect(x, list.y, list.tileX, 160, 40, 40, picture, 1, 0, 0);
        DrawBitmapText(list.mark, x + 10, list.y + 5, 0);
        // The stage number is drawn as two zero-filled digits, so entry 4 shows "05".
        DrawBitmapNumber(i + 1, 2, x + 1, list.y + 15, 1, '0');
      } else {
        BlitGraphicRect(x, list.y, 80, 160, 40, 40, picture, 1, 0, 0);
      }
    }
  }
}

void FreePlayMenuTask::DrawSettingRows() {
  const bool english = English();
  for (int32_t r = EditorRow::Player; r <= EditorRow::Music; ++r) {
    const int y = 170 + 50 * r;
    DrawFrameBox(y, y + 40, 20, 480, 1, 0);
    DrawFrameBox(y, y + 40, 20, 480, 0, 0);
    Dim(row != r);
    // A locked row shows kClosed. The blend is reset before continuing, since Dim may have set it.
    if (!RowOpen(r)) {
      DrawMenuText(80, y + 9, ScreenText(kClosed));
      SetBlendMode(kBlendNone, 0);
      continue;
    }
    const char* label = nullptr;
    const char* value = nullptr;
    switch (r) {
      case EditorRow::Player:
        label = english ? "Player" : ScreenText("プレイヤー：");
        // Character 1 is shown as Kebiishi, and any other value as Kyou.
        value = character == 1 ? (english ? "Kebiishi" : ScreenText("検非違使"))
                               : (english ? "Kyou" : ScreenText("キョウ"));
        break;
      case EditorRow::Madness:
        label = english ? "Madness" : ScreenText("敵発狂設定：");
        value = madnessText;
        break;
      case EditorRow::Ufo:
        label = ScreenText(english ? "ＵＦＯ" : "ＵＦＯ出現：");
        value = ufo ? (english ? "ON" : ScreenText("あり")) : (english ? "OFF" : ScreenText("なし"));
        break;
      default:
        label = ScreenText(english ? "ＢＧＭ" : "ＢＧＭ　　：");
        value = tuneTitle;
        break;
    }
    DrawMenuText(80, y + 9, label);
    DrawFontTextCentered(y + 9, value, 0, kFontTextBufferSize - 1, -65, 0);
    // Only the selected row shows its arrows, the right-hand one drawn flipped.
    if (row == r) {
      BlitGraphicRect(190, y, arrowCellX, 160, 40, 40, picture, 1, 0, 0);
      BlitGraphicRect(440, y, arrowCellX, 160, 40, 40, picture, 1, 1, 0);
    }
    SetBlendMode(kBlendNone, 0);
  }
}

void FreePlayMenuTask::DrawButtons() {
  const bool english = English();
  DrawFrameBox(520, 560, 20, 250, 1, 0);
  DrawFrameBox(520, 560, 20, 250, 0, 0);
  // Start stands out only on row 7 with Start chosen, and Back only with Back chosen. Each is
  // dimmed otherwise.
  Dim(!(row == EditorRow::StartBack && !backSelected));
  DrawFontTextCentered(529, english ? "Start" : ScreenText("プレイ開始"), 0, kFontTextBufferSize - 1, -268, 0);
  SetBlendMode(kBlendNone, 0);
  DrawFrameBox(520, 560, 250, 480, 1, 0);
  DrawFrameBox(520, 560, 250, 480, 0, 0);
  Dim(!(row == EditorRow::StartBack && backSelected));
  DrawFontTextCentered(529, english ? "Back" : ScreenText("戻る"), 0, kFontTextBufferSize - 1, -35, 0);
  SetBlendMode(kBlendNone, 0);
}

void FreePlayMenuTask::DrawHelpBar() {
  // A fresh warning blinks the bar red for 40 frames.
  const bool red = warning != 0 && warningFrames < 40 && warningFrames % 12 < 6;
  SetBlendMode(kBlendAlpha, 120);
  PaintFilledRectangle(0, 570, 800, 600, red ? MakeColor(128, 12, 6) : MakeColor(6, 12, 128));
  SetBlendMode(kBlendNone, 0);
  DrawSmallTextCentered(577, helpText);
}

void FreePlayMenuTask::DrawPlacedAliens() {
  // Empty slots (-1) are skipped by DrawAlienCell's range check.
  for (int s = 0; s < kSlotCount; ++s) DrawAlienCell(slots[s], walkRow, SlotScreenX(s), SlotScreenY(s));
}

void FreePlayMenuTask::DrawDataPanel() {
  const int32_t kind = listCursor;
  if (kind < 0 || kind >= kKinds) return;
  const bool english = English();
  const int32_t cell = kind == 29 ? 29 + (frame / 5) % 6 : kind;
  // The kind under the list cursor is drawn at double size. It sits higher in English to make room
  // for the labelled lines.
  BlitGraphicRectRotated(90, english ? 100 : 130, 40 * cell, walkRow, 40, 50, 2.0, 0, alienPicture, 1, 0, 0);
  const auto& lines = alienText[kind];
  if (english) {
    // English shows four labelled lines and then six more. Japanese shows a heading, four lines
    // and four more. These are the 10 and 8 lines LoadAlienText reads.
    static constexpr const char* kLabels[4] = {"Name", "Attack", "Move", "Note"};
    for (int i = 0; i < 4; ++i) {
      DrawSmallText(140, 64 + 23 * i, kLabels[i]);
      DrawSmallText(200, 64 + 23 * i, lines[i]);
    }
    for (int i = 4; i < 10; ++i) DrawSmallText(50, 160 + 23 * (i - 4), lines[i]);
  } else {
    DrawFontTextCentered(55, ScreenText("――― ALIEN'S DATA ―――"), 0, kFontTextBufferSize - 1, -150, 0);
    for (int i = 0; i < 4; ++i) DrawSmallText(140, 92 + 25 * i, lines[i]);
    for (int i = 4; i < 8; ++i) DrawSmallText(50, 200 + 25 * (i - 4), lines[i]);
  }
}
