#pragma once
// LogManager: the core service that hands out loggers. The game's own code writes to the engine
// log directly; these loggers are the framework's.

#include "core/i_log_manager.h"
#include "engine/object/component.h"

namespace AppCore {

/// Writes the text unchanged, without prefix, to the engine log: Message at information level,
/// Warning at warning level, Error at error level.
class DefaultLogger final : public ILogger {
public:
    void Message(std::string_view text) override;
    void Warning(std::string_view text) override;
    void Error(std::string_view text) override;
};

/// Writes nothing: its lines are meant for the editor only.
class EditorOnlyLogger final : public ILogger {
public:
    void Message(std::string_view) override {}
    void Warning(std::string_view) override {}
    void Error(std::string_view) override {}
};

class LogManager : public engine::Component, public ILogManager {
public:
    /// The single instance, or nullptr when there is none (or it was destroyed).
    static ILogManager* Instance();

    /// The first LogManager becomes Instance and is kept across scene changes; a later one
    /// destroys its own object (at the end of the frame) and does nothing else.
    void Awake() override;

    ILogger& DefaultLogger() override { return defaultLogger_; }
    ILogger& EditorLogger() override { return editorLogger_; }
    /// Throws NotImplementedException.
    ILogger& UILogger() override;

private:
    AppCore::DefaultLogger defaultLogger_;
    EditorOnlyLogger editorLogger_;
};

}  // namespace AppCore
