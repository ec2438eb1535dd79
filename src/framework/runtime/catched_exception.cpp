/*
 * Turns a caught exception into log text: a message with prefix and short type name, and a stack
 * trace if the exception carries one.
 */
#include "framework/runtime/catched_exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace framework {

namespace {
constexpr std::string_view kAddressNoise = " (at <00000000000000000000000000000000>:0)";

std::string StripNoise(std::string s) {
  for (size_t pos; (pos = s.find(kAddressNoise)) != std::string::npos;)
    s.erase(pos, kAddressNoise.size());
  return s;
}
}  // namespace

std::string ShortTypeName(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Drop namespaces, but not inside template arguments.
  size_t depth = 0, cut = 0;
  // Cuts after the last "::" outside angle brackets: "a::B<c::D>" gives "B<c::D>".
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    // The depth test keeps the unsigned counter from wrapping on a ">" without an opening bracket.
    if (name[i] == '>' && depth) --depth;
    if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
  }
  return name.substr(cut);
}

CatchedException::CatchedException(std::string_view prefix, const std::exception& e) {
  // Prefix "Load" and std::invalid_argument("bad") give "Load invalid_argument - bad".
  message_ = std::string(prefix) + " " + ShortTypeName(e) + " - " + e.what();
  std::string stack;
  if (auto* traced = dynamic_cast<const TracedException*>(&e)) stack = traced->stackTrace();
  // CatchedException doesn't derive from TracedException, so it needs its own test. Its trace
  // already ends in the marker, so wrapping twice leaves two markers.
  if (auto* wrapped = dynamic_cast<const CatchedException*>(&e)) stack = wrapped->stackTrace();
  stack_ = StripNoise(std::move(stack)) + "\n^^^";
}

CatchedException::CatchedException(std::string_view prefix) {
  message_ = std::string(prefix) + " Exception - unknown exception";
  stack_ = "\n^^^";
}

}  // namespace framework
