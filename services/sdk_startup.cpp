#include "services/sdk_startup.h"

#include "engine/log/log.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"
#include "engine/sdk/sdk_module.h"

namespace Game {

namespace {

engine::Ref<MySocial> gMySocial;

engine::sdk::Social& SocialKit() {
    return engine::sdk::SdkModule::Get().SocialSdk();
}

}  // namespace

void AdsKitInitializer::Awake() {
    engine::sdk::AdsKit& ads = engine::sdk::SdkModule::Get().Ads();
    if (!ads.IsInitialized()) ads.Initialize();
}

MySocial* MySocial::instance() {
    return gMySocial.Get();
}

void MySocial::Awake() {
    if (!engine::ClaimSingleInstance(gMySocial, *this, engine::CopyRemoval::Now)) return;
    SocialStartInit();
}

void MySocial::SocialStartInit() {
    engine::sdk::Social& social = SocialKit();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // The kit may call back after this component is gone (end of the run): the callbacks then
    // do nothing.
    const engine::Ref<MySocial> self(this);
    social.Initialize(
        [self] {
            if (self) self->InitCallback();
        },
        // The kit says whether it hides the game; this component's callback whether it is shown.
        [self](bool hidden) {
            if (self) self->OnHideGame(!hidden);
        });
}

void MySocial::InitCallback() {
    engine::sdk::Social& social = SocialKit();
    if (social.IsInitialized()) {
        social.ActivateApp();
        engine::LogInfo("Social SDK initialised");
    } else {
        engine::LogWarning("Social SDK failed to initialise; the game runs on without it");
    }
}

// Written directly rather than through the time manager: the kit's interface freezes whatever
// the game had set, and the game always resumes at normal speed.
void MySocial::OnHideGame(bool isGameShown) {
    world().time().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace Game
