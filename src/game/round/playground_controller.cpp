/*
 * Runs one cafe day from the start panel to the results. Init resets the shared money and level
 * state, sets up the tables, kitchen, arrivals and decorations, and starts an intro that sets
 * game_ready when it ends. From then on Process steps the clock, waiter, guests and kitchen every
 * frame, and adds new arrivals until the clock says the day is over. Closing then waits for the
 * guests to leave and the tables to clear before EndDayWhenQuiet leads to GameOver, which saves
 * the outcome and sets game_over to stop the frame step. The first-day hints advance through
 * hint_number, which holds the next hint to show, not the current one.
 */
#include "game/round/playground_controller.h"

#include <algorithm>
#include <string>

#include "framework/analytics/analytics_manager.h"
#include "framework/localization/localization_manager.h"
#include "framework/runtime/delayed_call_handler.h"
#include "framework/runtime/kry_debug.h"
#include "game/audio/audio_controller.h"
#include "game/frame/assists.h"
#include "game/frame/levels_controller.h"
#include "game/frame/money_controller.h"
#include "game/frame/scene_instance.h"
#include "game/frame/scene_loader.h"
#include "game/frame/stored_int.h"
#include "game/map_menu/map_controller.h"
#include "game/round/bar_place.h"
#include "game/round/customer.h"
#include "game/round/customer_ways.h"
#include "game/round/final_screen.h"
#include "game/round/round_trace.h"
#include "game/round/table.h"
#include "game/round/time_controller.h"
#include "game/round/tips.h"
#include "game/round/waiter.h"
#include "game/round/ways.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/finger_tip.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/motion/tween_builders.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace game {

PlaygroundController* PlaygroundController::Instance() {
  return LiveInstance<PlaygroundController>();
}

// Binds scene names to members, including those of the kitchen, arrivals and decorations, so the
// scene sees one flat component. The quoted names are the scene's keys: a member can be renamed or
// moved freely, but a changed key no longer matches the scene.
void PlaygroundController::Fields(platform::FieldVisitor& f) {
  BaseController::Fields(f);
  f.Field("day_text", day_text);
  f.Field("target_text", target_text);
  f.Field("bank_text", bank_text);
  f.Field("music", music);
  f.Field("customers_group", arrivals_.customers_group);
  f.Field("cash_register", cash_register);
  f.Field("money_text", money_text);
  f.Field("tables", tables);
  f.Field("flowers", flowers);
  f.Field("arrow_group", arrow_group);
  f.Field("food", kitchen_.food);
  f.Field("bar_places", kitchen_.bar_places);
  f.Field("dishes_group", kitchen_.dishes_group);
  f.Field("dish_template", kitchen_.dish_template);
  f.Field("new_dish_sound", kitchen_.new_dish_sound);
  f.Field("tumbos_chef_animation", kitchen_.tumbos_chef_animation);
  f.Field("coocking_smoke", kitchen_.coocking_smoke);
  f.Field("cookCooking", kitchen_.cookCooking);
  f.Field("chefSkins", decorations_.chefSkins);
  // SetupLevel overwrites this and the next two spawn times with the level's own values, so the
  // scene's figures do not last past Init.
  f.Field("min_customer_spawn_time", arrivals_.min_customer_spawn_time);
  f.Field("max_customer_spawn_time", arrivals_.max_customer_spawn_time);
  f.Field("extra_customer_spawn_time", arrivals_.extra_customer_spawn_time);
  f.Field("customer_dy", arrivals_.customer_dy);
  f.Field("line_places", arrivals_.line_places);
  f.Field("start_group", start_group);
  f.Field("start_day_text", start_day_text);
  f.Field("start_money_text", start_money_text);
  f.Field("target_money_text", target_money_text);
  f.Field("closed_table", closed_table);
  f.Field("collect_all_money_anim", collect_all_money_anim);
  f.Field("collect_all_money_text", collect_all_money_text);
  f.Field("plants", decorations_.plants);
  f.Field("picture", decorations_.picture);
  f.Field("curtains", decorations_.curtains);
  f.Field("carpet", decorations_.carpet);
  f.Field("entertainment", decorations_.entertainment);
  f.Field("entertainments", decorations_.entertainments);
  f.Field("lamps", decorations_.lamps);
  f.Field("simple_lamp_sprite", decorations_.simple_lamp_sprite);
  f.Field("new_lamp_sprite", decorations_.new_lamp_sprite);
  f.Field("parrot_animation", decorations_.parrot_animation);
  f.Field("parrotSounds", decorations_.parrotSounds);
  f.Field("room_wall", decorations_.room_wall);
  f.Field("room_floor", decorations_.room_floor);
  f.Field("room_window", decorations_.room_window);
  f.Field("places", decorations_.places);
}

