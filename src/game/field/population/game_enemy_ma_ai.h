// The field enemy's behaviour: a small machine per enemy that waits, wanders about its spawn point, notices a player
// in its field of view, turns to them, chases them (or runs from them) and gives up when they leave its range. Its
// state lives in the enemy's synced record: only the client that runs the enemy calls UpdateAI, with the record's
// state, and writes the answer back. The kinds override single states.
#pragma once

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "game/field/population/game_enemy_base.h"

class Game_Enemy_FieldBase;
class MultiPlay_CharaData;
class SceneObject;
struct EnemyInfo;

NAMED_ENUM(eFEnemyAIState, Init, Wait, FreeMove, ChaseMove, Discovery, LoseTrack, Escape, Disable)

class Game_Enemy_MA_AI_Base {
public:
    static constexpr float sr_fDisableTime = 10.0f;
    static constexpr float sr_fChaseUpdateSec = 0.5f;
    static constexpr float sr_fFreeMoveDiff = 1.0f;
    static constexpr int kRollRange = 300;
    static constexpr float kTurnFactor = 0.1f;
    static constexpr float kEscapeStep = 0.1f;
    static constexpr int kLevelGate = 5;

    virtual ~Game_Enemy_MA_AI_Base() = default;

    // The kind for a behaviour.
    static std::unique_ptr<Game_Enemy_MA_AI_Base> Make(eFEnemyAIType type);

    void Init(Handle<SceneObject> trEnemy, Handle<Game_Enemy_FieldBase> scrEnemy, Ref<EnemyInfo> clsInfo, int iEnemyLv);
    // One tick: the state from the record in, the state for the record out.
    eFEnemyAIState UpdateAI(eFEnemyAIState eNow, bool bLocal, bool bStop, bool bDisp);
    // For a frame in which the machine does not tick while a battle is fought: the enemy that was met stands in it, and
    // the own player's enemies stand still while the player is out of the map area. A chase, a discovery or a flight
    // whose target is gone ends there with LoseTrack and the enemy stops, as a tick would end it: otherwise it went on
    // from where it stood once the player was back, into the player who had just run from it.
    eFEnemyAIState LoseTrackOfGoneTarget(eFEnemyAIState eNow);

    // The first player this enemy sees, or null.
    Ref<MultiPlay_CharaData> GetFieldCharaData(bool bLvCheck);
    bool IsExistCharaInside();
    bool IsInit() const;
    Vec3 GetMakePos() const;
    static float GetRotation(Vec3 v3MoveVec);
    static bool IsOverVector(Vec3 v3Vector, float fDist) { return glm::dot(v3Vector, v3Vector) > fDist * fDist; }
    Ref<MultiPlay_CharaData> Target() const { return m_clsTargetChara; }
    // The avatar of a player's record, or null.
    static Handle<SceneObject> AvatarOf(const MultiPlay_CharaData& chara);
    Vec3 FreeMoveTarget() const { return m_v3FMoveTarget; }

protected:
    virtual eFEnemyAIState AI_Init() { return eFEnemyAIState::Init; }
    virtual eFEnemyAIState AI_Wait();
    virtual eFEnemyAIState AI_FreeMove();
    virtual eFEnemyAIState AI_ChaseMove();
    virtual eFEnemyAIState AI_Discovery();
    virtual eFEnemyAIState AI_LoseTrack();
    virtual eFEnemyAIState AI_Escape();
    virtual eFEnemyAIState AI_Disable();
    virtual void ChangeAI_Init();
    virtual void ChangeAI_Wait();
    virtual void ChangeAI_FreeMove();
    virtual void ChangeAI_ChaseMove();
    virtual void ChangeAI_Discovery();
    virtual void ChangeAI_LoseTrack();
    virtual void ChangeAI_Escape();
    virtual void ChangeAI_Disable();

    eFEnemyAIState Handle_(eFEnemyAIState state);
    void Enter(eFEnemyAIState state);
    // 0 with a chance of one in kRollRange.
    int Roll();
    bool IsTargetGone() const;
    void TurnTowards(Vec3 direction);
    void SetAnimation(Game_Enemy_Base::eAction action);
    void SetDrawEnable(bool bEnable);
    void StopAgent();
    Vec3 Position() const;
    float DeltaTime() const;

    Handle<SceneObject> m_trEnemy;
    Handle<Game_Enemy_FieldBase> m_scrLocalEnemy;
    Vec3 m_v3FMoveTarget{1, 1, 1};
    Ref<EnemyInfo> m_clsEnemyInfo;
    bool m_bLocal = true;
    Ref<MultiPlay_CharaData> m_clsTargetChara;
    float m_fWaitTime = 0;
    int m_iEnemyLv = 0;
    // Each enemy draws from a source of its own, seeded by its id, so that its wandering leaves the game's shared
    // sequence (the battles' seeds among them) as it is.
    RandomSource m_random{kRandomSeed};

    static constexpr uint64_t kRandomSeed = 0x51ed270b27cf6a0dULL;
    // A chaser comes this far into its hit radius before it stops. The touch is tested on the room's records, which
    // take up a move only once it is past a threshold: a chaser that stopped on the rim would stand a hair outside
    // there, against a player who waits, and no battle would come.
    static constexpr float kChaseStopShare = 0.8f;
    float ChaseStop() const;
};

class Game_Enemy_MA_AI_Chase : public Game_Enemy_MA_AI_Base {
protected:
    eFEnemyAIState AI_Init() override { return eFEnemyAIState::Wait; }
};

class Game_Enemy_MA_AI_Escape : public Game_Enemy_MA_AI_Base {
protected:
    eFEnemyAIState AI_Init() override { return eFEnemyAIState::Wait; }
    eFEnemyAIState AI_FreeMove() override;
    eFEnemyAIState AI_Discovery() override;
};

class Game_Enemy_MA_AI_Fixed : public Game_Enemy_MA_AI_Base {};

class Game_Enemy_MA_AI_Wander : public Game_Enemy_MA_AI_Base {
protected:
    eFEnemyAIState AI_Init() override { return eFEnemyAIState::Wait; }
    eFEnemyAIState AI_Wait() override;
    eFEnemyAIState AI_FreeMove() override;
};
