/*
 * Finds the bomb that a target needs and, when it goes off, puts the result in the target's place:
 * a break effect, ice, a grown plant or a wind current. OnTriggerEnter keeps the bomb in
 * m_scrBomb, and MoverUpdate_Normal polls it until it is enabled and this client holds the target,
 * then calls the virtual ExecOwn. Each override runs the base part first, for the items and the
 * player's waiting flag, then shows the result, tells the room and removes the target.
 * ExecMultiSub and CommonExec bring the same result without items or sending.
 */
#include "game/field/population/game_gimmick_use_bomb.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/grow_manager.h"
#include "game/hud/game_ui_got_item_balloon.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/inventory.h"

COMPONENT(Game_Gimmick_UseBombBase, Game_Gimmick_Base, FIELDS(m_eNeedBombKind, m_eNeedBombLevel))
COMPONENT(Game_Gimmick_BreakObject, Game_Gimmick_UseBombBase, FIELDS(m_breakEffectKind))
COMPONENT(Game_Gimmick_FreezeObject, Game_Gimmick_UseBombBase)
COMPONENT(Game_Gimmick_GrowObject, Game_Gimmick_UseBombBase, FIELDS(m_scrMng))
COMPONENT(Game_Gimmick_WindObject, Game_Gimmick_UseBombBase)
COMPONENT(Game_Gimmick_RideWind, Game_Gimmick_Base)

namespace {

constexpr int kLevels = static_cast<int>(eBombLevel::EnumMax);

Ref<InventoryList> Inventory() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    return state ? state->Inventory() : nullptr;
}

// Makes a built-in template under the object, then moves it under the object's parent so that it outlives it.
Handle<SceneObject> LeaveInPlace(const Handle<SceneObject>& target, const char* path) {
    const Handle<SceneObject> made = Resources::Instantiate(path, target);
    if (!made) return nullptr;
    // Zeroed while it is still a child, so it sits exactly on the target; Keep::World then holds
    // that place through the change of parent.
    made->SetLocalPosition(Vec3(0));
    made->SetParent(target->Parent(), Keep::World);
    return made;
}

}  // namespace

int Game_Gimmick_UseBombBase::GetNeedBombDF(eBombKind eBomb, eBombLevel eLv) {
    const int kind = static_cast<int>(eBomb);
    const int level = static_cast<int>(eLv);
    // Kind and level index the table directly, so both are checked; -1 stands for no such bomb,
    // and callers skip negative entries in the same way.
    if (kind < 0 || kind >= static_cast<int>(sr_iNeedBombDFAry.size()) || level < 0 || level >= kLevels) return -1;
    return sr_iNeedBombDFAry[kind][level];
}

void Game_Gimmick_UseBombBase::OnStart() {
    Game_Gimmick_Base::OnStart();
    // The bundles of both effects are requested at the start, ahead of the explosion. An empty
    // path means no effect and is skipped.
    for (const std::string& path : GetNeedAssetPath())
        if (!path.empty() && !AssetBundleManager::IsLoad(path)) AssetBundleManager::Load(path);
}

List<std::string> Game_Gimmick_UseBombBase::GetNeedAssetPath() {
    return {GetBombEffectAssetPath(), GetExecEffectAssetPath()};
}

std::string Game_Gimmick_UseBombBase::GetBombEffectAssetPath() {
    const eEffectKind kind = Game_Gimmick_BombBase::GetBombEffectKind(m_eNeedBombKind);
    return kind == eEffectKind::None ? "" : System_EffectManager::GetParticleAssetPath(kind);
}

void Game_Gimmick_UseBombBase::OnTriggerEnter(Handle<Collider> other) {
    Game_Gimmick_Base::OnTriggerEnter(other);
    if (!other) return;
    // The collider may sit on a child of the bomb, so the search goes up through its parents.
    // Other colliders leave the remembered bomb alone, while a newer bomb replaces it.
    if (const Handle<Game_Gimmick_BombBase> bomb = other->Object()->GetInParents<Game_Gimmick_BombBase>())
        m_scrBomb = bomb;
}

// A target with a bomb in its trigger is offered to nobody; one that another player of the room holds, only to them.
bool Game_Gimmick_UseBombBase::IsEnable() {
    if (m_scrBomb) return false;
    if (m_multiPlayGimmickData && m_multiPlayGimmickData->IsExistReseveChara())
        return m_multiPlayGimmickData->ExecCharaID() == PhotonView_MultiPlay::PlayerID();
    return true;
}

// Another player's bomb, thrown by that player's avatar here, only shows: the target goes when the room says that its
// holder's went off, so that it goes once and alike on every client.
void Game_Gimmick_UseBombBase::MoverUpdate_Normal() {
    Game_Gimmick_Base::MoverUpdate_Normal();
    // Polled each frame; it does not fire again because the ExecOwn overrides end by destroying
    // this gimmick.
    if (m_scrBomb && m_scrBomb->IsEnable() && IsHeldHere()) ExecOwn();
}