// Remembers whether this object became the registered controller; OnDestroy needs the answer.
void PlaygroundController::Awake() {
  registered_ = RegisterInstanceUnlessLive(this);
}

void PlaygroundController::OnDestroy() {
  StopDayRoutines();
  // A duplicate that never registered must not switch off the money storing that the live
  // controller relies on, nor write money in its place.
  if (registered_) {
    MoneyController::StoreWhenScreenObscured(false);
    MoneyController::StoreMoney();
  }
  UnregisterInstance(this);
}

void PlaygroundController::Start() {
  Init();
}

void PlaygroundController::Update() {
  Process();
}

// Resets everything for a new day. The order matters: the chef is chosen before the decorations
// need it, the level is set before anything reads the target, and AnnounceDay comes last because
// it reports the finished setup.
void PlaygroundController::Init() {
  // The levels must be read before the cafe asks for them, whichever Start runs first.
  CatalogContrloller::EnsureUpgradesLoaded();
  MoneyController::StoreWhenScreenObscured(true);
  kitchen_.chef_animation = kitchen_.tumbos_chef_animation;
  if (platform::SkeletonAnimation* chef = kitchen_.chef_animation.Get())
    chef->gameObject()->SetActive(true);

  // Process does nothing while this is false, so the day stands still until the intro's ready
  // callback sets it.
  game_ready = false;
  StartIntro();
  // Clears the old target; SetupLevel stores the new one further down.
  MoneyController::LevelMoney(0);
  MoneyController::ResetDayMoney();
  if (Upgrades* u = Upgrades::Instance()) u->Init();
  SetupTables();
  SetupDecorations();
  game_over = false;
  day_won = false;
  if (auto* arrow = arrow_group.Get()) arrow->SetActive(false);

  const int day = LevelsController::CurrentDay();
  hint_number = 0;
  // Only day 0, the first, has the tutorial. With hint_number at 0, the first ShowHint plays hint
  // 0.
  is_hint_active = day == 0;
  if (auto* t = collect_all_money_text.Get()) t->color.a = 0;
  EnableCollectAllMoney(false);
  if (CustomerWays* customer_ways = CustomerWays::Instance()) customer_ways->Init();
  if (Ways* ways = Ways::Instance()) ways->Init();
  if (Waiter* waiter = Waiter::Instance()) waiter->Init();
  InitTables();
  SetupLevel();
  // Comes after SetupLevel, which has just written the spawn times of this day.
  arrivals_.ResetCustomerSpawnTime(true);
  arrivals_.Clear();
  kitchen_.Clear();
  selected_customer = nullptr;
  UpdateMoney();
  if (auto* t = bank_text.Get()) t->text = "$ " + std::to_string(MoneyController::BankMoney());

  // Each failure lengthens the clock; past the bound a day would last for hours.
  failed_times_for_round = ReadStoredInt("FAILED_TIMES_FOR_ROUND", 0, 0, kMaxFailedTimes);
  // Must run before AnnounceDay, which reports the clock's round_time as the day's length.
  if (auto* clock = TimeController::Instance()) clock->Init(failed_times_for_round);
  if (!music.empty()) AudioController::PlayMusic(music, 0.4f, true);
  if (auto* sign = closed_table.Get()) sign->SetActive(false);
  decorations_.parrotTimer = 0;
  is_closed = false;
  kitchen_.SetIdleChefState();

  AnnounceDay(day);
}

