// What the fuzz targets share: a property check that stops the run with a
// message (libFuzzer then keeps the input that broke it), and a reader that
// takes typed pieces off the front of the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzz {

// Stops with What and the text the property failed on.
[[noreturn]] inline void Fail(const char* What, std::string_view Text = {}) {
  std::fprintf(stderr, "\nproperty violated: %s\ntext (%zu bytes): '", What, Text.size());
  for (const char C : Text) {
    const auto B = static_cast<unsigned char>(C);
    if (B >= 0x20 && B < 0x7F && B != '\'')
      std::fputc(B, stderr);
    else
      std::fprintf(stderr, "\\x%02X", B);
  }
  std::fprintf(stderr, "'\n");
  std::abort();
}

inline void Check(bool Condition, const char* What, std::string_view Text = {}) {
  if (!Condition) Fail(What, Text);
}

// Takes fixed-size values off the front of the input, zeros once it is used up.
class TInput {
public:
  TInput(const uint8_t* Data, size_t Size) : Data(Data), Size(Size) {}

  template <class T> T Take() {
    T Value{};
    const size_t N = Size < sizeof(T) ? Size : sizeof(T);
    std::memcpy(&Value, Data, N);
    Data += N;
    Size -= N;
    return Value;
  }
  // Up to Max bytes as a text.
  std::string TakeText(size_t Max) {
    const size_t N = Size < Max ? Size : Max;
    std::string S(reinterpret_cast<const char*>(Data), N);
    Data += N;
    Size -= N;
    return S;
  }
  // A text that ends at the next 0 byte (not included) or at the end.
  std::string TakeTextToZero() {
    const void* Zero = std::memchr(Data, 0, Size);
    const size_t N = Zero ? static_cast<size_t>(static_cast<const uint8_t*>(Zero) - Data) : Size;
    std::string S(reinterpret_cast<const char*>(Data), N);
    Data += N + (Zero ? 1 : 0);
    Size -= N + (Zero ? 1 : 0);
    return S;
  }
  std::string Rest() { return TakeText(Size); }
  size_t Left() const { return Size; }

private:
  const uint8_t* Data;
  size_t Size;
};

} // namespace fuzz
