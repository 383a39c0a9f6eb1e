/*
 * Shows a field effect at a character's position and takes it down again, driven by a remove flag
 * and by whether the character is present in this client's area. UpdateEffect is the recurring
 * step: it creates, moves or removes the scene object by comparing that flag with the local state
 * in IsCreated, IsDestroyed and DestroyTime. IsRemoveOK then tells when the record itself may go.
 */
#include "game/multiplayer/fieldsync/multi_play_field_effect_data.h"

#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/field/game_field_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

namespace {

constexpr int kEffectLayer = 13;

void PlaySound(int id) {
    if (id < 0) return;
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(static_cast<eSoundID>(id));
}

bool IsOwnTarget(int target) {
    return target == PhotonView_MultiPlay::PlayerID();
}

}  // namespace

MultiPlay_FieldEffectData::MultiPlay_FieldEffectData(const ValueMap& values) {
    PhotonView_SyncData::UpdateFromDictionary(values);
    // Leaves the received keys unmarked, so they don't count as changes made here.
    ClearUpdateSyncData();
}

MultiPlay_FieldEffectData::MultiPlay_FieldEffectData(int index, int effectId) {
    SetData("IX", index);
    SetData("EI", effectId);
    // PlaySound ignores negative ids, so a new effect is silent until real ids are set.
    SetCreateSoundId(-1);
    SetRemoveSoundId(-1);
}

void MultiPlay_FieldEffectData::Init() {
    IsCreated = false;
    // With the largest double here, the elapsed time in IsRemoveOK is hugely negative and never
    // passes the delay.
    DestroyTime = std::numeric_limits<double>::max();
    IsDestroyed = false;
}

// Changes only the removal state; the scene object and IsCreated stay as they are.
void MultiPlay_FieldEffectData::SetDestory(bool flag) {
    DestroyTime = flag ? Time::Real() : std::numeric_limits<double>::max();
    IsDestroyed = flag;
}

void MultiPlay_FieldEffectData::CreateCharaEffect(int charaId, Vec3 localPos) {
    // Must come before the new target is written, because RemoveEffect reads the old TargetID to
    // decide whether to raise the remove flag.
    RemoveEffect();
    IsCreated = true;
    SetData("LT", static_cast<int>(eLink::Chara));
    SetData("CI", charaId);
    SetData("OF", localPos);
    const Ref<MultiPlay_CharaData> target = PhotonView_MultiPlay::GetCharaDataFromID(charaId);
    // Returning here or at the area check leaves IsDestroyed true, so the next UpdateEffect clears
    // IsCreated and can try again.
    if (!target || target->IsLeaving()) return;
    if (IsOwnTarget(charaId)) SetRemoveFlag(false);
    if (!PhotonView_MultiPlay::IsSameAreaChara(*target)) return;
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
    if (field && effects)
        Obj = effects->MakeEffect(field->GetFieldRootTransform(eAreaKind::MapArea),
                                  static_cast<eEffectKind>(EffectID()), target->Position() + Offset(), kEffectLayer);
    DestroyTime = std::numeric_limits<double>::max();
    IsDestroyed = false;
    PlaySound(CreateSoundId());
}

void MultiPlay_FieldEffectData::RemoveEffect() {
    if (Obj) {
        Destroy(Obj);
        PlaySound(RemoveSoundId());
    }
    Obj = nullptr;
    IsCreated = false;
    DestroyTime = Time::Real();
    IsDestroyed = true;
    // Only the client whose player is the target raises the flag; elsewhere the removal stays
    // local.
    if (IsOwnTarget(TargetID())) SetRemoveFlag(true);
}

void MultiPlay_FieldEffectData::UpdateEffect() {
    const bool chara = LinkTarget() == static_cast<int>(eLink::Chara);
    if (!RemoveFlag()) {
        if (IsDestroyed) IsCreated = false;
        if (IsExist()) {
            if (chara) UpdateCharaEffect();
            return;
        }
        if (!IsCreated) {
            if (chara) CreateCharaEffect(TargetID(), Offset());
            return;
        }
    }
    // The guard keeps a repeated update from restarting DestroyTime.
    if (!IsDestroyed) RemoveEffect();
}

void MultiPlay_FieldEffectData::UpdateCharaEffect() {
    if (const Ref<MultiPlay_CharaData> target = PhotonView_MultiPlay::GetCharaDataFromID(TargetID())) {
        if (target->IsLeaving()) {
            RemoveEffect();
            // The master client raises the flag on behalf of a target that is leaving.
            if (PhotonView_MultiPlay::IsMasterClient()) SetRemoveFlag(true);
            return;
        }
        if (PhotonView_MultiPlay::IsSameAreaChara(*target)) {
            if (Obj) Obj->SetPosition(target->Position() + Offset());
            return;
        }
    }
    RemoveEffect();
}

bool MultiPlay_FieldEffectData::IsRemoveOK(double nowTime) const {
    if (LinkTarget() != static_cast<int>(eLink::Chara)) return true;
    const Ref<MultiPlay_CharaData> target = PhotonView_MultiPlay::GetCharaDataFromID(TargetID());
    if (!target || target->IsLeaving()) return true;
    // IsCreated stays true after a failed creation attempt, which keeps the record while its
    // target is in another area.
    if (!IsDestroyed || IsCreated) return false;
    return nowTime - DestroyTime > RemoveOKSec;
}
