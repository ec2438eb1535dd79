#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error", "exception"

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
  std::string stack;  // exception entries only
};

// The log of one engine context. Sinks are called in the order they were added; with no sink
// added, entries go to stderr so nothing is ever lost silently.
class Logger {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  int AddSink(Sink sink);
  void RemoveSink(int id);
  void Write(const LogEntry& entry);
  // Keeps stderr output even while other sinks are attached (the game does; tests do not).
  void SetEchoToStderr(bool echo) { echo_ = echo; }

 private:
  struct Slot {
    int id;
    Sink sink;
  };
  std::vector<Slot> sinks_;
  int next_id_ = 1;
  bool echo_ = false;
  bool writing_ = false;
};

// Static front: routes to the current engine's logger, or to stderr when no engine exists.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Exception(std::string_view text, std::string_view stack = {});
  static void Write(const LogEntry& entry);
};

// Collects entries for tests and tools; detaches itself when destroyed.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool Contains(LogLevel level, std::string_view text_part) const;
  int Count(LogLevel level) const;
  // Entries of that level whose text holds `text_part`.
  int Count(LogLevel level, std::string_view text_part) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sink_id_ = 0;
};

}  // namespace platform