void PlaygroundController::InitTables() {
  for (const auto& t : tables) {
    Table* table = t.Get();
    if (!table) continue;
    table->Init();
    // The check keeps a random index from being taken out of an empty list; without flowers the
    // table is left as Init made it.
    if (!flowers.empty())
      table->SetFlowers(flowers[platform::Random::Range(0, int(flowers.size()))]);
  }
}

// Days count from 0 in the code and from 1 in the log and trace, so day 0 is reported as 1.
void PlaygroundController::AnnounceDay(int day) {
  std::string line = "Cafe day " + std::to_string(day + 1) + ": target " +
                     std::to_string(MoneyController::LevelMoney()) + ", bank " +
                     std::to_string(MoneyController::BankMoney());
  if (const Upgrades* u = Upgrades::Instance()) {
    line += "; tables " + std::to_string(u->TableLevel()) + ", chairs " +
            std::to_string(u->ChairLevel()) + ", skates " +
            std::to_string(u->WaiterRollersLevel()) + ", chefs " + std::to_string(u->ChefsLevel()) +
            ", entertainment " + std::to_string(u->EntertainmentLevel()) + ", decorations " +
            std::to_string(u->DecorationsLevel());
  }
  framework::KRYDebugExtensions::Log(framework::KRYDebug::Game, line);
  // Without a clock the trace gives a length of 0.
  const float length = TimeController::Instance() ? TimeController::Instance()->round_time : 0.f;
  RoundTrace::Emit("day", {{"event", "start"},
                           {"day", day + 1},
                           {"target", MoneyController::LevelMoney()},
                           {"length", length}});
}

// Shows the start panel at full opacity, plays the voice line, then fades the panel and lets the
// day begin. The texts on the panel are filled in later by SetupLevel, within the same Init call.
void PlaygroundController::StartIntro() {
  // Drops the timers and fade of an earlier intro, so a second Init cannot have an old callback
  // open the new day too soon.
  StopDayRoutines();
  platform::GameObject* panel = start_group.Get();
  platform::CanvasGroup* fade = panel ? panel->GetComponent<platform::CanvasGroup>() : nullptr;
  if (panel) panel->SetActive(true);
  if (fade) fade->alpha = 1;

  const auto voice = framework::LocalizationManager::GetSound("hp-6");
  // The voice starts after 0.5 s, so adding 0.5 to its length makes the fade begin as it ends: a 4
  // s line plays from 0.5 to 4.5 s and the panel is gone at 5 s. Without a clip the panel stays
  // for 3 s.
  const float delay = voice ? voice->length() + 0.5f : 3.f;
  // The voice waits in real time; the panel's fade in game time, so a pause holds it.
  intro_voice_ = framework::DelayedCallHandler::Invoke(
      this, [] { AudioController::PlaySound("hp-6", StreamGroup::FX, 1.0f); }, 0.5f, true);
  // The single way into the day, used both after the fade and when there is nothing to fade. The
  // delayed call copies it, since this local is gone by the time the call runs.
  auto ready = [this] {
    if (auto* p = start_group.Get()) p->SetActive(false);
    game_ready = true;
    RoundTrace::Emit("day", {{"event", "ready"}});
  };
  start_fade_delay_ = framework::DelayedCallHandler::Invoke(
      this,
      [this, ready] {
        platform::GameObject* p = start_group.Get();
        platform::CanvasGroup* g = p ? p->GetComponent<platform::CanvasGroup>() : nullptr;
        // With no panel or no CanvasGroup the day opens at once; otherwise game_ready would never
        // be set.
        if (!g) return ready();
        start_fade_ = platform::DoFade(g, 0, 0.5f).OnComplete(ready);
      },
      delay);
}

