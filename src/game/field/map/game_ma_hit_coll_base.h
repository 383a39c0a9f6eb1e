// Game_MA_HitColl_Base: the base of the map's trigger volumes. Only the local player counts; repeated hits are spaced
// in time, a trigger may fire once only, and each kind says what entering and leaving do.
#pragma once

#include <string>

#include "game/core/boot/system_mover_base.h"
#include "game/ui/button_kind.h"

class Collider;
class DialogCommon;
class Game_Chara_MA_Player;

class Game_MA_HitColl_Base : public System_Mover_Base {
public:
    bool m_hitIsOnce = false;
    float m_waitSec_Now = 0;
    float m_waitSec_NextHit = 0;

    // The local player's avatar behind a collider, or empty for anything else.
    static Handle<Game_Chara_MA_Player> LocalPlayerOf(const Handle<Collider>& other);

protected:
    void OnTriggerEnter(Handle<Collider> other) override;
    void OnTriggerExit(Handle<Collider> other) override;
    virtual void HitPlayer(Handle<Game_Chara_MA_Player> player) {}
    virtual void ExitPlayer(Handle<Game_Chara_MA_Player> player) {}
    void MoverUpdate_Normal() override;
};

// Opens a town's picture map. A player who is inside while the field lets nobody move, as one does who comes back
// from the picture, opens it by walking on into the gate, not by standing there.
class Game_TownMap_Collider : public Game_MA_HitColl_Base {
public:
    int m_targetTownMapId = 1;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
    void ExitPlayer(Handle<Game_Chara_MA_Player> player) override;
    void OnTriggerStay(Handle<Collider> other) override;

private:
    // How far a waiting player must walk on the way it faced once it could move again.
    static constexpr float kWalkOn = 0.3f;

    bool Open();
    // How far the player has walked since it could move again, along the way it faced then.
    float WalkedOn(const Handle<Game_Chara_MA_Player>& player) const;

    bool m_isWaiting = false;
    bool m_isWaitingToWalk = false;
    Vec3 m_waitingFrom{0};
    Vec3 m_waitingFacing{0};
};

// Enters the dungeon whose floor is the map stage it names.
class Game_MA_FieldDungeonEnter : public Game_MA_HitColl_Base {
public:
    int iAreaID = 0;
    int iStageID = 0;
    int iSpawnID = 0;
    bool bPopup = false;
    std::string strPopupMessage;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;

private:
    void Enter();
};

// Inside a dungeon: asks whether to go down a floor.
class Game_MA_DungeonFloorMoveColl : public Game_MA_HitColl_Base {
public:
    int m_iMoveValue = 1;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

// Inside a dungeon: leaves it for its return point.
class Game_MA_DungeonExitColl : public Game_MA_HitColl_Base {
protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

// A map's exit: asks whether to leave, then writes the jump request, or inside a dungeon leaves the dungeon.
class Game_MA_AreaChanger_Warp : public Component {
public:
    bool m_isDungeon = false;
    int m_jumpAreaID = 1;
    int m_jumpStageID = 1;
    int m_jumpSpawnID = 0;
    bool m_withPopup = true;

    void AreaChange();

protected:
    void OnTriggerEnter(Handle<Collider> other) override;

private:
    void OnAnswer(EButtonKind button);
    void Warp();

    // The question on screen: walking in again while it stands, as when something else let the avatar move
    // meanwhile, asks nothing more, or a second question under the first took the first いいえ.
    Handle<DialogCommon> m_question;
};
