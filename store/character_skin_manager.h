#pragma once
// CharacterSkinManager: puts one of the ten skins (store/equipment.h) on a character, the player's
// ninja or the store's demonstration character, by giving its bodies the skin's figure and
// material set. The front end draws a figure by its mesh id and colours its parts by material
// slot (app/frontend/figure.h), so a skin is a mesh id and a list of materials.
//
// Both bodies take the skin: the visible one and the rag-doll one shown after a death. A locked
// skin previewed in the store shows on the visible body in its own materials shaded by the
// locked material: a black one makes it a silhouette, the game's grey dims its colours.
//
// When it starts it applies the stored "SkinIndex" (default 0); the store writes that key.

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/render/renderers.h"
#include "store/equipment.h"

/// The material set of one skin, in material-slot order.
struct SkinMaterials {
    std::vector<engine::Material> materials;
    friend bool operator==(const SkinMaterials&, const SkinMaterials&) = default;
};

namespace Game {

class CharacterSkinManager : public engine::Component {
public:
    static void Describe(engine::FieldTable<CharacterSkinManager>& t);

    /// Applies the stored "SkinIndex" (default 0) to both bodies.
    void Start() override;

    /// The current skin.
    ::Skins Skins() const { return _skins; }
    /// Stores `skin` and, for the values 0 to 9, gives both bodies its figure and materials; any
    /// other value only changes the field.
    void SetSkins(::Skins skin);

    /// Gives `renderer` figure `skinNumber` and that skin's materials: every material slot is
    /// emptied, then slots 0, 1, ... take the skin's set in order; the number of slots stays.
    void SetSkin(int skinNumber, engine::SkinnedMeshRenderer& renderer);
    /// The visible body shows skin `skinNumber` locked: its figure, each of its materials' colours
    /// multiplied by _blackMaterial's and named as that (slot 0 always set, slots past the set
    /// empty). The rag-doll body is left as it is.
    void SetHideSkin(int skinNumber);

    // Set-up fields (scene).
    ::Skins _skins = ::Skins::Default;
    /// Figure (mesh id) of each skin, by Skins value (10).
    std::vector<std::string> _meshSkins;
    /// Material set of each skin, by Skins value (10).
    std::vector<SkinMaterials> _skinMaterials;
    engine::Ref<engine::SkinnedMeshRenderer> _skinnedMeshRendererMain;
    engine::Ref<engine::SkinnedMeshRenderer> _skinnedMeshRendererRagDoll;
    /// The shade of a locked skin's preview (see SetHideSkin); near black by default.
    engine::Material _blackMaterial{"silhouette", engine::Rgba(0.02f, 0.02f, 0.03f, 1)};
};

}  // namespace Game

/// JSON form: {"materials": [<material>, ...]}.
template <>
struct engine::FieldCodec<SkinMaterials> {
    static engine::Json Write(const SkinMaterials& m, engine::WriteContext& ctx);
    static bool Read(SkinMaterials& m, const engine::Json& j, engine::ReadContext& ctx, std::string& error);
};
