#pragma once
// The data service: typed access to the preference store and the application's named values.

#include "core/i_prefs_manager.h"

namespace AppCore {

class DataContainer;

class IDataManager {
public:
    virtual ~IDataManager() = default;

    /// An encrypted store adapter; there is none, so this throws NotImplementedException.
    virtual IPrefsManager& EncryptedPrefsManager() = 0;
    /// The adapter that reads and writes the preference store in plain values.
    virtual IPrefsManager& DefaultPrefsManager() = 0;
    /// The application's named values, each backed by one key.
    virtual class DataContainer& DataContainer() = 0;
};

}  // namespace AppCore
