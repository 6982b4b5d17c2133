// Level, template and scene files: parsing and building one never crashes. The tree is built
// under an inactive holder, so every object, component and field is made and read (templates it
// names are loaded from the real assets) but no component's game logic runs, and then destroyed.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "engine/assets/loader.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/object/world.h"

namespace {

engine::World* gWorld = nullptr;
engine::Object* gHolder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogToStderr(false);
    app::RegisterAllComponents();
    gWorld = new engine::World();
    gHolder = &gWorld->CreateObject("FuzzHolder");
    gWorld->KeepAcrossScenes(*gHolder);
    gHolder->SetActive(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Json json;
    std::string error;
    if (!engine::detail::ParseJson(text, json, error)) return 0;
    // A scene file lists its roots under "objects"; anything else is read as one object entry.
    if (json.is_object() && json.contains("objects") && json["objects"].is_array()) {
        for (const engine::Json& entry : json["objects"])
            engine::BuildObject(*gWorld, entry, "Fuzz", gHolder);
    } else {
        engine::BuildObject(*gWorld, json, "Fuzz", gHolder);
    }
    for (engine::Object* child : gHolder->Children()) gWorld->Destroy(*child);
    gWorld->Step(0.0f);
    return 0;
}