// Applies the current day's parameters to the arrivals, the target and the labels. If there is no
// LevelsController, a level built from fixed numbers keeps the cafe playable.
void PlaygroundController::SetupLevel() {
  const LevelsController* levels = LevelsController::Instance();
  const int day = LevelsController::CurrentDay();
  const Level params =
      levels ? levels->GetCurrentLevelParams() : LevelsController::CreateLevel(8, 14, 22, 35);
  arrivals_.min_customer_spawn_time = params.min_customer_spawn_time;
  arrivals_.max_customer_spawn_time = params.max_customer_spawn_time;
  arrivals_.extra_customer_spawn_time = params.extra_cutomer_spawn_time;
  MoneyController::LevelMoney(params.target_sum);

  using framework::LocalizationManager;
  const std::string target = std::to_string(params.target_sum);
  if (auto* t = target_money_text.Get()) t->text = target;
  if (auto* t = start_day_text.Get()) t->text = DayText("day", day + 1);
  if (auto* t = start_money_text.Get())
    t->text = LocalizationManager::GetString("task", "Goal") + " $" + target;
  if (auto* t = day_text.Get()) t->text = DayText("game_day", day + 1);
  if (auto* t = target_text.Get())
    t->text = LocalizationManager::GetString("game_target", "Goal") + " " + target;
  SendAnalytics();
}

// FillIn changes the text in place and returns false when it finds no placeholder. For day 3,
// "{0}. day" becomes "3. day", while plain "Day" takes the number at its end and becomes "Day 3".
std::string PlaygroundController::DayText(const std::string& key, int day) {
  std::string text = framework::LocalizationManager::GetString(key, "Day");
  // A language that puts the number elsewhere ("{0}にちめ") says where; the rest follow it.
  if (!framework::LocalizationManager::FillIn(text, 0, std::to_string(day)))
    text += " " + std::to_string(day);
  return text;
}

void PlaygroundController::SendAnalytics() {
  framework::AnalyticsManager::Log(framework::AnalyticsEvents::LogScreen,
                                   std::to_string(LevelsController::CurrentDay() + 1));
}

void PlaygroundController::SetupTables() {
  for (const auto& t : tables)
    if (Table* table = t.Get()) table->SetupSprites();
}

// Needs kitchen_.chef_animation, which Init sets beforehand.
void PlaygroundController::SetupDecorations() {
  decorations_.Setup(kitchen_.chef_animation.Get());
  kitchen_.StopSmoke();
}

void PlaygroundController::Process() {
  if (!game_ready || game_over) return;
  const float dt = platform::Time::deltaTime();
  // Read once, so the clock and the arrivals agree within a frame. A hint started or stopped by a
  // guest's step below takes effect on both in the next frame.
  const bool held = IsTutorialWaiting();
  if (auto* clock = TimeController::Instance(); clock && !held) clock->Process();
  if (Waiter* waiter = Waiter::Instance()) waiter->Process();
  // The copy holds handles rather than pointers, so a guest destroyed during another guest's step
  // comes back null and is skipped. Keeping the list as a member lets its storage be reused each
  // frame.
  stepped_guests_.assign(arrivals_.customers.begin(), arrivals_.customers.end());
  for (const auto& h : stepped_guests_)
    if (Customer* c = h.Get()) c->Process();
  kitchen_.Cook(dt, [this] { DishMade(); });
  // Keeps the arrow above the chosen guest while that guest moves.
  if (HasSelectedCustomer()) UpdateArrowPosition();
  decorations_.ProcessParrot(dt);
  const TimeController* clock = TimeController::Instance();
  // After closing time guests, waiter and kitchen are still stepped above, so those inside can be
  // served, but returning here lets nobody new arrive.
  if (clock && clock->IsDayOver()) {
    ProcessClosing();
    return;
  }
  if (!held) arrivals_.Process(dt, [this] { return FreeTablesCount(); });
}

// Called every frame after closing time, so each step guards itself: is_closed lets the sign drop
// once, IsDayEnding prevents a second end routine, and collect_all_money_enabled lets the prompt
// start once. While guests remain inside, nothing beyond the sign happens.
void PlaygroundController::ProcessClosing() {
  if (!is_closed) CloseCafe();
  if (arrivals_.IsCustomerInsideCafe() || IsDayEnding()) return;
  if (IsTablesCleared()) {
    EnableCollectAllMoney(false);
    day_ending_ = StartCoroutine(EndDayWhenQuiet());
  } else if (!collect_all_money_enabled) {
    EnableCollectAllMoney(true);
  }
}

