// Forked children with a hang limit; the parent sleeps until the child says something or ends.
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

struct ChildEnd {
  int status;        // the exit status, kChildHung or kChildKilled
  int signalNumber;  // the signal that ended it, when kChildKilled
  std::string said;  // what the body said
};

// Waits for the child's end up to the limit; false when it did not come. The end is waited for on a
// descriptor that becomes readable when the child ends, with no polling loop; only where the system has no
// such descriptor (before Linux 5.3) is it looked for every 2 ms.
bool AwaitEnd(pid_t child, const std::function<int()>& millisecondsLeft) {
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (ended >= 0) {
    pollfd readable{ended, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&readable, 1, millisecondsLeft())) < 0 && errno == EINTR) {
    }
    ::close(ended);
    return ready == 1;
  }
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) {
      return true;  // ended (and left to be reaped), or not ours to wait for
    }
    if (millisecondsLeft() == 0) return false;
    ::poll(nullptr, 0, 2);
  }
}

// Runs body in a child, which writes what it said to a pipe once body returns and then ends with body's
// status. The parent reads the pipe until the child's end closes it (waking only when there is something
// to read), then waits for the child's end and reaps it; past the hang limit it kills the child instead.
ChildEnd Run(const std::function<int(std::string* said)>& body) {
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) return {kChildKilled, 0, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    std::string said;
    int status = 125;
    try {
      status = body(&said);
    } catch (const std::exception& e) {
      said = std::string("an exception left the calls: ") + e.what();
    } catch (...) {
      said = "an exception left the calls";
    }
    for (size_t done = 0; done < said.size();) {
      const ssize_t n = ::write(channel[1], said.data() + done, said.size() - done);
      if (n <= 0) ::_exit(125);
      done += static_cast<size_t>(n);
    }
    ::_exit(status);  // no exit handlers: they are the parent's to run
  }
  ::close(channel[1]);
  if (child < 0) {
    ::close(channel[0]);
    return {kChildKilled, 0, "no child"};
  }
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(kChildHangSeconds);
  const std::function<int()> left = [&] {
    return static_cast<int>(
        std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count()));
  };
  ChildEnd end{0, 0, ""};
  bool hung = false;
  for (;;) {
    pollfd readable{channel[0], POLLIN, 0};
    const int ready = ::poll(&readable, 1, left());
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      hung = true;
      break;
    }
    char buffer[256];
    const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the child has ended, or is ending (or a child of its own still holds the pipe)
    end.said.append(buffer, static_cast<size_t>(n));
  }
  ::close(channel[0]);
  if (!hung) hung = !AwaitEnd(child, left);
  int status = 0;
  if (hung) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    end.status = kChildHung;
  } else {
    ::waitpid(child, &status, 0);
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : kChildKilled;
    end.signalNumber = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return end;
}

}  // namespace

int RunInChild(const std::function<int()>& body) {
  return Run([&](std::string*) { return body(); }).status;
}

std::string InChild(const std::function<std::string()>& body) {
  const ChildEnd end = Run([&](std::string* said) {
    *said = body();
    return 0;
  });
  if (end.status == kChildHung) return end.said + "the child hung and was killed";
  if (end.status == kChildKilled) return end.said + "the child died of signal " + std::to_string(end.signalNumber);
  if (end.status != 0) return end.said + "the child could not answer";
  return end.said;
}

bool BecomeNobody() {
  if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
    return false;
  }
  return ::geteuid() != 0;
}

}  // namespace testing_support
