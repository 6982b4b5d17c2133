/*
 * Logs the error for a handler whose subscriber is gone, turning the compiler's type name into a
 * readable one first.
 */
#include "engine/event/event.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/log/log.h"

namespace engine {

namespace {

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // If demangling fails, the raw type name is used, so the message still identifies the type.
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

void ReportDestroyedSubscriber(const std::type_info& subscriber) {
    LogError(
        "an event handler of a destroyed {} was still subscribed; it is skipped and dropped "
        "(unsubscribe it when the subscriber goes)",
        Demangled(subscriber));
}

}  // namespace engine
