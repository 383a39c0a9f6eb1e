/*
 * Presents the outcome of a finished battle and gives control back once the player closes it.
 * DispStart opens the ordinary panel and ABDispStart the advent battle's score; both hide the HUD,
 * write the party's new levels to the player's record and leave the end button to PerfEnd. The
 * ordinary panel runs its own routine, which starts the coin, chest and experience counts in turn,
 * and the manager's level-up windows wait for that routine. Skipping stops the panel's routines
 * and writes the final values directly. Init has to run first, since it makes the panel and
 * connects the buttons.
 */
#include "game/battle/presentation/battle_result_manager.h"

#include "engine/widgets/toggle.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_item_manager.h"
#include "game/battle/presentation/hud/battle_skill_chain_gauge_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/battle_skill_reserve_manager.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/party/level_up_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_skill.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/battle/engine/battle_kinds.h"
#include "game/battle/presentation/game_battle_area_base.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/field/game_field_manager.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/messages/battle/battle_finish.h"
#include "game/net/schema/inventory.h"
#include "game/party/party_chara_data.h"
#include "game/quests/guide_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(BattleResultInfo, Component,
          FIELDS(m_sInAnim, m_sGetCoin, m_sTotalCoin, m_goItemIconPrefab, m_sItemListRoot, m_sExp, m_goCoins,
                 m_goPracticeNote),
          METHODS(StartUpdateCoin, StartUpdateItem, StartUpdateEXP))
COMPONENT(BattleResultManager, Component,
          FIELDS(m_trInfoRoot, m_goInfo, m_goEndButton, m_goDisableObjArray, m_goABInfo),
          METHODS(OnSkipButton, OnEndButton))
COMPONENT(BattleResultItemIcon, Component, FIELDS(m_asBox, m_goRareEffect, m_trItemBarRoot, m_trDetailRoot, m_sAnim))
COMPONENT(BattleResultCharaExpInfo, Component, FIELDS(m_sName, m_sLv, m_sMaxLv, m_sExpGauge, m_goLvUp, m_txFaceIcon))
COMPONENT(BattleResultExpList, Component, FIELDS(m_goRowPrefab, m_sGrid))

namespace {

// When the entry motion starts each count, as a share of its length.
constexpr float kCoinAt = 0.4f;
// Chests start to open here, while the coin count may still be running.
constexpr float kItemAt = 0.7f;
// The experience bars come last, and Perform ends once it has started them.
constexpr float kExpAt = 1.0f;
// The lowest QTY that lights the rare effect on a chest: 60 does, 59 does not.
constexpr int kRareQuality = 60;
constexpr const char* kExpSkill = "若き秀才の手腕";

void SetText(const Handle<Label>& label, const std::string& text) {
    if (label) label->text = text;
}

// Gives null when there is no source, so callers test the copy before use. The scale is set back
// to one because a new parent can change it.
Handle<SceneObject> Copy(Handle<SceneObject> source, Handle<SceneObject> parent) {
    const Handle<SceneObject> copy = source ? Instantiate(source, parent) : nullptr;
    if (copy) copy->SetLocalScale(Vec3(1));
    return copy;
}

// The party's new levels go onto the player's own record, where the field's bar reads them, and the enemies' name
// plates, coloured by the party's levels, follow.
void TakeNewLevels(const BattleFinish& result) {
    // Without a record of the player's own, the levels are left alone, but the enemies' plates are
    // still refreshed below.
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData()) {
        for (const Ref<BattleResultCharaInfo>& row : result.PT) {
            // A row without its state after the battle has no new level to give.
            if (!row || !row->AF) continue;
            for (const auto& [slot, member] : own->MemberList)
                if (member->Index() + 1 == row->NO) member->SetLevel(row->AF->LV);
        }
        // Raised after all the levels are written, so that whoever redraws on this flag reads the
        // new ones.
        own->IsUpdateInfoUI = true;
    }
    // Has to follow the loop, as the plates take their colours from the levels set there.
    PhotonView_MultiPlay::EnemyInfoUpdate();
}

}  // namespace

// --- The manager

void BattleResultManager::Init() {
    // The panel is copied once and kept, so a later call finds m_sInfo set and reuses it.
    if (!m_sInfo) {
        const Handle<SceneObject> panel = Copy(m_goInfo, m_trInfoRoot ? m_trInfoRoot : Object());
        m_sInfo = panel ? panel->Get<BattleResultInfo>() : nullptr;
    }
    // The skip button lives inside the copied panel, so it can only be looked up after the copy.
    // Looking it up once also keeps its handler from being added twice.
    if (!m_sSkipButton && m_sInfo) {
        m_sSkipButton = m_sInfo->Object()->FindChild("Skip/Skip_Btn");
        if (m_sSkipButton)
            if (const Handle<Button> button = m_sSkipButton->Get<Button>())
                button->onClick.Add({this, &BattleResultManager::OnSkipButton});
    }
    if (m_goEndButton)
        if (const Handle<Button> button = m_goEndButton->Get<Button>())
            button->onClick.Add({this, &BattleResultManager::OnEndButton});
    SetEnable(false);
    m_bEnd = m_bStart = m_bEndBtn = false;
    // PerfEnd compares these two counters, so they have to start level with each other.
    m_LevelUpCount = m_LevelUpWidCount = 0;
    if (m_goEndButton) m_goEndButton->SetActive(false);
}

// The manager's own object is switched on even when the result is being hidden, because its
// routines stop with the object; only the panel and the buttons follow sw. Switching on does not
// show the buttons: DispStart brings up the skip button and PerfEnd the end button.
void BattleResultManager::SetEnable(bool sw) {
    Object()->SetActive(true);
    if (m_sInfo) m_sInfo->Object()->SetActive(sw);
    if (!sw) {
        if (m_sSkipButton) m_sSkipButton->SetActive(false);
        if (m_goEndButton) m_goEndButton->SetActive(false);
    }
    HideHudPieces(sw);
}

