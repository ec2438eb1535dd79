#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;
class Template;

// Application resources by path without extension, from the assets' resources folder:
// "ProjectSettings" finds resources/ProjectSettings.json. Loaded files are cached.
class Resources {
 public:
  // The text of the first file whose name without extension matches, or nothing.
  static std::optional<std::string> LoadText(std::string_view path);
  // The file's full path on disk, or empty.
  static std::string Locate(std::string_view path);
  // The files under a resource folder and its subfolders, as paths relative to the resources
  // folder with their extensions ("sounds/voices/English/Hello.ogg"), sorted.
  static std::vector<std::string> ListFiles(std::string_view folder);
  // A template (scene-file format) or null when there is none under that path.
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
};

// The asset folders of one engine context.
struct AssetFolders {
  std::string root;         // holds scenes/ and resources/
  std::string scenes_root;  // when set, scenes come from here instead of root + "/scenes"
  std::string scenes() const { return scenes_root.empty() ? root + "/scenes" : scenes_root; }
  std::string resources() const { return root + "/resources"; }
};

}  // namespace platform
