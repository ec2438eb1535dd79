/*
 * Forwards the static preference calls to the store owned by the current engine. That store is
 * looked up again on each call and no reference is kept here, so a change of current engine takes
 * effect with the next call. Setters and deletes change the store in memory; Save is the call that
 * writes it out.
 */
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

namespace platform {

namespace {
PrefsStore& P() {
  return Engine::Current().prefs();
}
}  // namespace

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t def) {
  return P().GetInt(key, def);
}
float PlayerPrefs::GetFloat(std::string_view key, float def) {
  return P().GetFloat(key, def);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
  return P().GetString(key, def);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
  P().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  P().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  P().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
  return P().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  P().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  P().DeleteAll();
}
bool PlayerPrefs::Save() {
  return P().Save();
}

}  // namespace platform
