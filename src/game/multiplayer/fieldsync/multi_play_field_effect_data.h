// MultiPlay_FieldEffectData: an effect that every client of the room shows at one player, such as the circle of an
// item's target. The client of the player who carries it makes the record and decides when it ends; the others follow.
#pragma once

#include <limits>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

class SceneObject;

class MultiPlay_FieldEffectData : public PhotonView_SyncData {
public:
    enum class eLink { None, Chara };

    static constexpr float RemoveOKSec = 30.0f;
    static constexpr int kLinkBase = 1 << 20;
    static constexpr int kLinkPerChara = 1024;

    explicit MultiPlay_FieldEffectData(const ValueMap& values);
    MultiPlay_FieldEffectData(int index, int effectId);

    // One effect of each kind per player.
    static int GetIndex_LinkChara(int charaId, int effectId) { return effectId + charaId * kLinkPerChara + kLinkBase; }

    int Index() const { return GetInt("IX"); }
    int EffectID() const { return GetInt("EI"); }
    int CreateSoundId() const { return GetInt("CS"); }
    void SetCreateSoundId(int value) { SetData("CS", value); }
    int RemoveSoundId() const { return GetInt("RS"); }
    void SetRemoveSoundId(int value) { SetData("RS", value); }
    int LinkTarget() const { return GetInt("LT"); }
    int TargetID() const { return GetInt("CI"); }
    Vec3 Offset() const { return GetVector3("OF"); }
    bool RemoveFlag() const { return GetBool("RF"); }
    void SetRemoveFlag(bool value) { SetData("RF", value); }

    bool IsCreated = false;
    bool IsDestroyed = false;
    double DestroyTime = std::numeric_limits<double>::max();
    Handle<SceneObject> Obj;

    bool IsEnableData() const { return Index() > 0; }
    bool IsExist() const { return static_cast<bool>(Obj); }
    void Init();
    void SetDestory(bool flag);
    void CreateCharaEffect(int charaId, Vec3 localPos);
    void RemoveEffect();
    void UpdateEffect();
    void UpdateCharaEffect();
    bool IsRemoveOK(double nowTime) const;
};
