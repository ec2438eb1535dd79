// Contact sheets of the game's art, drawn offscreen through the engine layer: one sheet per
// skeleton under resources/skeletons (every skin at rest, every animation at four moments),
// and sheets of every sprite under resources/art (all of them, and one per folder), each
// picture with its name under it. Nothing here knows a particular picture: what is added under
// those folders shows up on the next run.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr float kPixelsPerUnit = 100;  // of the sheets
constexpr float kCell = 2.6f;          // a cell's width, world units
constexpr float kPicture = 2.2f;       // the largest side of a picture in its cell
constexpr float kLabel = 0.45f;        // the band under a picture for its name
// Mid-tone cells, so that white art and dark art both show.
constexpr Color kBackground{0.70f, 0.66f, 0.62f, 1};
constexpr Color kCellColor{0.84f, 0.81f, 0.77f, 1};
// Blue-grey, apart from every colour of the house palette, so a check can tell labels from art.
constexpr Color kInk{0.16f, 0.20f, 0.30f, 1};

std::string WithoutExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::string(path);
  return std::string(path.substr(0, dot));
}

bool HasExtension(std::string_view path, std::string_view ext) {
  return path.size() > ext.size() && path.substr(path.size() - ext.size()) == ext;
}

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A folder name that is safe in a file name.
std::string FileSafe(std::string s) {
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '-';
  return s;
}

// A plain square texture the cells are drawn with.
std::shared_ptr<Sprite> SolidSprite(Color c) {
  Renderer* r = Renderer::current();
  if (!r) return nullptr;
  const uint8_t px[4] = {static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                         static_cast<uint8_t>(c.b * 255), static_cast<uint8_t>(c.a * 255)};
  return Sprite::FromTexture(r->CreateTexture(1, 1, px), 1);
}

// One sheet being laid out: a grid of cells, drawn in one frame and saved.
class Sheet {
 public:
  Sheet(Engine& engine, Renderer& renderer, Camera& camera, int columns)
      : engine_(engine), renderer_(renderer), camera_(camera), columns_(columns) {
    root_ = GameObject::Create("Sheet");
    cell_sprite_ = SolidSprite(kCellColor);
  }

  // The centre of the next cell's picture area; a new row when `new_row` and the row has begun.
  Vec3 NextCell(std::string_view label, bool new_row = false) {
    if (new_row && column_ > 0) {
      column_ = 0;
      ++row_;
    }
    if (column_ >= columns_) {
      column_ = 0;
      ++row_;
    }
    const float x = (column_ + 0.5f) * kCell;
    const float top = -row_ * (kCell + kLabel);
    ++column_;
    rows_ = row_ + 1;
    GameObject* cell = GameObject::Create("Cell", root_);
    cell->transform().SetLocalPosition({x, top - (kCell + kLabel) * 0.5f, 1});
    cell->transform().SetLocalScale({kCell - 0.08f, kCell + kLabel - 0.08f, 1});
    auto* back = cell->AddComponent<SpriteRenderer>();
    back->sprite = AssetRef<Sprite>(cell_sprite_);
    back->sortingOrder = -1;
    GameObject* text = GameObject::Create("Label", root_);
    text->transform().SetLocalPosition({x, top - kCell + 0.02f, 0});
    auto* mesh = text->AddComponent<TextMesh>();
    mesh->text = std::string(label);
    mesh->characterSize = 0.12f;
    mesh->anchor = TextAnchor::UpperCenter;
    mesh->alignment = TextAlignment::Center;
    mesh->color = kInk;
    const float width = mesh->localSize().x;
    if (width > kCell - 0.1f) mesh->characterSize *= (kCell - 0.1f) / width;
    return {x, top - kCell * 0.5f, 0};
  }

  GameObject* root() { return root_; }

  // Draws the sheet and writes it; false when it could not be written.
  bool Save(const fs::path& file) {
    const int width = static_cast<int>(std::lround(columns_ * kCell * kPixelsPerUnit));
    const int height = static_cast<int>(std::lround(rows_ * (kCell + kLabel) * kPixelsPerUnit));
    Screen::SetSize(width, height);
    renderer_.Resize(width, height);
    camera_.orthographicSize = rows_ * (kCell + kLabel) * 0.5f;
    camera_.transform().SetLocalPosition(
        {columns_ * kCell * 0.5f, -rows_ * (kCell + kLabel) * 0.5f, -10});
    engine_.RunFrame();
    const bool ok = renderer_.SavePng(file.string());
    Object::Destroy(root_);
    engine_.RunFrame();
    if (ok) std::cout << "gallery: " << file.string() << '\n';
    return ok;
  }

 private:
  Engine& engine_;
  Renderer& renderer_;
  Camera& camera_;
  GameObject* root_ = nullptr;
  std::shared_ptr<Sprite> cell_sprite_;
  int columns_;
  int column_ = 0, row_ = 0, rows_ = 1;
};

