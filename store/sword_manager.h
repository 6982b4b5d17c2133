#pragma once
// SwordManager: puts one of the eight swords (store/equipment.h) in a character's hand by showing
// that sword's model objects and hiding the seven others'. A sword's model may be several
// objects (blade, guard, grip...), and an array may be empty.
//
// When it starts it applies the stored "SwordIndex" (default 0); the store writes that key.

#include <vector>

#include "engine/assets/fields.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "store/equipment.h"

namespace Game {

class SwordManager : public engine::Component {
public:
    static void Describe(engine::FieldTable<SwordManager>& t);

    /// Applies the stored "SwordIndex" (default 0).
    void Start() override;

    /// The current sword.
    ::Swords Swords() const { return _swords; }
    /// Stores `sword` and, for the values 0 to 7, activates its objects and deactivates those of
    /// the other seven; any other value only changes the field.
    void SetSwords(::Swords sword);
    /// Activates or deactivates every object of `swords`.
    static void SetSwords(const std::vector<engine::Ref<engine::Object>>& swords, bool isActive);

    // Set-up fields (scene).
    ::Swords _swords = ::Swords::Katana;
    std::vector<engine::Ref<engine::Object>> _katanas;
    std::vector<engine::Ref<engine::Object>> _sai;
    std::vector<engine::Ref<engine::Object>> _ninjato;
    std::vector<engine::Ref<engine::Object>> _odachi;
    std::vector<engine::Ref<engine::Object>> _tanto;
    std::vector<engine::Ref<engine::Object>> _rapier;
    std::vector<engine::Ref<engine::Object>> _sword;
    std::vector<engine::Ref<engine::Object>> _epicSword;
};

}  // namespace Game
