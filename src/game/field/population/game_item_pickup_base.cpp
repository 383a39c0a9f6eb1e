/*
 * Runs a gathering point from its set-up to the moment it is used up. A fixed table keyed by item
 * kind supplies tool, light, sound and effect, while the spot looked up by number supplies the
 * hours and weathers that open the point. The update compares that answer with what is shown and
 * starts a fade, which scales the colours logged at start. The capture calls come from outside:
 * the first schedules sound and effect, the second sets up the fade, and the last takes off one
 * item and hides the point when none is left. Waits for effects and the network run on the menu
 * manager.
 */
#include "game/field/population/game_item_pickup_base.h"

#include <algorithm>
#include <array>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_loader.h"
#include "game/audiofx/effects/fx_game_time.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(Game_Item_PickUp_Base, Game_Gimmick_Base,
          FIELDS(m_pickUpItemKind, m_mainRenderer, m_itemNum, m_waitSec_Max, m_modelRoot, m_disableObj,
                 m_goPickableEffect))

namespace {

using Kind = ePickUpItemKind;
using Tool = ePickUpToolKind;
using Data = Game_Item_PickUp_Base::PickUpItemData;
using S = eSoundID;
using E = eEffectKind;

constexpr int kTimeSlots = 12;
constexpr int kWeathers = 5;
// How much farther the reach of a gathering point goes towards the camera than away from it.
constexpr float kReachTowardsTheCamera = 0.3f;

Data Row(Tool tool, int light, S se, float seWait, E effect, Vec3 offset = Vec3(0), bool glitter = false) {
    return {.toolKind = tool,
            .lightId = light,
            .seId = se,
            .seWait = seWait,
            .effectKind_Get = effect,
            .effectOffset = offset,
            .kirakiraFlag = glitter};
}

// The rows are matched to ePickUpItemKind by position alone, so a new kind needs its row at the
// same place. A row left out at the end would still compile and give a default entry: gathered by
// hand, without sound or effect. The table is static, so pointers into it stay valid.
const std::array<Data, static_cast<size_t>(Kind::EnumMax)>& ItemTable() {
    static const std::array<Data, static_cast<size_t>(Kind::EnumMax)> table{
        Row(Tool::Hand, 0, S::field_003, 0, E::Item_PickUp_Grass),                     // Grass
        Row(Tool::Hand, 0, S::field_003, 0, E::Item_PickUp_Egg),                       // Egg
        Row(Tool::Hand, 0, S::field_003, 0, E::Item_PickUp_Kinoko),                    // Kinoko
        Row(Tool::Pickaxe, 1, S::field_005, 0.9f, E::Item_PickUp_Stone),               // Stone
        Row(Tool::Hand, 2, S::field_003, 0, E::Item_PickUp_Grass),                     // Flower
        Row(Tool::Fishing, 0, S::field_015, 0.83f, E::None),                           // Fishing
        Row(Tool::CatchNet, 0, S::None, 0, E::None),                                   // CatchNet
        Row(Tool::Hand, 0, S::None, 0, E::None, Vec3(0), true),                        // RainWater
        Row(Tool::Tree, 0, S::field_003, 0, E::Item_PickUp_Grass, Vec3(0, 1.75f, 0)),  // Tree
        Row(Tool::Hand, 0, S::field_003, 0, E::None, Vec3(0), true),                   // FrogOil
        Row(Tool::Tree, 0, S::field_003, 0, E::Item_PickUp_Grass),                     // Grape
        Row(Tool::Hand, 0, S::field_003, 0, E::None, Vec3(0), true),                   // Bird
        Row(Tool::Hand, 0, S::field_003, 0, E::None, Vec3(0), true),                   // Rabbit
        Row(Tool::Hand, 0, S::field_003, 0, E::None, Vec3(0), true),                   // Carriage
        Row(Tool::Hand, 0, S::field_003, 0, E::Item_PickUp_Grass, Vec3(0, 1, 0)),      // TreeS
        Row(Tool::Hand, 0, S::field_003, 0, E::Item_PickUp_Grass),                     // FlowerN
        Row(Tool::Pickaxe, 0, S::field_005, 0.9f, E::Item_PickUp_Stone),               // StoneN
        Row(Tool::Hand, 0, S::field_003, 0, E::Item_PickUp_Grass),                     // Quest
    };
    return table;
}

}  // namespace

