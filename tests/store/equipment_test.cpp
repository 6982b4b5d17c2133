// The equipment components on a bare character: a skin's figure and material slots on both
// bodies, the silhouette of a locked skin, and the sword models switched on and off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/registry.h"
#include "engine/render/renderers.h"
#include "store/character_skin_manager.h"
#include "store/sword_manager.h"
#include "tests/support/frames.h"
#include "tests/support/scratch_dir.h"

namespace Game {
namespace {

/// A character with a visible and a rag-doll body of three material slots each, skins whose
/// material sets hold one, two or three materials, and a sword model of one object per sword.
struct Character {
    Character() {
        prefs.SetInt("SkinIndex", 7);
        prefs.SetInt("SwordIndex", 5);
        engine::Object& root = world.CreateObject("Ninja");
        main = &world.CreateObject("Body", &root).AddComponent<engine::SkinnedMeshRenderer>();
        ragdoll = &world.CreateObject("Ragdoll", &root).AddComponent<engine::SkinnedMeshRenderer>();
        for (engine::SkinnedMeshRenderer* body : {main, ragdoll})
            body->SetMaterials(std::vector<engine::Material>(3));
        skin = &root.AddComponent<CharacterSkinManager>();
        for (int n = 0; n < kSkinCount; ++n) {
            skin->_meshSkins.push_back("skin_" + std::to_string(n));
            SkinMaterials set;
            for (int m = 0; m <= n % 3; ++m)
                set.materials.push_back({"m" + std::to_string(n) + std::to_string(m)});
            skin->_skinMaterials.push_back(set);
        }
        skin->_skinnedMeshRendererMain = main;
        skin->_skinnedMeshRendererRagDoll = ragdoll;
        sword = &root.AddComponent<SwordManager>();
        std::vector<engine::Ref<engine::Object>>* models[] = {
            &sword->_katanas, &sword->_sai,    &sword->_ninjato, &sword->_odachi,
            &sword->_tanto,   &sword->_rapier, &sword->_sword,   &sword->_epicSword};
        for (auto* model : models) {
            swords.push_back(&world.CreateObject("Model", &root));
            model->push_back(swords.back());
        }
        test_support::StepFrames(world, 1);
    }

    std::vector<std::string> Names(const engine::SkinnedMeshRenderer& body) const {
        std::vector<std::string> names;
        for (const engine::Material& m : body.Materials()) names.push_back(m.name);
        return names;
    }

    test_support::ScratchDir dir;
    engine::World world;
    engine::Prefs& prefs = world.AddModule<engine::PrefsModule>(dir.Path()).prefs();
    engine::RenderRegistry& render = world.AddModule<engine::RenderRegistry>(world);
    engine::SkinnedMeshRenderer* main = nullptr;
    engine::SkinnedMeshRenderer* ragdoll = nullptr;
    CharacterSkinManager* skin = nullptr;
    SwordManager* sword = nullptr;
    std::vector<engine::Object*> swords;
};

TEST(EquipmentTest, TheStoredSkinGoesOnBothBodiesFillingSlotsInOrder) {
    Character c;
    EXPECT_EQ(c.skin->Skins(), Skins::Goku);
    for (engine::SkinnedMeshRenderer* body : {c.main, c.ragdoll}) {
        EXPECT_EQ(body->MeshId(), "skin_7");
        // Skin 7 has two materials for three slots: the last slot stays empty.
        EXPECT_EQ(c.Names(*body), (std::vector<std::string>{"m70", "m71", ""}));
    }
    c.skin->SetSkins(static_cast<Skins>(12));
    EXPECT_EQ(static_cast<int>(c.skin->Skins()), 12);
    EXPECT_EQ(c.main->MeshId(), "skin_7") << "a value past the skins changes nothing else";
}

TEST(EquipmentTest, ALockedSkinShowsDimmedOnTheVisibleBodyOnly) {
    Character c;
    c.skin->_blackMaterial = {"locked", {0.5f, 0.5f, 0.25f, 1}};
    c.skin->SetHideSkin(4);
    EXPECT_EQ(c.main->MeshId(), "skin_4");
    // Skin 4's two materials, each shaded by the locked material; the third slot stays empty.
    EXPECT_EQ(c.Names(*c.main), (std::vector<std::string>{"locked", "locked", ""}));
    const std::vector<engine::Material>& own = c.skin->_skinMaterials[4].materials;
    for (size_t i = 0; i < 2; ++i) {
        const engine::Rgba expected(own[i].color.r * 0.5f, own[i].color.g * 0.5f, own[i].color.b * 0.25f,
                                    own[i].color.a);
        EXPECT_EQ(c.main->Materials()[i].color, expected) << i;
    }
    EXPECT_EQ(c.ragdoll->MeshId(), "skin_7");
    c.skin->SetSkins(Skins::Wolverine);
    EXPECT_EQ(c.Names(*c.main), (std::vector<std::string>{"m40", "m41", ""}));
}

TEST(EquipmentTest, OnlyTheChosenSwordsModelsAreShown) {
    Character c;
    for (int n = 0; n < kSwordCount; ++n) EXPECT_EQ(c.swords[n]->ActiveSelf(), n == 5) << n;
    c.sword->SetSwords(Swords::Katana);
    for (int n = 0; n < kSwordCount; ++n) EXPECT_EQ(c.swords[n]->ActiveSelf(), n == 0) << n;
}

}  // namespace
}  // namespace Game
