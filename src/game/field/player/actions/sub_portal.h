// SubPortal: opens a warp gate in the field: asks the server about the gate, stamps it as open, lights the portal and
// runs the first gate's tutorial. Opened gates are the warp points of the gate map.
#pragma once

#include "game/field/player/game_chara_ma_player.h"
#include "game/messages/explore/gate_open_info.h"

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
