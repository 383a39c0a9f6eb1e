// The actions that examine a field object: a check object (a barrel answers, a marked place asks to go down into a
// dungeon), the cover of a hidden enemy, and a quest area, where a quest's goal is reported to the server or its
// scenario plays.
#pragma once

#include "game/field/player/game_chara_ma_player.h"
#include "game/net/schema/response.h"
#include "game/ui/button_kind.h"

class Game_Gimmick_Check;
class Game_Gimmick_CheckEnemy;
class Game_Gimmick_QuestArea;
struct MasterQuestInfo;

class Game_Chara_MA_Player::SubCheck : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep_Check { Check, Dungeon_Init, Dungeon_Wait, Taru_Init, Taru_Wait, Last, End };
    static constexpr int kDungeon = 20001;

    void Update() override;

private:
    Handle<Game_Gimmick_Check> Target() const;

    eSubStep_Check m_eSubStep = eSubStep_Check::Check;
};

// Searches the cover with its tool's motion; when the tool's time is up the cover goes and the enemy shows.
class Game_Chara_MA_Player::SubCheckEnemy : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep_Check { First, Check, AppearEnemy, Last, End };

    void Update() override;
    eSubStep_Check Step() const { return m_eSubStep; }

private:
    Handle<Game_Gimmick_CheckEnemy> Cover() const;

    eSubStep_Check m_eSubStep = eSubStep_Check::First;
};

class Game_Chara_MA_Player::SubQuestArea : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep_QuestArea {
        SelectQuest_Init,
        SelectQuest_Wait,
        LoadADV_Init,
        LoadADV_Wait,
        AreaArrival_Init,
        AreaArrival_Wait,
        Last,
        End
    };

    // A failure left over from an earlier action would end this one at once.
    void InitSub() override;
    void Update() override;

private:
    Handle<Game_Gimmick_QuestArea> Area() const;
    void OnEndSelect(EButtonKind button, int questId);
    void OnAPIQuestAchieve(Ref<ResponseDataCommon> res);
    void ShowArea(bool show);
    void AfterChoice();

    eSubStep_QuestArea m_eSubStep = eSubStep_QuestArea::SelectQuest_Init;
    EButtonKind m_eSelectResult = EButtonKind::eNORMAL;
    bool m_bEndSelect = true;
    Ref<MasterQuestInfo> m_clsMaster;
    Ref<bool> m_alive = MakeRef(true);
};
