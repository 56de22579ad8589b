// The program entry: the game reads no command line.
#include "framework/ProgramEntry.h"

int main() { return WinMain(); }
