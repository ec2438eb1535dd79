/*
 * Loads one language's text table, from the application's resources or from a remote address, and
 * hands it to the onDone callback. GetInstruction picks the route. The remote route tries a cached
 * file first, then a download with a limited wait; when the time runs out it falls back to a table
 * inside the application and lets FinishLater carry on with the download. Report delivers the
 * outcome of both routes, with a null table on failure. After a timeout onDone can therefore be
 * called twice, first with the fallback and later with the downloaded table.
 */
#include "framework/localization/loadable_lang_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "framework/localization/localization_manager.h"
#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "framework/runtime/utils.h"
#include "platform/core/application.h"
#include "platform/core/disk_space.h"
#include "platform/core/durable_file.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/net/web_request.h"

namespace framework {

namespace fs = std::filesystem;
using platform::Routine;

namespace {

// A value without a name is shown as its number, so the error message still says what was passed.
std::string FormatName(TextFormat format) {
  for (const auto& n : EnumNames(format))
    if (n.value == static_cast<int>(format)) return std::string(n.name);
  return std::to_string(static_cast<int>(format));
}

// Takes unsigned char because std::isalnum is undefined for negative values, which a plain char
// can hold for non-ASCII bytes.
bool IsSafeFileChar(unsigned char c) {
  return std::isalnum(c) || c == '.' || c == '-' || c == '_';
}

// The whole file, or an exception naming why it could not be read.
std::string ReadWholeFile(const std::string& path) {
  std::error_code ec;
  // Checked first so that a folder at this path is reported as such and not as a read error.
  if (fs::is_directory(path, ec)) throw std::runtime_error(path + " is a folder");
  std::string text;
  if (const int err = platform::ReadWholeFile(path, text); err != 0)
    throw std::runtime_error(path + ": " + platform::ErrorText(err));
  return text;
}

// Remote loads waiting at the same time share one deadline, so the start waits at most the
// settings' time in all, however many tables it asks for.
struct ContentWait {
  // Remote loads now holding a share of the deadline. The first one in sets it and later ones
  // reuse it until the count is back to 0. With a 5 s limit, a load starting at 10 s sets the
  // deadline to 15 s, and one joining at 12 s also stops waiting at 15 s.
  int waiting = 0;
  double deadline = 0;
};
ContentWait& Wait() {
  return platform::Statics<ContentWait>();
}

// A download that outlived the wait: its table is used if it comes and the language is still
// the one it was for, and it is cached for the next start either way.
Routine FinishLater(std::unique_ptr<platform::WebRequest> request, std::string cache_path,
                    TextFormat format, Language lang, LoadableLangText::LoadResult onDone) {
  // No deadline applies here. The routine owns the request and holds copies of everything else it
  // needs, so it does not depend on the loader that started it.
  while (!request->isDone())
    co_yield platform::NextFrame{};
  const std::string address = platform::WebRequest::RedactedUrl(request->url());
  std::shared_ptr<LocalizationText> table;
  if (request->result() != platform::WebRequestResult::Success || request->text().empty() ||
      !LocalizationText::TryParse(request->text(), format, table, LanguageName(lang), address)) {
    KRYDebugExtensions::Warning(KRYDebug::Localization,
                                "LoadableLangText: the late download of " + address +
                                    " brought no table; the one inside the application stays");
    // The callback is not called on failure, so whatever the timed-out load reported stays in
    // force.
    co_return;
  }
  KRYDebugExtensions::Log(KRYDebug::Localization,
                          "LoadableLangText: the late download of " + address + " arrived");
  // The language may have been switched during the download. A table for the former language must
  // not be installed over the current one.
  if (onDone && LocalizationManager::GetLanguage() == lang) onDone(table, true, lang);
  if (!cache_path.empty())
    if (const std::string failed = platform::WriteFileDurably(cache_path, request->text());
        !failed.empty())
      Utils::LogException(std::runtime_error(failed), "LoadableLangText: Write cache error:");
}

}  // namespace

// The base class gets the resolved path as identifier_. local_copies_ holds the places to look for
// a built-in table after a timeout, in order of preference: first the variant of the same path,
// then the path a default-constructed settings object gives.
LoadableLangText::LoadableLangText(const PathInfo& path, TextFormat format_, LoadResult onDone_,
                                   Language targetLang_)
    : LoadableObject(path.PathResource(targetLang_)),
      targetLang(targetLang_),
      local_copies_{path.PathResource(targetLang_, true, true),
                    KRYSettingsData{}.localized_text_path.PathResource(targetLang_)} {
  if (format_ == TextFormat::none || format_ == TextFormat::Obsolete) {
    KRYDebugExtensions::Error(
        KRYDebug::Localization,
        "LoadableLangText are not supported text format " + FormatName(format_));
    // The callback is not taken over for a refused format, so Report has nobody to call.
    return;
  }
  format = format_;
  onDone = std::move(onDone_);
}

// Gives the real share once the length is known: 300 of 1200 bytes is 0.25, capped at 1. Otherwise
// it returns the fraction of the current second, so 12.75 s gives 0.75, a value that runs from 0
// towards 1 every second and measures nothing.
float LoadableLangText::progress() const {
  if (downloading_ && content_length > 0)
    return static_cast<float>(std::min<double>(
        1.0, static_cast<double>(downloading_->downloadedBytes()) / content_length));
  return static_cast<float>(std::fmod(platform::Time::realtimeSinceStartupAsDouble(), 1.0));
}

Routine LoadableLangText::GetInstruction() {
  return IsValidURL() ? LoadRemote() : LoadLocal();
}

void LoadableLangText::Report(bool successfully) {
  if (onDone) onDone(successfully ? result : nullptr, successfully, targetLang);
}

Routine LoadableLangText::LoadLocal() {
  bool parsed = false;
  try {
    // A missing table comes back as an empty optional and is only logged. Exceptions from reading
    // or parsing are caught below, so each path ends in one Report call.
    const std::optional<std::string> text = platform::Resources::LoadText(identifier_);
    std::string file = platform::Resources::Locate(identifier_);
    if (!text)
      KRYDebugExtensions::Warning(KRYDebug::Localization,
                                  "LoadableLangText: no text table " + identifier_ + " (" +
                                      (file.empty() ? "no such resource" : file) + ")");
    parsed = text && LocalizationText::TryParse(*text, format, result, LanguageName(targetLang),
                                                file.empty() ? identifier_ : file);
  } catch (const std::exception& e) {
    Utils::LogException(e, "LoadableLangText: could not read resources " + identifier_ + "\n");
    parsed = false;
  }
  // Drops anything a failed parse may have left in result.
  if (!parsed) result = nullptr;
  Report(parsed);
  co_return;
}

// Builds a flat file name from the last path segment and the application version. A path ending in
// "/texts/English?v=3" with version "1.2" gives "English1.2.t". The version in the name keeps a
// new release from reading a table cached by an earlier one. An empty result means the address
// cannot be cached.
std::string LoadableLangText::CacheFileName(std::string_view identifier, std::string_view version) {
  // The last segment of the address's path; query and fragment are no part of it.
  std::string_view path = identifier;
  if (const size_t scheme = path.find("://"); scheme != std::string_view::npos) {
    path = path.substr(scheme + 3);
    const size_t slash = path.find('/');
    // An address with a host but no path has no segment to name a file after; without this the
    // host would be taken for one.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
  }
  path = path.substr(0, path.find_first_of("?#"));
  const size_t last = path.rfind('/');
  const std::string_view segment = last == std::string_view::npos ? path : path.substr(last + 1);
  // "." and ".." consist of permitted characters, so the replacement below would let them through.
  if (segment.empty() || segment == "." || segment == "..") return {};
  // Only a plain file name may reach the file system: anything else becomes "_".
  std::string name;
  for (const char c : std::string(segment) + std::string(version) + ".t")
    name += IsSafeFileChar(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Returns an empty string when no cache file can be used. LoadRemote then skips reading and
// writing the cache but still downloads.
std::string LoadableLangText::CachePath() const {
  const std::string& base = platform::Application::temporaryCachePath();
  const std::string name = CacheFileName(identifier_, platform::Application::version());
  if (base.empty() || name.empty()) {
    KRYDebugExtensions::Error(
        KRYDebug::Localization,
        "LoadableLangText: no cache file for " + platform::WebRequest::RedactedUrl(identifier_));
    return {};
  }
  // Plain concatenation: cacheFolder has to bring its own separators, before and after.
  const std::string folder = base + cacheFolder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // An existing folder is no error for create_directories. The second test covers a path that is
  // not a folder although no error was set, for which an error code is supplied below.
  if (ec || !fs::is_directory(folder)) {
    Utils::LogException(
        fs::filesystem_error("create_directories", folder,
                             ec ? ec : std::make_error_code(std::errc::not_a_directory)),
        "LoadableLangText");
    return {};
  }
  return folder + name;
}

Routine LoadableLangText::LoadRemote() {
  // Refused formats have nothing to parse and nobody to tell.
  if (format == TextFormat::none) co_return;
  const std::string cache_path = CachePath();
  if (!cache_path.empty()) {
    std::error_code ec;
    // exists follows links and is false for a dangling one, so is_symlink is asked too and such a
    // link gets removed below.
    if (fs::exists(cache_path, ec) || fs::is_symlink(cache_path, ec)) {
      std::string content;
      try {
        content = ReadWholeFile(cache_path);
      } catch (const std::exception& e) {
        Utils::LogException(e, "LoadableLangText: Read cache error:");
        content.clear();
      }
      if (!content.empty() && LocalizationText::TryParse(content, format, result,
                                                         LanguageName(targetLang), cache_path)) {
        Report(true);
        // A usable cached table ends the load here, without any request.
        co_return;
      }
      std::error_code remove_ec;
      // Reached when the cached file was unreadable, empty or did not parse. Removing it lets this
      // download take its place.
      fs::remove(cache_path, remove_ec);
      if (remove_ec)
        Utils::LogException(fs::filesystem_error("remove", cache_path, remove_ec),
                            "LoadableLangText: Delete cache error:");
    }
  }

  auto request =
      platform::WebRequest::Get(identifier_ + LocalizationManager::FileExtension(format));
  request->Send();
  // Forgotten before the request goes, even when the routine is ended early.
  struct Forget {
    const platform::WebRequest*& request;
    ~Forget() { request = nullptr; }
  } forget{downloading_};
  // A borrowed pointer that lets progress() read the byte count while the request stays owned by
  // this routine.
  downloading_ = request.get();
  ContentWait& wait = Wait();
  const float timeout = KRYSettings::settings().content_wait_timeout;
  // Only the load that finds nobody waiting sets the deadline. A timeout of 0 or less means
  // waiting without limit.
  if (wait.waiting++ == 0)
    wait.deadline = timeout > 0 ? platform::Time::realtimeSinceStartupAsDouble() + timeout
                                : std::numeric_limits<double>::infinity();
  struct Leave {
    ContentWait& wait;
    // Runs when the routine ends by any path, including being destroyed while suspended, so the
    // count cannot stay raised and pin an old deadline.
    ~Leave() { --wait.waiting; }
  } leave{wait};
  while (!request->isDone() && platform::Time::realtimeSinceStartupAsDouble() < wait.deadline) {
    // The length is unknown until the server has sent it, and progress() uses the clock until
    // then.
    if (request->contentLength() > 0) content_length = request->contentLength();
    co_yield platform::NextFrame{};
  }
  downloading_ = nullptr;
  content_length = 0;  // the download message goes with the download
  // Still not done means that the loop ended on the deadline.
  if (!request->isDone()) {
    std::string local;
    std::optional<std::string> text;
    // The first copy that loads wins; the test on text stops further lookups.
    for (const std::string& copy : local_copies_)
      if (!text && (text = platform::Resources::LoadText(copy))) local = copy;
    KRYDebugExtensions::Warning(
        KRYDebug::Localization,
        "LoadableLangText: no answer from " + platform::WebRequest::RedactedUrl(request->url()) +
            " within " + std::to_string(static_cast<int>(timeout)) + " s; the game plays on " +
            (text ? "with the table inside the application (" + local + ")"
                  : std::string("without a table (none inside the application)")) +
            " and the download goes on");
    const bool parsed =
        text && LocalizationText::TryParse(*text, format, result, LanguageName(targetLang),
                                           platform::Resources::Locate(local));
    if (!parsed) result = nullptr;
    // Ownership of the request moves to FinishLater, so request is null from here on. onDone is
    // copied, not moved, because Report still needs it below.
    CoroutineHandler::Start(FinishLater(std::move(request), cache_path, format, targetLang, onDone),
                            false);
    Report(parsed);
    co_return;
  }
  // A failed request, an empty body and an unparsable table are told apart only in the log. All
  // three end in a null table and a report of failure.
  bool parsed = false;
  const std::string address = platform::WebRequest::RedactedUrl(request->url());
  if (request->result() != platform::WebRequestResult::Success)
    KRYDebugExtensions::Warning(
        KRYDebug::Localization,
        "LoadableLangText: download of " + address +
            " failed: " + platform::WebRequestResultName(request->result()) +
            (request->error().empty() ? std::string() : " (" + request->error() + ")"));
  else if (request->text().empty())
    KRYDebugExtensions::Warning(KRYDebug::Localization, "LoadableLangText: download of " + address +
                                                            " failed: the answer has no body");
  else
    parsed = LocalizationText::TryParse(request->text(), format, result, LanguageName(targetLang),
                                        address);
  if (!parsed) result = nullptr;
  Report(parsed);
  // The table has already been delivered; the disk write waits for the next frame.
  co_yield platform::NextFrame{};
  // Only text that parsed is cached, so a broken answer is not kept for the next start.
  if (parsed && !cache_path.empty() && !platform::CacheWritesStopped()) {
    // Replaced whole or not at all, so a crash never leaves half a table as the cache.
    if (const std::string failed = platform::WriteFileDurably(cache_path, request->text());
        !failed.empty())
      Utils::LogException(std::runtime_error(failed), "LoadableLangText: Write cache error:");
  }
  request.reset();
}

}  // namespace framework