// The manager's object stays on after SetEnable(false), so its own state says nothing about a
// result being open. One of the two panels has to be visible as well.
bool BattleResultManager::IsShown() const {
    if (!Object()->IsActiveInHierarchy()) return false;
    return (m_sInfo && m_sInfo->Object()->IsActiveInHierarchy()) || (m_ABResult && m_ABResult->IsActiveInHierarchy());
}

// Here sw is true while the result is up, so the pieces take the opposite state. Those listed
// first are switched back on without condition; the covered ones return only if they were on
// before.
void BattleResultManager::HideHudPieces(bool sw) {
    for (const Handle<SceneObject>& hidden : m_goDisableObjArray)
        if (hidden) hidden->SetActive(!sw);
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) {
        const auto show = [sw](auto piece) {
            if (piece) piece->Object()->SetActive(!sw);
        };
        show(hud->m_skillGaugeManager);
        show(hud->m_skillReserveManager);
        show(hud->m_itemManager);
        show(hud->m_haveItemManager);
        show(hud->m_skillChainGaugeManager);
        if (hud->m_skillChainGaugeManager) hud->m_skillChainGaugeManager->Last();
        // These stand only in some battles, so only those the result covered come back with the HUD.
        if (sw) {
            const Handle<SceneObject> covered[] = {
                hud->m_timeScaleToggle ? hud->m_timeScaleToggle->Object() : nullptr,
                hud->m_itemManager ? hud->m_itemManager->Object()->Parent() : nullptr,
                hud->m_zoneRoot,
            };
            // A piece that is already off is not recorded. A second call with true therefore adds
            // nothing twice, and a call with false before any result, as from Init, turns none of
            // these three on.
            for (const Handle<SceneObject>& piece : covered)
                if (piece && piece->IsActive()) {
                    piece->SetActive(false);
                    m_coveredHud.Add(piece);
                }
        } else {
            for (const Handle<SceneObject>& piece : m_coveredHud)
                if (piece) piece->SetActive(true);
            m_coveredHud.Clear();
        }
    }
}

// A reply without party rows or drops shows an empty list and no chest.
void BattleResultManager::DispStart(List<Ref<InventoryInfo>> dropItem, Ref<BattleFinish> ResultInfo,
                                    List<Ref<BattleUseSkill>> useSkillList, Callback<> callback) {
    // The panel reads the reply without testing it, so a missing one becomes an empty one here.
    if (!ResultInfo) ResultInfo = MakeRef<BattleFinish>();
    // Comes before the routines below, which need the manager's object active.
    SetEnable(true);
    if (m_sSkipButton) m_sSkipButton->SetActive(true);
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlayMusic(eMusicID::Battle_Victory, true);
    m_sEndCallback = std::move(callback);
    m_bBattleFinishInfo = ResultInfo;
    if (m_sInfo) m_sInfo->Init(std::move(dropItem), ResultInfo, std::move(useSkillList));
    // One routine for each row whose level rose. With levels 4 to 5, 7 to 7 and 9 to 10, the first
    // and third rows start one and m_LevelUpCount grows by 2. The row's index is passed on because
    // LevelUp looks up the same position in the replies from the battle's start.
    for (int i = 0; i < ResultInfo->PT.Count(); ++i)
        if (const Ref<BattleResultCharaInfo>& row = ResultInfo->PT[i];
            row && row->BF && row->AF && row->BF->LV < row->AF->LV) {
            StartRoutine(LevelUp(i));
            ++m_LevelUpCount;
        }
    StartRoutine(PerfEnd());
    StartRoutine(KeepChatUnderPanel());
    m_bStart = true;
}

// The room's chat button stands at the screen's side, where the panel covers it. While the panel fades in, the button
// would show through it as though drawn over it: the chat waits until the panel stands. Should the result close first,
// the battle's end brings the chat back.
Routine BattleResultManager::KeepChatUnderPanel() {
    Game_UI_Chat_Manager::SetActive(false, Game_UI_Chat_Manager::eActiveOrder::Battle);
    // Watches only the entry motion, so the chat returns while the counts are still running. A
    // panel that does not exist counts as standing.
    co_await WaitUntil{[this] { return !m_sInfo || !m_sInfo->IsComingIn(); }};
    Game_UI_Chat_Manager::SetActive(true, Game_UI_Chat_Manager::eActiveOrder::Battle);
}

// Has to be called after DispStart, because the panel's Init puts the coins back in place of the
// practice note.
void BattleResultManager::ShowAsPractice() {
    if (m_sInfo) m_sInfo->ShowPractice(true);
}

// True while the panel is still playing, and false once it has finished, was skipped or does not
// exist. LevelUp and PerfEnd wait for it to turn false.
bool BattleResultManager::IsAnimEnd() const {
    return m_sInfo && m_sInfo->IsAnimEnd();
}

