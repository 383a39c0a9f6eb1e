// The dungeon actions: entering a dungeon at its entrance (with the choice of floor), the floor-move question at a
// doorway, and a way point's unlocking and way back out. They only decide; the room's dungeon routines then move the
// player.
#pragma once

#include "game/field/dungeon/dungeon_floor_move_dialog.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/messages/explore/dungeon.h"

class Game_Gimmick_DungeonEnter;
class Game_Gimmick_DungeonWayPoint;
class Game_MA_DungeonFloorMoveColl;

class Game_Chara_MA_Player::SubDungeonEnter : public Game_Chara_MA_Player::SubBase {
public:
    ~SubDungeonEnter() override { *m_alive = false; }
    enum class eSubStep { API_Init, API_Wait, SelectFloor_Init, SelectFloor_Wait, Enter, Last, End };

    void Update() override;
    void OnAPI_DungeonInfo(Ref<DungeonInfoResponse> reply);
    void OnFloorDialogEnd(DungeonFloorMoveDialog::eButton eResult, int iFloor);
    Handle<Game_Gimmick_DungeonEnter> m_scrEnter() const;

private:
    eSubStep m_eSubStep = eSubStep::API_Init;
    bool m_bFloorDialogEnd = false;
    DungeonFloorMoveDialog::eButton m_eFloorDialogResult = DungeonFloorMoveDialog::eButton::EnumMax;
    int m_iSelectFloor = 0;
    Ref<bool> m_alive = MakeRef(true);
};

class Game_Chara_MA_Player::SubDungeonFloorMove : public Game_Chara_MA_Player::SubBase {
public:
    ~SubDungeonFloorMove() override { *m_alive = false; }
    enum class eSubStep { First, Next_Init, Next_Wait, Clear_Init, Clear_Wait, Last, End };

    void Update() override;
    void OnFloorDialog(DungeonFloorMoveDialog::eButton eResult, int iOtherFloor);
    // Whoever starts this action hands it its doorway first.
    Handle<Game_MA_DungeonFloorMoveColl> m_scrFloorMove;

private:
    int MoveValue() const;

    eSubStep m_eSubStep = eSubStep::First;
    DungeonFloorMoveDialog::eButton m_eFloorResult = DungeonFloorMoveDialog::eButton::Yes;
    int m_iFloorResult = 0;
    bool m_bFloorDialogEnd = true;
    Ref<bool> m_alive = MakeRef(true);
};

class Game_Chara_MA_Player::SubDungeonWayPoint : public Game_Chara_MA_Player::SubBase {
public:
    ~SubDungeonWayPoint() override { *m_alive = false; }
    enum class eSubStep {
        First,
        InfoAPI_Init,
        InfoAPI_Wait,
        UnlockAPI_Init,
        UnlockAPI_Wait,
        Check,
        Unlock_Init,
        Unlock_Wait,
        Exit_Init,
        Exit_Wait,
        Last,
        End
    };

    void Update() override;
    void OnAPI_Info(Ref<DungeonFloorInfoResponse> reply);
    void OnAPI_Stamp(int err);
    Handle<Game_Gimmick_DungeonWayPoint> m_scrWayPoint() const;

private:
    bool IsUnlock() const;

    eSubStep m_eSubStep = eSubStep::First;
    int m_iNeedEther = 0;
    Ref<bool> m_alive = MakeRef(true);
};
