// The per-frame update of a player record: whether its avatar exists and is shown, the own avatar driven by the
// player's controls and every other one by its record.
#include <string>
#include "engine/base/log.h"
#include "engine/base/time.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/core/rules/game_util.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_manager.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/make_chara_data.h"

void MultiPlay_CharaData::DestroyAvatar() {
    if (CharaMA) Destroy(CharaMA->Object());
    CharaMA = nullptr;
}

void MultiPlay_CharaData::CheckAbnormalState() {
    bool any = false;
    for (const auto& [index, member] : MemberList) {
        if (!member || !member->UpdateAbnormalState) continue;
        member->UpdateAbnormalState = false;
        any = true;
    }
    if (any && CharaMA) CharaMA->UpdateAbnormalState(*this);
}

void MultiPlay_CharaData::UpdateChara_OthersOnly() {
    // The field holds the player's own record while a join is on its way to the game server: the yes must reach the
    // room's master all the same, or it builds the turns on and the friend arrives after the last enemy has fallen.
    if (IsOwner()) UpdateJoiningBattleID();
    if (IsLeaving()) {
        DestroyAvatar();
        return;
    }
    CheckAbnormalState();
    if (CharaMA && CharaMA->IsLoaded() && !IsOwner()) CharaMA->UpdateNPC(*this);
}

bool MultiPlay_CharaData::IsDisp() const {
    if (AreaKind() == static_cast<int>(eAreaKind::TownMap)) return false;
    if (!IsOwner() && (IsBattle() || IsOnBoat() || WarpFlag || WarpSwitch)) return false;
    return CharaMA ? CharaMA->IsActive() : true;
}

void MultiPlay_CharaData::UpdateChara() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (IsOwner() && field) SetAreaKind(static_cast<int>(field->GetNowAreaKind()));
    if (IsOwner()) UpdateJoiningBattleID();
    if (IsLeaving()) {
        DestroyAvatar();
        return;
    }
    CheckAbnormalState();
    if (!PhotonView_MultiPlay::IsSameAreaChara(*this)) {
        DestroyAvatar();
        WarpFlag = false;
        return;
    }
    const Ref<MultiPlay_CharaMemberData> leader = GetLeaderCharaMemberData();
    if (!leader) return;
    if (!CharaMA) {
        const Handle<Game_Field_Manager> fieldManager = Game_Field_Manager::GetInst();
        if (!HasPlace() || !IsDisp() || !fieldManager || !fieldManager->GetFieldRootTransform(eAreaKind::MapArea))
            return;
        CreateChara(leader);
    } else if (leader->IsUpdateEquipment) {
        leader->IsUpdateEquipment = false;
        MakeCharaModel(leader);
        if (IsOwner()) PhotonView_MultiPlay::EnemyInfoUpdate();
    }
    if (!CharaMA || !CharaMA->IsLoaded()) return;
    CharaMA->SetAnimationBool("IsAlchemy", IsAlchemy());
    CharaMA->SetAnimationInteger("MenuKind", MotionID());
    if (IsAlchemy() || MotionID() != 0) WarpFlag = false;
    const bool shown = IsDisp();
    CharaMA->Object()->SetActive(shown);
    CharaMA->DispInfo(shown);
    CharaMA->UpdateInfo(*this);
    // A hidden avatar's controller no longer leaves the menu's motion, which would take its props away.
    if (CharaMA->IsMotionParts() && (MotionID() == 0 || !AlchemyData()) && !CharaMA->Object()->IsActiveInHierarchy())
        CharaMA->DestroyMotionParts();
    if (!IsOwner()) {
        CharaMA->UpdateNPC(*this);
        return;
    }
    WithdrawOfferOfEndedBattle();
    if (field) SetAreaKind(static_cast<int>(field->GetNowAreaKind()));
    SetIsOnBoat(Game_Chara_MA_Player::m_isOnBoat);
    const int area = AreaKind();
    if (!IsStop && field && field->IsMoveOK()) {
        if (area == static_cast<int>(eAreaKind::MapArea)) {
            CharaMA->UpdatePC(*this);
            CharaMA->StandApart(*this);
            EncountCheck();
            return;
        }
        if (area != static_cast<int>(eAreaKind::BattleArea)) return;
    }
    CharaMA->UpdatePC_Pause(*this);
}

void MultiPlay_CharaData::CreateChara(const Ref<MultiPlay_CharaMemberData>& leader) {
    if (ID() == 0 || UserID() == 0) return;
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    const Handle<SceneObject> object =
        Resources::Instantiate(sc_strTemplate, field ? field->GetFieldRootTransform(eAreaKind::MapArea) : nullptr);
    if (!object) return;
    // The body took its slant towards the camera and its facing from the object as it woke: the object stays unturned
    // and the facing goes to the body. An object turned now would lean the body sideways and turn it twice as far.
    object->SetPosition(Position());
    object->SetName(object->Name() + "_" + std::to_string(UserID()));
    CharaMA = object->Get<Game_Chara_MA_MultiPlay>();
    if (!CharaMA) {
        Destroy(object);
        return;
    }
    CharaMA->InitChara(IsOwner());
    CharaMA->SetRotationY(RotationY());
    MakeCharaModel(leader);
    if (const Handle<Collider> collider = object->Get<Collider>(); collider && !IsOwner()) collider->isTrigger = true;
    if (const Handle<RigidBody> body = object->Get<RigidBody>()) {
        body->isKinematic = false;
        body->useGravity = false;
    }
    if (IsOwner()) PhotonView_MultiPlay::EnemyInfoUpdate();
}

void MultiPlay_CharaData::MakeCharaModel(const Ref<MultiPlay_CharaMemberData>& leader) {
    if (!CharaMA || !leader) return;
    const Ref<MakeCharaData> look = GameUtil::ConvertFromMuliplayChara(leader);
    if (const Ref<MakeCharaData> shown = CharaMA->GetMakeCharaData(); shown && shown->Compare(*look)) return;
    eAnimator anim = look->animKind;
    if (anim == eAnimator::EnumMax)
        anim = look->raceKind == eRaceKind::Human_Male ? eAnimator::Male : eAnimator::Female;
    CharaMA->MakeCharaObject(look, true, true, anim);
}
