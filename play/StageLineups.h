// The aliens of a stage: the fixed story and arcade line-ups and the random line-up within a difficulty
// budget, written into the placement slots.
#pragma once

// Row n (1..28) of the story table into the slots; any other n leaves them all empty.
void SetStoryLineup(int stage);
// Row n (1..30) of the arcade table (n = map kind - 100); any other n leaves them all empty.
void SetArcadeLineup(int stage);
// Fills the slots for a random-mode stage of the run's round and returns its difficulty (the sum of the
// costs of the kinds placed).
double MakeRandomLineup();
// Difficulty points of a list index in the random mode (0 for -1, an empty slot).
double RandomModeCost(int listIndex);
// The slots that hold a kind.
int FilledSlotCount();
