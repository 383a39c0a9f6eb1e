// Game_Chara_MA_Player: the local player's avatar on a map area. It turns the pad (a drag) and taps on the ground into
// movement, keeps the gimmicks within reach, chooses one to act on and runs one action at a time. Its frame is a
// machine of three steps: Wait before the first frame, Move (free movement) and Action (an action object runs).
#pragma once

#include <array>
#include <memory>

#include "engine/scene/routine.h"
#include "game/field/player/game_chara_ma_base.h"
#include "game/ui/button_kind.h"

class Game_Chara_MA_NPC;
class Game_Gimmick_Base;
class Game_UI_ActionShortcutManager;
enum class EGimmickKind;

class Game_Chara_MA_Player : public Game_Chara_MA_Base {
public:
    enum class eMainStep { Wait, Move, Action };
    enum class eActionKind {
        None,
        PickUp,
        Bomb,
        NPCTalk,
        Surprise,
        CheckEnemy,
        Portal,
        Warp,
        Ship,
        PortalED,
        Check,
        Climb,
        Boatman,
        NPCQuestion,
        NPCQuestTarget,
        Carriage,
        DungeonEnter,
        DungeonMove,
        DungeonWayPoint,
        Tide,
        QuestArea,
        RideWind,
        Encount,
        ForceWalk
    };
    enum class eGimmickSelect { All, OnlyImmediate, OnlyAction };
    enum class eDirection { Forward, RightForward, Right, RightBack, Back, LeftBack, Left, LeftForward, EnumMax };

    // The base of the actions: one runs at a time, from the frame it is chosen until it reports that it has finished.
    class SubBase {
    public:
        virtual ~SubBase() = default;
        virtual void InitSub() {}
        virtual void Finish();
        virtual void Init(Handle<Game_Chara_MA_Player> scrPlayer, Handle<Game_Gimmick_Base> scrGimmick);
        virtual void Update() { m_fWaitSec_Now -= GetDeltaTime(); }
        virtual void FixedUpdate() {}
        virtual bool IsFinish() const { return m_bFinished; }
        static float GetDeltaTime() { return System_Mover_Base::GetDeltaTime(); }

    protected:
        bool m_bFinished = false;
        float m_fWaitSec_ToIdle = 0.5f;
        Handle<Game_Chara_MA_Player> m_scrPlayer;
        Handle<Game_Gimmick_Base> m_scrGimmick;
        float m_fWaitSec_Now = 0;
    };
    class SubWarp;
    class SubPickup;
    class SubForceWalk;
    class SubPut;
    class SubPortal;
    class SubPortalED;
    class SubNPCTalkBase;
    class SubNPCTalk;
    class SubNPCQuestOrder;
    class SubNPCQuestTarget;
    class SubBoatMan;
    class SubShip;
    class SubClimb;
    class SubRideWind;
    class SubSurprise;
    class SubCarriage;
    class SubTide;
    class SubCheck;
    class SubCheckEnemy;
    class SubQuestArea;
    class SubDungeonEnter;
    class SubDungeonFloorMove;
    class SubDungeonWayPoint;

