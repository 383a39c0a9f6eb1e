#include "game/scripts/adv_manager.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "game/ui/coming_soon.h"

COMPONENT(ADVManager, Component)

namespace {

constexpr const char* kTextEffectKey = "TEXTEFFECT";

}  // namespace

bool ADVManager::TexEffect() {
    return Preferences::GetInt(kTextEffectKey, 1) > 0;
}

void ADVManager::SetTexEffect(bool on) {
    Preferences::SetInt(kTextEffectKey, on ? 1 : 0);
}

void ADVManager::SetEnd() {
    NOT_BUILT();
}

bool ADVManager::IsAlmostEnd() const {
    NOT_BUILT();
    return true;
}

void ADVManager::SetRollbackBGM(eMusicID id) {
    NOT_BUILT();
}

void ADVManager::Load(std::string path) {
    NOT_BUILT();
    ShowComingSoon();
}

bool ADVManager::IsLoading() const {
    NOT_BUILT();
    return false;
}

bool ADVManager::IsEnd() const {
    NOT_BUILT();
    return true;
}

bool ADVManager::IsError() const {
    NOT_BUILT();
    return false;
}
