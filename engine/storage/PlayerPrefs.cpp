/*
 * Forwards each static call to the PreferenceStore service of the current Runtime, keeping no
 * state of its own outside Batch.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Runtime.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {

// Looked up anew on every call, so a change of current Runtime redirects the next call. One must
// be current, as HasCurrent is not checked here.
PreferenceStore& PlayerPrefs::Store() { return Runtime::Current().Service<PreferenceStore>(); }

void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int fallback) { return Store().GetInt(key, fallback); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float fallback) { return Store().GetFloat(key, fallback); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
  return Store().GetString(key, fallback);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

// Keeps the store found here, so EndBatch reaches the one that got BeginBatch even if the current
// Runtime changes meanwhile; that store must outlive the batch.
PlayerPrefs::Batch::Batch() : store_(&Store()) { store_->BeginBatch(); }
PlayerPrefs::Batch::~Batch() { store_->EndBatch(); }

}  // namespace engine