platform::Routine PlaygroundController::EndDayWhenQuiet() {
  // Cutting the coins' flight or the waiter's cheer would take the reward from the last table.
  constexpr double kLongestLine = 3.0;
  auto flying = [this] {
    for (const auto& t : tables)
      if (const Table* table = t.Get(); table && table->AreCoinsFlying()) return true;
    return false;
  };
  // A burst lasts under 2 s; a stuck one must not keep the day from ending.
  constexpr double kLongestBurst = 5.0;
  // Yielding nullptr resumes on the next frame, so this polls once per frame. If no coins are
  // flying, it does not wait at all.
  for (double waited = 0; flying() && waited < kLongestBurst; waited += platform::Time::deltaTime())
    co_yield nullptr;
  double line = 0;
  // Takes the longest time left among the voice lines now playing. Lines with 1.2 s and 4 s left
  // give 4, which the cap below cuts to 3.
  for (const framework::PlayingSound& s :
       AudioController::GetGroup(StreamGroup::VOICE).GetAllPlaying())
    if (s.IsPlaying()) line = std::max(line, double(s.TimeLeft()));
  if (line > 0) co_yield platform::WaitForSeconds{std::min(line, kLongestLine)};
  GameOver();
}

// Does nothing when neither the flag nor a hint routine is live, which avoids a needless trace
// event. The flag is cleared before StopHint because StopHint reads it to report "end" rather than
// "stop".
void PlaygroundController::EndTutorial() {
  if (!is_hint_active && !playHintSound.IsRunning() && !repeatHintSound.IsRunning()) return;
  is_hint_active = false;
  StopHint();
}

void PlaygroundController::CloseCafe() {
  is_closed = true;
  // Past closing time no step of the tutorial can help the day any more.
  EndTutorial();
  if (platform::GameObject* sign = closed_table.Get()) {
    platform::Transform& t = sign->transform();
    platform::Vec3 p = t.position();
    // The sign starts at world height 6 and drops to -0.34 measured from its parent; the two
    // heights are in different spaces.
    p.y = 6;
    t.SetPosition(p);
    sign->SetActive(true);
    // Ends any earlier drop, so two tweens never move the sign at once.
    closed_drop_.Kill();
    // Calm motion: the sign slides down and stops, no bounce.
    const bool calm = Assists::CalmMotion();
    closed_drop_ = platform::DoLocalMoveY(t, -0.34f, calm ? 1.f : 1.5f)
                       .SetEase(calm ? platform::Ease::OutQuad : platform::Ease::OutBounce);
  }
  RoundTrace::Emit("day", {{"event", "closed"}});
}

void PlaygroundController::EnableCollectAllMoney(bool enable) {
  // RepeatHintSound loops on this flag, so clearing it also silences the repeated line at its next
  // wake-up, provided the hints are off too.
  collect_all_money_enabled = enable;
  platform::GameObject* prompt = collect_all_money_anim.Get();
  if (!enable) {
    // Paused rather than killed, so a later call resumes the same beat instead of measuring a new
    // one from a half-grown prompt.
    collect_pulse_.Pause();
    if (prompt) prompt->SetActive(false);
    return;
  }
  if (prompt) {
    prompt->SetActive(true);
    // Calm motion: the prompt stands still (a pulse already beating stops at the next call).
    if (Assists::CalmMotion()) {
      collect_pulse_.Kill();
    } else if (!collect_pulse_.IsActive()) {
      // A gentle beat that draws the eye to the tables still holding money.
      const platform::Vec3 s = prompt->transform().localScale();
      // Grows to 1.08 times the size and back, 0.6 s each way, without end. It is made only when
      // no pulse is active, so the enlarged size never becomes the base of the next pulse.
      collect_pulse_ = platform::DoScale(prompt->transform(), s * 1.08f, 0.6f)
                           .SetEase(platform::Ease::InOutSine)
                           .SetLoops(-1, platform::LoopType::Yoyo);
    }
    if (collect_pulse_.IsActive()) collect_pulse_.Play();
  }
  if (auto* t = collect_all_money_text.Get()) t->color.a = 1;
  AudioController::Release(StreamGroup::VOICE);
  AudioController::PlaySound("hp-17", StreamGroup::VOICE);
  // The hints and this prompt share one handle, so the old routine must stop before the handle is
  // overwritten. The new one stays quiet for its first pause, which leaves room for the line just
  // started.
  StopCoroutine(repeatHintSound);
  repeatHintSound = StartCoroutine(RepeatHintSound("hp-9"));
  RoundTrace::Emit("day", {{"event", "collect"}});
}