// The windows open one at a time, in the order of the party rows, once the panel has come in.
Routine BattleResultManager::LevelUp(int index) {
    co_await NextFrame{};
    while (m_LevelUpWindow || (m_sInfo && m_sInfo->IsAnimEnd())) co_await NextFrame{};
    // The member as it entered the battle is in the reply to the start or, for a player who
    // joined, in the reply to the join. The start reply is preferred when it holds this row.
    const Ref<MultiPlay_BattleCharaData> own = BattleHud::OwnParticipant(BattleHud::CurrentBattle());
    Ref<BattlePlayerInfo> member;
    if (own && own->m_startResponse && index < own->m_startResponse->PT.Count())
        member = own->m_startResponse->PT[index];
    else if (own && own->m_joinResponse && index < own->m_joinResponse->PT.Count())
        member = own->m_joinResponse->PT[index];
    const Ref<BattleResultCharaInfo> row =
        m_bBattleFinishInfo && index < m_bBattleFinishInfo->PT.Count() ? m_bBattleFinishInfo->PT[index] : nullptr;
    const Handle<Game_UI_Common> common = Game_UI_Common::Instance();
    if (member && row && row->AF && common) {
        m_LevelUpWindow = LevelUpManager::Create(common->m_trCancelEnableRoot);
        if (m_LevelUpWindow) m_LevelUpWindow->Init(member, row->AF->LV);
    }
    // Counted even if no window could be opened. PerfEnd waits until this reaches m_LevelUpCount,
    // so a row passed over without counting would keep the end button hidden for good.
    ++m_LevelUpWidCount;
}

Routine BattleResultManager::PerfEnd() {
    co_await NextFrame{};
    // Needs all three: no window open, every level-up routine past its turn, and the panel at
    // rest. The counter covers the gap between one window closing and the next opening, when
    // m_LevelUpWindow alone would look finished.
    while (m_LevelUpWindow || m_LevelUpWidCount < m_LevelUpCount || (m_sInfo && m_sInfo->IsAnimEnd()))
        co_await NextFrame{};
    if (m_sSkipButton) m_sSkipButton->SetActive(false);
    if (m_goEndButton) m_goEndButton->SetActive(true);
    // Automatic gathering walks on by itself.
    if (Game_UI_MA_Manager::IsAutoPick()) OnEndButton();
}

void BattleResultManager::OnSkipButton() {
    // Hidden first, so one press is all it takes. The level-up windows still follow, since
    // skipping only ends the panel's part.
    if (m_sSkipButton) m_sSkipButton->SetActive(false);
    if (m_sInfo) m_sInfo->Skip();
}

// A rucksack over its capacity keeps the battle open until the player has thrown enough away.
void BattleResultManager::OnEndButton() {
    // Drops a second press while the first is being dealt with. When the rucksack is too full the
    // flag stays set through the dialog and the inventory screen, until End clears it.
    if (m_bEndBtn) return;
    m_bEndBtn = true;
    if (m_goEndButton) m_goEndButton->SetActive(false);
    if (!m_bEnd)
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::system_002);
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr;
    // The capacity is looked at only once this tutorial step is done; before that the battle
    // closes whatever the rucksack holds.
    if (Tutorial::IsDone(eTutorial::Main12_QuestClear) && inventory && inventory->INFO &&
        inventory->INFO->IsCapacityOver()) {
        if (const Handle<PhotonManager> photon = PhotonManager::Instance()) photon->SetPriorityUI(true);
        // The handler ignores which button was pressed: each one leads to the inventory.
        DialogCommon::CreateCapacityOverDialog(inventory->INFO, {this, [this](EButtonKind) { OpenDropInventory(); }});
        return;
    }
    m_bEnd = true;
    // The flag is cleared only after the callback, so a press that arrives while it runs is still
    // dropped.
    m_sEndCallback();
    m_bEndBtn = false;
}

void BattleResultManager::OpenDropInventory() {
    const Handle<InventoryListManager> screen = Game_UI_Common::Instance() ? Game_UI_Common::Inventory() : nullptr;
    // Releases the priority taken for the dialog and takes it again for the inventory screen, this
    // time with a condition that holds once the screen has ended or is gone.
    if (const Handle<PhotonManager> photon = PhotonManager::Instance()) {
        photon->SetPriorityUI(false);
        photon->SetPriorityUI(true, [screen] { return !screen || screen->IsEnd(); }, screen.Get());
    }
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr; screen && inventory)
        screen->Init(inventory, EInventoryEditKind::eDROP, false);
    // The end of the battle is handed to a routine, because the screen stays open over many
    // frames.
    StartRoutine(End());
}

Routine BattleResultManager::End() {
    co_await NextFrame{};
    for (;;) {
        // Fetched anew each frame, so a screen that has gone away ends the wait as well as one
        // that reports its end.
        const Handle<InventoryListManager> screen = Game_UI_Common::Instance() ? Game_UI_Common::Inventory() : nullptr;
        if (!screen || screen->IsEnd()) break;
        co_await NextFrame{};
    }
    // The same closing steps as in OnEndButton, delayed until the inventory is done with.
    m_bEnd = true;
    m_sEndCallback();
    m_bEndBtn = false;
}

// --- The advent battle's score

void BattleResultManager::SetEnableAB(bool sw) {
    // Like SetEnable, but it leaves the ordinary panel and the skip button alone, as the score
    // panel is a separate copy.
    Object()->SetActive(true);
    HideHudPieces(sw);
    if (!sw && m_goEndButton) m_goEndButton->SetActive(false);
}

