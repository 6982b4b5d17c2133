#pragma once
// Loggers and the log manager's interface.

#include <string_view>

namespace AppCore {

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Message(std::string_view text) = 0;
    virtual void Warning(std::string_view text) = 0;
    virtual void Error(std::string_view text) = 0;
};

class ILogManager {
public:
    virtual ~ILogManager() = default;
    /// Writes to the engine log.
    virtual ILogger& DefaultLogger() = 0;
    /// Writes only in the editor; the built application has no editor, so it writes nothing.
    virtual ILogger& EditorLogger() = 0;
    /// Not implemented: throws NotImplementedException.
    virtual ILogger& UILogger() = 0;
};

}  // namespace AppCore