// Null stands for a kind outside the table, EnumMax included; the other methods take it as a sign
// to do nothing.
const Data* Game_Item_PickUp_Base::GetItemData(ePickUpItemKind kind) {
    const int index = static_cast<int>(kind);
    return index >= 0 && index < static_cast<int>(Kind::EnumMax) ? &ItemTable()[index] : nullptr;
}

// The list is indexed by the value of ePickUpToolKind and has to follow that enum's order; a value
// beyond its six entries waits 0 seconds.
float Game_Item_PickUp_Base::GetToolWaitSec(ePickUpToolKind tool) {
    static constexpr float kWait[] = {0, 5.0f / 6.0f, 0.9f, 3.5f, 1.0f, 1.0f};
    const int index = static_cast<int>(tool);
    return index >= 0 && index < static_cast<int>(std::size(kWait)) ? kWait[index] : 0;
}

void Game_Item_PickUp_Base::OnStart() {
    Game_Gimmick_Base::OnStart();
    // Looked up once, for the light and the update. The capture methods look the row up again from
    // m_pickUpItemKind, so the kind has to be set before the start for the light to match it.
    m_myItemData = GetItemData(m_pickUpItemKind);
    // A lightId of 0 means no light; Stone has 1 and so loads PickUp_Light1.
    if (m_myItemData && m_myItemData->lightId > 0) {
        m_lightObj =
            Resources::Instantiate(fmt::format("Game/Item/PickUp/PickUp_Light{}", m_myItemData->lightId), Object());
        if (m_lightObj) {
            m_lightObj->SetLocalPosition(Vec3(0));
            m_lightObj->SetLocalRotation(Quat{1, 0, 0, 0});
        }
    }
    UpdateSpotInfo();
    // Comes after the light is attached, so that the light's renderers are logged and fade with
    // the rest.
    SetChangeMaterialList();
}

void Game_Item_PickUp_Base::UpdateSpotInfo() {
    // During a capture the hours and weathers stay as they were, so a refresh cannot change the
    // conditions under a gathering that is under way.
    if (!GetItemData(m_pickUpItemKind) || m_isCapturing) return;
    const Ref<PickupSpot> spot = Game_Spawner_Manager::GetPickupSpot_No(m_spotNo);
    if (!spot) return;
    m_activeTimeArray = spot->GetTimeArray();
    m_activeWeatherArray = spot->GetWeatherArray();
    const PickUpItemData* row = GetItemData(m_pickUpItemKind);
    if (row->rareFlag || row->kirakiraFlag) MakeGlitter();
}

// The glitter goes on while the pickup is switched off, so it is set up on the menu manager.
void Game_Item_PickUp_Base::MakeGlitter() {
    const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
    const Handle<System_MenuManager> menu = System_MenuManager::GetInst();
    if (!effects || !menu) return;
    // The effect is made only once, but the routine starts on each call, so that hours renewed by
    // UpdateSpotInfo reach the emission rates.
    if (!m_glitter)
        m_glitter = effects->MakeEffect(Object(), eEffectKind::Field005, Object()->Position(),
                                        System_EffectManager::sc_iParticle_Layer_3DLight);
    if (m_glitter) menu->StartRoutine(GlitterRoutine(this, m_glitter));
}