// A reply without its high score shows zeros and no record; rows of a battle that the tables lack are none.
void BattleResultManager::ABDispStart(Ref<BattleFinish> ResultInfo, Ref<MultiPlay_BattleData> battleData) {
    if (!ResultInfo) ResultInfo = MakeRef<BattleFinish>();
    // The score panel shows no experience, but the battle gave it all the same.
    TakeNewLevels(*ResultInfo);
    m_ABResult = m_goABInfo ? Copy(m_goABInfo, m_trInfoRoot ? m_trInfoRoot : Object()) : nullptr;
    SetEnableAB(true);
    // The battle counts as lost if it was given up or if an active member that is not a character
    // remains. This decides only the music; the scores are filled in either way.
    bool lost = battleData && battleData->IsAdventBattleGiveup;
    if (battleData && !lost)
        for (const auto& [key, member] : battleData->MemberList)
            if (member->IsActive() && !member->IsChara()) lost = true;
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        sound->PlayMusic(lost ? eMusicID::Battle_Lose : eMusicID::Battle_Victory, true);
    const Handle<SceneObject> panel = m_ABResult;
    const std::string menu = "Battle_Result_Anm/Battle_Result_Menu/";
    const int64_t now = ResultInfo->HISCR ? ResultInfo->HISCR->NOW : 0;
    const int64_t high = ResultInfo->HISCR ? ResultInfo->HISCR->HI : 0;
    BattleHud::SetText(panel, menu + "01_Total_Score/Total_Score_Num_Lab", std::to_string(now));
    BattleHud::SetText(panel, menu + "01_Total_Score/Total_Highscore_Num_Lab", std::to_string(high));
    // Only a score strictly above the high one is a record: 1200 against 1000 shows the mark, 1000
    // against 1000 does not.
    if (const Handle<SceneObject> mark = panel ? panel->FindChild(menu + "01_Total_Score/New_Record_Lab") : nullptr)
        mark->SetActive(ResultInfo->HISCR && now > high);
    // Makes one line of the score table from the grid's own first row. The colour goes in front of
    // each text as a label code, and an empty one leaves the label's colour as it is.
    const auto bar = [](Handle<SceneObject> grid, Handle<SceneObject> source, const std::string& name,
                        const std::string& score, const std::string& count, const std::string& colour) {
        const Handle<SceneObject> row = Instantiate(source, grid);
        row->SetActive(true);
        BattleHud::SetText(row, "Achieve_Item_Lab", colour + name);
        BattleHud::SetText(row, "Score_Num_Lab", colour + score);
        BattleHud::SetText(row, "Achievement_Num_Lab", colour + count);
    };
    const Handle<SceneObject> upper = panel ? panel->FindChild(menu + "02_Achieve/Scroll View/Grid") : nullptr;
    const Handle<SceneObject> lower = panel ? panel->FindChild(menu + "02_Achieve/Grid2") : nullptr;
    const Handle<SceneObject> upperRow = upper ? upper->FindChild("Achieve_Bar01") : nullptr;
    const Handle<SceneObject> lowerRow = lower ? lower->FindChild("Achieve_Bar01") : nullptr;
    const Ref<MasterAdventBattle> master = MasterData::AdventBattle;
    if (battleData && master && upper && upperRow) {
        // The first row is both the pattern and a child of the grid. It is hidden again after the
        // copies are made and before the layout, so that it does not stand there as a line of its
        // own.
        upperRow->SetActive(true);
        for (const Ref<AdventBattleScore>& row : master->FindAdventBattleScore(
                 battleData->AdventRankingID, battleData->AdventEnemyDF, EBattleScoreKind::eUSE_CHAR)) {
            // Either 0 or 1, however many members match. A row worth 500 gives 500 with one or two
            // matching characters, and 0 with none.
            int found = 0;
            for (const auto& [key, member] : battleData->MemberList)
                if (const auto chara = member->IsChara() ? member->CharaMemberData() : nullptr;
                    chara && chara->DF() == row->border)
                    found = 1;
            bar(upper, upperRow, row->name, std::to_string(static_cast<int>(row->score * static_cast<float>(found))),
                std::to_string(found), "");
        }
        const Rows<AdventBattleScore> all = master->FindAdventBattleScore(
            battleData->AdventRankingID, battleData->AdventEnemyDF, EBattleScoreKind::eNONE);
        // The same rows feed both grids. Kinds 13, 14 and 15 are kept for the lower one, and kind
        // 7 is shown in neither.
        for (const Ref<AdventBattleScore>& row : all) {
            const int kind = static_cast<int>(row->eKind);
            if (kind == 7 || kind == 13 || kind == 14 || kind == 15) continue;
            bar(upper, upperRow, row->name, battleData->AdventBattleScore(*row),
                battleData->AdventBattleScoreNumStr(*row), "");
        }
        upperRow->SetActive(false);
        if (const Handle<ChildLayout> layout = upper->Get<ChildLayout>()) layout->LayOut();
        if (lower && lowerRow) {
            lowerRow->SetActive(true);
            for (const Ref<AdventBattleScore>& row : all) {
                const int kind = static_cast<int>(row->eKind);
                if (kind != 13 && kind != 14 && kind != 15) continue;
                bar(lower, lowerRow, row->name, battleData->AdventBattleScore(*row),
                    battleData->AdventBattleScoreNumStr(*row), "[C5ECFF]");
            }
            lowerRow->SetActive(false);
            if (const Handle<ChildLayout> layout = lower->Get<ChildLayout>()) layout->LayOut();
        }
    }
    // Replaces any callback left from an ordinary result, so the end button runs ABEnd, which
    // removes the score panel.
    m_sEndCallback = {this, &BattleResultManager::ABEnd};
    StartRoutine(PerfEnd());
    m_bStart = true;
}

void BattleResultManager::ABEnd() {
    if (m_ABResult) Destroy(m_ABResult);
    m_ABResult = nullptr;
}

// --- The panel

