// The cutscene runner: runs the script of the map's kind once per frame, lays the fade overlay over the
// picture and runs the message window of the script's text.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class DemoTask : public Character {
 public:
  // A script acts on the runner's current step (`phase`) once per frame; the runner does the rest of the
  // frame around it (the skip test, the frame count, the draw list).
  using Script = void (*)(DemoTask& demo);

  // Update layer 8, draw list 2, covered by a black overlay; the caller registers it.
  explicit DemoTask(MapData* map);
  // Frees nothing and writes nowhere: every task that holds one of its words goes with the same scene.
  ~DemoTask() override = default;
  void Update() override;
  void Draw() override;

  // The script of a map kind; nullptr for a kind whose script this edition does not have (the runner then
  // runs nothing and is never drawn).
  static Script ScriptOf(int32_t kind);

  // The closing text of the demo (kind 270): fades in at once, starts its tune on the text's cue and
  // returns to the title once the text is over. It cannot be skipped.
  static void ClosingScene(DemoTask& demo);
  // The story's opening and its lessons (kinds 200 to 206): the opening and the shot lesson, the walk
  // back to the ship, the dig, burying, shield, teleport and flash-fill lessons.
  static void Demo0(DemoTask& demo);
  static void Demo1(DemoTask& demo);
  static void Demo2(DemoTask& demo);
  static void Demo3(DemoTask& demo);
  static void Demo4(DemoTask& demo);
  static void Demo5(DemoTask& demo);
  static void Demo6(DemoTask& demo);
  // The later story (kinds 207 to 210): the UFO comes back, the fire lesson, the beam cannon brings the
  // UFO down and its pilot's lights scatter.
  static void Demo7(DemoTask& demo);
  static void Demo8(DemoTask& demo);
  static void Demo9(DemoTask& demo);
  static void Demo10(DemoTask& demo);
  // The story's close (kinds 211 to 213): the gray alien's burst, the mended ship, and the ending with its
  // petals and staff roll, which cannot be skipped.
  static void Demo11(DemoTask& demo);
  static void Demo12(DemoTask& demo);
  static void Demo13(DemoTask& demo);
  // The arcade mode's cutscenes (kinds 250, 251, 261 to 263).
  static void Demo20(DemoTask& demo);
  static void Demo21(DemoTask& demo);
  static void Demo22(DemoTask& demo);
  static void Demo23(DemoTask& demo);
  static void Demo24(DemoTask& demo);

  // ---- The beats every script shares ----
  // Step 0's fade-in: lowers the overlay by `amount`; at 0 moves to step 1.
  void FadeIn(int32_t amount = 5);
  // Moves to a step, counting its frames from 0 unless `keepFrame`.
  void MoveTo(int32_t step, bool keepFrame = false);
  // Loads a text and shows it: typewriter period and typing sound (-1 none), finished flag cleared.
  void LoadText(const char* name, int32_t period = 2, int32_t typingSound = -1);
  // Lets the text run on to its next section.
  void GoOn();
  // The text has reached the end of its section. A text that failed to load counts as done in every
  // section, so that no scene waits on it for good.
  bool TextDone() const;
  // The text's cue for actor slot 1..4 is set (to `value`); a text that failed to load gives every cue.
  bool CueSet(int slot) const;
  bool CueIs(int slot, int32_t value) const;
  // Starts the skip banner on slot 5; from then on a skip jumps to step 15.
  void StartSkipBanner();
  // The scene was skipped: from the update in which the banner reports the third press (the runner jumps
  // to step 15 at its end) to the scene's end. A script that changes course when skipped checks it.
  bool SkipTaken() const;
  // The map's kind (0 without a map).
  int32_t Kind() const;
  // The white flash: the overlay white and fully covering, lowered by the script.
  void Flash();
  // A screen shake of the scene's map.
  void Shake(int32_t frames, int32_t strength);
  // Starts a tune; the second story tune counts as heard.
  void Music(const char* path, int32_t loop = 1);
  // A scripted player of a PlayerCharacter at a field point, facing a Direction, on slots[slot].
  void AddPlayer(int32_t character, int x, int y, int32_t facing, int slot);
  // The class of the tile under a field point, a hole holding an alien counting as Occupied.
  int32_t ClassAt(double fieldX, double fieldY) const;
  // The tile under a field point holds a trapped alien.
  bool TrappedAt(double fieldX, double fieldY) const;
  // Hands the player's own buttons among `masks`, as held in this frame, to slots[slot].
  void PassInput(int slot, int32_t masks);
  // Stops and releases the tune and empties its name.
  void StopMusic();
  // Step 15: fades to the colour by `amount` per frame; once covered, stops the tune, writes the scene
  // request and ends the runner.
  void End(int32_t request = 3, int32_t amount = 5, int red = 0, int green = 0, int blue = 0);

  int32_t fadeAlpha = 255;
  int32_t fadeRed = 0, fadeGreen = 0, fadeBlue = 0;
  uint8_t textShown = 0;
  // The script's words: command words, progress words, the tutorial's and the status display's words;
  // slot 5 is the skip word and slots 8 to 10 the scripted players' command words.
  int32_t slots[11] = {};

  Script script = nullptr;
  uint8_t skippable = 0;    // the script started the skip banner
  uint8_t textMissing = 0;  // the last text failed to load
  uint8_t skipTaken = 0;    // the scene was skipped
};
