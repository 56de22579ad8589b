// Running part of a test in a forked child: gtest's checks would not reach the parent from there, a child
// may give up root or take on limits for good, and a child that hangs is killed, so that a hang fails the
// test instead of stopping the run. The hang limit is a limit only: a child that is merely slow, on however
// busy a machine, is waited for well within it.
#pragma once

#include <functional>
#include <string>

namespace testing_support {

// What RunInChild gives back instead of an exit status (those are 0 to 255).
constexpr int kChildHung = -1;    // still running at the hang limit, then killed
constexpr int kChildKilled = -2;  // ended by a signal, or never started
constexpr int kChildHangSeconds = 30;

// Runs body in a child: its return value as the child's exit status, or kChildHung or kChildKilled. An
// exception that leaves body ends the child with status 125.
int RunInChild(const std::function<int()>& body);

// Runs body in a child and gives back what it said went wrong: empty when nothing did. An exception that
// leaves body, which would end the game, is reported as such; so is a child that dies or hangs instead of
// answering.
std::string InChild(const std::function<std::string()>& body);

// Gives up root for the unprivileged user nobody, for good (only a child should do it); true when the
// process is not root afterwards.
bool BecomeNobody();

}  // namespace testing_support
