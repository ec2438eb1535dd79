#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/application.h"
#include "platform/core/routine.h"

namespace platform {
class Object;
}

namespace framework {

// What the framework may ask of an editor host. This program is never hosted by an editor, so
// every answer is the shipped program's: nothing is diverted and editor-only branches are inert.
class EditorBridge {
 public:
  static bool isEditor() { return false; }
  static bool isPlaying() { return true; }

  static bool GetBoolEditorPrefs(std::string_view /*key*/, bool def) { return def; }
  // True when the call was taken over by the editor (never here).
  static bool DelayCallIfNotPlaying(const std::function<void()>& /*action*/) { return false; }
  // True when the routine was taken over by the editor (never here); the caller keeps it.
  static bool StartCoroutineIfNotPlaying(platform::Routine& /*routine*/) { return false; }
  static bool DisplayDialog(std::string_view /*title*/, std::string_view /*message*/,
                            std::string_view /*ok*/, std::string_view /*cancel*/ = {}) {
    return false;
  }
  static void SaveAsset(platform::Object* /*asset*/) {}
  template <class T>
  static T* LoadAssetAtPathOrFindType(std::string_view /*path*/) {
    return nullptr;
  }
  static platform::Object* TryReplaceScriptLinkInAsset(platform::Object* /*asset*/,
                                                       std::string_view /*script_name*/) {
    return nullptr;
  }

  static platform::RuntimePlatform GetTargetPlatform();
  static std::string GetApplicationBundle(platform::RuntimePlatform platform);
};

}  // namespace framework
