#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace framework {

// An exception that can carry a stack trace text (ours, or one wrapped from a platform error).
class TracedException : public std::runtime_error {
 public:
  explicit TracedException(const std::string& message, std::string stack = {})
      : std::runtime_error(message), stack_(std::move(stack)) {}
  const std::string& stackTrace() const { return stack_; }

 private:
  std::string stack_;
};

// Argument errors are the only failures that reach callers.
class ArgumentException : public std::invalid_argument {
 public:
  ArgumentException(const std::string& message, std::string param = {})
      : std::invalid_argument(param.empty() ? message : message + " (Parameter '" + param + "')"),
        param_name_(std::move(param)) {}
  const std::string& paramName() const { return param_name_; }

 private:
  std::string param_name_;
};

class ArgumentNullException : public ArgumentException {
 public:
  explicit ArgumentNullException(const std::string& param)
      : ArgumentException("Value cannot be null.", param) {}
};

// Wraps a caught exception for the log: prefix + " " + type name + " - " + message, and the
// wrapped stack trace without the runtime's address noise, closed by "\n^^^".
class CatchedException : public std::exception {
 public:
  CatchedException(std::string_view prefix, const std::exception& e);
  // For an exception that is not a std::exception.
  explicit CatchedException(std::string_view prefix);
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }
  const std::string& stackTrace() const { return stack_; }

 private:
  std::string message_;
  std::string stack_;
};

// The short (unqualified) type name, e.g. "invalid_argument" for std::invalid_argument.
std::string ShortTypeName(const std::type_info& type);
inline std::string ShortTypeName(const std::exception& e) {
  return ShortTypeName(typeid(e));
}

}  // namespace framework
