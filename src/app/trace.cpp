#include "app/trace.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>

#include "framework/analytics/analytics_manager.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/panels/pause_manager.h"
#include "framework/rateme/rate_me_module.h"
#include "framework/runtime/utils.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/frame/button_controller.h"
#include "game/frame/money_controller.h"
#include "game/frame/scene_loader.h"
#include "game/map_menu/map_controller.h"
#include "game/round/coins.h"
#include "game/round/round_trace.h"
#include "game/round/time_controller.h"
#include "game/upgrades/catalog_contrloller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace app {

namespace {

double Rounded(double seconds) {
  return std::round(seconds * 1e6) / 1e6;
}

// A float printed as the double it reads as (0.1f → 0.1, not 0.10000000149011612).
nlohmann::ordered_json FloatValue(float value) {
  if (!std::isfinite(value)) return nullptr;
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (ec != std::errc()) return static_cast<double>(value);
  return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

nlohmann::ordered_json AnalyticsValueJson(const framework::AnalyticsValue& value) {
  struct Visitor {
    nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
    nlohmann::ordered_json operator()(const std::string& s) const { return s; }
    nlohmann::ordered_json operator()(int32_t v) const { return v; }
    nlohmann::ordered_json operator()(int64_t v) const { return v; }
    nlohmann::ordered_json operator()(float v) const { return FloatValue(v); }
    nlohmann::ordered_json operator()(double v) const {
      if (!std::isfinite(v)) return nullptr;
      return v;
    }
    nlohmann::ordered_json operator()(bool v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace

void Trace::Emit(std::string_view type, Event fields) {
  if (closed_) return;
  Event event = Event::object();
  if (engine_) {
    const platform::TimeState& time = engine_->time();
    event["frame"] = time.frame_count;
    event["t"] = Rounded(time.time);
    event["rt"] = Rounded(time.realtime);
  } else {
    event["frame"] = 0;
    event["t"] = 0.0;
    event["rt"] = 0.0;
  }
  event["type"] = type;
  if (fields.is_object()) {
    for (auto& [key, value] : fields.items())
      event[key] = std::move(value);
  }
  if (out_) {
    // Log text is not always valid UTF-8; a bad byte must not end the run.
    *out_ << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  }
  // Copied: an observer may remove itself.
  const auto observers = observers_;
  for (const Slot& s : observers)
    s.fn(event);
}

int Trace::AddObserver(Observer observer) {
  observers_.push_back({next_id_, std::move(observer)});
  return next_id_++;
}

void Trace::RemoveObserver(int id) {
  std::erase_if(observers_, [id](const Slot& s) { return s.id == id; });
}

void Trace::Flush() {
  if (out_ && !closed_) out_->flush();
}

void Trace::Close() {
  if (closed_) return;
  closed_ = true;
  if (out_) out_->flush();
}

bool Trace::failed() const {
  return out_ && !out_->good();
}

bool EventMatches(const Trace::Event& event, const Trace::Event& pattern) {
  if (!pattern.is_object()) return false;
  for (auto& [key, value] : pattern.items()) {
    auto it = event.find(key);
    if (it == event.end()) return false;
    // Compared as plain JSON so key order inside nested values does not matter.
    if (nlohmann::json(*it) != nlohmann::json(value)) return false;
  }
  return true;
}

platform::Logger::Sink TraceLogSink(Trace& trace) {
  return [&trace](const platform::LogEntry& entry) {
    trace.Emit("log", {{"level", platform::LogLevelName(entry.level)}, {"text", entry.text}});
  };
}

void ConnectTrace(platform::Engine& engine, Trace& trace) {
  using platform::Scene;
  trace.SetEngine(&engine);

  auto scene_event = [&trace](const char* what, Scene scene) {
    trace.Emit("scene", {{"event", what}, {"name", scene.name()}});
  };
  platform::SceneManager::sceneLoaded().Connect(
      [scene_event](Scene scene, platform::LoadSceneMode) { scene_event("loaded", scene); });
  platform::SceneManager::sceneUnloaded().Connect(
      [scene_event](Scene scene) { scene_event("unloaded", scene); });
  // The game's scene-loaded event carries both ends of the change in the game's scene list.
  game::SceneLoader::SubscribeOnSceneLoaded([&trace](game::Scenes from, game::Scenes to) {
    trace.Emit("scene", {{"event", "activated"},
                         {"name", platform::SceneManager::GetActiveScene().name()},
                         {"from", game::SceneName(from)},
                         {"to", game::SceneName(to)}});
  });
  framework::AudioControllerBase::SetSoundObserver(
      [&trace](std::string_view event, const std::string& name, const std::string& group,
               float volume) {
        trace.Emit(
            "sound",
            {{"event", event}, {"name", name}, {"group", group}, {"volume", FloatValue(volume)}});
      });
  framework::SceneLoaderBase::SetTransitionObserver(
      [&trace](std::string_view event, const std::string& target, float value) {
        Trace::Event fields = {{"event", event}, {"target", target}};
        if (event == "progress") fields["value"] = FloatValue(value);
        trace.Emit("transition", std::move(fields));
      });

  engine.prefs().SetWriteObserver(
      [&trace](const std::string& key, const platform::PrefsStore::Value& value) {
        Trace::Event v;
        if (auto* i = std::get_if<int32_t>(&value)) {
          v = *i;
        } else if (auto* f = std::get_if<float>(&value)) {
          v = FloatValue(*f);
        } else {
          v = std::get<std::string>(value);
        }
        trace.Emit("pref", {{"key", key}, {"value", std::move(v)}});
      });

  game::ButtonController::SetPressObserver(
      [&trace](const game::ButtonController& button, std::string_view event) {
        nlohmann::json fields = {{"name", button.gameObject()->name()},
                                 {"kind", framework::Utils::EnumName(button.type)}};
        if (!event.empty()) fields["event"] = event;
        trace.Emit("button", std::move(fields));
      });
  game::MapController::SetCutsceneObserver(
      [&trace](const char* event, const char* kind, int location) {
        trace.Emit("cutscene", {{"event", event}, {"kind", kind}, {"location", location}});
      });
  game::MoneyController::SetObserver([&trace] {
    using game::MoneyController;
    trace.Emit("money", {{"day", MoneyController::DayMoney()},
                         {"target", MoneyController::LevelMoney()},
                         {"bank", MoneyController::BankMoney()},
                         {"total", MoneyController::TotalMoney()}});
  });
  framework::RateMeModule::SetObserver([&trace](std::string_view event, bool positive) {
    trace.Emit("rateme", {{"event", event}, {"positive", positive}});
  });
  framework::AnalyticsManager::SetEventObserver(
      [&trace](const std::string& name, const framework::AnalyticsFields* fields) {
        Trace::Event f = Trace::Event::object();
        if (fields)
          for (const auto& [key, value] : *fields)
            f[key] = AnalyticsValueJson(value);
        trace.Emit("analytics", {{"name", name}, {"fields", std::move(f)}});
      });

  game::TimeController::SetObserver(
      [&trace](std::string_view event, const game::TimeController& clock) {
        trace.Emit("clock", {{"event", event}, {"round_time", FloatValue(clock.round_time)}});
      });
  game::Coins::SetObserver([&trace](const game::Coins& coins) {
    trace.Emit("coins", {{"table", coins.gameObject()->name()}, {"coins", coins.coins.size()}});
  });
  game::CatalogContrloller::SetObserver([&trace](const game::CatalogContrloller::Event& e) {
    Trace::Event fields = {{"event", e.event}};
    if (e.event == "page") {
      fields["index"] = e.index;
    } else if (e.event == "tour") {
      fields["step"] = e.step;
    } else {
      fields["upgrade"] = framework::Utils::EnumName(e.type);
      fields["level"] = e.level;
      fields["price"] = e.price;
      fields["bank"] = e.bank;
    }
    trace.Emit("catalog", std::move(fields));
  });

  game::RoundTrace::SetObserver(
      [&trace](std::string_view type, const game::RoundTrace::Fields& fields) {
        Trace::Event event = Trace::Event::object();
        for (const game::RoundTraceField& f : fields) {
          std::visit(
              [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                  event[f.key] = FloatValue(v);
                else
                  event[f.key] = v;
              },
              f.value);
        }
        trace.Emit(type, std::move(event));
      });

  framework::PauseManager::SubscribeOnPause([&trace](bool paused) {
    trace.Emit("pause", {{"paused", paused}});
  });
}

}  // namespace app
