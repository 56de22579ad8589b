// The free-play editor's own texts: the choice line of each alien kind, the madness setting, the tune
// titles and the key-help line of the help bar. All results are code page 932.
#pragma once

#include <cstddef>
#include <cstdint>

// The first choice line for an alien kind (list index 0..29): "Place [ name ]." or its Japanese; nullptr
// outside the list.
const char* AlienChoiceText(int32_t kind, bool english);

// The madness setting 0..15 as the editor shows it, into a buffer of `size` bytes.
void FormMadnessText(int32_t madness, bool english, char* out, size_t size);

// The title of tune index 0..13 (the same in both languages); nullptr for any other index.
const char* TuneTitle(int32_t index);

// Copies `text` into a buffer of `size` bytes, cutting it at size - 1 bytes but never inside a two-byte
// cp932 character.
void CopyCp932(const char* text, char* out, size_t size);

// What the help bar explains, by the editor's row and phase.
enum class KeyHelpContext { None, Lists, Placing, Player, Madness, Ufo, Music, Back, Start };
// How the player plays: the keyboard with the arrow keys or other direction keys, or a pad.
enum class KeyHelpForm { KeyboardArrows, KeyboardOther, XInputPad, DirectInputPad };

// The names a help line may quote (cp932).
struct KeyHelpLabels {
  const char* up = "";
  const char* down = "";
  const char* left = "";
  const char* right = "";
  const char* pageLeft = "";
  const char* pageRight = "";
  const char* decide = "";
  const char* cancel = "";
};

// The help line of a context and form in a language (0 Japanese, 1 English; any other language and the
// None context give an empty line), into a buffer of `size` bytes.
void BuildKeyHelpLine(KeyHelpContext context, KeyHelpForm form, int32_t language, const KeyHelpLabels& labels,
                      char* out, size_t size);
