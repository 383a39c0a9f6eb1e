// Maze hints: at a maze's crossings a fairy light rises and flies off along the way to take; where it lands, the next
// hint shows a light to follow. The way depends on the route in force: a quest's, the default one, or after a return
// trigger the same backward step everywhere.
#pragma once

#include "game/field/map/game_ma_hit_coll_base.h"

class Game_MA_MazeHintColl;

class Game_MA_MazeHintManager : public Component {
public:
    static constexpr float sc_fReturnStep = -15;

    static Handle<Game_MA_MazeHintManager> Instance() { return s_scrInstance; }

    // Sets every hint's direction and whether it is part of the route.
    void UpdateRoute(bool bReturn);

    List<Handle<Game_MA_MazeHintColl>> m_scrCollList = List<Handle<Game_MA_MazeHintColl>>::Empty();

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    static inline Handle<Game_MA_MazeHintManager> s_scrInstance;
};

class Game_MA_MazeHintColl : public Game_MA_HitColl_Base {
public:
    static constexpr Vec3 sr_v3InitPos{0, 0.25f, 0};
    static constexpr float sc_fLightRadius = 1;
    static constexpr float sc_fLightLinger = 0.25f;

    void SetMovePos(Vec3 move) { m_v3MoveVecNow = move; }
    void SetEnable(bool enable) { m_bEnable = enable; }
    bool IsHintEnabled() const { return m_bEnable; }
    Vec3 MoveVec() const { return m_v3MoveVecNow; }
    // A light at this hint.
    void HitHint();
    Handle<SceneObject> Light() const { return m_goEffect; }

    bool m_bEnable = false;
    int m_iCollId = 0;
    float m_fMoveTime = 1;

protected:
    void OnTriggerEnter(Handle<Collider> other) override;
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;

private:
    void OnFlown();

    bool m_bMoveFlag = false;
    Vec3 m_v3MoveVecNow{0};
    Handle<SceneObject> m_goEffect;
};

class Game_MA_MazeDirColl : public Game_MA_HitColl_Base {
public:
    enum class eMazeDir { Go, Return, EnumMax };

    eMazeDir m_eDir = eMazeDir::Go;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
};
