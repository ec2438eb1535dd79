/*
 * Numbers the analytics events and pairs each number with the name that is sent.
 */
#pragma once

#include <span>

#include "platform/core/scene_file.h"

namespace framework {

// The event name sent is the member's name.
enum class AnalyticsEvents : int {
  StartApplication = 0,
  CloseApplication = 1,
  LogScreen = 2,
  Promo = 3,
  VersionApplication = 4,
  Custom = 7,
  LevelComplete = 10,
  DownloadFromServer = 11,
  Notification = 12,
};

// The parameter's type alone selects this overload. The numbers have gaps, so a name is matched by
// its stored value, not its position.
inline std::span<const platform::EnumName> EnumNames(AnalyticsEvents) {
  static constexpr platform::EnumName kNames[] = {
      {0, "StartApplication"},   {1, "CloseApplication"},
      {2, "LogScreen"},          {3, "Promo"},
      {4, "VersionApplication"}, {7, "Custom"},
      {10, "LevelComplete"},     {11, "DownloadFromServer"},
      {12, "Notification"}};
  return kNames;
}

}  // namespace framework