void BattleResultInfo::Init(List<Ref<InventoryInfo>> dropItem, Ref<BattleFinish> result,
                            List<Ref<BattleUseSkill>> useSkillList) {
    m_Result = result;
    // Sets the panel back to its ordinary form, in case the last result was shown as practice.
    ShowPractice(false);
    const Handle<GameStateManager> state = GameStateManager::Instance();
    // The state's mana is taken as already holding the gain. With 1500 there and a gain of 200,
    // the panel opens at 200 gained and 1300 in total, then counts to 0 and 1500.
    m_iTotalCoin = state ? state->Mana() : 0;
    m_iGetCoin = result->AET;
    TakeNewLevels(*result);
    const Handle<GuideManager> guide = GuideManager::Instance();
    for (const Ref<BattleUseSkill>& used : useSkillList) {
        const Ref<ActiveSkill> skill = used ? FindSkill(used->SKILLDF) : nullptr;
        if (!skill || skill->effect != EBattleEffectKind::eBATTLE_EXP_UP || skill->category > 0) continue;
        const std::string name = skill->name;
        // A skill whose name contains the known one is announced under that bare name, and any
        // other under its full name.
        if (guide)
            guide->Init(name.find(kExpSkill) != std::string::npos ? std::string(kExpSkill) + "発動！" : name + "発動！",
                        eSoundID::system_011);
    }
    // How many of each drop a chest stands for. It becomes 2 at the first treasure skill and the
    // loop ends there, so further treasure skills neither raise it nor add a message.
    m_skillRate = 1;
    for (const Ref<BattleUseSkill>& used : useSkillList) {
        const Ref<ActiveSkill> skill = used ? FindSkill(used->SKILLDF) : nullptr;
        if (!skill || skill->effect != EBattleEffectKind::eTREASURE_ADD) continue;
        m_skillRate = 2;
        const std::string name = skill->name;
        if (guide && dropItem.Count() > 0)
            guide->Init(name.find("トレジャーハント") != std::string::npos ? std::string("トレジャーハント発動！")
                        : name.find("さがしもの") != std::string::npos     ? std::string("さがしもの発見！")
                                                                           : name + "発動！",
                        eSoundID::system_011);
        break;
    }
    m_vsGetItemList = dropItem;
    m_vsGetItemList.RemoveAll([](const Ref<InventoryInfo>& item) { return !item; });
    // With a treasure skill each drop comes twice, and only the first half is shown.
    const int shownDrops = result->DR.Count() / m_skillRate;
    // Cuts the second half off the item list. With six drops and a rate of 2, three are shown and
    // the items from index 3 on are removed, up to three. The count test stops earlier if the list
    // is shorter than expected; at rate 1 nothing is removed.
    for (int removed = 0; removed < shownDrops * (m_skillRate - 1) && shownDrops < m_vsGetItemList.Count(); ++removed)
        m_vsGetItemList.RemoveAt(shownDrops);
    // Has to come before ResetItemIcon: UpdateItem walks the icon list over many frames, and the
    // list must not be cleared while it does so.
    StopAllRoutines();
    StopLoopSounds();
    m_performing = 0;
    m_bSkip = false;
    ResetItemIcon();
    ModifyCoinValue(m_iGetCoin, m_iTotalCoin - m_iGetCoin);
    if (m_sExp) m_sExp->Init(result);

    // A drop whose item the reply does not carry is left out, and the chest of an unknown enemy is the plain one.
    Handle<Game_BattleArea_Base> stage;
    if (const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst()) stage = field->GetCurrentBattleArea(1);
    // Numbers only the icons really made, so a drop that is left out leaves no gap: the names run
    // 000, 001, 002.
    int shown = 0;
    for (int index = 0; index < shownDrops; ++index) {
        const Ref<DropItemInfo>& drop = result->DR[index];
        if (!drop) continue;
        const Ref<InventoryInfo> item =
            m_vsGetItemList.Find([&](const Ref<InventoryInfo>& i) { return i->ID == drop->ID; });
        if (!item) continue;
        int boxKind = 1;
        if (stage)
            for (const Ref<BattleChestData>& chest : stage->GetChestList())
                if (chest && chest->enemyNo == drop->NO) {
                    boxKind = chest->chestId;
                    break;
                }
        if (const Handle<BattleResultItemIcon> icon = GetItemIcon(item, boxKind))
            icon->Object()->SetName(Format::Number(shown++, "D3"));
    }
    if (m_sItemListRoot) m_sItemListRoot->LayOut();
    // The panel has to be active before its routine starts, and everything Perform will count is
    // already in place by now.
    Object()->SetActive(true);
    StartRoutine(Perform());
}

// The entry motion, and the three counts it starts on its way.
// A routine stopped with its object (the HUD hidden by the staging) must not leave the panel counted as playing.
Routine BattleResultInfo::Perform() {
    // Raises m_performing for as long as the routine lives and lowers it when its frame is
    // destroyed, whether it ran to the end or was stopped. Only Perform is counted: the coin,
    // chest and experience routines it starts are not, so the panel can be reported as finished
    // while they still run.
    struct Running {
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
    } running(m_performing);
    if (m_sInAnim) m_sInAnim->ResetTweenForward();
    // Summed from the frame times and compared directly with the three marks. Each flag is set as
    // its count starts, so none starts twice; after one long frame that passes several marks, they
    // start together in this order.
    float elapsed = 0;
    bool coin = false, item = false, exp = false;
    while (!exp) {
        co_await NextFrame{};
        elapsed += Time::Delta();
        if (!coin && elapsed >= kCoinAt) coin = true, StartUpdateCoin();
        if (!item && elapsed >= kItemAt) item = true, StartUpdateItem();
        if (!exp && elapsed >= kExpAt) exp = true, StartUpdateEXP();
    }
}

// Follows the entry motion alone, without regard to a skip or to Perform. A panel with no motion
// has already come in.
bool BattleResultInfo::IsComingIn() const {
    return m_sInAnim && !m_sInAnim->IsAnimEnd();
}

// Answers true while the panel is playing, which is how the manager's waits use it. A skip makes
// it false at once, even before the motion has settled.
bool BattleResultInfo::IsAnimEnd() const {
    return !m_bSkip && (m_performing > 0 || (m_sInAnim && !m_sInAnim->IsAnimEnd()));
}

