/*
 * Checks the life of a component that may exist only once, and of the persistent object that
 * carries it. Instance only looks, while CheckAgent creates the agent and, if needed, its
 * container. Destroying takes effect when a frame runs, so the tests run one before they look at
 * the result. The later tests ask the container for its canvas, count the event dispatchers in the
 * scene and load another scene to see that the container outlives it.
 */
#include "framework/runtime/agent_object.h"

#include <gtest/gtest.h>

#include "framework/runtime/runtime_fixture.h"
#include "framework/runtime/service_container.h"
#include "platform/ui/canvas.h"

namespace framework {
namespace {

using platform::GameObject;
using platform::LogLevel;

// Passes itself to the base template, so the instance kept there belongs to this type alone.
class TestAgent : public AgentObject<TestAgent> {
  RC_COMPONENT(TestAgent)
};

using AgentObjectTest = RuntimeTest;

TEST_F(AgentObjectTest, InstanceNeverCreatesAndCheckAgentDoes) {
  EXPECT_EQ(TestAgent::Instance(), nullptr);
  // Has to come before any call to ServiceContainer::gameObject(), which would create the
  // container and hide a creation by Instance.
  EXPECT_FALSE(ServiceContainer::HasContainer());

  TestAgent::CheckAgent();
  TestAgent* agent = TestAgent::Instance();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->gameObject(), ServiceContainer::gameObject());
  TestAgent::CheckAgent();
  // The second CheckAgent must find the existing agent, not add another component beside it.
  EXPECT_EQ(agent->gameObject()->GetComponents<TestAgent>().size(), 1u);
}

TEST_F(AgentObjectTest, SecondInstanceRemovesOnlyItsComponent) {
  TestAgent::CheckAgent();
  TestAgent* first = TestAgent::Instance();
  GameObject* other = GameObject::Create("Other");
  TestAgent* second = other->AddComponent<TestAgent>();
  // The duplicate is marked during AddComponent but stays attached until the next frame has run.
  EXPECT_TRUE(second->IsDestroying());
  engine.RunFrame();
  EXPECT_EQ(TestAgent::Instance(), first);
  EXPECT_EQ(other->GetComponent<TestAgent>(), nullptr);
  // Only the extra component goes; its object may carry other things and must stay.
  EXPECT_FALSE(other->IsDestroying());
}

TEST_F(AgentObjectTest, DestroyedAgentUnregistersAndIsMadeAfresh) {
  TestAgent::CheckAgent();
  // Destroys the component, not its object. After the frame Instance must give null, not a stale
  // pointer, or CheckAgent would see no need for a new agent.
  platform::Object::Destroy(TestAgent::Instance());
  engine.RunFrame();
  EXPECT_EQ(TestAgent::Instance(), nullptr);
  TestAgent::CheckAgent();
  EXPECT_NE(TestAgent::Instance(), nullptr);
}

TEST_F(AgentObjectTest, DestroyRefusesTheContainerOnly) {
  // Asking for the object creates the container, so no agent is needed first.
  GameObject* container = ServiceContainer::gameObject();
  GameObject* other = GameObject::Create("Other");
  TestAgent::Destroy(container);
  TestAgent::Destroy(other);
  engine.RunFrame();
  // One error for two calls: the container is refused with a message, while the other object is
  // destroyed silently.
  EXPECT_EQ(LogLines(LogLevel::Error, "It is impossible to destroy a service container!"), 1);
  EXPECT_FALSE(container->IsDestroying());
  EXPECT_EQ(ServiceContainer::gameObject(), container);
  EXPECT_EQ(GameObject::Find("Other"), nullptr);
}

TEST_F(AgentObjectTest, MissingTemplateWarnsWithTypeAndPath) {
  EXPECT_FALSE(TestAgent::CheckAgent("NoSuchTemplate"));
  EXPECT_FALSE(TestAgent::CheckUIAgent("NoSuchTemplate"));
  // Each of the two calls logs this line once. The type appears with its namespaces, so renaming
  // or moving TestAgent changes the expected text.
  EXPECT_EQ(LogLines(LogLevel::Warning,
                     "framework::(anonymous namespace)::TestAgent: Prefab not found "
                     "to path NoSuchTemplate"),
            2);
  EXPECT_EQ(TestAgent::Instance(), nullptr);
}

}  // namespace
}  // namespace framework

namespace framework {
namespace {

class ServiceContainerTest : public RuntimeTest {};

TEST_F(ServiceContainerTest, CanvasIsAnOverlayUnderThePersistentContainer) {
  // The canvas is asked for first and brings its parent container with it.
  platform::GameObject* canvas = ServiceContainer::canvas();
  platform::GameObject* container = ServiceContainer::gameObject();
  EXPECT_EQ(container->name(), "ServiceContainer");
  EXPECT_EQ(container->scene().handle(), platform::kDontDestroyOnLoadScene);
  EXPECT_EQ(canvas->name(), "ServiceCanvas");
  EXPECT_EQ(canvas->parent(), container);
  auto* c = canvas->GetComponent<platform::Canvas>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->sortingOrder, 32766);
  EXPECT_EQ(c->renderMode, platform::Canvas::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->GetComponent<platform::CanvasScaler>()->uiScaleMode,
            platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  // A dispatcher came with the canvas, and only one.
  ASSERT_NE(platform::EventSystem::current(), nullptr);
  // Must find the dispatcher that is already there and add none.
  ServiceContainer::CheckEventSystem();
  int dispatchers = 0;
  // Adds 1 for each root object with a dispatcher on it or below it. The dispatcher is in the
  // active scene, apart from the container, which belongs to the persistent one.
  for (auto* scene_root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
    dispatchers += scene_root->GetComponentInChildren<platform::EventSystem>() != nullptr;
  EXPECT_EQ(dispatchers, 1);
  EXPECT_EQ(ServiceContainer::canvas(), canvas);  // made once
}

TEST_F(ServiceContainerTest, ContainerSurvivesASceneChange) {
  platform::GameObject* container = ServiceContainer::gameObject();
  // The handle follows the object's life. Comparing pointers alone could not tell a surviving
  // container from a new one made at the same address.
  platform::Handle<platform::GameObject> handle(container);
  platform::SceneManager::LoadScene("Empty");
  engine.RunFrames(2);
  EXPECT_TRUE(handle.Alive());
  EXPECT_EQ(ServiceContainer::gameObject(), container);
}

}  // namespace
}  // namespace framework
