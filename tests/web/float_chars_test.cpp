// The web build's floating-point from_chars/to_chars (src/platform/web/float_chars.cpp) against
// what the standard library of a desktop gives for the same values. Built by the web build and
// run under node by tools/web/test.sh; prints one line per failure and exits non-zero on any.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {

int failures = 0;

template <class F>
void ToChars(F value, const char* expected) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  const std::string got(buf, r.ptr);
  if (r.ec != std::errc{} || got != expected) {
    std::printf("to_chars(%.17g): \"%s\", expected \"%s\"\n", static_cast<double>(value),
                got.c_str(), expected);
    ++failures;
  }
}

struct Parse {
  const char* text;
  std::errc ec;
  int used;      // characters taken
  double value;  // when ec is no error
};

template <class F>
void FromChars(const Parse& c) {
  F v = -99;
  const auto r = std::from_chars(c.text, c.text + std::strlen(c.text), v);
  const bool ok = r.ec == c.ec && r.ptr - c.text == c.used &&
                  (c.ec != std::errc{} ? v == F(-99) : v == F(c.value));
  if (!ok) {
    std::printf("from_chars(\"%s\"): ec %d, used %d, value %g\n", c.text, static_cast<int>(r.ec),
                static_cast<int>(r.ptr - c.text), static_cast<double>(v));
    ++failures;
  }
}

}  // namespace

int main() {
  // Shortest round trip, fixed or scientific, whichever is shorter (fixed on a tie).
  ToChars(0.f, "0");
  ToChars(-0.f, "-0");
  ToChars(0.1f, "0.1");
  ToChars(100.f, "100");
  ToChars(1e6f, "1e+06");
  ToChars(1234567.f, "1234567");
  ToChars(123456789.f, "123456790");
  ToChars(1e-5f, "1e-05");
  ToChars(0.30000001f, "0.3");
  ToChars(1.5e-7f, "1.5e-07");
  ToChars(3.14159f, "3.14159");
  ToChars(0.1, "0.1");
  ToChars(123.456, "123.456");
  ToChars(1e100, "1e+100");
  ToChars(2.5e-300, "2.5e-300");
  // A buffer too small is reported, not overrun.
  {
    char small[3];
    const auto r = std::to_chars(small, small + sizeof small, 3.14159f);
    if (r.ec != std::errc::value_too_large) {
      std::printf("to_chars into 3 characters: no value_too_large\n");
      ++failures;
    }
  }
  const Parse cases[] = {
      {"1.5", std::errc{}, 3, 1.5},
      {"-2e3x", std::errc{}, 4, -2000},
      {".5", std::errc{}, 2, 0.5},
      {"0x10", std::errc{}, 1, 0},  // no hexadecimal prefix in the general format
      {"+1", std::errc::invalid_argument, 0, 0},
      {" 1", std::errc::invalid_argument, 0, 0},
      {"abc", std::errc::invalid_argument, 0, 0},
      {"", std::errc::invalid_argument, 0, 0},
      {"1e999", std::errc::result_out_of_range, 5, 0},
  };
  for (const Parse& c : cases) {
    FromChars<float>(c);
    FromChars<double>(c);
  }
  std::printf("float_chars: %d failed\n", failures);
  return failures ? 1 : 0;
}
