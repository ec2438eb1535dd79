/*
 * Routes log entries to the sinks of the current engine's logger, or to a shared fallback logger
 * when no engine exists. The static Log calls look the logger up afresh each time, so output
 * follows whichever engine is alive. A logger without sinks prints to stderr, and LogCapture is
 * itself a sink that stores entries for later queries.
 */
#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/engine.h"

namespace platform {

namespace {

// Used when no engine context exists (argument parsing, tools, early failures).
Logger& FallbackLogger() {
  static Logger logger;
  return logger;
}

Logger& CurrentLogger() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->log() : FallbackLogger();
}

void ToStderr(const LogEntry& entry) {
  std::fprintf(stderr, "[%s] %s\n", LogLevelName(entry.level), entry.text.c_str());
  if (!entry.stack.empty()) std::fprintf(stderr, "%s\n", entry.stack.c_str());
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
  }
  return "info";
}

int Logger::AddSink(Sink sink) {
  // Ids only grow and are not reused, so removing the same id twice cannot hit a later sink.
  sinks_.push_back({next_id_, std::move(sink)});
  return next_id_++;
}

void Logger::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const Slot& s) { return s.id == id; });
}

void Logger::Write(const LogEntry& entry) {
  if (sinks_.empty() || echo_) ToStderr(entry);
  // A sink that logs would recurse without end; its entries go to stderr instead.
  if (writing_) {
    // With echo_ set the entry was already printed above; the test avoids a second copy.
    if (!echo_) ToStderr(entry);
    return;
  }
  writing_ = true;
  // A sink may add or remove sinks while it runs. Looping over a copy keeps the iteration valid,
  // but a sink removed meanwhile still gets this entry.
  const auto copy = sinks_;
  for (const Slot& s : copy) {
    try {
      s.sink(entry);
    } catch (...) {
      // A broken sink must not take the program down; the entry reached stderr or others.
    }
  }
  writing_ = false;
}

void Log::Info(std::string_view text) {
  Write({LogLevel::Info, std::string(text), {}});
}
void Log::Warning(std::string_view text) {
  Write({LogLevel::Warning, std::string(text), {}});
}
void Log::Error(std::string_view text) {
  Write({LogLevel::Error, std::string(text), {}});
}
void Log::Exception(std::string_view text, std::string_view stack) {
  Write({LogLevel::Exception, std::string(text), std::string(stack)});
}
void Log::Write(const LogEntry& entry) {
  CurrentLogger().Write(entry);
}

LogCapture::LogCapture() {
  // The sink keeps a pointer to this object, so the logger current here must also be the current
  // one when the destructor removes it.
  sink_id_ = CurrentLogger().AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
  CurrentLogger().RemoveSink(sink_id_);
}

bool LogCapture::Contains(LogLevel level, std::string_view part) const {
  for (const LogEntry& e : entries_)
    if (e.level == level && e.text.find(part) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const LogEntry& e : entries_)
    n += e.level == level;
  return n;
}

int LogCapture::Count(LogLevel level, std::string_view part) const {
  int n = 0;
  // An empty part is found in any text, so it counts the whole level.
  for (const LogEntry& e : entries_)
    n += e.level == level && e.text.find(part) != std::string::npos;
  return n;
}

}  // namespace platform