void Game_Gimmick_UseBombBase::ExecOwn() {
    if (m_clsItemArray.Count() > 0) {
        if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst())
            if (hud->m_gotItemBaloon) hud->m_gotItemBaloon->SetItemList(m_clsItemArray);
        if (const Handle<GameStateManager> state = GameStateManager::Instance()) {
            state->DispAllNotice(false);
            state->DispAnyQuestAcheive();
        }
    }
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) {
        if (m_clsItemArray.Count() > 0) player->InventoryOverCheck();
        // Cleared with or without items, or the player would go on waiting for a bomb that has
        // already gone off.
        player->SetWaitBombFlag(false);
    }
}

void Game_Gimmick_UseBombBase::RemoveFromPlayer() {
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst())
        player->RemoveExecutableGimmickReq(this);
}

int Game_Gimmick_UseBombBase::GetNeedBomb() {
    // Climbs from the needed level to the first one that has a bomb: if level 1 holds -1 and level
    // 2 holds 7, a need of level 1 gives 7. A level below 0 gives -1 at once, whereas GetBestBomb
    // starts from 0.
    for (int lv = static_cast<int>(m_eNeedBombLevel); lv >= 0 && lv < kLevels; ++lv)
        if (const int df = GetNeedBombDF(m_eNeedBombKind, static_cast<eBombLevel>(lv)); df >= 0) return df;
    return -1;
}

int Game_Gimmick_UseBombBase::GetBestBomb() {
    if (static_cast<int>(m_eNeedBombLevel) >= kLevels) return -1;
    const Ref<InventoryList> inventory = Inventory();
    if (!inventory) return -1;
    // Levels are tried from the weakest that will do. The first item with a nonzero HLD is only
    // remembered, and the next item found settles the choice with its own level's bomb. Two such
    // items at level 0 give level 0's bomb; one at level 0 and another item at level 1 give level
    // 1's.
    Ref<InventoryInfo> remembered;
    for (int lv = std::max(0, static_cast<int>(m_eNeedBombLevel)); lv < kLevels; ++lv) {
        const int df = GetNeedBombDF(m_eNeedBombKind, static_cast<eBombLevel>(lv));
        if (df < 0) continue;
        for (const Ref<InventoryInfo>& item : inventory->FindRck(df)) {
            if (!item) continue;
            if (remembered || item->HLD == 0) return df;
            remembered = item;
        }
    }
    // A remembered item that stayed the only one is used after all; with no item the result is -1.
    return remembered ? remembered->DF : -1;
}

int Game_Gimmick_UseBombBase::GetEnableBombCount() {
    const int df = GetBestBomb();
    const Ref<InventoryList> inventory = Inventory();
    // Covers both -1 and 0. The count is of the bomb that GetBestBomb picks, not of all levels
    // that would do.
    if (df < 1 || !inventory) return 0;
    return inventory->FindRck(df).Count();
}

float Game_Gimmick_UseBombBase::GetMakeBombScale(int iUseBombDF) {
    if (static_cast<int>(m_eNeedBombLevel) >= kLevels) return 1.0f;
    float scale = 1.0f;
    // Only levels from the needed one up are compared. A bomb that matches none of them keeps
    // scale 1, and if several levels share it the highest one decides.
    for (int lv = std::max(0, static_cast<int>(m_eNeedBombLevel)); lv < kLevels; ++lv)
        if (GetNeedBombDF(m_eNeedBombKind, static_cast<eBombLevel>(lv)) == iUseBombDF) scale = sr_fBombScaleAry[lv];
    return scale;
}

// ---- Break

std::string Game_Gimmick_BreakObject::GetExecEffectAssetPath() {
    const int index = static_cast<int>(m_breakEffectKind);
    // A kind outside the array has no effect; the empty path makes OnStart skip it.
    if (index < 0 || index >= static_cast<int>(m_effectKindArray.size())) return "";
    return System_EffectManager::GetParticleAssetPath(m_effectKindArray[index]);
}

void Game_Gimmick_BreakObject::PlayBreakEffect() {
    const int index = static_cast<int>(m_breakEffectKind);
    if (index < 0 || index >= static_cast<int>(m_effectKindArray.size())) return;
    // Made at a position rather than on the object, which is destroyed right after.
    if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
        effects->MakeEffect(m_effectKindArray[index], Object()->Position(), 0);
}

void Game_Gimmick_BreakObject::ExecOwn() {
    Game_Gimmick_UseBombBase::ExecOwn();
    PlayBreakEffect();
    RemoveFromPlayer();
    // Sent while the object still exists; Destroy has to stay last.
    Send_GimmickExec();
    Destroy(Object());
}

void Game_Gimmick_BreakObject::ExecMultiSub(bool perform) {
    // Without perform the target just goes, with no effect shown.
    if (perform) PlayBreakEffect();
    RemoveFromPlayer();
    Destroy(Object());
}

// ---- Freeze

void Game_Gimmick_FreezeObject::ExecOwn() {
    Game_Gimmick_UseBombBase::ExecOwn();
    Send_GimmickExec();
    CommonExec(true);
}

