#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/localization/localization_text.h"
#include "framework/runtime/path_info.h"
#include "framework/scenes/loadable.h"
#include "framework/values/language.h"
#include "framework/values/text_format.h"
#include "platform/net/web_request.h"

namespace framework {

// One language's text table as a loadable of the scene loader: from the application's
// resources, or over HTTPS with a cache file kept between runs.
class LoadableLangText : public LoadableObject {
 public:
  using LoadResult = std::function<void(std::shared_ptr<LocalizationText> result, bool successfully,
                                        Language lang)>;

  static constexpr const char* cacheFolder = "/CachedText/";

  // identifier = path.PathResource(targetLang). none and Obsolete are refused: the load then
  // parses nothing and reports to nobody.
  LoadableLangText(const PathInfo& path, TextFormat format, LoadResult onDone,
                   Language targetLang = Language::None);

  // While a download with a known size runs, the share received (and content_length is its
  // size, so the fade screen shows byte counts); otherwise it loops over [0, 1) with the
  // application time, showing only activity.
  float progress() const override;
  platform::Routine GetInstruction() override;

  // The cache file for the identifier and the application version (the folder is created);
  // empty when there is no usable cache location.
  std::string CachePath() const;
  // The cache file's name for an address: its last path segment, made safe for a file name,
  // then the version and ".t". Empty when nothing safe is left.
  static std::string CacheFileName(std::string_view identifier, std::string_view version);

  TextFormat format = TextFormat::none;
  Language targetLang = Language::None;
  LoadResult onDone;
  std::shared_ptr<LocalizationText> result;

 private:
  platform::Routine LoadLocal();
  platform::Routine LoadRemote();
  void Report(bool successfully);

  const platform::WebRequest* downloading_ = nullptr;
  // Where the same table lies inside the application: the path's own local form, then the
  // tables the application ships. Used when a download outlasts the start's wait.
  std::vector<std::string> local_copies_;
};

}  // namespace framework
