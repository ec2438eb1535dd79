#pragma once

#include <string>

#include "framework/analytics/analytics_fields.h"

namespace framework {

// The back end for the phone's mobile analytics service.
class AnalyticsMobileLog {
 public:
  // The remote setting that thins out screen views (its first letter is a Cyrillic Es).
  static constexpr const char* kReduceFactorKey = "\u0421uttingScreenViewEvent";
  static constexpr const char* kScreenClass = "game.scene";
  static constexpr size_t kMaxTextLength = 100;
  // The remote factor is held to 0..this (below 2: every run sends screen views).
  static constexpr int kMaxReduceFactor = 10000;

  // Subscribes Log exactly once, however often it is called, and draws collectScreenView.
  static void Subscribe();
  static void Log(const std::string& eventName, const AnalyticsFields* fields);
  // Draws again whether this run sends screen views: all of them when the remote factor is
  // below 2, else in one run out of that many.
  static void RefreshCollectScreenViewEvent();

  static int& screenViewReduceFactor();
  static bool& collectScreenView();
};

}  // namespace framework
