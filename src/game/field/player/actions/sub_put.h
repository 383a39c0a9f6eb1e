// SubPut: sets off a bomb at a bomb target: reserves the target in the room, has the server use one bomb, then plays
// the bomb motion, whose bomb the target waits for.
#pragma once

#include "game/field/player/game_chara_ma_player.h"
#include "game/messages/explore/field_use.h"

class Game_Gimmick_UseBombBase;
struct InventoryInfo;

class Game_Chara_MA_Player::SubPut : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep_Put {
        MakeSure_Init,
        MakeSure_Wait,
        Resreve_Init,
        Reserve_Wait,
        NetWork,
        First,
        Wait,
        Last,
        End
    };
    static constexpr float sr_fReserveTimeOut = 10.0f;
    static constexpr const char* kTaken = "このギミックは起動済みです。";
    static constexpr const char* kSlow = "通信に時間がかかっています。\nもう一度お試しください。";

    // The bomb that a target takes from the rucksack: of the kind it offers, an unlocked one first.
    static Ref<InventoryInfo> ChooseBomb(const Handle<Game_Gimmick_UseBombBase>& target);

    void InitSub() override;
    void Update() override;
    eSubStep_Put Step() const { return m_eSubStep; }

private:
    Handle<Game_Gimmick_UseBombBase> Target() const;
    Ref<InventoryInfo> UseItem() const;
    void OnAPIGimmickActivate(Ref<GimmickActivateResponse> res);

    float m_fWaitSec_PutBomb = 0.72f;
    eSubStep_Put m_eSubStep = eSubStep_Put::MakeSure_Init;
    Ref<InventoryInfo> m_clsUseBombInfo;
    Ref<bool> m_alive = MakeRef(true);
};
