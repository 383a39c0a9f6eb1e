// SubPortal: opens a warp gate in the field: asks the server about the gate, stamps it as open, lights the portal and
// runs the first gate's tutorial. Opened gates are the warp points of the gate map.
// SubPortalED: the portal at the end of a dungeon floor: on to the next floor, to another player's floor, or out; on
// the last floor only out.
#pragma once

#include "game/field/dungeon/dungeon_floor_move_dialog.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/messages/explore/dungeon.h"
#include "game/messages/explore/gate_open_info.h"

class Game_Gimmick_ExitDungeonPortal;
class Game_Gimmick_Portal;

class Game_Chara_MA_Player::SubPortal : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep {
        First,
        API_GateInfo_Init,
        API_GateInfo_Wait,
        NotEnoughMana,
        AlreadyUnlock,
        AskUnlock_Init,
        AskUnlock_Wait,
        API_GateStamp_Init,
        API_GateStamp_Wait,
        Check,
        UnlockPortal_Init,
        UnlockPortal_Wait,
        Tutorial_Init,
        Tutorial_Wait,
        Last,
        End
    };
    static constexpr const char* kOpened = "ゲートを開放しました";

    void Update() override;
    eSubStep Step() const { return m_eSubStep; }

private:
    Handle<Game_Gimmick_Portal> Portal() const;
    void OnAPI_GateInfo(Ref<GateInfoResponse> res);
    void OnAPI_GateStamp(Ref<ResponseDataCommon> res);

    eSubStep m_eSubStep = eSubStep::First;
    int m_iNeedMana = 0;
    bool m_bOpened = false;
    Ref<bool> m_alive = MakeRef(true);
};

class Game_Chara_MA_Player::SubPortalED : public Game_Chara_MA_Player::SubBase {
public:
    ~SubPortalED() override { *m_alive = false; }
    enum class eSubStep {
        First,
        DungeonInfo_Init,
        DungeonInfo_Wait,
        GoNext_Init,
        GoNext_Wait,
        Exit_Init,
        Exit_Wait,
        Last,
        End
    };
    static constexpr const char* kCleared = "ダンジョンクリア！\n\nダンジョンから脱出します。\nよろしいですか？";
    static constexpr const char* kLocked = "現在開放されていません。\n\nダンジョン入り口に戻りますか？";
    static constexpr const char* kBackToEntrance = "ダンジョン入り口に戻りますか？";

    void Update() override;
    void OnAPI_DungeonInfo(Ref<DungeonInfoResponse> res);
    void OnFloorDialog(DungeonFloorMoveDialog::eButton eResult, int iFloor);
    eSubStep Step() const { return m_eSubStep; }
    // The question asked before the way out: on the last floor, or before a next difficulty that may be locked.
    static std::string ExitQuestion(bool interval, const Ref<DungeonDifficulty>& next);

private:
    Handle<Game_Gimmick_ExitDungeonPortal> Portal() const;
    // Opens the floor dialog for the next difficulty; false when there is none to go on to.
    bool OpenNextFloor();

    eSubStep m_eSubStep = eSubStep::First;
    int m_iNowDifficulty = 0;
    bool m_bInterval = false;
    Ref<DungeonDifficulty> m_clsDiffInfo;
    DungeonFloorMoveDialog::eButton m_eFloorResult = DungeonFloorMoveDialog::eButton::Yes;
    int m_iFloorResult = 0;
    bool m_bFloorDialogEnd = true;
    Ref<bool> m_alive = MakeRef(true);
};
