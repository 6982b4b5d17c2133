/*
 * Passes the default logger's text straight to the engine log and keeps one file-wide reference,
 * which the first log manager to wake claims and Instance reads.
 */
#include "core/log_manager.h"

#include "core/not_implemented.h"
#include "engine/log/log.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"

namespace AppCore {

namespace {
engine::Ref<LogManager> gLogManager;
}  // namespace

void DefaultLogger::Message(std::string_view text) {
    engine::LogInfo(text);
}
void DefaultLogger::Warning(std::string_view text) {
    engine::LogWarning(text);
}
void DefaultLogger::Error(std::string_view text) {
    engine::LogError(text);
}

ILogManager* LogManager::Instance() {
    return gLogManager.Get();
}

void LogManager::Awake() {
    engine::ClaimSingleInstance(gLogManager, *this, engine::CopyRemoval::EndOfFrame);
}

ILogger& LogManager::UILogger() {
    // Throws on every call, so a null check on the manager does not protect a caller.
    throw NotImplementedException("LogManager.UILogger");
}

}  // namespace AppCore
