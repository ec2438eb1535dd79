#include "framework/runtime/agent_object.h"

#include <gtest/gtest.h>

#include "framework/runtime/runtime_fixture.h"
#include "framework/runtime/service_container.h"

namespace framework {
namespace {

using platform::GameObject;
using platform::LogLevel;

class TestAgent : public AgentObject<TestAgent> {
  RC_COMPONENT(TestAgent)
};

using AgentObjectTest = RuntimeTest;

TEST_F(AgentObjectTest, InstanceNeverCreatesAndCheckAgentDoes) {
  EXPECT_EQ(TestAgent::Instance(), nullptr);
  EXPECT_FALSE(ServiceContainer::HasContainer());

  TestAgent::CheckAgent();
  TestAgent* agent = TestAgent::Instance();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->gameObject(), ServiceContainer::gameObject());
  TestAgent::CheckAgent();
  EXPECT_EQ(agent->gameObject()->GetComponents<TestAgent>().size(), 1u);
}

TEST_F(AgentObjectTest, SecondInstanceRemovesOnlyItsComponent) {
  TestAgent::CheckAgent();
  TestAgent* first = TestAgent::Instance();
  GameObject* other = GameObject::Create("Other");
  TestAgent* second = other->AddComponent<TestAgent>();
  EXPECT_TRUE(second->IsDestroying());
  engine.RunFrame();
  EXPECT_EQ(TestAgent::Instance(), first);
  EXPECT_EQ(other->GetComponent<TestAgent>(), nullptr);
  EXPECT_FALSE(other->IsDestroying());
}

TEST_F(AgentObjectTest, DestroyedAgentUnregistersAndIsMadeAfresh) {
  TestAgent::CheckAgent();
  platform::Object::Destroy(TestAgent::Instance());
  engine.RunFrame();
  EXPECT_EQ(TestAgent::Instance(), nullptr);
  TestAgent::CheckAgent();
  EXPECT_NE(TestAgent::Instance(), nullptr);
}

TEST_F(AgentObjectTest, DestroyRefusesTheContainerOnly) {
  GameObject* container = ServiceContainer::gameObject();
  GameObject* other = GameObject::Create("Other");
  TestAgent::Destroy(container);
  TestAgent::Destroy(other);
  engine.RunFrame();
  EXPECT_EQ(LogLines(LogLevel::Error, "It is impossible to destroy a service container!"), 1);
  EXPECT_FALSE(container->IsDestroying());
  EXPECT_EQ(ServiceContainer::gameObject(), container);
  EXPECT_EQ(GameObject::Find("Other"), nullptr);
}

TEST_F(AgentObjectTest, MissingTemplateWarnsWithTypeAndPath) {
  EXPECT_FALSE(TestAgent::CheckAgent("NoSuchTemplate"));
  EXPECT_FALSE(TestAgent::CheckUIAgent("NoSuchTemplate"));
  EXPECT_EQ(LogLines(LogLevel::Warning,
                     "framework::(anonymous namespace)::TestAgent: Prefab not found "
                     "to path NoSuchTemplate"),
            2);
  EXPECT_EQ(TestAgent::Instance(), nullptr);
}

}  // namespace
}  // namespace framework
