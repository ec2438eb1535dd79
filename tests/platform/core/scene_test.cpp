/*
 * Exercises scene loading, object copying, templates and record reading of the engine from the
 * outside, by running frames and checking what the objects then hold. Holder is the shared probe:
 * its Fields method names each value for loading and dumping, while Awake and Start record what
 * was already in place when they ran. SceneTest owns an engine and a log capture, so a test starts
 * a load, steps frames with Finish, then inspects objects, events and log entries. BigSceneTest
 * writes its own scene to disk first and builds its engine afterwards, since the engine needs that
 * folder's path. Expected values such as names, counts and positions depend on the fixture scenes,
 * so the two must change together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/scene_file.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Mood { Calm, Happy, Grumpy };
// Found through argument-dependent lookup on Mood, so it has to stay in the same namespace as the
// enum. The Mood value itself is not used, just its type.
std::span<const EnumName> EnumNames(Mood) {
  // Static storage is what keeps the returned span valid after the function ends; a plain local
  // array would leave it dangling.
  static constexpr EnumName kNames[] = {{0, "Calm"}, {1, "Happy"}, {2, "Grumpy"}};
  return kNames;
}

// A nested record that is not a component: it is read through its own Fields method, alone or as a
// vector element. The default currency matters, since tests expect "gold" where the input gives
// just coins.
struct Price {
  int coins = 0;
  std::string currency = "gold";
  void Fields(FieldVisitor& f) {
    f.Field("coins", coins);
    f.Field("currency", currency);
  }
  // Lets EXPECT_EQ and ElementsAre compare prices, including whole vectors of them.
  friend bool operator==(const Price&, const Price&) = default;
};

// A component with a field of every kind the scene format knows.
class Holder : public Component {
  RC_COMPONENT(Holder)

 public:
  // The default is 1, not 0, so a component whose count was never loaded can be told from one that
  // was zeroed. The "Off" object relies on this when it expects count_at_awake to be 1.
  int count = 1;
  float speed = 0;
  double weight = 0;
  bool flag = false;
  std::string label;
  int64_t big = 0;
  uint32_t small = 0;
  Vec2 v2;
  Vec3 v3;
  Color tint;
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  std::vector<bool> bits;
  std::vector<std::string> words;
  Price price;
  std::vector<Price> prices;
  std::vector<std::vector<int>> grid;
  // References may point to objects or to components. They are handles, so they turn false when
  // the target is destroyed.
  Handle<GameObject> target;
  Handle<Holder> peer;

  // What Awake saw: fields and references are in before any object of a load wakes.
  int count_at_awake = -1;
  // These records stay out of Fields, so they are neither loaded nor dumped and tell just what
  // happened to this one instance. A count_at_awake of -1 means Awake has not run.
  bool peer_at_awake = false;
  std::string parent_at_awake;
  bool started = false;

  // The strings are the keys used in scene files, so renaming one breaks the fixtures. A new
  // member needs a line here and, unless it is a reference, one in ExpectSameFields too.
  void Fields(FieldVisitor& f) override {
    f.Field("count", count);
    f.Field("speed", speed);
    f.Field("weight", weight);
    f.Field("flag", flag);
    f.Field("label", label);
    f.Field("big", big);
    f.Field("small", small);
    f.Field("v2", v2);
    f.Field("v3", v3);
    f.Field("tint", tint);
    f.Field("mood", mood);
    f.Field("numbers", numbers);
    f.Field("bits", bits);
    f.Field("words", words);
    f.Field("price", price);
    f.Field("prices", prices);
    f.Field("grid", grid);
    f.Field("target", target);
    f.Field("peer", peer);
  }

 protected:
  // Takes a snapshot instead of checking on the spot, so a test can later tell values present at
  // wake time from values set afterwards.
  void Awake() override {
    count_at_awake = count;
    peer_at_awake = peer.Alive();
    parent_at_awake = gameObject()->parent() ? gameObject()->parent()->name() : "(none)";
  }
  void Start() override { started = true; }
};

// Leaves out target and peer on purpose: in a copied tree they point to the copy's own objects, so
// equality would be the wrong demand. The copy test checks them one by one.
void ExpectSameFields(const Holder& a, const Holder& b) {
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.speed, b.speed);
  EXPECT_EQ(a.weight, b.weight);
  EXPECT_EQ(a.flag, b.flag);
  EXPECT_EQ(a.label, b.label);
  EXPECT_EQ(a.big, b.big);
  EXPECT_EQ(a.small, b.small);
  EXPECT_EQ(a.v2, b.v2);
  EXPECT_EQ(a.v3, b.v3);
  EXPECT_EQ(a.tint, b.tint);
  EXPECT_EQ(a.mood, b.mood);
  EXPECT_EQ(a.numbers, b.numbers);
  EXPECT_EQ(a.bits, b.bits);
  EXPECT_EQ(a.words, b.words);
  EXPECT_EQ(a.price, b.price);
  EXPECT_EQ(a.prices, b.prices);
  EXPECT_EQ(a.grid, b.grid);
}

class SceneTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine already exists when Holder is
  // registered. The fixture is made anew for each test, so registration repeats within one
  // process.
  SceneTest() { ComponentRegistry::Register<Holder>(); }

  // Runs frames until the operation is done; false when it never finishes.
  bool Finish(const std::shared_ptr<AsyncOperation>& op, int max_frames = 30) {
    // Checks isDone before stepping, so an operation that is already finished costs no frame. A
    // null operation skips the loop and returns false, which makes ASSERT_TRUE(Finish(...)) cover
    // refused loads as well.
    for (int i = 0; op && !op->isDone && i < max_frames; ++i)
      engine_.RunFrame();
    return op && op->isDone;
  }
  Holder* HolderOf(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<Holder>() : nullptr;
  }

  // Declared before log_, so the engine is built first and destroyed last.
  Engine engine_{test::FixtureOptions()};
  LogCapture log_;
};

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForPermission) {
  std::vector<std::pair<std::string, LoadSceneMode>> loaded;
  SceneManager::sceneLoaded().Connect(
      [&](Scene s, LoadSceneMode mode) { loaded.emplace_back(s.name(), mode); });
  auto op = SceneManager::LoadSceneAsync("Level");
  ASSERT_NE(op, nullptr);
  // Holds the load at the point where everything is read but nothing is in the world yet. It must
  // be cleared before the first frame, or the scene could activate at once.
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed = [&](AsyncOperation& o) {
    ++completed;
    EXPECT_TRUE(o.isDone);
  };

  float last = 0;
  // Five frames are enough for this scene to reach the 0.9 ceiling. Progress may stand still
  // between frames but must not fall, hence GE and not GT.
  for (int i = 0; i < 5; ++i) {
    engine_.RunFrame();
    EXPECT_GE(op->progress, last);
    EXPECT_LE(op->progress, 0.9f);
    last = op->progress;
  }
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(completed, 0);
  // While the load waits, the world looks untouched: no object can be found, the active scene is
  // still the unnamed one and sceneLoaded has not fired.
  EXPECT_EQ(GameObject::Find("Counter"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "");
  EXPECT_THAT(loaded, IsEmpty());

  op->allowSceneActivation = true;
  engine_.RunFrame();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  EXPECT_EQ(completed, 1);
  EXPECT_NE(GameObject::Find("Counter"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
  EXPECT_THAT(loaded,
              ElementsAre(std::pair<std::string, LoadSceneMode>("Level", LoadSceneMode::Single)));
  // Further frames must not call the completion handler again.
  engine_.RunFrames(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(SceneTest, LoadSceneFinishesInTheNextFrame) {
  SceneManager::LoadScene("Level");
  // Even the plain LoadScene does not act inside the call; code after it still sees the old world
  // until the next frame.
  EXPECT_EQ(GameObject::Find("Counter"), nullptr);
  engine_.RunFrame();
  Holder* counter = HolderOf("Counter");
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(counter->started) << "objects of a scene start in the frame it activates";
}

TEST_F(SceneTest, SceneFileBuildsObjectsWithFieldsAndReferences) {
  ASSERT_TRUE(Finish(SceneManager::LoadSceneAsync("Level")));
  // One more frame after activation gives components time to start before their state is checked.
  engine_.RunFrame();

  GameObject* counter = GameObject::Find("Counter");
  GameObject* cup = GameObject::Find("Cup");
  ASSERT_TRUE(counter && cup);
  EXPECT_EQ(cup->parent(), counter);
  EXPECT_EQ(counter->layer(), 5);
  EXPECT_EQ(counter->transform().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(counter->transform().localEulerAngles(), (Vec3{0, 0, 90}));
  EXPECT_EQ(counter->transform().localScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(cup->transform().localPosition(), (Vec3{0.5f, 0, 0}));

  Holder* h = counter->GetComponent<Holder>();
  Holder* ch = cup->GetComponent<Holder>();
  EXPECT_EQ(h->count, 7);
  EXPECT_EQ(h->speed, 2.5f);
  EXPECT_EQ(h->weight, 0.125);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->label, "tea");
  // Nine billion does not fit in 32 bits, and the four billion below exceeds the signed limit of
  // 2147483647, so a reader that narrows either number fails here.
  EXPECT_EQ(h->big, 9000000000);
  EXPECT_EQ(h->small, 4000000000u);
  EXPECT_EQ(h->v2, (Vec2{1, 2}));
  EXPECT_EQ(h->v3, (Vec3{1, 2, 3}));
  EXPECT_EQ(h->tint, (Color{1, 0.5f, 0, 0.25f}));
  EXPECT_EQ(h->mood, Mood::Grumpy);
  EXPECT_THAT(h->numbers, ElementsAre(3, 1, 2));
  EXPECT_THAT(h->bits, ElementsAre(true, false, true));
  EXPECT_THAT(h->words, ElementsAre("milk", "sugar"));
  // The currency equals the default in this price and in the second of the list, while "gems"
  // shows that a given currency replaces it.
  EXPECT_EQ(h->price, (Price{5, "gold"}));
  EXPECT_THAT(h->prices, ElementsAre(Price{1, "gems"}, Price{2, "gold"}));
  EXPECT_EQ(h->grid, (std::vector<std::vector<int>>{{1, 2}, {3}}));
  EXPECT_EQ(h->target.Get(), cup);
  // The two holders refer to each other, so whichever is built first names one that does not exist
  // yet. Both must still see a live peer in Awake, which requires linking references before waking
  // anything.
  EXPECT_EQ(h->peer.Get(), ch);
  EXPECT_EQ(ch->peer.Get(), h);
  EXPECT_EQ(h->count_at_awake, 7);
  EXPECT_TRUE(h->peer_at_awake);
  EXPECT_TRUE(ch->peer_at_awake);

  // Bad values keep the constructor's and say so.
  EXPECT_EQ(ch->speed, 0.f);
  // Happy is not the default Calm, so this value did come from the load, unlike the speed and
  // target around it.
  EXPECT_EQ(ch->mood, Mood::Happy);
  EXPECT_FALSE(ch->target);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"speed\""));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"target\""));

  // Inactive objects get their fields but do not wake; disabled components wake but never start.
  GameObject* hidden = GameObject::Find("Hidden");
  // Find passes over inactive objects, so the hidden one has to be picked out of the scene's roots
  // instead.
  EXPECT_EQ(hidden, nullptr);
  GameObject* hidden_root = nullptr;
  for (GameObject* g : SceneManager::GetActiveScene().GetRootGameObjects())
    if (g->name() == "Hidden") hidden_root = g;
  ASSERT_NE(hidden_root, nullptr);
  EXPECT_EQ(hidden_root->GetComponent<Holder>()->count, 3);
  EXPECT_EQ(hidden_root->GetComponent<Holder>()->count_at_awake, -1);
  Holder* off = HolderOf("Off");
  EXPECT_FALSE(off->enabled());
  // The value 1 is the default count, which proves Awake ran; without it this would be -1.
  EXPECT_EQ(off->count_at_awake, 1);
  EXPECT_FALSE(off->started);

  // An unknown type is reported; the rest of the object is still built.
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "NoSuchComponent"));
  EXPECT_NE(HolderOf("Mystery"), nullptr);
}

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
  // Handles are used instead of raw pointers because some of these objects are destroyed during
  // the test, and a handle can still be asked whether its object lives.
  Handle<GameObject> loose = GameObject::Create("Loose");
  Handle<GameObject> keeper = GameObject::Create("Keeper");
  Handle<GameObject> keeper_child = GameObject::Create("KeeperChild", keeper.Get());
  Object::DontDestroyOnLoad(keeper.Get());
  // Keeping a root moves its children along, though the call names just the root.
  EXPECT_EQ(keeper_child->scene().handle(), kDontDestroyOnLoadScene);
  Handle<GameObject> loose_child = GameObject::Create("LooseChild", loose.Get());
  // The refusal leaves a warning, and the child then goes away with its parent in the load below.
  Object::DontDestroyOnLoad(loose_child.Get());  // only roots can be kept
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "LooseChild"));

  ASSERT_TRUE(Finish(SceneManager::LoadSceneAsync("Level")));
  EXPECT_FALSE(loose || loose_child);
  EXPECT_TRUE(keeper && keeper_child);
  // The scene that holds persistent objects is not counted, so one loaded scene gives 1 even
  // though Keeper lives elsewhere.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  Handle<GameObject> counter = GameObject::Find("Counter");
  ASSERT_TRUE(counter);

  ASSERT_TRUE(Finish(SceneManager::LoadSceneAsync("Second")));
  EXPECT_FALSE(counter);
  EXPECT_TRUE(keeper && keeper_child);
  EXPECT_TRUE(keeper->activeInHierarchy());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  EXPECT_EQ(GameObject::Find("KeeperChild"), keeper_child.Get());
}

TEST_F(SceneTest, AdditiveLoadActiveSceneAndUnload) {
  std::vector<std::pair<std::string, std::string>> changes;
  std::vector<int> unloaded;
  SceneManager::activeSceneChanged().Connect(
      [&](Scene from, Scene to) { changes.emplace_back(from.name(), to.name()); });
  SceneManager::sceneUnloaded().Connect([&](Scene s) { unloaded.push_back(s.handle()); });

  ASSERT_TRUE(Finish(SceneManager::LoadSceneAsync("Level")));
  ASSERT_TRUE(Finish(SceneManager::LoadSceneAsync("Second", LoadSceneMode::Additive)));
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // An additive load leaves the active scene as it was; the switch needs SetActiveScene.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
  EXPECT_NE(GameObject::Find("Counter"), nullptr);
  Handle<GameObject> extra = GameObject::Find("Extra");
  ASSERT_TRUE(extra);

  Scene second = SceneManager::GetSceneByName("Second");
  EXPECT_EQ(extra->scene(), second);
  // Unparenting keeps an object in its own scene, not the active one.
  GameObject* extra_child = GameObject::Find("ExtraChild");
  extra_child->SetParent(nullptr);
  EXPECT_EQ(extra_child->scene(), second);

  // The loads above may have changed the active scene too, so the list is emptied to see just the
  // change made by the next call.
  changes.clear();
  EXPECT_TRUE(SceneManager::SetActiveScene(second));
  EXPECT_THAT(changes, ElementsAre(std::pair<std::string, std::string>("Level", "Second")));
  // New objects go to the active scene, which is now "Second".
  EXPECT_EQ(GameObject::Create("Made")->scene(), second);

  changes.clear();
  unloaded.clear();
  auto op = SceneManager::UnloadSceneAsync(second);
  ASSERT_TRUE(Finish(op));
  EXPECT_FALSE(extra);
  // The local Scene value outlives the scene: it stops being valid but still yields its old
  // handle, which is how the next check matches the unload event.
  EXPECT_FALSE(second.IsValid());
  EXPECT_THAT(unloaded, ElementsAre(second.handle()));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
  // Unloading the active scene hands the role to the remaining one. Just the new name is checked;
  // the name reported for the departing scene is left open.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].second, "Level");
  EXPECT_EQ(SceneManager::sceneCount(), 1);

  // The last scene cannot go: something must stay loaded.
  log_.Clear();
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Level"), nullptr);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  // The scene of persistent objects cannot be unloaded either, and the refusal is again a null
  // operation.
  EXPECT_EQ(SceneManager::UnloadSceneAsync(Scene(kDontDestroyOnLoadScene)), nullptr);
}

TEST_F(SceneTest, UnloadCopesWithHandlersRemovingOtherObjects) {
  ASSERT_TRUE(Finish(SceneManager::LoadSceneAsync("Level")));
  // The first root, going away, takes the others with it at once.
  std::vector<GameObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_GE(roots.size(), 3u);
  auto* probe = roots[0]->AddComponent<test::Probe>();
  // Destroys the other roots while the engine is in the middle of removing the same scene. The
  // list holds handles, not pointers, and starts at begin() + 1 so that the probed root does not
  // destroy itself again.
  probe->on_destroy =
      [this, rest = std::vector<Handle<GameObject>>(roots.begin() + 1, roots.end())](test::Probe&) {
        for (const Handle<GameObject>& g : rest)
          engine_.DestroyImmediate(g.Get());
      };
  ASSERT_TRUE(Finish(SceneManager::LoadSceneAsync("Second")));
  // The two survivors are Extra and its child from "Second"; a higher count would mean something
  // of "Level" was left behind.
  EXPECT_EQ(engine_.objectCount(), 2u);
  EXPECT_NE(GameObject::Find("Extra"), nullptr);
}

TEST_F(SceneTest, SceneOutsideTheApplicationIsRefused) {
  // Covers an unknown name, a path that climbs out of the scenes folder and an empty name. The
  // load and the query together must leave exactly one error.
  for (const char* name : {"Nope", "../scenes/Level", ""}) {
    SCOPED_TRACE(name);
    log_.Clear();
    EXPECT_EQ(SceneManager::LoadSceneAsync(name), nullptr);
    EXPECT_FALSE(SceneManager::IsSceneInBuild(name));
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  }
  EXPECT_TRUE(SceneManager::IsSceneInBuild("Level"));
  std::vector<std::string> all = SceneManager::ScenesInBuild();
  // A superset check, so adding fixture scenes does not break the test.
  EXPECT_THAT(all, ::testing::IsSupersetOf({"Level", "Second", "Damaged"}));
}

TEST_F(SceneTest, DamagedSceneLoadsEmptyWithAnError) {
  for (const char* name : {"Damaged", "WrongTypes"}) {
    SCOPED_TRACE(name);
    log_.Clear();
    auto op = SceneManager::LoadSceneAsync(name);
    // The operation still completes, so a caller waiting on isDone does not hang on a bad file.
    // The failure shows in the log and in the empty scene.
    ASSERT_TRUE(Finish(op));
    Scene s = SceneManager::GetSceneByName(name);
    EXPECT_TRUE(s.isLoaded());
    EXPECT_THAT(s.GetRootGameObjects(), IsEmpty());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "damaged"));
  }
}

TEST_F(SceneTest, CopyOfAnObjectKeepsItsFieldsAndRemapsInnerReferences) {
  GameObject* root = GameObject::Create("Root");
  root->transform().SetLocalPosition({3, 4, 5});
  root->SetLayer(2);
  Holder* h = root->AddComponent<Holder>();
  h->count = 42;
  h->speed = -1.5f;
  h->weight = 1e-9;
  h->flag = true;
  // The values are picked to strain a text round trip: UTF-8 bytes and quotes here, then minus 2
  // to the 40th, the largest 32-bit unsigned number, an empty string and an empty inner row.
  h->label = "caf\xc3\xa9 \"au\" lait";
  h->big = -(int64_t{1} << 40);
  h->small = 0xffffffffu;
  h->v2 = {-1, 0.25f};
  h->v3 = {7, 8, 9};
  h->tint = {0.1f, 0.2f, 0.3f, 0.4f};
  h->mood = Mood::Happy;
  h->numbers = {5, -5};
  h->bits = {false, true};
  h->words = {"", "x"};
  h->price = {9, "gems"};
  h->prices = {{1, "a"}};
  h->grid = {{}, {4, 5}};
  GameObject* child = GameObject::Create("Child", root);
  child->SetActive(false);
  Holder* ch = child->AddComponent<Holder>();
  ch->SetEnabled(false);
  GameObject* outside = GameObject::Create("Outside");
  // Sets up both kinds of reference: target and peer of the root stay inside the tree and must be
  // remapped, while the child's target leaves it and must not be.
  h->target = child;
  h->peer = ch;
  ch->target = outside;
  ch->peer = h;

  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, root);
  ASSERT_EQ(copy->children().size(), 1u);
  GameObject* copy_child = copy->children()[0];
  Holder* hc = copy->GetComponent<Holder>();
  Holder* chc = copy_child->GetComponent<Holder>();
  ExpectSameFields(*hc, *h);
  EXPECT_EQ(copy->transform().localPosition(), (Vec3{3, 4, 5}));
  EXPECT_EQ(copy->layer(), 2);
  EXPECT_EQ(hc->target.Get(), copy_child);
  EXPECT_EQ(hc->peer.Get(), chc);
  EXPECT_EQ(chc->peer.Get(), hc);
  EXPECT_EQ(chc->target.Get(), outside) << "references out of the copied tree stay as they are";
  EXPECT_FALSE(copy_child->activeSelf());
  EXPECT_FALSE(chc->enabled());
  EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
  // The copy woke with 42 already in place, so fields are copied before Awake, as in a scene load.
  EXPECT_EQ(hc->count_at_awake, 42);
  EXPECT_EQ(hc->parent_at_awake, "(none)");
  // The dumps match although inner references point to different objects, so a dump can be used to
  // compare a tree with its copy.
  EXPECT_EQ(DumpObject(copy), DumpObject(root));

  // A template for many copies is refused while the object refers outside itself; without
  // that, its copies are the object as it was when the template was made.
  EXPECT_EQ(TemplateOf(root), nullptr);
  ch->target = nullptr;
  const std::string then = DumpObject(root);
  auto once = TemplateOf(root);
  ASSERT_NE(once, nullptr);
  // Changed after the template was made. The copies must still match the earlier dump with 42, so
  // the template cannot read from the live object.
  h->count = 7;
  for (int i = 0; i < 2; ++i) {
    GameObject* later = Instantiate(once);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(DumpObject(later), then);
    EXPECT_EQ(later->GetComponent<Holder>()->target.Get(), later->children()[0]);
  }
  // Covers the refused TemplateOf too: it answers with null and logs nothing.
  EXPECT_TRUE(log_.entries().empty());
}

TEST_F(SceneTest, TemplatesComeFromResourcesAndWakeWhereTheyLand) {
  auto coin = Resources::LoadTemplate("templates/Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(Resources::LoadTemplate("templates/Coin"), coin) << "loaded once";
  EXPECT_EQ(coin->objectCount(), 2u);

  GameObject* a = Instantiate(coin);
  ASSERT_NE(a, nullptr);
  Holder* ha = a->GetComponent<Holder>();
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(a->scene(), SceneManager::GetActiveScene());
  EXPECT_EQ(a->transform().localPosition(), (Vec3{4, 0, 0}));
  EXPECT_EQ(ha->count_at_awake, 25);
  EXPECT_EQ(ha->parent_at_awake, "(none)");
  ASSERT_EQ(a->children().size(), 1u);
  EXPECT_EQ(ha->target.Get(), a->children()[0]);
  EXPECT_FALSE(a->children()[0]->activeSelf());

  GameObject* shelf = GameObject::Create("Shelf");
  GameObject* b = Instantiate(coin, shelf);
  EXPECT_EQ(b->parent(), shelf);
  // Awake already sees "Shelf" as parent, so the copy is attached before it wakes, not moved there
  // afterwards.
  EXPECT_EQ(b->GetComponent<Holder>()->parent_at_awake, "Shelf");

  GameObject* closed = GameObject::Create("Closed");
  closed->SetActive(false);
  GameObject* c = Instantiate(coin, closed);
  // Under an inactive parent the copy has its fields but stays asleep; activating the parent wakes
  // it with the loaded count of 25.
  EXPECT_EQ(c->GetComponent<Holder>()->count_at_awake, -1);
  closed->SetActive(true);
  EXPECT_EQ(c->GetComponent<Holder>()->count_at_awake, 25);
  EXPECT_EQ(GameObject::Find("__instantiate"), nullptr);
  // Three coins of two objects each make 6, plus Shelf and Closed gives 8. The count also catches
  // a leftover inactive helper object, which Find would miss.
  EXPECT_EQ(engine_.objectCount(), 8u);
  EXPECT_TRUE(log_.entries().empty());

  // A missing template is a silent null, so callers can probe for one, while a broken file is
  // reported by name.
  EXPECT_EQ(Resources::LoadTemplate("templates/Missing"), nullptr);
  EXPECT_TRUE(log_.entries().empty());
  EXPECT_EQ(Resources::LoadTemplate("templates/Broken"), nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "templates/Broken"));
  EXPECT_EQ(Resources::LoadText("../scenes/Level"), std::nullopt);
  EXPECT_EQ(Instantiate(std::shared_ptr<const Template>()), nullptr);
}

TEST_F(SceneTest, BootRunsHooksAroundTheFirstScene) {
  std::vector<std::string> trace;
  engine_.AddBeforeSceneLoadHook([&] { trace.push_back("before"); });
  engine_.AddAfterSceneLoadHook([&] {
    trace.push_back(GameObject::Find("Counter") ? "after, scene in" : "after, no scene");
  });
  engine_.Boot("Level");
  // The before hook runs inside Boot itself, while the after hook has to wait for frames to bring
  // the scene in.
  EXPECT_THAT(trace, ElementsAre("before"));
  engine_.RunFrames(3);
  // After three frames each hook has run once, and the second found the scene's objects in place.
  EXPECT_THAT(trace, ElementsAre("before", "after, scene in"));
}

// A scene of a thousand objects, written into a private assets folder.
class BigSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mkdtemp function replaces the six X characters in this buffer with a unique suffix, so
    // the string must be writable and holds the real path afterwards.
    std::string pattern = ::testing::TempDir() + "bigscene_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "scenes");
    std::ofstream out(root_ / "scenes" / "Big.json");
    out << "{\"objects\": [";
    for (int i = 1; i <= 1000; ++i) {
      if (i > 1) out << ",";
      // Object i has id i * 10 and its Holder i * 10 + 1, which keeps the ids distinct: O1 uses 10
      // and 11, O2 uses 20 and 21.
      out << "{\"id\": " << i * 10 << ", \"name\": \"O" << i << "\"";
      // Even objects hang under the odd one before them, so O2 has parent 10, which is O1, and
      // half of the objects are roots.
      if (i % 2 == 0) out << ", \"parent\": " << (i - 1) * 10;
      // Peers are mirrored: O1 refers to (1001 - 1) * 10 + 1 = 10001, the Holder of O1000, and
      // O1000 refers back to 11. The first half thus points forward to components not yet read.
      out << ", \"components\": [{\"type\": \"Holder\", \"id\": " << i * 10 + 1
          << ", \"fields\": {\"count\": " << i << ", \"peer\": {\"ref\": " << (1001 - i) * 10 + 1
          << "}}}]}";
    }
    out << "]}";
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(BigSceneTest, LoadSpreadsOverSeveralFrames) {
  ComponentRegistry::Register<Holder>();
  Engine engine(test::FixtureOptions(1.0 / 60.0, root_.string()));
  auto op = SceneManager::LoadSceneAsync("Big");
  ASSERT_NE(op, nullptr);
  std::vector<float> progress;
  // The cap of 100 frames turns a load that never ends into a failed assertion instead of a hang.
  while (!op->isDone && progress.size() < 100) {
    engine.RunFrame();
    progress.push_back(op->progress);
    // A half-built scene must not show: until the operation is done, even the first object cannot
    // be found.
    if (!op->isDone) {
      EXPECT_EQ(GameObject::Find("O1"), nullptr);
    }
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_GE(progress.size(), 4u);
  // Progress must rise strictly from frame to frame, with the last step left out of the check.
  // With 4 samples, indexes 1 and 2 are compared with the ones before them.
  for (size_t i = 1; i + 1 < progress.size(); ++i)
    EXPECT_GT(progress[i], progress[i - 1]);
  EXPECT_EQ(engine.objectCount(), 1000u);
  GameObject* last = GameObject::Find("O1000");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->parent()->name(), "O999");
  Holder* h = last->GetComponent<Holder>();
  EXPECT_EQ(h->count, 1000);
  ASSERT_TRUE(h->peer);
  EXPECT_EQ(h->peer->count, 1);
}

// A plain record with no component or scene behind it; ReadRecord and WriteRecord reach it through
// a callback that passes the visitor to Fields.
struct Settings {
  int volume = 5;
  std::string lang = "en";
  std::vector<Price> prices;
  void Fields(FieldVisitor& f) {
    f.Field("volume", volume);
    f.Field("lang", lang);
    f.Field("prices", prices);
  }
};

// A misspelled field would leave its default without a word: every member no field asks for is
// named with its file, object and component, at any depth.
TEST_F(SceneTest, UnknownFieldsAreNamedWithFileObjectAndComponent) {
  // Plants one unknown name at each level: in the component, in a nested record and in a list
  // element. The ampersand checks that the name reaches the log unchanged, and the unknown member
  // holds a reference, not a plain value.
  const auto doc = Template::Parse(R"({"objects": [{"id": 1, "name": "Map", "components": [
      {"type": "Holder", "fields": {"count": 2, "ch&aracter_icon": {"ref": 1},
                                    "price": {"coins": 1, "curency": "gold"},
                                    "prices": [{"coins": 2, "colns": 3}]}}]}]})",
                                   "scenes/Map.json", nullptr);
  ASSERT_NE(doc, nullptr);
  GameObject* map = Instantiate(doc, nullptr);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetComponent<Holder>()->count, 2);
  for (const char* field : {"ch&aracter_icon", "curency", "colns"})
    EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                              std::string("field \"") + field +
                                  "\" of Holder on \"Map\" in scenes/Map.json: unknown field"))
        << field;
  // Known names must stay quiet, at the top and inside the nested records.
  EXPECT_FALSE(log_.Contains(LogLevel::Warning, "\"count\""));
  EXPECT_FALSE(log_.Contains(LogLevel::Warning, "\"coins\""));
}

TEST(RecordTest, ReadKeepsMissingAndMistypedFields) {
  Engine engine(test::FixtureOptions());
  LogCapture log;
  Settings s;
  std::string error;
  // Reading succeeds despite a value of the wrong type and an unknown member; both are just
  // warnings. The volume keeps 5, the absent lang keeps "en", and the new price fills in "gold" by
  // default.
  ASSERT_TRUE(ReadRecord(R"({"volume": "loud", "prices": [{"coins": 3}], "extra": 1})",
                         [&](FieldVisitor& f) { s.Fields(f); }, "settings.json", &error));
  EXPECT_EQ(s.volume, 5);
  EXPECT_EQ(s.lang, "en");
  EXPECT_THAT(s.prices, ElementsAre(Price{3, "gold"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "settings.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"extra\" of settings.json: unknown field"));

  // A top level that is not an object, a cut-off text and an empty one fail as a whole. Clearing
  // the error each time proves that each failure writes its own message.
  for (const char* bad : {"[1, 2]", "{\"volume\": ", ""}) {
    SCOPED_TRACE(bad);
    error.clear();
    EXPECT_FALSE(ReadRecord(
        bad, [&](FieldVisitor& f) { s.Fields(f); }, "x", &error));
    EXPECT_FALSE(error.empty());
  }

  // The initializer follows member order: volume, lang, prices. The record read into starts with
  // defaults that differ from the written values, so a field lost on the way shows up.
  Settings written{7, "ru", {{1, "a"}, {2, "b"}}}, read;
  ASSERT_TRUE(ReadRecord(
      WriteRecord([&](FieldVisitor& f) { written.Fields(f); }),
      [&](FieldVisitor& f) { read.Fields(f); }, "round trip", &error));
  EXPECT_EQ(read.volume, 7);
  EXPECT_EQ(read.lang, "ru");
  EXPECT_EQ(read.prices, written.prices);
}

}  // namespace
}  // namespace platform
