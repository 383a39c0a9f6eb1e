// Game_Gimmick_Base: something on the field that the player acts on: a gathering spot, a bomb target, an NPC, a
// portal, a boat. It tells the avatar what kind it is, whether it can be used now, whether it acts on contact and
// whether once a contact; the avatar keeps those whose trigger it stands in. A gimmick that the room shares carries
// its synced record, and exactly one player of the room uses it: that player reserves it, the room's master grants it,
// and once it has run every client shows the result.
#pragma once

#include "engine/base/fields.h"
#include "engine/base/ref.h"
#include "game/core/boot/system_mover_base.h"

class Game_Animal_GimmickFader;
class Game_Chara_MA_Player;
class MultiPlay_GimmickData;
class SphereCollider;

NAMED_ENUM(EGimmickKind, eNONE, ePICKUP, eBREAK, eTALK, eEXPLODE, eCHECKENEMY, ePORTAL, eDOOR, eFREEZE, eSHIP,
           ePORTAL_ED, eCHECK, eGROW, eCLIMB, eCLIMBRETURN, eBOATMAN, eTALK_ORDER, eWIND, eCARRIAGE, eD_ENTER,
           eD_WAYPOINT, eD_FLOORMOVE, eTIDE, eQUEST_AREA, eTALK_QUEST, eRIDE_WIND)

class Game_Gimmick_Base : public System_Mover_Base {
public:
    virtual void SetSpotPos(int pos) { m_spotPos = pos; }
    virtual void SetSpotNo(int no) { m_spotNo = no; }
    virtual void SetFader(Handle<Game_Animal_GimmickFader> fader);
    virtual void UpdateSpotInfo() {}
    // The local player walks into the trigger, and out of it.
    virtual void OnHitPlayer(Handle<Game_Chara_MA_Player> player);
    virtual void OnExitPlayer(Handle<Game_Chara_MA_Player> player);
    // Usable now.
    virtual bool IsEnable() { return m_bEnable && IsActiveAndEnabled(); }
    virtual EGimmickKind GetKind() { return m_eKind; }
    // Runs on contact, without the action button.
    virtual bool IsImmediate() { return m_bImmediate; }
    // Runs once a contact.
    virtual bool IsOnce() { return m_bOnce; }
    // What the gimmick turns into when it has run; `perform` plays its effects and sounds.
    virtual void ExecMultiSub(bool perform) {}
    // Asks the room for this gimmick, or gives it back.
    virtual void Send_GimmickReserve(bool bCancel);
    // The room's number of the player who holds the gimmick; 0 for none.
    virtual int GetGimmickExecCharaId();
    // Tells the room that the gimmick has run here.
    virtual void Send_GimmickExec();
    // A gimmick of the room runs here only for the player who holds it; one that the room does not share, always.
    bool IsHeldHere();

    // The server's number of the gimmick's spot: its own, or the one at its position; 0 for none.
    int GetGimmickNo() const;
    void SetMultiPlayGimmickData(Ref<MultiPlay_GimmickData> data) { m_multiPlayGimmickData = data; }
    Ref<MultiPlay_GimmickData> GetMultiPlayGimmickData() const { return m_multiPlayGimmickData; }
    void SetColliderData(Vec3 v3Center, float fRadius);
    // Runs the gimmick's result once, when it has not run here yet.
    void ExecMulti(bool perform);
    bool IsExec() const { return m_isExec; }
    int GetSpotPos() const { return m_spotPos; }
    int GetSpotNo() const { return m_spotNo; }

    Handle<SphereCollider> m_scrTriggerColl;
    // A plain gimmick of the scene, without a class of its own, takes its kind and use from its template.
    EGimmickKind m_eKind = EGimmickKind::eNONE;
    bool m_bEnable = true;
    bool m_bImmediate = false;
    bool m_bOnce = false;

protected:
    void OnTriggerEnter(Handle<Collider> other) override;
    void OnTriggerExit(Handle<Collider> other) override;
    void OnDisable() override;
    // The local player's avatar, when the collider is part of it.
    static Handle<Game_Chara_MA_Player> LocalPlayerOf(const Handle<Collider>& other);
    // The room's number of the local player, or 1 when the field runs without a room record.
    static int LocalCharaId();

    int m_spotPos = -1;
    int m_spotNo = -1;
    bool m_isExec = false;
    Handle<Game_Animal_GimmickFader> m_fader;
    Ref<MultiPlay_GimmickData> m_multiPlayGimmickData;
};