// Settles the day exactly once, whether it comes from EndDayWhenQuiet or WinGame; the guard keeps
// a second call from saving or raising the level again.
void PlaygroundController::GameOver() {
  if (game_over) return;
  game_over = true;
  EndTutorial();
  StopCoroutine(repeatHintSound);
  repeatHintSound = {};
  // Taken before IncreaseLevel, so the catalog button and the analytics event refer to the day
  // just played, not the next one.
  const int day = LevelsController::CurrentDay();
  // The result and the earnings are read before EndDayAndSave, so the panel and the trace show the
  // day as it ended.
  day_won = MoneyController::IsDaySuccessful();
  const int earned = MoneyController::DayMoney();
  MoneyController::EndDayAndSave();
  FinalScreen* results = FinalScreen::Instance();
  if (results) {
    results->SetupFinalScreen(day_won);
    results->ShowFinishScreen();
    if (FingerTip* finger = FingerTip::Instance()) finger->FingerActive(false);
    results->SetupCatalogButton(day);
  }
  if (day_won) {
    if (LevelsController* l = LevelsController::Instance()) l->IncreaseLevel();
    failed_times_for_round = 0;
  } else {
    // A loss adds one up to the bound and a win resets the count to 0. It is stored below under
    // the key Init reads, which is how it lengthens the next attempt's clock.
    failed_times_for_round = std::min(failed_times_for_round + 1, kMaxFailedTimes);
  }
  framework::AnalyticsManager::LogEvent(
      framework::AnalyticsEvents::Custom,
      "Level " + std::to_string(day + 1) + (day_won ? " win" : " lose"));
  if (MapController::IsIntro()) MapController::SkipIntro();
  platform::PlayerPrefs::SetInt("FAILED_TIMES_FOR_ROUND", failed_times_for_round);
  RoundTrace::Emit(
      "day",
      {{"event", "over"}, {"result", std::string(day_won ? "win" : "lose")}, {"earned", earned}});
  // The panel's buttons lead on; a cafe without one goes back to the menu.
  if (!results) GoOnAfterDay();
}

void PlaygroundController::WinGame() {
  // Twice the target beats it from any starting sum, as a win needs strictly more: with a target
  // of 100 and 40 earned, the day ends on 240.
  AddMoney(2 * MoneyController::LevelMoney());
  UpdateMoney();
  StopHint();
  AudioController::Release(StreamGroup::FX);
  arrivals_.ReleaseCustomers();
  GameOver();
}

void PlaygroundController::GoOnAfterDay() {
  // Until the results panel comes: a moment to see the cafe, then back to the menu.
  after_day_ = framework::DelayedCallHandler::Invoke(
      this, [] { SceneLoader::SwitchToScene(Scenes::StartMenu); }, 2.5f);
}

// Cancels the delayed calls and the panel's fade, and empties the handles so it can be called
// repeatedly. The end-of-day routine is a coroutine and is stopped in Release instead.
void PlaygroundController::StopDayRoutines() {
  for (platform::RoutineHandle* h : {&intro_voice_, &start_fade_delay_, &after_day_}) {
    framework::DelayedCallHandler::StopDelayedCall(*h);
    *h = {};
  }
  start_fade_.Kill();
}

void PlaygroundController::RemoveCustomer(Customer* customer) {
  arrivals_.RemoveCustomer(customer);
  // A guest who leaves while selected takes the arrow along; any other departure leaves the
  // selection alone.
  if (selected_customer.Get() == customer) ResetSelectedCustomer();
}

