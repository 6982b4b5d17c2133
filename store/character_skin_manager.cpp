/*
 * Dresses a character's bodies from two parallel tables, meshes and material sets, both indexed by
 * skin number. Start passes the stored number to SetSkins, which calls SetSkin for each body that
 * is set. SetHideSkin changes the visible body alone and leaves _skins as it was, so calling
 * SetSkins with the current skin ends a locked preview. The codec at the top reads and writes one
 * material set as JSON.
 */
#include "store/character_skin_manager.h"

#include "engine/log/log.h"
#include "engine/prefs/prefs_module.h"

engine::Json engine::FieldCodec<SkinMaterials>::Write(const SkinMaterials& m, engine::WriteContext& ctx) {
    return engine::Json{
        {"materials", engine::FieldCodec<std::vector<engine::Material>>::Write(m.materials, ctx)}};
}

bool engine::FieldCodec<SkinMaterials>::Read(SkinMaterials& m, const engine::Json& j,
                                             engine::ReadContext& ctx, std::string& error) {
    // The object test comes first because the other two need an object. The size test refuses
    // additional keys, so a stray or misspelt one is reported instead of ignored.
    if (!j.is_object() || !j.contains("materials") || j.size() != 1) {
        error = "expected {\"materials\": [...]}";
        return false;
    }
    return engine::FieldCodec<std::vector<engine::Material>>::Read(m.materials, j["materials"], ctx, error);
}

namespace Game {

void CharacterSkinManager::Describe(engine::FieldTable<CharacterSkinManager>& t) {
    t.Field("_skins", &CharacterSkinManager::_skins)
        .Field("_meshSkins", &CharacterSkinManager::_meshSkins)
        .Field("_skinMaterials", &CharacterSkinManager::_skinMaterials)
        .Field("_skinnedMeshRendererMain", &CharacterSkinManager::_skinnedMeshRendererMain)
        .Field("_skinnedMeshRendererRagDoll", &CharacterSkinManager::_skinnedMeshRendererRagDoll)
        .Field("_blackMaterial", &CharacterSkinManager::_blackMaterial);
}

void CharacterSkinManager::Start() {
    // The stored number is cast unchecked; SetSkins does the range test.
    SetSkins(static_cast<::Skins>(engine::PrefsModule::Store().GetInt("SkinIndex", 0)));
}

void CharacterSkinManager::SetSkins(::Skins skin) {
    _skins = skin;
    const int number = static_cast<int>(skin);
    if (number < 0 || number >= kSkinCount) return;
    // Either body may be unset, and the other is still dressed.
    if (engine::SkinnedMeshRenderer* main = _skinnedMeshRendererMain.Get()) SetSkin(number, *main);
    if (engine::SkinnedMeshRenderer* ragdoll = _skinnedMeshRendererRagDoll.Get()) SetSkin(number, *ragdoll);
}

void CharacterSkinManager::SetSkin(int skinNumber, engine::SkinnedMeshRenderer& renderer) {
    // The tables come from scene data and may be shorter than kSkinCount, so their own sizes are
    // tested. Doing so before SetMeshId keeps a body from getting a new figure with the old
    // materials.
    if (skinNumber < 0 || skinNumber >= static_cast<int>(_meshSkins.size()) ||
        skinNumber >= static_cast<int>(_skinMaterials.size())) {
        engine::LogError("CharacterSkinManager on '{}': no figure or materials for skin {}", ObjectName(),
                         skinNumber);
        return;
    }
    renderer.SetMeshId(_meshSkins[skinNumber]);
    // Starting from fresh slots keeps the previous skin's materials from showing through: a set of
    // 2 on 4 slots leaves slots 2 and 3 at the default. A set of 5 on 4 slots loses its last
    // material after the warning.
    std::vector<engine::Material> slots(renderer.Materials().size());
    const std::vector<engine::Material>& set = _skinMaterials[skinNumber].materials;
    if (set.size() > slots.size()) {
        engine::LogWarning("CharacterSkinManager on '{}': skin {} has {} materials for {} slots",
                           ObjectName(), skinNumber, set.size(), slots.size());
    }
    for (size_t i = 0; i < set.size() && i < slots.size(); ++i) slots[i] = set[i];
    renderer.SetMaterials(std::move(slots));
}

void CharacterSkinManager::SetHideSkin(int skinNumber) {
    engine::SkinnedMeshRenderer* main = _skinnedMeshRendererMain.Get();
    if (!main) return;
    if (skinNumber < 0 || skinNumber >= static_cast<int>(_meshSkins.size()) ||
        skinNumber >= static_cast<int>(_skinMaterials.size())) {
        engine::LogError("CharacterSkinManager on '{}': no figure for skin {}", ObjectName(), skinNumber);
        return;
    }
    main->SetMeshId(_meshSkins[skinNumber]);
    // Each slot takes the skin's own material shaded by the locked material's colour: with a
    // black one the figure is a black silhouette; the game's is a grey, so a locked skin shows
    // its colours dimmed and the player sees what the coins would buy.
    // Slot 0 always takes the locked material, as the skin's first colour or, without one, as
    // it is; slots past the skin's set stay empty.
    std::vector<engine::Material> slots(main->Materials().size());
    const std::vector<engine::Material>& set = _skinMaterials[skinNumber].materials;
    const glm::vec3 shade(_blackMaterial.color);
    // With 3 slots and an empty set, the loop runs for slot 0 alone, using white as its own
    // colour, so the result is the locked colour itself.
    for (size_t i = 0; i < slots.size() && (i == 0 || i < set.size()); ++i) {
        const engine::Rgba own = i < set.size() ? set[i].color : engine::Rgba(1);
        // Colours multiply per channel and alpha stays the skin's own: (1, 0.5, 0) under the
        // default shade (0.02, 0.02, 0.03) becomes (0.02, 0.01, 0).
        slots[i] = {_blackMaterial.name, engine::Rgba(glm::vec3(own) * shade, own.a)};
    }
    main->SetMaterials(std::move(slots));
}

}  // namespace Game