// An effect that never fills, or goes, is given up rather than waited for.
Routine Game_Item_PickUp_Base::GlitterRoutine(Handle<Game_Item_PickUp_Base> self, Handle<SceneObject> effect) {
    float waited = 0;
    // The effect counts as filled once it has a child. The wait uses unscaled time, so it runs out
    // even when the game's time is slowed.
    while (effect && !effect->IsBeingDestroyed() && effect->ChildCount() == 0) {
        if (waited > sc_fGlitterWaitSec) co_return;
        waited += Time::UnscaledDelta();
        co_await NextFrame{};
    }
    // The routine lives on the menu manager and can outlast both the pickup and the effect, so
    // both are checked again after the wait.
    if (!self || !effect || effect->IsBeingDestroyed()) co_return;
    Handle<FX_GameTime_ParticleRate> rate = effect->GetInChildren<FX_GameTime_ParticleRate>(Inactive::Include);
    if (self->IsTimeCondition()) {
        if (!rate) rate = effect->Add<FX_GameTime_ParticleRate>();
        rate->Initialize(true);
        // An open slot keeps the original rate and a closed one gets 0. With only slots 2 to 5
        // open, four slots glitter and eight do not; a slot past the list's end counts as closed.
        for (int slot = 0; slot < kTimeSlots; ++slot)
            rate->SetEmissionRate(slot, self->m_activeTimeArray.At(slot, false) ? rate->GetEmissionRate_Original() : 0);
    } else {
        rate = effect->Add<FX_GameTime_ParticleRate>();
        rate->Initialize(true);
        rate->SetEmissionRateAll(0);
    }
    self->m_particleRateManager = rate;
}

// Both flags are cleared before anything starts, so that a caller polling IsLoadEffect does not
// see the result of an earlier load. IsSuccessEffect has a meaning only once IsLoadEffect is true.
void Game_Item_PickUp_Base::LoadEffect() {
    m_isAssetLoaded = false;
    m_isAssetSuccess = false;
    List<std::string> paths = List<std::string>::Empty();
    if (const PickUpItemData* row = GetItemData(m_pickUpItemKind)) {
        const std::string effect = System_EffectManager::GetParticleAssetPath(row->effectKind_Get);
        if (!effect.empty()) paths.Add(effect);
    }
    const std::string pick = System_EffectManager::GetParticleAssetPath(eEffectKind::Pick001);
    if (!pick.empty()) paths.Add(pick);
    const Handle<System_MenuManager> menu = System_MenuManager::GetInst();
    // With no manager to run the routine, the load is reported as ended without success; otherwise
    // a caller waiting for the end would wait forever.
    if (!menu) {
        m_isAssetLoaded = true;
        return;
    }
    menu->StartRoutine(LoadEffectRoutine(this, std::move(paths)));
}

// Two tries, each once the network is there; a network that stays away, or a pickup that goes, ends the wait, and
// the gathering goes on without its effect.
Routine Game_Item_PickUp_Base::LoadEffectRoutine(Handle<Game_Item_PickUp_Base> self, List<std::string> paths) {
    constexpr int kTries = 2;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // The count starts anew for each try, so the network may be waited for up to 10 seconds
        // twice.
        float waited = 0;
        while (!PhotonManager::IsConnectInternet() && waited <= sc_fConnectWaitSec) {
            waited += Time::UnscaledDelta();
            co_await NextFrame{};
            if (!self) co_return;
        }
        // Leaves the loop for the lines at the end, which report the load as ended without
        // success.
        if (!PhotonManager::IsConnectInternet()) break;
        const Handle<AssetLoader> loader = self->Object()->Add<AssetLoader>();
        loader->Add(paths);
        loader->Load(nullptr, AssetLoader::eFailedProc::Ignore);
        while (self && loader && !loader->IsEnd()) co_await NextFrame{};
        if (!self) co_return;
        const bool success = loader && loader->IsSuccess();
        // Each try adds its own loader to the pickup, so the used one is removed before the next
        // try.
        if (loader) loader->Kill();
        // A failure at attempt 0 gives 1 == 2 and goes round again; at attempt 1 it gives 2 == 2,
        // and the failure is reported.
        if (success || attempt + 1 == kTries) {
            self->m_isAssetSuccess = success;
            self->m_isAssetLoaded = true;
            co_return;
        }
    }
    self->m_isAssetSuccess = false;
    self->m_isAssetLoaded = true;
}

