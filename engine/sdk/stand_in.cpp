#include "engine/sdk/stand_in.h"

#include <exception>
#include <fstream>
#include <system_error>

#include "engine/log/log.h"

namespace engine::sdk {

void CallGuarded(std::string_view what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogError("{} threw: {}", what, e.what());
    } catch (...) {
        LogError("{} threw a non-standard exception", what);
    }
}

namespace {

template <typename Json>
bool AppendLines(const std::filesystem::path& file, const std::vector<Json>& objects) {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::app);
    for (const auto& object : objects)
        out << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) {
        LogWarning("could not append {} line(s) to {}", objects.size(), file.string());
        return false;
    }
    return true;
}

}  // namespace

bool AppendJsonLines(const std::filesystem::path& file, const std::vector<nlohmann::json>& objects) {
    return AppendLines(file, objects);
}

bool AppendOrderedJsonLines(const std::filesystem::path& file, const std::vector<nlohmann::ordered_json>& objects) {
    return AppendLines(file, objects);
}

void SdkStandIn::Report(const nlohmann::json& object) const {
    if (report_) CallGuarded("SDK report sink", [&] { report_(object); });
}

}  // namespace engine::sdk