// Moves the arrow before showing it, so it does not appear over the previous guest. Passing null
// clears the selection and hides the arrow.
void PlaygroundController::SelectCustomer(Customer* customer) {
  selected_customer = customer;
  UpdateArrowPosition();
  if (auto* arrow = arrow_group.Get()) arrow->SetActive(customer != nullptr);
  // A value of 1 means hint 0, which points at a guest, has been shown; choosing a guest answers
  // it and brings on hint 1, which points at a table.
  if (is_hint_active && hint_number == 1) ShowHint();
}

void PlaygroundController::ResetSelectedCustomer() {
  selected_customer = nullptr;
  if (auto* arrow = arrow_group.Get()) arrow->SetActive(false);
}

void PlaygroundController::UpdateArrowPosition() {
  const Customer* c = selected_customer.Get();
  platform::GameObject* arrow = arrow_group.Get();
  if (c && arrow)
    arrow->transform().SetPosition(c->transform().position() + platform::Vec3{0, 3.5f, 0});
}

// Counts every enabled table that is not BUSY, a looser test than IsTablesCleared, which demands
// FREE. A table in any other state would count here yet still hold up the day's end.
int PlaygroundController::FreeTablesCount() const {
  int count = 0;
  for (const auto& t : tables) {
    const Table* table = t.Get();
    if (table && table->isActiveAndEnabled() && table->State() != TableState::BUSY) ++count;
  }
  return count;
}

// Disabled tables and empty handles are ignored, so a cafe with no enabled table counts as
// cleared.
bool PlaygroundController::IsTablesCleared() const {
  for (const auto& t : tables) {
    const Table* table = t.Get();
    if (table && table->isActiveAndEnabled() && table->State() != TableState::FREE) return false;
  }
  return true;
}

void PlaygroundController::AddMoney(int amount) {
  MoneyController::AddDayMoney(amount);
  UpdateMoney();
}

void PlaygroundController::UpdateMoney() {
  if (auto* t = money_text.Get()) t->text = std::to_string(MoneyController::DayMoney());
}

void PlaygroundController::AddOrder(const DishSprite& dish, Customer* customer) {
  // Here hint 3 is the one showing, and the order is what it waited for. StopHint leaves
  // is_hint_active set, so the clock and arrivals run again while the dish cooks, and DishMade can
  // still bring hint 4.
  if (is_hint_active && hint_number == 4) StopHint();
  kitchen_.AddOrder(dish, customer);
}

// Makes a dish outside the cooking step, so it reports to the hints itself, as the callback given
// to Cook does. No dish means no hint.
Dish* PlaygroundController::CreateDish(const DishSprite& sprite, Customer* customer) {
  Dish* dish = kitchen_.CreateDish(sprite, customer);
  if (dish) DishMade();
  return dish;
}

void PlaygroundController::DishMade() {
  // ShowHint raises hint_number to 5, so only the first dish after hint 3 triggers this.
  if (is_hint_active && hint_number == 4) ShowHint();
}

// Saves the money, then stops every sound, timer, routine and tween before releasing tables,
// dishes and guests, so nothing left over acts on a closed screen.
void PlaygroundController::Release() {
  MoneyController::SaveMoney();
  decorations_.StopParrot();
  kitchen_.sourceCooking.Stop();
  StopDayRoutines();
  StopCoroutine(playHintSound);
  StopCoroutine(repeatHintSound);
  // Without this the results could still come up after the screen was released.
  StopCoroutine(day_ending_);
  if (FingerTip* finger = FingerTip::Instance()) finger->FingerActive(false);
  collect_pulse_.Kill();
  closed_drop_.Kill();
  for (const auto& t : tables)
    if (Table* table = t.Get()) table->Release();
  kitchen_.ReleaseDishes();
  arrivals_.ReleaseCustomers();
  framework::AudioControllerBase::ReleaseLeaveMusic();
}

int PlaygroundController::CalculateTips(int money, float patients) {
  const Upgrades* u = Upgrades::Instance();
  // The game:: prefix is needed because this member hides the free function of the same name.
  // Without an Upgrades instance both levels count as 0.
  return game::CalculateTips(money, patients, u ? u->ChairLevel() : 0,
                             u ? u->DecorationsLevel() : 0);
}

}  // namespace game