void Game_Gimmick_FreezeObject::CommonExec(bool perform) {
    if (perform)
        if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) sounds->PlaySound(eSoundID::field_014);
    // The ice is the lasting result, so it is left even when perform is false and the sound is
    // skipped. It must be made before Destroy, as it takes its place and parent from the target.
    LeaveInPlace(Object(), sc_strIce);
    RemoveFromPlayer();
    Destroy(Object());
}

// ---- Grow

void Game_Gimmick_GrowObject::SetData(float fLength, float fClimbDir) {
    if (m_scrMng) m_scrMng->SetData(fLength, fClimbDir);
}

void Game_Gimmick_GrowObject::ExecOwn() {
    Game_Gimmick_UseBombBase::ExecOwn();
    Send_GimmickExec();
    CommonExec(true);
}

void Game_Gimmick_GrowObject::CommonExec(bool perform) {
    if (perform)
        if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) sounds->PlaySound(eSoundID::field_012);
    // The growth happens whether or not the sound is played.
    if (m_scrMng) m_scrMng->OnExplode();
    RemoveFromPlayer();
    // Only this component goes, unlike the other targets, so the object itself stays in the scene
    // and can no longer be bombed.
    Destroy(this);
}

// ---- Wind

void Game_Gimmick_WindObject::SetCollider(const List<Sphere>& clsCollList) {
    // A null list leaves the colliders as they were, while an empty one gives an empty list. The
    // difference matters to RideWind::Init, which stops on null but still makes the effect for an
    // empty list.
    if (clsCollList.IsNull()) return;
    m_scrCollList = List<Handle<SphereCollider>>::Empty();
    for (const Sphere& sphere : clsCollList) {
        const Handle<SphereCollider> collider = Object()->Add<SphereCollider>();
        collider->center = sphere.center;
        collider->radius = sphere.radius;
        collider->isTrigger = true;
        m_scrCollList.Add(collider);
    }
}

void Game_Gimmick_WindObject::ExecOwn() {
    Game_Gimmick_UseBombBase::ExecOwn();
    Send_GimmickExec();
    CommonExec(true);
}

void Game_Gimmick_WindObject::CommonExec(bool) {
    // The perform flag changes nothing here: the current is made either way. Init has to run
    // before Destroy, because it reads the colliders that belong to this object.
    if (const Handle<SceneObject> made = LeaveInPlace(Object(), sc_strWind))
        if (const Handle<Game_Gimmick_RideWind> wind = made->GetInChildren<Game_Gimmick_RideWind>(Inactive::Include))
            wind->Init(m_eNeedBombLevel, m_scrCollList);
    RemoveFromPlayer();
    Destroy(Object());
}

// ---- The wind current

void Game_Gimmick_RideWind::Init(eBombLevel eLv, const List<Handle<SphereCollider>>& scrCollList) {
    if (scrCollList.IsNull()) return;
    if (m_goEffect) Destroy(m_goEffect);
    m_goEffect = nullptr;
    // Any other level has no effect to show, but the current still gets its colliders and landing
    // points.
    const eEffectKind effect = eLv == eBombLevel::Lv3   ? eEffectKind::WindExplosion003
                               : eLv == eBombLevel::Lv2 ? eEffectKind::WindExplosion002
                               : eLv == eBombLevel::Lv1 ? eEffectKind::WindExplosion001
                                                        : eEffectKind::None;
    if (effect != eEffectKind::None)
        if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
            m_goEffect =
                effects->MakeEffect(Object(), effect, Vec3(0), System_EffectManager::sc_iParticle_Layer_3DLight);
    m_scrCollList = List<Handle<SphereCollider>>::Empty();
    for (const Handle<SphereCollider>& given : scrCollList) {
        if (!given) continue;
        // The spheres are copied, since the given ones sit on the target that CommonExec destroys
        // next.
        const Handle<SphereCollider> collider = Object()->Add<SphereCollider>();
        collider->center = given->center;
        collider->radius = given->radius;
        collider->isTrigger = true;
        m_scrCollList.Add(collider);
        // Each sphere centre also becomes a child object, so GetDestination can read its world
        // position directly.
        const Handle<SceneObject> point = SceneObject::Create("LandPoint", Object());
        point->SetLocalPosition(given->center);
        m_goLandPointList.Add(point);
    }
}

Vec3 Game_Gimmick_RideWind::GetDestination(Vec3 v3FromPos) const {
    // Picks the landing point farthest from the start, by squared distance: from x = 0, points at
    // 3 and -5 give 9 and 25, so -5 wins. Starting at -1 lets the first point count even at
    // distance 0, and on a tie the later point wins. Without points the result is the origin.
    Vec3 best{0};
    float bestDist = -1;
    for (const Handle<SceneObject>& point : m_goLandPointList) {
        if (!point) continue;
        const Vec3 d = point->Position() - v3FromPos;
        const float dist = glm::dot(d, d);
        if (dist >= bestDist) {
            best = point->Position();
            bestDist = dist;
        }
    }
    return best;
}
