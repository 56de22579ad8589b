// The free-play editor, the scene of the editor map: up to 15 aliens of kinds already met placed in the
// slots one by one or copied from a story or arcade stage reached, the player character, madness, the
// fire UFO and the music; Start plays the free-play stage the editor map names, Back returns to the title.
#pragma once

#include <cstdint>

#include "framework/Character.h"

namespace EditorPhase {
enum : int32_t { FadeIn = 0, Edit = 1, LeaveToTitle = 2, Place = 3, StartStage = 4 };
}  // namespace EditorPhase

namespace EditorRow {
enum : int32_t {
  Aliens = 0,
  StoryStages = 1,
  ArcadeStages = 2,
  Player = 3,
  Madness = 4,
  Ufo = 5,
  Music = 6,
  StartBack = 7
};
}  // namespace EditorRow

class FreePlayMenuTask : public Character {
 public:
  // Built by the scene loop on the editor map (at least two tile layers; pictures "select" and "aliens").
  // Starts a fresh run, dims the map, takes the settings the run state holds, reads the key names and the
  // alien descriptions, and registers in update layer 8, draw list 13.
  explicit FreePlayMenuTask(MapData* map);
  ~FreePlayMenuTask() override = default;
  void Draw() override;
  void Update() override;

  void DescribeAlienChoice();
  void UpdateKeyHelpLine();
  void SetBgmTitle(uint32_t index);
  void CopyStoryStage(uint32_t stage);
  void CopyArcadeStage(uint32_t stage);
  // The largest description file taken: 30 entries of at most 10 lines of 63 bytes and a separator of 3,
  // each with a line break, come to 19,650 bytes; twice that leaves room for lines a little too long, which
  // are cut when read. A larger file is no description file and reads as a missing one.
  static constexpr int64_t kMaxAlienTextFileBytes = 2 * 30 * (10 * (63 + 2) + (3 + 2));
  // Reads the descriptions of the language; false (with the error in the window title) when the file
  // cannot be opened or is larger than the bound above.
  bool LoadAlienText();

  // Whether a setting row (3 to 6) offers its choice yet; the other rows are always open.
  static bool RowOpen(int32_t row);
  // Entries of the list of a list row (30, 28, 30); 0 for other rows.
  static int32_t ListLength(int32_t row);

  int32_t alienPicture = 0;
  int32_t scrollTop = 0;
  int32_t row = EditorRow::Aliens;
  int32_t listCursor = 0;
  int32_t cursorX = 35, cursorY = 0;
  int32_t iconCellX = 60;
  int32_t cornerOffset = 3;
  int32_t listLength[3] = {30, 28, 30};
  int32_t fade = 255;
  uint8_t backSelected = 0;
  int32_t walkRow = 0;
  int32_t slotCursor = 0;
  int32_t slots[15] = {};
  uint8_t pulseUp = 0;
  int32_t warning = 0;
  int32_t warningFrames = 0;
  int32_t character = 0;
  int32_t madness = 1;
  int32_t tune = 0;
  uint8_t ufo = 0;
  int32_t arrowCellX = 160;
  int32_t scrollArrowCellX = 20;
  char madnessText[32] = {};
  char tuneTitle[64] = {};
  char helpText[256] = {};
  char keyNames[256][12] = {};
  char choiceText[2][128] = {};
  char alienText[30][12][64] = {};

 private:
  void UpdateEdit();
  void MoveRow();
  void ChangeValue(bool right);
  void PageList();
  void KeepListCursorInRange();
  void Decide();
  void UpdatePlace();
  void FadeOut(int32_t request);
  void EndUpdate();
  void FormMadnessText();
  void ExplodeAtSlot(int slot);
  bool ListEntryAvailable(int32_t listRow, int32_t entry) const;
  bool English() const;

  void DrawAlienPanel();
  void DrawListEntries();
  void DrawSettingRows();
  void DrawButtons();
  void DrawHelpBar();
  void DrawPlacedAliens();
  void DrawCorners(int boxX, int boxY);
  void DrawDataPanel();
  void DrawAlienCell(int32_t kind, int srcY, int x, int y);
};
