/*
 * Turns typed reads and writes keyed by PrefsKey into calls on the running game's preference
 * store, with ToString supplying the stored name. DataContainer goes through its manager's
 * DefaultPrefsManager, so SetTestValue ends in SetFloat followed by Save. Instance returns nullptr
 * until a manager's Awake has claimed the shared reference.
 */
#include "core/data_manager.h"

#include "core/not_implemented.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"

namespace AppCore {

// The returned text is the key in the store, so changing it leaves values saved under the old text
// unread. An enumerator without a case gets "Unknown", and several such keys would share one
// entry.
std::string_view ToString(PrefsKey key) {
    switch (key) {
        case PrefsKey::TestValue:
            return "TestValue";
    }
    return "Unknown";
}

namespace {

engine::Ref<DataManager> gDataManager;

// Fetched on every call instead of being kept, so no adapter holds a reference to a store that has
// gone.
engine::Prefs& Store() {
    return engine::PrefsModule::Store();
}

}  // namespace

int DefaultPrefsManager::GetInt(PrefsKey key) const {
    return Store().GetInt(ToString(key));
}

int DefaultPrefsManager::GetInt(PrefsKey key, int defaultValue) const {
    return Store().GetInt(ToString(key), defaultValue);
}

void DefaultPrefsManager::SetInt(PrefsKey key, int value) {
    Store().SetInt(ToString(key), value);
    Store().Save();
}

float DefaultPrefsManager::GetFloat(PrefsKey key) const {
    return Store().GetFloat(ToString(key));
}

float DefaultPrefsManager::GetFloat(PrefsKey key, float defaultValue) const {
    return Store().GetFloat(ToString(key), defaultValue);
}

void DefaultPrefsManager::SetFloat(PrefsKey key, float value) {
    Store().SetFloat(ToString(key), value);
    Store().Save();
}

std::string DefaultPrefsManager::GetString(PrefsKey key) const {
    return Store().GetString(ToString(key));
}

std::string DefaultPrefsManager::GetString(PrefsKey key, const std::string& defaultValue) const {
    return Store().GetString(ToString(key), defaultValue);
}

void DefaultPrefsManager::SetString(PrefsKey key, const std::string& value) {
    Store().SetString(ToString(key), value);
    Store().Save();
}

float DataContainer::TestValue() const {
    return _dataManager.DefaultPrefsManager().GetFloat(PrefsKey::TestValue, 0.0f);
}

void DataContainer::SetTestValue(float value) {
    _dataManager.DefaultPrefsManager().SetFloat(PrefsKey::TestValue, value);
}

IDataManager* DataManager::Instance() {
    return gDataManager.Get();
}

void DataManager::Awake() {
    engine::ClaimSingleInstance(gDataManager, *this, engine::CopyRemoval::EndOfFrame);
}

// Throws on every call; there is no fallback to the plain store.
IPrefsManager& DataManager::EncryptedPrefsManager() {
    throw NotImplementedException("DataManager.EncryptedPrefsManager");
}

}  // namespace AppCore
