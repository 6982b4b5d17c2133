#pragma once
// DataManager: the core service that owns the preference-store adapter and the application's
// named values (DataContainer).
//
// Every write through DefaultPrefsManager also calls the store's Save(): the engine writes the
// store to the device only on Save(), and a value written here must still be there on the next
// start. Saves are cheap (the store hands a copy to its background writer, which keeps only the
// newest one).

#include "core/i_data_manager.h"
#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"

namespace AppCore {

/// IPrefsManager over the running game's preference store (engine::PrefsModule::Store()). Holds
/// no state. Each call throws engine::StaleReference when no store is plugged into the world.
class DefaultPrefsManager : public IPrefsManager {
public:
    int GetInt(PrefsKey key) const override;
    int GetInt(PrefsKey key, int defaultValue) const override;
    void SetInt(PrefsKey key, int value) override;
    float GetFloat(PrefsKey key) const override;
    float GetFloat(PrefsKey key, float defaultValue) const override;
    void SetFloat(PrefsKey key, float value) override;
    std::string GetString(PrefsKey key) const override;
    std::string GetString(PrefsKey key, const std::string& defaultValue) const override;
    void SetString(PrefsKey key, const std::string& value) override;
};

/// The application's named values, read and written through a data manager's
/// DefaultPrefsManager.
class DataContainer {
public:
    explicit DataContainer(IDataManager& dataManager) : _dataManager(dataManager) {}

    /// Stored under "TestValue"; 0 when absent.
    float TestValue() const;
    void SetTestValue(float value);

private:
    IDataManager& _dataManager;
};

class DataManager : public engine::Component, public IDataManager {
public:
    static void Describe(engine::FieldTable<DataManager>&) {}

    /// The single instance, or nullptr when there is none (or it was destroyed).
    static IDataManager* Instance();

    /// The first DataManager becomes Instance and is kept across scene changes; a later one
    /// destroys its own object (at the end of the frame) and does nothing else.
    void Awake() override;

    IPrefsManager& EncryptedPrefsManager() override;
    IPrefsManager& DefaultPrefsManager() override { return defaultPrefsManager_; }
    class DataContainer& DataContainer() override {
        return dataContainer_;
    }

private:
    // Both are stateless apart from the binding to this manager, so they exist from construction
    // and are never null.
    AppCore::DefaultPrefsManager defaultPrefsManager_;
    AppCore::DataContainer dataContainer_{*this};
};

}  // namespace AppCore