void BattleResultInfo::ShowPractice(bool practice) {
    if (m_goCoins) m_goCoins->SetActive(!practice);
    if (m_goPracticeNote) m_goPracticeNote->SetActive(practice);
}

// After a skip this and the two starts below do nothing, so no count can overwrite the final
// values.
void BattleResultInfo::StartUpdateCoin() {
    if (!m_bSkip) StartRoutine(UpdateCoin());
}

void BattleResultInfo::StartUpdateItem() {
    if (!m_bSkip) StartRoutine(UpdateItem());
}

void BattleResultInfo::StartUpdateEXP() {
    if (!m_bSkip) StartRoutine(UpdateEXP());
}

void BattleResultInfo::ModifyCoinValue(int getcoin, int totalcoin) {
    SetText(m_sGetCoin, std::to_string(getcoin));
    SetText(m_sTotalCoin, std::to_string(totalcoin));
}

Routine BattleResultInfo::UpdateCoin() {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        if (const Handle<Sound_Loop> loop = sound->PlayLoopSound(eSoundID::system_007)) m_vLoopSound.Add(loop);
    // The total before the gain. Both numbers move together: with a gain of 200 and a total of
    // 1500, halfway shows 100 and 1400.
    const int before = m_iTotalCoin - m_iGetCoin;
    for (float progress = 0; progress < 1;) {
        // Held at 1, so the last pass writes exactly 0 and the full total.
        progress = std::min(1.0f, progress + Time::Delta() / kCountSeconds);
        ModifyCoinValue(static_cast<int>(m_iGetCoin + (0 - m_iGetCoin) * progress),
                        static_cast<int>(before + (m_iTotalCoin - before) * progress));
        co_await NextFrame{};
    }
    StopLoopSounds();
}

// A looping sound does not end with the routine that started it, so the end of the count, a skip
// and a new Init each call this.
void BattleResultInfo::StopLoopSounds() {
    for (const Handle<Sound_Loop>& loop : m_vLoopSound)
        if (loop) Destroy(loop->Object());
    m_vLoopSound.Clear();
}

Routine BattleResultInfo::UpdateItem() {
    if (m_vsGetItemList.Count() > 0)
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::menu_004);
    for (const Handle<BattleResultItemIcon>& icon : m_vDispItemIcon) {
        // The gap between chests is counted in frames, not in seconds, and comes before the first
        // chest too.
        for (int frame = 0; frame < kFramesPerIcon; ++frame) co_await NextFrame{};
        if (icon) icon->AnimStart();
    }
}

Routine BattleResultInfo::UpdateEXP() {
    for (float progress = 0; progress < 1;) {
        progress += Time::Delta() / kCountSeconds;
        // May pass a little over 1 on the last frame; each row clamps it.
        if (m_sExp) m_sExp->Lerp(progress);
        co_await NextFrame{};
    }
}

void BattleResultInfo::Skip() {
    // Set before anything else, so that IsAnimEnd turns false and the manager's waiting routines
    // can go on.
    m_bSkip = true;
    StopAllRoutines();
    m_performing = 0;
    StopLoopSounds();
    // The count's own end: the whole gain in the total. Where it stood, it showed a part of the gain as gained.
    ModifyCoinValue(0, m_iTotalCoin);
    for (const Handle<BattleResultItemIcon>& icon : m_vDispItemIcon)
        if (icon) icon->AnimEnd();
    // The routines that would have written the final values are stopped, so the chests and the
    // rows are told to jump to their end.
    if (m_sExp) m_sExp->SetSkip();
    if (m_sInAnim) m_sInAnim->SetFinish(false);
}

// Takes back all the chests under the list, hidden ones included, so that a new result reuses
// them. Both lists are emptied first; otherwise a chest could be held in reserve twice and given
// to two drops.
void BattleResultInfo::ResetItemIcon() {
    m_vDispItemIcon.Clear();
    m_vReserveItemIcon.Clear();
    if (!m_sItemListRoot) return;
    for (const Handle<BattleResultItemIcon>& icon :
         m_sItemListRoot->Object()->GetAllInChildren<BattleResultItemIcon>(Inactive::Include)) {
        icon->Object()->SetActive(false);
        m_vReserveItemIcon.Add(icon);
    }
}

// Takes a chest from the reserve, or copies a new one when the reserve is empty: with five in
// reserve and seven drops, two are copied. Gives null when neither is possible. The order of calls
// is the order in which the chests later open.
Handle<BattleResultItemIcon> BattleResultInfo::GetItemIcon(Ref<InventoryInfo> dropItem, int boxKind) {
    Handle<BattleResultItemIcon> icon;
    if (m_vReserveItemIcon.Count() > 0) {
        icon = m_vReserveItemIcon[0];
        m_vReserveItemIcon.RemoveAt(0);
        icon->Object()->SetActive(true);
    } else if (m_sItemListRoot) {
        const Handle<SceneObject> copy = Copy(m_goItemIconPrefab, m_sItemListRoot->Object());
        if (copy) copy->SetLocalPosition(Vec3(0));
        icon = copy ? copy->Get<BattleResultItemIcon>() : nullptr;
    }
    if (!icon) return nullptr;
    icon->Init(std::move(dropItem), boxKind, m_skillRate);
    m_vDispItemIcon.Add(icon);
    return icon;
}

// --- A drop's chest

