// Game_Gimmick_Base: something on the field that the player acts on: a gathering spot, an NPC, a portal, a door. It
// tells the avatar what kind it is and whether it can be used now; the avatar keeps those whose trigger it is inside.
#pragma once

#include "engine/base/fields.h"
#include "game/core/boot/system_mover_base.h"

NAMED_ENUM(EGimmickKind, eNONE, ePICKUP, eBREAK, eTALK, eEXPLODE, eCHECKENEMY, ePORTAL, eDOOR, eFREEZE, eSHIP,
           ePORTAL_ED, eCHECK, eGROW, eCLIMB, eCLIMBRETURN, eBOATMAN, eTALK_ORDER, eWIND, eCARRIAGE, eD_ENTER,
           eD_WAYPOINT, eD_FLOORMOVE, eTIDE, eQUEST_AREA, eTALK_QUEST, eRIDE_WIND)

class Game_Gimmick_Base : public System_Mover_Base {
public:
    // Usable now.
    virtual bool IsEnable() { return m_bEnable && IsActiveAndEnabled(); }
    virtual EGimmickKind GetKind() { return m_eKind; }
    // Runs on contact, without the action button.
    virtual bool IsImmediate() { return m_bImmediate; }
    // Runs once a contact.
    virtual bool IsOnce() { return m_bOnce; }

    // The server's spot of this gimmick: its position number in the spawn list, and its number.
    void SetSpotPos(int pos) { m_spotPos = pos; }
    void SetSpotNo(int no) { m_spotNo = no; }
    int GetGimmickNo() const { return m_spotNo; }

    EGimmickKind m_eKind = EGimmickKind::eNONE;
    int m_spotPos = 0;
    int m_spotNo = 0;
    bool m_bImmediate = false;
    bool m_bOnce = false;
    bool m_bEnable = true;

protected:
    // The local player comes into reach and leaves it; a gimmick switched off leaves its reach.
    void OnTriggerEnter(Handle<Collider> other) override;
    void OnTriggerExit(Handle<Collider> other) override;
    void OnDisable() override;
};
