// The credit entries of the two staff rolls: a heading and the name credited under it, in the language
// of the settings, each held in a 64-byte cp932 entry.
#pragma once

#include <cstdint>

constexpr int kCreditEntryCapacity = 16;
constexpr int kCreditEntryBytes = 64;
// The story roll leaves out the congratulation; the arcade roll shows it before its thanks.
constexpr int kStoryCreditCount = 6;
constexpr int kArcadeCreditCount = 7;

enum class StaffRoll { Story, Arcade };

// Fills the entries of a roll (every other entry and every unused byte zeroed) and returns how many it
// holds. In the story roll each name is indented by three full-width spaces. A language value other than
// Japanese (0) or English (1) leaves the headings and names of the makers empty.
int FillStaffCredits(StaffRoll roll, char headings[kCreditEntryCapacity][kCreditEntryBytes],
                     char names[kCreditEntryCapacity][kCreditEntryBytes]);
