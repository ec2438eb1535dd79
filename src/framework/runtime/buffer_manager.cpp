/*
 * Keeps values of any type under string keys in one shared table, which SetVar creates when needed
 * and RemoveVar frees with its last entry.
 */
#include "framework/runtime/buffer_manager.h"

#include "platform/core/engine.h"

namespace framework {

namespace {
struct BufferState {
  std::unique_ptr<BufferManager::Table> buffer = std::make_unique<BufferManager::Table>();
};
BufferState& S() {
  return platform::Statics<BufferState>();
}
}  // namespace

void BufferManager::SetVar(std::string_view key, std::any value) {
  auto& s = S();
  if (!s.buffer) s.buffer = std::make_unique<Table>();
  (*s.buffer)[std::string(key)] = std::move(value);
}

void BufferManager::RemoveVar(std::string_view key) {
  auto& s = S();
  if (!s.buffer) return;
  s.buffer->erase(std::string(key));
  if (s.buffer->empty()) s.buffer.reset();
}

bool BufferManager::HasBuffer() {
  return static_cast<bool>(S().buffer);
}

const std::any* BufferManager::Find(std::string_view key) {
  auto& s = S();
  if (!s.buffer) return nullptr;
  auto it = s.buffer->find(std::string(key));
  // Points into the table, so it holds only until the entry is removed; GetVar copies the value at
  // once.
  return it == s.buffer->end() ? nullptr : &it->second;
}

}  // namespace framework
