// SubPickup: gathers at a gathering point: asks the server for the pick, plays the tool's motion while the pickup
// shows its part, and leaves the spot empty until the server's time for it.
#pragma once

#include "game/field/player/game_chara_ma_player.h"
#include "game/messages/explore/field_use.h"

class Game_Item_PickUp_Base;
struct InventoryInfo;

class Game_Chara_MA_Player::SubPickup : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep {
        MakeSure_Init,
        MakeSure_Wait,
        API_Init,
        API_Wait,
        Start,
        First,
        Pick_Wait1,
        Pick_Init,
        Pick_Wait2,
        Pick_Wait3,
        Rare_Init,
        Rare_Wait,
        OverCheck_Init,
        OverCheck_Wait,
        DispAcheive_Init,
        DispAcheive_Wait,
        Last,
        End
    };

    void Update() override;
    // Whether a gathering that gave these items shows the rare motion: any known item of grade B or better does, unless
    // the player has turned the motion off.
    static bool IsRareFind(const List<Ref<InventoryInfo>>& items);

private:
    Handle<Game_Item_PickUp_Base> Pickup() const;
    void First();
    void OnAPI_FieldPick(Ref<APISpotPickResponse> res);
    bool IsRarePick() const;
    void OverCheck();
    void OnEndCheckDialog();

    eSubStep m_eSubStep = eSubStep::MakeSure_Init;
    int m_iSpotNo = 0;
    // The gathering tool used, null for bare hands.
    Ref<InventoryInfo> m_clsUseItem;
    bool m_bGotItems = false;
    // False while the full rucksack's dialog is open.
    bool m_bEndCheckDialog = true;
    // What the pick gave, for the HUD's popup.
    List<Ref<InventoryInfo>> m_clsItemArray;
    // The reply's callback may outlive the action.
    Ref<bool> m_alive = MakeRef(true);
};