    static constexpr float m_warpTempY = 1000.0f;
    static constexpr float m_padPressSec_Action = 0.2f;
    static constexpr std::array<Vec3, 8> sc_v3DirAry{
        {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}, {-1, 0, -1}, {-1, 0, 0}, {-1, 0, 1}}};
    static constexpr int kGroundLayerMask = 1 << 20;
    static constexpr float kIdleMotionSec = 5;
    static constexpr float kIdleMotionRestart = -10;
    static constexpr float kArrival = 0.1f;
    static constexpr float kRunHoldAbove = 0.9f;
    // A bomb goes off 2.1 s after it is put down, a thrown one sooner; a wait this long means it missed.
    static constexpr float kWaitBombLimit = 6;
    static inline bool m_isOnBoat = false;

    // Empty outside the field.
    static Handle<Game_Chara_MA_Player> GetInst() { return m_Inst; }
    // The action that the button or a contact starts for a kind of gimmick; None for the rest.
    static eActionKind ButtonAction(EGimmickKind kind);
    static eActionKind ContactAction(EGimmickKind kind);
    static float CalcAnimationSpeed(bool toSlow, float addPosZ);
    static void SetOnBoat(bool flag) { m_isOnBoat = flag; }
    // Ends a boat ride, as when the player is put into a new room while riding.
    static void ResetBoat();

    // The frame, as the room runs it.
    void CheckMove() override;
    eActionKind CheckMove_Move();
    bool CheckMove_Action();
    eActionKind CheckImmediateGimmick();
    void Move(bool enableAuto = true, bool onlyAuto = false);
    // The normal frame, for tools that drive the avatar themselves.
    void MoverUpdate_Viewer() { Game_Chara_MA_Base::MoverUpdate_Normal(); }
    eMainStep GetMainStep() const { return m_mainStep; }
    eActionKind GetNowAction() const { return m_actionKind; }

    // Gimmicks within reach.
    void AddExecutableGimmickReq(Handle<Game_Gimmick_Base> g);
    void RemoveExecutableGimmickReq(Handle<Game_Gimmick_Base> g);
    bool IsExistExecutableGimmickReq(Handle<Game_Gimmick_Base> g) const { return m_GimmickList_Req.Contains(g); }
    void ClearExecutableGimmickReq() { m_GimmickList_Req.clear(); }
    List<Handle<Game_Gimmick_Base>> GetEnableGimmickList(eGimmickSelect select = eGimmickSelect::All) const;
    Handle<Game_Gimmick_Base> GetExecutableGimmick(eGimmickSelect select = eGimmickSelect::All) const;
    void SetExecGimmick(Handle<Game_Gimmick_Base> g);
    Handle<Game_Gimmick_Base> GetExecGimmick() const { return m_execGimmick; }
    void RemoveGimmickLog(Handle<Game_Gimmick_Base> g);
    // False while the field holds still.
    bool SetActionButtonFlag(Handle<Game_Gimmick_Base> g);
    void ClearActionButtonFlag() { m_pressFlag_ActionButton = false; }
    bool IsActionButtonReq() const { return m_pressFlag_ActionButton; }
    // Offers the HUD's action for the nearest gimmick within reach, or withdraws it.
    void UpdateNotifyIcon(bool force = false);
    bool IsDispNotifyIcon() const;

    // Tap-to-move and approaching.
    void SetAutoMove();
    bool SetAutoMove(Vec3 target, float speed = 0, bool activeMarker = true, bool partialOK = true);
    bool SetAutoMove(const NavMeshPath& path, float speed = 0, bool activeMarker = true, bool partialOK = true);
    void StopAutoMove();
    // The touch under way ends as no tap, however it lifts: one the field has taken from the avatar, as when a battle
    // holds it still, would otherwise walk it off to that spot once it may move again.
    void CancelTap() { m_padPressSec_Now = m_padPressSec_Ignore; }
    void EndAutoMove();
    void PauseAutoMove(bool pause);
    bool AutoMoveStart() const { return m_autoMoveStart; }
    struct FieldTouch {
        bool hitFlag = false;
        Vec3 touchPos{0};
        // A character standing in the field whom the tap's line of sight met before the ground behind them.
        Handle<Game_Chara_MA_NPC> character;
    };
    FieldTouch GetFieldTouchData() const;
    // Walks up to `dist` from the target when farther; one nearer than `least` steps back out to `dist`.
    void ApproachTarget(Vec3 target, float dist = 1.5f, float least = 0);

    // Facing.
    float GetRotateY() const { return m_rotationY; }
    void SetRotationY(Vec3 toPos, bool bImmidiate = false);
    using Game_Chara_MA_Base::SetRotationY;

    // Warps and forced walks.
    void SetWarp_Pos(Vec3 newPos);
    void SetWarp_Add(Vec3 addPos);
    // One that stands nearer than `reach` to `centre` is put out at `reach`, the way it came where the ground lets it,
    // else to a side; it stays where it is when no way out lies open.
    void StepOutOf(Vec3 centre, float reach);
    void SetWarpWithEffect(Vec3 toPos, eDirection dir);
    void SetWarpWithEffect(Vec3 toPos, int dir) { SetWarpWithEffect(toPos, static_cast<eDirection>(dir)); }
    void ForceWalk(Vec3 toPos, List<std::string> talkFileList = nullptr);
    void StopForceWalk() { m_forceMoveFlag = false; }
    void ForceAddPos(float value = 0) override;
    using Game_Chara_MA_Base::SetOverHeadEmote;
    // While an emoticon shows, the action shortcut's notice is left as it is.
    Handle<SceneObject> SetOverHeadEmote(bool flag, eOverHeadPos pos, ADV::EEmoticon emote,
                                         Game_UI_OverHeadIcon::eParent parent) override;
    void SetAgent(bool enable = true) override;
    void SetActive(bool active) override { m_activeFlag = active; }
    void SetMoveSpeedMagDir(Vec3 dir) { Game_Chara_MA_Base::SetMoveSpeedMagDir(Vec2(dir.x, dir.z)); }

    // Motions.
    void SetAnimeTrigger(CharaMotion::eMotionKind kind);
    void SetAnimeTrigger_PickUp(ePickUpToolKind kind, int look = 1);
    void SetAnimeTrigger_Bomb(int kind);
    void SetAnime_Target(Vec3 target);
    void SetAnime_BombScale(float scale);
    void SetAnimeFlag(eFlagMotion kind, bool flag) override;

    // What the field and the HUD ask.
    bool IsEnableAction_Move() const { return m_mainStep == eMainStep::Move; }
    bool IsBattleOK() const;
    bool IsAutoPickOnOK() const;
    // No battle starts and no action shows while the player waits for a bomb to go off at its target. The wait ends
    // when the target runs, or when the target has gone or its bomb has missed.
    void SetWaitBombFlag(bool flag, Handle<Game_Gimmick_Base> target = nullptr);
    bool IsWaitBomb() const { return m_isWaitBomb; }
    // A rucksack over its size after a gain makes the player let go of something.
    void InventoryOverCheck();
    // The rucksack in its discard mode until the player closes it; the avatar stands meanwhile.
    Routine InventoryOverProc();
    bool IsOwner() const { return m_isOwner; }

    // The dialogs of the actions; the answer comes back through IsEndDialog and DialogResult.
    void CreateYNDialog(const std::string& content, const std::string& cancel, const std::string& decide);
    void CreateDialog(const std::string& subject, const std::string& content);
    void CreateDialog(const std::string& content);
    // The question before a favourite-locked item is used.
    void CreateHoldItemDialog(const std::string& content) { CreateYNDialog(content, "", ""); }
    void OnEndDialog(EButtonKind result);
    bool IsEndDialog() const { return m_isEndDialog; }
    EButtonKind DialogResult() const { return m_dialogResult; }

    // The names the field already calls these by.
    void SetNavMeshAgent(bool enable) { SetAgent(enable); }
    void StopTapMove() { StopAutoMove(); }
    void ForceWalkEnd() { StopForceWalk(); }

    float m_padControlToMoveScale = 2;
    // The replies and dialogs of the running action.
    bool m_isEndAPI = true;
    bool m_isErrorAPI = false;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFixedStep() override;
    void MoverUpdate_Normal() override;
    void MoverUpdate_Pause() override;
    virtual void Initialize_Sub() { SetPlayerPointer(); }
    void SetPlayerPointer() { m_Inst = this; }