// A sprite scaled to fit its cell, pivot at the cell's centre.
void PlaceSprite(Sheet& sheet, const std::string& path, std::string_view label) {
  const Vec3 at = sheet.NextCell(label);
  auto sprite = Sprite::Load(path);
  if (!sprite) return;  // the loader has said why
  const Vec2 size = sprite->size();
  const float largest = std::max(size.x, size.y);
  const float scale = largest > 0 ? std::min(kPicture / largest, 3.f) : 1.f;
  GameObject* go = GameObject::Create(label.empty() ? "Sprite" : std::string(label), sheet.root());
  // The pivot is placed, so the picture's centre is moved to the cell's centre.
  const Vec2 pivot = sprite->pivot();
  go->transform().SetLocalPosition(
      {at.x + (pivot.x - 0.5f) * size.x * scale, at.y + (pivot.y - 0.5f) * size.y * scale, 0});
  go->transform().SetLocalScale({scale, scale, 1});
  go->AddComponent<SpriteRenderer>()->sprite = AssetRef<Sprite>(sprite);
}

struct Pose {
  std::string label;
  std::string skin;
  const Animation* animation = nullptr;  // null: the setup pose
  float time = 0;
  bool new_row = false;
};

void ApplyPose(SkeletonAnimation& s, const Pose& p) {
  Skeleton* skeleton = s.skeleton();
  AnimationState* state = s.state();
  if (!skeleton || !state) return;
  if (!p.skin.empty()) skeleton->SetSkin(p.skin);
  skeleton->SetToSetupPose();
  state->ClearTracks();
  if (p.animation) {
    TrackEntry* e = state->SetAnimation(0, p.animation, false);
    if (e) e->trackTime = p.time;
  }
  state->Update(0);
  state->Apply(*skeleton);
  skeleton->UpdateWorldTransform();
}

// Whether the skin shows anything in the setup pose (the default skin of a skeleton whose
// every look is a named skin shows nothing).
bool Shows(const std::shared_ptr<SkeletonData>& data, const std::string& skin) {
  Skeleton s(data);
  if (skin != "default" && !s.SetSkin(skin)) return false;
  s.SetSlotsToSetupPose();
  for (const Slot& slot : s.slots())
    if (slot.attachment) return true;
  return false;
}

// The skin the animations are shown in: the first named skin that shows something, since a
// default skin may hold only the parts every look shares (a face without a body).
std::string ShowingSkin(const std::shared_ptr<SkeletonData>& data) {
  for (const auto& skin : data->skins())
    if (skin->name() != "default" && Shows(data, skin->name())) return skin->name();
  return "default";
}

bool SkeletonSheet(Engine& engine, Renderer& renderer, Camera& camera, const std::string& path,
                   const fs::path& file) {
  auto data = SkeletonData::Load(path);
  if (!data) return false;
  std::vector<Pose> poses;
  const Animation* idle = nullptr;
  for (const Animation& a : data->animations())
    if (Lower(a.name).find("idle") != std::string::npos) {
      idle = &a;
      break;
    }
  for (const auto& skin : data->skins()) {
    if (skin->name() == "default" && data->skins().size() > 1 && !Shows(data, "default")) continue;
    poses.push_back({skin->name() + (idle ? " / " + idle->name : " / setup"), skin->name(), idle, 0,
                     poses.empty()});
  }
  const int skin_poses = static_cast<int>(poses.size());
  const std::string shown = ShowingSkin(data);
  for (const Animation& a : data->animations()) {
    const float d = a.duration;
    for (int k = 0; k < 4; ++k) {
      char moment[32];
      std::snprintf(moment, sizeof moment, " @ %.2fs", d * k / 3.f);
      poses.push_back({a.name + moment, shown, &a, d * k / 3.f, k == 0});
    }
  }

  // One scale for the whole sheet, so that sizes compare; the union of every pose's box
  // around the skeleton's origin decides it.
  GameObject* probe_go = GameObject::Create("Probe");
  auto* probe = probe_go->AddComponent<SkeletonAnimation>();
  probe->skeletonData = AssetRef<SkeletonData>(data);
  probe->timeScale = 0;
  Vec3 lo{0, 0, 0}, hi{0, 0, 0};
  bool any = false;
  for (const Pose& p : poses) {
    ApplyPose(*probe, p);
    const Bounds b = probe->bounds();
    if (b.size.x <= 0 && b.size.y <= 0) continue;
    if (!any) lo = b.min(), hi = b.max(), any = true;
    lo = {std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), 0};
    hi = {std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), 0};
  }
  Object::Destroy(probe_go);
  const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
  const float scale = any && extent > 0 ? kPicture / extent : 1.f;
  const Vec3 centre = (lo + hi) * 0.5f;

  // The skins share the first rows, up to six a row; animations take a row each.
  Sheet sheet(engine, renderer, camera, std::clamp(skin_poses, 4, 6));
  for (const Pose& p : poses) {
    const Vec3 at = sheet.NextCell(p.label, p.new_row);
    GameObject* go = GameObject::Create(p.label, sheet.root());
    go->transform().SetLocalPosition({at.x - centre.x * scale, at.y - centre.y * scale, 0});
    go->transform().SetLocalScale({scale, scale, 1});
    auto* s = go->AddComponent<SkeletonAnimation>();
    s->skeletonData = AssetRef<SkeletonData>(data);
    s->timeScale = 0;
    s->initialSkinName = p.skin == "default" ? "" : p.skin;
    ApplyPose(*s, p);
    // The frame's own update poses again from the state, which holds this pose.
  }
  return sheet.Save(file);
}