void BattleResultItemIcon::Init(Ref<InventoryInfo> dropItem, int boxKind, int rate) {
    m_sInventoryInfo = std::move(dropItem);
    m_skillRate = rate;
    m_boxKind = boxKind;
    m_bOpened = false;
    // Each part of the chest has its own picture, numbered from one: kind 3 gives icon_chest03_01
    // for the first part and icon_chest03_02 for the second.
    for (int part = 0; part < m_asBox.Count(); ++part)
        if (m_asBox[part])
            m_asBox[part]->sprite = "icon_chest" + Format::Number(boxKind, "D2") + "_" + Format::Number(part + 1, "D2");
    if (m_goRareEffect) m_goRareEffect->SetActive(m_sInventoryInfo && m_sInventoryInfo->QTY >= kRareQuality);
    // A reused chest keeps the bar it already has and only fills it with the new item.
    if (!m_sDetail && m_trItemBarRoot) m_sDetail = ItemBar::Create(m_trItemBarRoot);
    if (m_sDetail && m_sInventoryInfo) {
        m_sDetail->Init(m_sInventoryInfo);
        m_sDetail->SetEnableSelect(true);
        m_sDetail->InitSelectEvent({this, &BattleResultItemIcon::OnDetail});
        // A long press is how a player asks for an item's details everywhere else, as on a drawn item's card.
        m_sDetail->InitDetailEvent({this, &BattleResultItemIcon::OnDetail});
    }
    // The item stays hidden until the chest opens, through AnimStart or AnimEnd.
    if (m_trItemBarRoot) m_trItemBarRoot->SetActive(false);
    if (m_sAnim) m_sAnim->SetStart(false);
}

void BattleResultItemIcon::AnimStart() {
    if (m_trItemBarRoot) m_trItemBarRoot->SetActive(true);
    if (m_sAnim) {
        // The count is written when the motion ends, or at once for a chest without one.
        m_sAnim->SetOnFinish({this, [this] { WriteCount(); }});
        m_sAnim->ResetTweenForward();
    } else {
        WriteCount();
    }
}

void BattleResultItemIcon::AnimEnd() {
    if (m_trItemBarRoot) m_trItemBarRoot->SetActive(true);
    if (m_sAnim) m_sAnim->SetFinish(false);
    // Called directly, so the count appears without waiting for the motion. Writing it a second
    // time changes nothing.
    WriteCount();
}

void BattleResultItemIcon::OnDetail(Handle<ItemBar>) {
    if (!m_sInventoryInfo) return;
    // The window is made on the first request and used again while it exists.
    if (!m_sDetailWindow)
        m_sDetailWindow = ItemDetailWindow::Create(m_trDetailRoot ? m_trDetailRoot : Object()->Root());
    if (m_sDetailWindow) m_sDetailWindow->Init(m_sInventoryInfo->DF, 1, m_sInventoryInfo->QTY, m_sInventoryInfo->TRT);
}

void BattleResultItemIcon::OnDisable() {
    // The window may hang under the scene's root, where hiding the chest would not hide it, so it
    // is closed here.
    if (m_sDetailWindow) m_sDetailWindow->OnExit();
    m_sDetailWindow = nullptr;
}

void BattleResultItemIcon::WriteCount() {
    m_bOpened = true;
    // A single drop shows no number. At a rate of 2 the label reads 2, standing for the copies
    // that were cut from the list.
    if (m_skillRate <= 1 || !m_sDetail) return;
    if (const Handle<SceneObject> count = m_sDetail->Object()->FindDescendant("Count")) {
        count->Get<Label>()->text = Format::Number(m_skillRate, "N0");
        count->SetActive(true);
    }
}

// --- Experience rows

float BattleResultCharaExpInfo::Fraction(float exp, int high, int low) {
    // An empty or reversed range counts as full, which also avoids dividing by zero. Otherwise 150
    // experience between 100 and 300 gives 0.25.
    if (high <= low) return 1.0f;
    return (exp - low) / static_cast<float>(high - low);
}

void BattleResultCharaExpInfo::Init(Ref<BattleResultCharaInfo> data, int charaDF) {
    // Character 2 takes its name from the player's entry, while the face below still uses 2.
    SetText(m_sName, GameUtil::GetCharacterName(charaDF == 2 ? GameUtil::kPlayerDF : charaDF));
    const Ref<BattleResultExp> before = data->BF ? data->BF : MakeRef<BattleResultExp>();
    SetStartLV(before->LV, before->LVCAP);
    SetStartExp(before->EXP, before->THR_H, before->THR_L);
    ShowFace(charaDF);
    // How many levels the bar has gone past so far. Lerp picks its range by this, so it has to be
    // zero before a new count.
    count = 0;
}

void BattleResultCharaExpInfo::ShowFace(int charaDF) {
    if (!m_txFaceIcon) return;
    // Zero means the character is unknown; its face is hidden rather than loaded.
    m_txFaceIcon->Object()->SetActive(charaDF > 0);
    if (charaDF > 0) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(charaDF, true), m_txFaceIcon);
}

void BattleResultCharaExpInfo::SetStartLV(int nowLV, int lvcap) {
    if (m_goLvUp) m_goLvUp->SetActive(false);
    SetText(m_sLv, std::to_string(nowLV));
    SetText(m_sMaxLv, std::to_string(lvcap));
}

void BattleResultCharaExpInfo::SetStartExp(float exp, int nowEXPcap_H, int nowEXPcap_L) {
    if (m_sExpGauge) m_sExpGauge->SetValue(Fraction(exp, nowEXPcap_H, nowEXPcap_L), Notify::No);
}