// True only when at least one slot is closed. A list with every slot open sets no condition, and
// neither does a null one.
bool Game_Item_PickUp_Base::IsTimeCondition() const {
    return !m_activeTimeArray.IsNull() && m_activeTimeArray.Contains(false);
}

bool Game_Item_PickUp_Base::IsWeatherCondition() const {
    return !m_activeWeatherArray.IsNull() && m_activeWeatherArray.Contains(false);
}

// A null list logs a warning and counts as open, while an index past the end of a list counts as
// closed. Hour and weather must both allow the gathering, and without the filter manager nothing
// can be gathered.
bool Game_Item_PickUp_Base::IsPickUpOK() {
    const Handle<Game_Sunlight_FilterManager> filter = Game_Sunlight_FilterManager::GetInst();
    if (!GetItemData(m_pickUpItemKind) || !filter) return false;
    if (m_activeTimeArray.IsNull()) {
        Log::Warning("m_activeTimeArrayがnull\n{}", Object()->Name());
    } else if (!m_activeTimeArray.At(static_cast<int>(Game_Sunlight_TimeManager::GetTimeKind()), false)) {
        return false;
    }
    if (m_activeWeatherArray.IsNull()) {
        Log::Warning("m_activeWeatherArrayがnull\n{}", Object()->Name());
        return true;
    }
    return m_activeWeatherArray.At(static_cast<int>(filter->GetWeather()), false);
}

// Needs at least one open slot from 2 to 5 and none outside them: slots 3 and 4 give true, slots 3
// and 6 give false, and no open slot at all gives false.
bool Game_Item_PickUp_Base::IsOnlyMorning() const {
    if (m_activeTimeArray.Count() < kTimeSlots) return false;
    bool morning = false;
    for (int slot = 0; slot < kTimeSlots; ++slot) {
        const bool inMorning = slot >= 2 && slot <= 5;
        if (m_activeTimeArray[slot] && !inMorning) return false;
        morning = morning || (m_activeTimeArray[slot] && inMorning);
    }
    return morning;
}

// The flags must match exactly: AfterRain open and the other four weathers closed.
bool Game_Item_PickUp_Base::IsOnlyAfterRain() const {
    if (m_activeWeatherArray.Count() < kWeathers) return false;
    for (int weather = 0; weather < kWeathers; ++weather)
        if (m_activeWeatherArray[weather] != (weather == static_cast<int>(eWeather::AfterRain))) return false;
    return true;
}

void Game_Item_PickUp_Base::MoverUpdate_Normal() {
    if (!m_myItemData) return;
    // A point without a closed hour or weather is not switched here; its fade flag is set only by
    // the capture and by SetPickOK.
    if (IsExistCondition()) {
        const bool enable = IsEnable();
        // Where there is a radar marker, its own state tells what is shown, so a marker switched
        // elsewhere is brought back in line; m_shown serves only points without one.
        const bool shown = m_raderMarker ? m_raderMarker->IsActive() : m_shown;
        if (enable != shown) {
            if (m_lightObj) m_lightObj->SetActive(enable);
            if (m_goPickableEffect) m_goPickableEffect->SetActive(enable);
            if (m_raderMarker) m_raderMarker->SetActive(enable);
            m_shown = enable;
            m_fadeFlag = true;
        }
        m_isFadeIn = enable;
    }
    // A picked point no longer fades, so the alpha of 0 that SetPickOK(false) sets is kept.
    if (!m_picked) UpdateFadeIO(m_isFadeIn);
}

// m_waitSec_Now is the fade's clock, counting up to m_waitSec_Max to fade in and down to 0 to fade
// out, and alpha is their ratio. With a maximum of 1 and steps of 0.25, a fade-out from 1 passes
// 0.75, 0.5 and 0.25. The step that reaches 0 clears the flag but still sets the alpha, so the
// fade ends exactly at its limit.
void Game_Item_PickUp_Base::UpdateFadeIO(bool fadeIn) {
    if (!m_fadeFlag) return;
    m_waitSec_Now += fadeIn ? GetDeltaTime() : -GetDeltaTime();
    if (m_waitSec_Now <= 0 || m_waitSec_Now >= m_waitSec_Max) m_fadeFlag = false;
    SetAlpha(m_waitSec_Max > 0 ? std::clamp(m_waitSec_Now / m_waitSec_Max, 0.0f, 1.0f) : 1.0f);
}

