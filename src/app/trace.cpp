/*
 * Turns what happens in a run into JSON events; each goes as one line to the output stream, if
 * there is one, and then to the observers whose type matches. ConnectTrace hooks the engine up:
 * feeds listen on its event channel, while scene changes and pauses come through listeners of
 * their own, and both end in Trace::Emit. Feeds cost nothing while unwanted, because Refresh
 * compares each with the present stream, observers and closed state and subscribes or unsubscribes
 * it. Whatever changes one of these has to call Refresh afterwards, as SetEngine, AddObserver,
 * RemoveObserver and Close do.
 */
#include "app/trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "framework/ads/ads_manager.h"
#include "framework/analytics/analytics_manager.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/panels/pause_manager.h"
#include "framework/rateme/rate_me_module.h"
#include "framework/runtime/debug_menu.h"
#include "framework/runtime/utils.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/store/store_links.h"
#include "game/frame/assists.h"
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

// Keeps six decimals, so 1.23456789 becomes 1.234568.
double Rounded(double seconds) {
  return std::round(seconds * 1e6) / 1e6;
}

// A float printed as the double it reads as (0.1f → 0.1, not 0.10000000149011612).
nlohmann::ordered_json FloatValue(float value) {
  // JSON has no number for NaN or infinity, so both become null.
  if (!std::isfinite(value)) return nullptr;
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float;
  // strtod then takes the double nearest to that text.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (ec != std::errc()) return static_cast<double>(value);
  // to_chars writes no terminating zero and strtod needs one, hence the std::string between them.
  return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

// One overload for each kind of value; the two floating-point ones need care, as a float would
// print its widened digits and neither may be NaN or infinite in JSON.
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

// Subscription ids belong to the channel that gave them, so they are handed back to the old
// channel before the pointer changes. Refresh then subscribes the wanted feeds on the new one, or
// does nothing when the engine is null.
void Trace::SetEngine(platform::Engine* engine) {
  if (events_) {
    for (FeedSlot& feed : feeds_)
      if (feed.id) events_->Unsubscribe(std::exchange(feed.id, 0));
  }
  engine_ = engine;
  events_ = engine ? &engine->events() : nullptr;
  Refresh();
}

// With a stream every type is wanted until Close; without one, a single observer of this type, or
// of all types, is enough.
bool Trace::Wants(std::string_view type) const {
  if (closed_) return false;
  if (out_) return true;
  for (const Slot& s : observers_)
    if (s.type.empty() || s.type == type) return true;
  return false;
}

// Checks Wants itself, so callers with cheap fields may call it directly. `fields` is taken by
// value and its members are moved out.
void Trace::Emit(std::string_view type, Event fields) {
  if (!Wants(type)) return;
  Event event = Event::object();
  if (engine_) {
    const platform::TimeState& time = engine_->time();
    // Inserted before the type's own fields because ordered_json keeps insertion order, which is
    // what puts these at the start of the line.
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
    // A field that shares a common name, such as "type", overwrites the value but keeps the early
    // place in the line.
    for (auto& [key, value] : fields.items())
      event[key] = std::move(value);
  }
  if (out_) {
    // Log text is not always valid UTF-8; a bad byte must not end the run.
    *out_ << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  }
  // Copied: an observer may remove itself.
  const auto observers = observers_;
  // Because the list is a copy, an observer removed during this event may still be shown it, and
  // one added during it first sees the next event.
  for (const Slot& s : observers)
    if (s.type.empty() || s.type == type) s.fn(event);
}

// Ids count up from 1 and are not used again by this trace. A new observer may be the first to
// want a feed, hence the Refresh.
int Trace::AddObserver(Observer observer, std::string type) {
  observers_.push_back({next_id_, std::move(observer), std::move(type)});
  Refresh();
  return next_id_++;
}

// An unknown id removes nothing. Feeds that only this observer needed are unsubscribed.
void Trace::RemoveObserver(int id) {
  std::erase_if(observers_, [id](const Slot& s) { return s.id == id; });
  Refresh();
}

// Decides from the present state alone: nothing after Close, everything with a stream, otherwise
// whatever some observer's type calls for.
bool Trace::FeedWanted(const FeedSlot& feed) const {
  if (closed_) return false;
  if (out_) return true;
  // Whether some feed lists this type as its own.
  const auto named = [this](std::string_view type) {
    for (const FeedSlot& f : feeds_)
      if (std::find(f.types.begin(), f.types.end(), type) != f.types.end()) return true;
    return false;
  };
  for (const Slot& s : observers_) {
    if (s.type.empty()) return true;
    // A feed without types serves every type that no feed lists. An observer of "money" wakes only
    // the money feed, while one of "waiter" wakes the round's feed. So does one of "scene", since
    // scene events come from no feed; the round's handler then drops what is not wanted.
    if (feed.types.empty()
            ? !named(s.type)
            : std::find(feed.types.begin(), feed.types.end(), s.type) != feed.types.end())
      return true;
  }
  return false;
}

// Can be called at any time and repeatedly: a nonzero id marks a live subscription, so a feed is
// never subscribed twice, and exchange zeroes the id as it is given back.
void Trace::Refresh() {
  if (!events_) return;
  for (FeedSlot& feed : feeds_) {
    const bool wanted = FeedWanted(feed);
    if (wanted && !feed.id)
      feed.id = feed.subscribe(*events_);
    else if (!wanted && feed.id)
      events_->Unsubscribe(std::exchange(feed.id, 0));
  }
}

void Trace::Flush() {
  if (out_ && !closed_) out_->flush();
}

// The order matters: with closed_ set, FeedWanted refuses every feed, so Refresh unsubscribes them
// all, and it needs the channel pointer for that. The pointer is dropped last. A second call does
// nothing.
void Trace::Close() {
  if (closed_) return;
  closed_ = true;
  if (out_) out_->flush();
  Refresh();
  // The engine may go from now on.
  events_ = nullptr;
}

// Without a stream there is nothing to fail, so the answer is false.
bool Trace::failed() const {
  return out_ && !out_->good();
}

// A subset match: {"type": "money", "day": 2} matches a money event of day 2 whatever its other
// fields say. An empty object matches every event, and a pattern that is no object matches none.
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

// The sink holds a reference, so the trace must live as long as the sink can be called.
platform::Logger::Sink TraceLogSink(Trace& trace) {
  return [&trace](const platform::LogEntry& entry) {
    if (!trace.Wants("log")) return;
    trace.Emit("log", {{"level", platform::LogLevelName(entry.level)}, {"text", entry.text}});
  };
}

// SetEngine comes first so that each Feed call below can subscribe at once. The scene and pause
// listeners are not feeds and stay connected after Close; Wants and Emit then drop what they
// bring.
void ConnectTrace(platform::Engine& engine, Trace& trace) {
  using platform::Scene;
  trace.SetEngine(&engine);

  auto scene_event = [&trace](const char* what, Scene scene) {
    if (!trace.Wants("scene")) return;
    trace.Emit("scene", {{"event", what}, {"name", scene.name()}});
  };
  platform::SceneManager::sceneLoaded().Connect(
      [scene_event](Scene scene, platform::LoadSceneMode) { scene_event("loaded", scene); });
  platform::SceneManager::sceneUnloaded().Connect(
      [scene_event](Scene scene) { scene_event("unloaded", scene); });
  // The game's scene-loaded event carries both ends of the change in the game's scene list.
  game::SceneLoader::SubscribeOnSceneLoaded([&trace](game::Scenes from, game::Scenes to) {
    if (!trace.Wants("scene")) return;
    trace.Emit("scene", {{"event", "activated"},
                         {"name", platform::SceneManager::GetActiveScene().name()},
                         {"from", game::SceneName(from)},
                         {"to", game::SceneName(to)}});
  });
  framework::PauseManager::SubscribeOnPause([&trace](bool paused) {
    trace.Emit("pause", {{"paused", paused}});
  });

  trace.Feed<framework::SoundEvent>({"sound"}, [&trace](const framework::SoundEvent& e) {
    trace.Emit("sound", {{"event", e.event},
                         {"name", e.name},
                         {"group", e.group},
                         {"volume", FloatValue(e.volume)}});
  });
  trace.Feed<framework::TransitionEvent>(
      {"transition"}, [&trace](const framework::TransitionEvent& e) {
        Trace::Event fields = {{"event", e.event}, {"target", e.target}};
        // The value is written for "progress" alone; other transition events leave the key out.
        if (e.event == "progress") fields["value"] = FloatValue(e.value);
        trace.Emit("transition", std::move(fields));
      });
  trace.Feed<platform::PrefWritten>({"pref"}, [&trace](const platform::PrefWritten& e) {
    Trace::Event v;
    // Tries the integer, then the float; what is left must be a string, as std::get throws on any
    // other kind.
    if (auto* i = std::get_if<int32_t>(&e.value)) {
      v = *i;
    } else if (auto* f = std::get_if<float>(&e.value)) {
      v = FloatValue(*f);
    } else {
      v = std::get<std::string>(e.value);
    }
    trace.Emit("pref", {{"key", e.key}, {"value", std::move(v)}});
  });
  trace.Feed<game::ButtonPressed>({"button"}, [&trace](const game::ButtonPressed& e) {
    Trace::Event fields = {{"name", e.button.gameObject()->name()},
                           {"kind", framework::Utils::EnumName(e.button.type)}};
    if (!e.event.empty()) fields["event"] = e.event;
    trace.Emit("button", std::move(fields));
  });
  trace.Feed<game::CutsceneEvent>({"cutscene"}, [&trace](const game::CutsceneEvent& e) {
    trace.Emit("cutscene", {{"event", e.event}, {"kind", e.kind}, {"location", e.location}});
  });
  trace.Feed<game::MoneyChanged>({"money"}, [&trace](const game::MoneyChanged& e) {
    trace.Emit("money",
               {{"day", e.day}, {"target", e.target}, {"bank", e.bank}, {"total", e.total}});
  });
  trace.Feed<game::AssistEvent>({"assist"}, [&trace](const game::AssistEvent& e) {
    Trace::Event f = {{"assist", e.assist}, {"event", e.event}};
    if (!e.target.empty()) f["target"] = e.target;
    trace.Emit("assist", std::move(f));
  });
  trace.Feed<framework::AdsEvent>({"ads"}, [&trace](const framework::AdsEvent& e) {
    trace.Emit("ads", {{"event", e.event}, {"kind", e.kind}, {"network", e.network}});
  });
  trace.Feed<framework::StoreEvent>({"store"}, [&trace](const framework::StoreEvent& e) {
    trace.Emit("store", {{"event", e.event}, {"detail", e.detail}});
  });
  trace.Feed<framework::DebugMenuEvent>(
      {"debug_menu"}, [&trace](const framework::DebugMenuEvent& e) {
        Trace::Event fields = {{"event", e.event}};
        if (!e.entry.empty()) fields["entry"] = e.entry;
        if (!e.value.empty()) fields["value"] = e.value;
        trace.Emit("debug_menu", std::move(fields));
      });
  trace.Feed<framework::RateMeEvent>({"rateme"}, [&trace](const framework::RateMeEvent& e) {
    trace.Emit("rateme", {{"event", e.event}, {"positive", e.positive}});
  });
  trace.Feed<framework::AnalyticsEvent>(
      {"analytics"}, [&trace](const framework::AnalyticsEvent& e) {
        Trace::Event f = Trace::Event::object();
        // `fields` may be null; the event then carries an empty object rather than null.
        if (e.fields)
          for (const auto& [key, value] : *e.fields)
            f[key] = AnalyticsValueJson(value);
        trace.Emit("analytics", {{"name", e.name}, {"fields", std::move(f)}});
      });
  trace.Feed<game::ClockEvent>({"clock"}, [&trace](const game::ClockEvent& e) {
    trace.Emit("clock", {{"event", e.event}, {"round_time", FloatValue(e.clock.round_time)}});
  });
  trace.Feed<game::CoinsBurst>({"coins"}, [&trace](const game::CoinsBurst& e) {
    trace.Emit("coins", {{"table", e.coins.gameObject()->name()}, {"coins", e.coins.coins.size()}});
  });
  trace.Feed<game::CatalogContrloller::Event>(
      {"catalog"}, [&trace](const game::CatalogContrloller::Event& e) {
        Trace::Event fields = {{"event", e.event}};
        // The event's kind picks its fields: "page" has an index, "tour" a step, and any other
        // kind the upgrade with its level, price and bank.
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
  // The round's types are open-ended (waiter, table, dish, customer, day, bot…).
  trace.Feed<game::RoundEvent>({}, [&trace](const game::RoundEvent& e) {
    // This feed may be subscribed for one type while all the round's events arrive. With a lone
    // observer of "waiter", a "dish" event stops here before its fields are built.
    if (!trace.Wants(e.type)) return;
    Trace::Event event = Trace::Event::object();
    for (const game::RoundTraceField& f : e.fields) {
      std::visit(
          [&](const auto& v) {
            // Chosen at compile time for each kind of value, so that floats print short and the
            // others are stored as they are.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
              event[f.key] = FloatValue(v);
            else
              event[f.key] = v;
          },
          f.value);
    }
    trace.Emit(e.type, std::move(event));
  });
}

}  // namespace app