private:
    // The HUD's mark where a tapped walk ends.
    void ShowAutoMoveMarker(bool shown) const;
    static Handle<Game_UI_ActionShortcutManager> ActionShortcut();
    std::unique_ptr<SubBase> CreateAction(eActionKind kind);
    void StartAction(eActionKind kind, Handle<Game_Gimmick_Base> gimmick);
    void EnterMove();
    void AfterCalcPath(Vec3 target, float speed, bool activeMarker, bool partialOK);
    float PadInput();
    void FollowPath();
    void UpdateWaitBomb();

    static inline Handle<Game_Chara_MA_Player> m_Inst;

    eMainStep m_mainStep = eMainStep::Wait;
    eActionKind m_actionKind = eActionKind::None;
    // Whether the held field has shown the end of the last turn.
    bool m_bTurnShown = true;
    float m_waitSec_Idle = 0;
    float m_addPosZ_Log = 0;
    float m_padPressSec_Now = 0;
    float m_padPressSec_Ignore = 1.0f;
    float m_padPressVar_Action = 0.15f;
    float m_runContinueSec_Now = 0;
    float m_runContinueSec_Max = 1.0f;
    List<Handle<Game_Gimmick_Base>> m_GimmickList_Req = List<Handle<Game_Gimmick_Base>>::Empty();
    Handle<Game_Gimmick_Base> m_execGimmick;
    bool m_actionExeced = false;
    bool m_execGimmickRemFlag = false;
    bool m_pressFlag_ActionButton = false;
    bool m_forceMoveFlag = false;
    Vec3 m_forceWalkTo{0};
    List<std::string> m_forceWalkTalkNameList;
    bool m_warpFlag = false;
    Vec3 m_warpToPos{0};
    eDirection m_dirAfterWarp = eDirection::EnumMax;
    EButtonKind m_dialogResult = EButtonKind::eNORMAL;
    bool m_isEndDialog = true;
    std::unique_ptr<SubBase> m_actionScr;
    bool m_activeAutoMoveMarker = true;
    bool m_autoMoveStart = false;
    bool m_autoMovePartialOK = true;
    bool m_acitionIconEnable = true;
    bool m_isWaitBomb = false;
    Handle<Game_Gimmick_Base> m_waitBombTarget;
    bool m_waitBombHasTarget = false;
    float m_waitBombSec = 0;
    float m_addPos_ScaleOrg = 4;
    bool m_isOwner = true;
};