// Keeps the unfaded colours, so that SetAlpha scales from them and not from a colour it has
// already faded. Switched-off children are logged too, since they may be shown later.
void Game_Item_PickUp_Base::SetChangeMaterialList() {
    m_changeMaterialList = List<ColorLog>::Empty();
    for (const Handle<Renderer>& renderer : Object()->GetAllInChildren<Renderer>(Inactive::Include)) {
        const Ref<Material>& material = renderer->SharedMaterial();
        m_changeMaterialList.Add({renderer, material ? material->GetColor("_Color") : Color::White()});
    }
}

// Multiplies the logged alpha instead of replacing it: a material at 0.8 goes to 0.4 for an alpha
// of 0.5. At 0 the renderer is switched off altogether.
void Game_Item_PickUp_Base::SetAlpha(float alpha) {
    for (const ColorLog& entry : m_changeMaterialList) {
        if (!entry.renderer) continue;
        entry.renderer->SetEnabled(alpha > 0);
        if (entry.renderer->SharedMaterial())
            entry.renderer->OwnMaterial()->SetColor("_Color", entry.color.WithAlpha(entry.color.a * alpha));
    }
}

// The kind is taken over even when there is no renderer or main texture to set. Without a sub
// texture the main one fills both slots.
void Game_Item_PickUp_Base::SetItemKind(ePickUpItemKind kind, Ref<Texture> mainTex, Ref<Texture> subTex, bool editor) {
    m_pickUpItemKind = kind;
    if (!m_mainRenderer || !mainTex) return;
    const Ref<Material>& material = editor ? m_mainRenderer->SharedMaterial() : m_mainRenderer->OwnMaterial();
    if (!material) return;
    material->SetTexture("_MainTex", mainTex);
    material->SetTexture("_SubTex", subTex ? subTex : mainTex);
}

// Shows or hides the point at once, without a fade, by putting the clock at the matching end.
void Game_Item_PickUp_Base::SetPickOK(bool ok) {
    m_picked = !ok;
    SetActive(ok);
    m_fadeFlag = !ok;
    m_waitSec_Now = ok ? m_waitSec_Max : 0;
    // The colours may not be logged yet when this is called before the start, and SetAlpha would
    // then have nothing to work on.
    if (m_changeMaterialList.Count() == 0) SetChangeMaterialList();
    SetAlpha(ok ? 1 : 0);
}

// With m_disableObj set, only that object, the marker and the pickable effect are switched, and
// the pickup's own object is left as it is. Without it the whole object is switched.
void Game_Item_PickUp_Base::SetActive(bool active) {
    if (!m_disableObj) {
        Object()->SetActive(active);
        return;
    }
    if (m_raderMarker) m_raderMarker->SetActive(active);
    if (m_goPickableEffect) m_goPickableEffect->SetActive(active);
    m_disableObj->SetActive(active);
}

void Game_Item_PickUp_Base::RotateModelRoot() {
    LayReachAlongTheView();
    if (m_pickUpItemKind == Kind::Fishing || !m_modelRoot) return;
    // Turns the model back against the object's rotation: an object at 90 degrees about Y adds -90
    // to the model root.
    m_modelRoot->SetLocalRotation(m_modelRoot->LocalRotation() * Math::FromEuler(-Object()->Euler()));
}

