// A part of the platform layer that is made on its first use and taken down by ShutdownPlatform: the
// renderer, the font renderer, the mixer and the tune player. Making one may run out of memory (the
// renderer's back buffer alone is 1.9 MB); it then throws std::bad_alloc and stays unmade, and whatever
// takes parts down afterwards (the program's own shut-down on its way out after that very failure) asks for
// the part only if it was made, so that nothing is made, or fails to be made, on the way down.
#pragma once

#include <new>

namespace platform {

enum class PartName { None, Renderer, Fonts, Mixer, TunePlayer };

// Makes the next making of `part` fail as it would with memory exhausted, until it is lifted with
// PartName::None (the default), so that tests can see what start-up and shut-down do then.
void FailMakingPart(PartName part);
PartName PartFailingToBeMade();

template <typename T, PartName kName>
class PlatformPart {
 public:
  constexpr PlatformPart() = default;
  PlatformPart(const PlatformPart&) = delete;
  PlatformPart& operator=(const PlatformPart&) = delete;

  // The part, made now if it is not yet; throws std::bad_alloc when it cannot be made.
  T& Get() {
    if (made_ == nullptr) {
      if (PartFailingToBeMade() == kName) throw std::bad_alloc();
      made_ = new T();
    }
    return *made_;
  }
  // The part when it was made, else nullptr; never makes it.
  T* IfMade() const noexcept { return made_; }
  // Takes the part down; the next Get makes it anew.
  void Unmake() noexcept {
    delete made_;
    made_ = nullptr;
  }

 private:
  T* made_ = nullptr;
};

}  // namespace platform
