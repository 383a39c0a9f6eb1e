// The placed gimmicks whose use the avatar's actions perform: gate portals, the portals and entrances of dungeons,
// objects to examine, quest areas, the carriage that drops an item and the tide that sends the player back to shore.
#pragma once

#include <string>

#include "game/field/population/game_gimmick_base.h"

class Game_Item_PickUp_Base;
class Game_UI_Talk;
class NavMeshAgent;
class NavMeshObstacle;
class Animator;
class MeshRenderer;
class ADVMoveObj;
class Sound_Loop;
struct QuestArea;

NAMED_ENUM(ePortal, Field, WayPoint)

// A warp gate that the player opens; opened gates are the warp points of the gate map.
class Game_Gimmick_Portal : public Game_Gimmick_Base {
public:
    EGimmickKind GetKind() override { return EGimmickKind::ePORTAL; }
    // Offered only while still locked.
    bool IsEnable() override { return !IsUnlock(); }
    virtual bool IsUnlock();
    void UpdateLight(bool bUnlockEffect);
    void SetPortalId(int iId);
    int GetPortalId() const { return m_iPortalId; }
    void Unlock(bool bUnlockEffect);

    Handle<SceneObject> m_goLight;
    bool m_bUnlock = false;
    int m_iPortalId = 0;
};

class Game_Gimmick_DungeonWayPoint : public Game_Gimmick_Portal {
public:
    EGimmickKind GetKind() override { return EGimmickKind::eD_WAYPOINT; }
    bool IsEnable() override { return true; }
    bool IsUnlock() override;
};

class Game_Gimmick_ExitDungeonPortal : public Game_Gimmick_Base {
public:
    EGimmickKind GetKind() override { return EGimmickKind::ePORTAL_ED; }

    int m_iMoveValue = 1;
};

// Enters its dungeon when the player steps in, once a step.
class Game_Gimmick_DungeonEnter : public Game_Gimmick_Base {
public:
    EGimmickKind GetKind() override { return EGimmickKind::eD_ENTER; }
    bool IsImmediate() override { return true; }
    bool IsOnce() override { return true; }

    int DungeonID = 0;
};

// The same entrance, used with the action button.
class Game_Gimmick_CheckDungeon : public Game_Gimmick_DungeonEnter {
public:
    bool IsImmediate() override { return false; }
    bool IsOnce() override { return false; }
};

class Game_Gimmick_Check : public Game_Gimmick_Base {
public:
    enum class eCheck { Dungeon, Taru, EnumMax };

    EGimmickKind GetKind() override { return EGimmickKind::eCHECK; }
    virtual eCheck GetCheck() { return eCheck::EnumMax; }
};

// A barrel that answers being examined.
class Game_Gimmick_ChackTaru : public Game_Gimmick_Check {
public:
    eCheck GetCheck() override { return eCheck::Taru; }
};

// Where an ordered quest's goal is reached.
class Game_Gimmick_QuestArea : public Game_Gimmick_Base {
public:
    EGimmickKind GetKind() override { return EGimmickKind::eQUEST_AREA; }
    void UpdateSpotInfo() override;
    List<int> GetQuestDFList() const;

protected:
    void OnDestroy() override;

private:
    Ref<QuestArea> m_clsArea;
    Handle<Game_UI_Talk> m_scrQuestMark;
    Handle<SceneObject> m_goEffect;
};

// Drives across the map and drops its item where it runs into the player.
class Game_Gimmick_Carriage : public Game_Gimmick_Base {
public:
    EGimmickKind GetKind() override { return EGimmickKind::eCARRIAGE; }
    bool IsImmediate() override { return true; }
    void OnHitPlayer(Handle<Game_Chara_MA_Player> player) override;
    void SetInfo(Handle<Game_Item_PickUp_Base> scrItem, Vec3 v3Target, int iId);
    void Appear();
    void OnEnd();

    Handle<NavMeshAgent> m_scrAgent;
    Handle<Animator> m_scrAnimator;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Handle<Game_Item_PickUp_Base> m_scrItem;
    int m_iCarriageId = 0;
    bool m_bHit = false;
    Vec3 m_v3Target{0};
    Handle<ADVMoveObj> m_scrMove;
    Handle<Sound_Loop> m_sound;
    bool m_registered = false;
};

// A tide that sweeps the player back to its return point.
class Game_Gimmick_Tide : public Game_Gimmick_Base {
public:
    static constexpr float sr_fObstacleActiveTime = 0.5f;

    EGimmickKind GetKind() override { return EGimmickKind::eTIDE; }
    bool IsImmediate() override { return true; }
    const std::string& GetADVFileName() const { return m_strADVFile; }
    Vec3 GetReturnPos() const;

    Handle<SceneObject> m_goReturnPos;
    std::string m_strADVFile;
    Handle<NavMeshObstacle> m_scrObstacle;
    Handle<MeshRenderer> m_scrMeshRenderer;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void MoverUpdate_Normal() override;

private:
    float m_fWaitTime = 0;
};
