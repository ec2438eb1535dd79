/*
 * Supplies the agents' helpers that don't depend on their type: readable type names for the log
 * and the test that protects the service container from being destroyed.
 */
#include "framework/runtime/agent_object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace framework {

std::string AgentTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, so the result must be released with free.
  std::unique_ptr<char, void (*)(void*)> d(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(type.name());
}

bool IsServiceContainer(platform::GameObject* obj) {
  return obj && ServiceContainer::HasContainer() && obj == ServiceContainer::gameObject();
}

void LogAgentTemplateMissing(const std::type_info& type, std::string_view path) {
  platform::Log::Warning(AgentTypeName(type) + ": Prefab not found to path " + std::string(path));
}

}  // namespace framework
