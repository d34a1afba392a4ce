// A coverage-guided fuzz target: TILE9_FUZZ_TARGET(name) { ...data, size... } defines the
// function libFuzzer calls with each input (a TILE9_FUZZ build, one program per target), or,
// in an ordinary build, registers it for tile9-fuzz-corpus, which plays the kept inputs of
// tests/fuzz/NAME/ through every target as a test. A target checks what must hold whatever the
// input and aborts (assert, sanitizer report) when it does not.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>

namespace tile9fuzz {

using Target = int (*)(const uint8_t* data, size_t size);
// Adds a target to the corpus runner's list; returns true.
bool Register(const char* name, Target target);

// A property every input must keep; reports and aborts, in every build type.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz target: %s\n", what);
  std::abort();
}

// The input read front to back; past its end every read gives zeros.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int Below(int n) { return Byte() % n; }
  // Up to `most` bytes (fewer at the end).
  std::string_view Bytes(size_t most) {
    const size_t n = std::min(most, size_ - std::min(at_, size_));
    std::string_view bytes(reinterpret_cast<const char*>(data_) + at_, n);
    at_ += n;
    return bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace tile9fuzz

#ifdef TILE9_LIBFUZZER
#define TILE9_FUZZ_TARGET(name)                                                   \
  static int Fuzz_##name(const uint8_t* data, size_t size);                       \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {       \
    return Fuzz_##name(data, size);                                               \
  }                                                                               \
  static int Fuzz_##name(const uint8_t* data, size_t size)
#else
#define TILE9_FUZZ_TARGET(name)                                                   \
  static int Fuzz_##name(const uint8_t* data, size_t size);                       \
  [[maybe_unused]] static const bool kRegistered_##name =                         \
      tile9fuzz::Register(#name, Fuzz_##name);                                    \
  static int Fuzz_##name(const uint8_t* data, size_t size)
#endif