int Usage(std::ostream& os, int status) {
  os << "usage: rc_gallery [--assets DIR] [--out DIR]\n"
        "Draws contact sheets of every skeleton under DIR/resources/skeletons and every\n"
        "sprite under DIR/resources/art (and the other pictures of DIR/resources, by folder)\n"
        "into the output folder (PNG).\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = RC_ASSETS_DIR;
  std::string out = RC_GALLERY_OUT;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if ((a == "--assets" || a == "--out") && i + 1 < argc) {
      (a == "--assets" ? assets : out) = argv[++i];
    } else if (a == "--help" || a == "-h") {
      return Usage(std::cout, 0);
    } else {
      std::cerr << "rc_gallery: unknown argument " << a << '\n';
      return Usage(std::cerr, 2);
    }
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::cerr << "rc_gallery: cannot make " << out << ": " << ec.message() << '\n';
    return 1;
  }

  int problems = 0;
  EngineOptions options;
  options.assets_root = assets;
  options.persistent_prefs = false;
  options.clock = std::make_unique<SimulatedClock>(1.0 / 60.0);
  options.log_sink = [&problems](const LogEntry& e) {
    if (e.level == LogLevel::Info) return;
    ++problems;
    std::cerr << "rc_gallery: " << LogLevelName(e.level) << ": " << e.text << '\n';
  };
  std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(64, 64);
  if (!renderer) {
    std::cerr << "rc_gallery: no offscreen renderer\n";
    return 1;
  }
  int written = 0;
  {
    Engine engine(std::move(options));
    Renderer::SetCurrent(renderer.get());
    RenderSystem::Install(engine);
    GameObject* camera_go = GameObject::Create("Main Camera");
    auto* camera = camera_go->AddComponent<Camera>();
    camera->isMain = true;
    camera->backgroundColor = kBackground;

    for (const std::string& file : Resources::ListFiles("skeletons")) {
      if (!HasExtension(file, ".json")) continue;
      const std::string path = WithoutExtension(file);
      const std::string name = FileSafe(path.substr(std::string("skeletons/").size()));
      if (SkeletonSheet(engine, *renderer, *camera, path,
                        fs::path(out) / ("skeleton-" + name + ".png")))
        ++written;
    }

    // Pictures under art/ make the sprite sheets; pictures elsewhere in the resources (the
    // flags, panels' art) get a sheet per folder too.
    std::vector<std::string> sprites, others;
    for (const std::string& file : Resources::ListFiles(""))
      if (HasExtension(file, ".svg") || HasExtension(file, ".png"))
        (file.starts_with("art/") ? sprites : others).push_back(WithoutExtension(file));
    // Pages of at most kPerPage pictures keep a sheet within what a renderer can hold:
    // sprites.png, then sprites.2.png and on.
    constexpr size_t kPerPage = 400;
    for (size_t first = 0; first < sprites.size(); first += kPerPage) {
      Sheet all(engine, *renderer, *camera, 10);
      for (size_t k = first; k < std::min(sprites.size(), first + kPerPage); ++k)
        PlaceSprite(all, sprites[k], sprites[k].substr(std::string("art/").size()));
      const std::string page =
          first == 0 ? "sprites.png" : "sprites." + std::to_string(first / kPerPage + 1) + ".png";
      if (all.Save(fs::path(out) / page)) ++written;
    }
    // A sheet per folder, where pictures show larger on a screen: sprites-<folder>.png for
    // art/<folder> (sprites-art.png for loose files), resources-<folder>.png (resources.png)
    // for the others.
    auto per_folder = [&](const std::vector<std::string>& paths, size_t skip,
                          const std::string& prefix, const std::string& loose) {
      size_t i = 0;
      while (i < paths.size()) {
        auto folder_of = [&](const std::string& path) {
          const std::string rest = path.substr(skip);
          const size_t slash = rest.find('/');
          return slash == std::string::npos ? std::string() : rest.substr(0, slash);
        };
        const std::string top = folder_of(paths[i]);
        Sheet one(engine, *renderer, *camera, 6);
        for (; i < paths.size() && folder_of(paths[i]) == top; ++i)
          PlaceSprite(one, paths[i], paths[i].substr(skip));
        const std::string name = top.empty() ? loose : prefix + "-" + FileSafe(top);
        if (one.Save(fs::path(out) / (name + ".png"))) ++written;
      }
    };
    per_folder(sprites, std::string("art/").size(), "sprites", "sprites-art");
    per_folder(others, 0, "resources", "resources");
  }
  renderer.reset();
  if (written == 0) {
    std::cerr << "rc_gallery: nothing drawn from " << assets << '\n';
    return 1;
  }
  // A picture that does not load is a fault of the art; the sheets are still written.
  return problems ? 3 : 0;
}