// The count never runs past the level after the battle, even when the experience reaches its upper threshold.
void BattleResultCharaExpInfo::Lerp(float start, float end, float time, int nowLV, int beforeLV, int nowEXPcap_H,
                                    int nowEXPcap_L, int beforeEXPcap_H, int beforeEXPcap_L) {
    if (!m_sExpGauge) return;
    const float v = start + (end - start) * std::clamp(time, 0.0f, 1.0f);
    float a;
    // The first level runs between its own thresholds, the last between those after the battle.
    // From level 3 with 80 in 50 to 100, to level 5 with 220 in 200 to 300, the bar fills at 100,
    // again at 200, and stops at 0.2.
    if (count == 0) {
        a = Fraction(v, beforeEXPcap_H, beforeEXPcap_L);
    } else if (nowLV == beforeLV + count) {
        a = Fraction(v, nowEXPcap_H, nowEXPcap_L);
    } else {
        // The number of whole levels passed between the first and the last: 3 to 6 gives 2. Their
        // experience is split evenly into b, as the reply carries no thresholds for them. If the
        // share comes to zero, the bar is simply full, so the count can move on.
        const int k = nowLV - beforeLV - 1;
        const int b = k > 0 ? (nowEXPcap_L - beforeEXPcap_H) / k : 0;
        a = b > 0 ? count * ((v - beforeEXPcap_H) / k) / b : 1.0f;
    }
    m_sExpGauge->SetValue(a, Notify::No);
    // At most one level is gained per call. The bar goes back to empty and the next call fills it
    // within the next level's range.
    if (m_sExpGauge->Value() >= 1 && beforeLV + count < nowLV) {
        if (m_goLvUp) m_goLvUp->SetActive(true);
        ++count;
        SetText(m_sLv, std::to_string(beforeLV + count));
        m_sExpGauge->SetValue(0, Notify::No);
    }
}

void BattleResultCharaExpInfo::SetSkip(Ref<BattleResultCharaInfo> data, int charaDF) {
    const Ref<BattleResultExp> before = data->BF ? data->BF : MakeRef<BattleResultExp>();
    // Without a state after the battle, the row stays at the one before and shows no level-up.
    const Ref<BattleResultExp> after = data->AF ? data->AF : before;
    SetText(m_sLv, std::to_string(after->LV));
    SetText(m_sMaxLv, std::to_string(after->LVCAP));
    SetStartExp(after->EXP, after->THR_H, after->THR_L);
    if (m_goLvUp) m_goLvUp->SetActive(before->LV < after->LV);
    ShowFace(charaDF);
    count = 0;
}

int BattleResultExpList::CharaDF(int index, const BattleResultCharaInfo& row) {
    if (Tutorial::IsDone(eTutorial::Main12_QuestClear)) {
        // The index is the row's place in the list, the same in Init and in SetSkip, and is taken
        // as the place in the party.
        const auto& party = GameStateManager::GetPartyCharaDataList();
        const Ref<PartyCharaData> member = party.At(index);
        return member ? member->DF() : 0;
    }
    // A scripted battle's party is the tutorial's own: a companion other than the usual two (the teacher who joins the
    // later lesson) is named as it fought. The room has let go of the battle by the time its victory shows, and the
    // stage still holds it.
    const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
    const Ref<MultiPlay_BattleData> battle =
        stage && stage->BattleData() ? stage->BattleData() : BattleHud::CurrentBattle();
    // The result counts its members from one and the start reply from zero, so row 2 looks for NO
    // 1. Characters 1 and 2 are passed over here and left to the switch.
    if (const Ref<MultiPlay_BattleCharaData> own = BattleHud::OwnParticipant(battle); own && own->m_startResponse)
        for (const Ref<BattlePlayerInfo>& fought : own->m_startResponse->PT)
            if (fought && fought->NO == row.NO - 1 && fought->DF > 2) return fought->DF;
    switch (row.NO) {
        case 3: return 4;
        case 2: return 3;
        case 1: {
            // The avatar, as the male or the female apprentice.
            const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
            const Ref<MultiPlay_CharaMemberData> leader = own ? own->GetLeaderCharaMemberData() : nullptr;
            return leader && leader->RaceKind() != 1 ? 2 : 1;
        }
        default: return 0;
    }
}

void BattleResultExpList::Init(Ref<BattleFinish> result) {
    // Destroyed at once rather than at the end of the frame, so the old rows are gone before the
    // grid is laid out below.
    for (const Handle<BattleResultCharaExpInfo>& row : m_rows)
        if (row) DestroyImmediate(row->Object());
    m_rows.Clear();
    m_data.Clear();
    m_result = result;
    const Handle<SceneObject> parent = m_sGrid ? m_sGrid->Object() : Object();
    for (const Ref<BattleResultCharaInfo>& data : result->PT) {
        if (!data) continue;
        const Handle<SceneObject> copy = Copy(m_goRowPrefab, parent);
        const Handle<BattleResultCharaExpInfo> row = copy ? copy->Get<BattleResultCharaExpInfo>() : nullptr;
        if (!row) continue;
        copy->SetName("Chara_EXP_" + Format::Number(m_rows.Count(), "D2"));
        row->Init(data, CharaDF(m_rows.Count(), *data));
        // The two lists grow together, after every test that could drop a row, so the same index
        // finds a row and its data in both.
        m_rows.Add(row);
        m_data.Add(data);
    }
    if (m_sGrid) m_sGrid->LayOut();
}

void BattleResultExpList::Lerp(float time) {
    // All rows share one time, so a large gain and a small one reach their ends together.
    for (int i = 0; i < m_rows.Count(); ++i) {
        const Ref<BattleResultCharaInfo>& data = m_data[i];
        const Ref<BattleResultExp> before = data->BF ? data->BF : MakeRef<BattleResultExp>();
        const Ref<BattleResultExp> after = data->AF ? data->AF : before;
        m_rows[i]->Lerp(before->EXP, after->EXP, time, after->LV, before->LV, after->THR_H, after->THR_L, before->THR_H,
                        before->THR_L);
    }
}

void BattleResultExpList::SetSkip() {
    for (int i = 0; i < m_rows.Count(); ++i) m_rows[i]->SetSkip(m_data[i], CharaDF(i, *m_data[i]));
}