// The field's camera looks north at a slant, so that a stride towards it or away from it looks half as long on the
// screen as one across it, and an avatar that stands a stride in front of a point, facing it, already covers it with
// its body. A reach that lies long from north to south, and a little more towards the camera, gives the action where
// it looks in reach, however the spot turns the point.
void Game_Item_PickUp_Base::LayReachAlongTheView() {
    const Handle<CapsuleCollider> reach = Object()->Get<CapsuleCollider>();
    // An upright capsule reaches equally far on the ground in every direction, so there is nothing
    // to lay.
    if (!reach || !reach->isTrigger || reach->direction == CapsuleAxis::Y) return;
    // The collider's axis and centre are in the object's own space, so the world's north has to be
    // turned into it first.
    const Quat unturn = glm::inverse(Object()->Rotation());
    const Vec3 north = unturn * Vec3(0, 0, 1);
    // On an unturned point north is local Z; on one turned 90 degrees about Y it falls on local X,
    // and the capsule lies along X instead.
    reach->direction = std::abs(north.x) > std::abs(north.z) ? CapsuleAxis::X : CapsuleAxis::Z;
    // The shift adds to the centre, so it is made only once; a second call would otherwise move
    // the reach another 0.3. The axis is simply set, and may be chosen again on each call.
    if (!m_reachLaid) reach->center += unturn * Vec3(0, 0, -kReachTowardsTheCamera);
    m_reachLaid = true;
}

// A spot number above 0 wins; otherwise the spot is looked up by position, and 0 means that none
// was found.
int Game_Item_PickUp_Base::GetItemSpotNo() const {
    if (m_spotNo > 0) return m_spotNo;
    const Ref<PickupSpot> spot = Game_Spawner_Manager::GetPickupSpot_Pos(m_spotPos);
    return spot ? spot->NO : 0;
}

// A null list means that there is no spot or that it has no tool list; an empty one means that the
// list held no tools.
List<int> Game_Item_PickUp_Base::GetToolDF() const {
    const Ref<PickupSpot> spot = Game_Spawner_Manager::GetPickupSpot_No(GetItemSpotNo());
    if (!spot || spot->TL.IsNull()) return nullptr;
    auto tools = List<int>::Empty();
    for (const Ref<PickupSpot::Tool>& tool : spot->TL)
        if (tool) tools.Add(tool->DF);
    return tools;
}

ePickUpToolKind Game_Item_PickUp_Base::GetPickUpToolKind() const {
    const PickUpItemData* row = GetItemData(m_pickUpItemKind);
    return row ? row->toolKind : ePickUpToolKind::None;
}

Vec3 Game_Item_PickUp_Base::GetRootPosition() const {
    return m_mainRenderer ? m_mainRenderer->Object()->Position() : Object()->Position();
}

void Game_Item_PickUp_Base::SetCaptured_First() {
    const PickUpItemData* row = GetItemData(m_pickUpItemKind);
    if (!row) return;
    if (row->seId != eSoundID::None) {
        const eSoundID sound = row->seId;
        CallLater(row->seWait, Callback<>(HandleBase(this), [sound] { SystemSound::Play(sound); }));
    }
    // Only an effect whose assets arrived by then is shown.
    if (row->effectKind_Get != eEffectKind::None) {
        const eEffectKind effect = row->effectKind_Get;
        // Worked out now and not when the timer fires, so the effect appears where the point stood
        // at this call. For Tree that is 1.75 above its position.
        const Vec3 at = Object()->Position() + row->effectOffset;
        CallLater(row->effectWait, Callback<>(HandleBase(this), [this, effect, at] {
                      if (!m_isAssetSuccess) return;
                      if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
                          effects->MakeEffect(effect, at, 0);
                  }));
    }
}

// Puts the clock at its full value, so that a point without closed hours or weathers fades from
// full alpha to 0 over m_waitSec_Max seconds.
void Game_Item_PickUp_Base::SetCaptured_PickUp() {
    const PickUpItemData* row = GetItemData(m_pickUpItemKind);
    SystemSound::Play(row && row->rareFlag ? eSoundID::menu_006 : eSoundID::menu_004);
    m_fadeFlag = true;
    m_isFadeIn = false;
    m_waitSec_Now = m_waitSec_Max;
}

void Game_Item_PickUp_Base::SetCaptured_Last() {
    // With an m_itemNum of 2 the first call only counts down to 1, and the second reaches 0 and
    // hides the point.
    if (--m_itemNum > 0) return;
    m_picked = true;
    m_isCapturing = false;
    SetActive(false);
}
