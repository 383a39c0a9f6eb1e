/*
 * Lets a player leave a battle, by reserving an escape in an ordinary battle or through a pause
 * window in an advent battle. BattleEscapeManager runs a gauge from 1 down to 0 and accepts a tap
 * once it is empty; when the battle turns out to be an advent battle, it hides itself and hands
 * over to BattlePauseManager. That class lists the scores and holds the battle through
 * IsAdventBattleStop until the window closes. BattleEscape is a plain button without a gauge. None
 * of them ends a battle directly: they set flags on the battle record or on the player's own
 * participant.
 */
#include "game/battle/presentation/hud/battle_escape_manager.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/audiofx/sound_ids.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

COMPONENT(BattleEscapeManager, Component, FIELDS(m_pause), METHODS(ButtonClick))
COMPONENT(BattlePauseManager, Component, METHODS(ButtonClick, Play, Retire))
COMPONENT(BattleEscape, Component, METHODS(ButtonClick))

namespace {

// The first match wins, and the keys are compared as text, which works here because "99" also
// sorts after "3" by its first character.
std::string SortKey(const std::string& name) {
    if (name.find("2Sp") != std::string::npos) return "1";
    if (name.find("Escape") != std::string::npos) return "2";
    if (name.find("Pose") != std::string::npos) return "3";
    return "99";
}

// Swaps the handlers of a button in the window for the given one. If the path or the button is
// missing, nothing happens.
void ReplaceClick(Handle<SceneObject> root, std::string_view path, Callback<> callback) {
    const Handle<SceneObject> object = root ? root->FindChild(path) : nullptr;
    const Handle<Button> button = object ? object->Get<Button>() : nullptr;
    if (!button) return;
    button->onClick.Clear();
    button->onClick.Add(std::move(callback));
}

// Adds a line by cloning the template row. colour is put in front of all three texts and is empty
// unless given.
void Row(Handle<SceneObject> grid, Handle<SceneObject> source, const std::string& name, const std::string& score,
         const std::string& count, const std::string& colour = {}) {
    const Handle<SceneObject> row = Instantiate(source, grid);
    row->SetActive(true);
    BattleHud::SetText(row, "Achieve_Item_Lab", colour + name);
    BattleHud::SetText(row, "Score_Num_Lab", colour + score);
    BattleHud::SetText(row, "Achievement_Num_Lab", colour + count);
}

void LayOut(Handle<SceneObject> grid) {
    if (!grid) return;
    if (const Handle<ChildLayout> layout = grid->Get<ChildLayout>()) {
        // The template row stays in the grid as an inactive child, so without this it would keep
        // an empty place among the rows.
        layout->skipInactive = true;
        layout->LayOut();
    }
}

}  // namespace

// --- Escape

void BattleEscapeManager::SetDraw(bool flag) {
    Object()->SetActive(flag);
    if (m_pause) m_pause->SetActive(false);
    if (flag) {
        if (const Handle<SceneObject> holder = BattleHud::Find(Object(), "Battle_Btn00_Escape_Icon"))
            m_IconReserve = BattleHud::Find(holder, "Escape_Icon1_On");
        if (m_IconReserve) m_IconReserve->SetActive(false);
        if (const Handle<SceneObject> slider = BattleHud::Find(Object(), "Escape_Slider"))
            m_Slider = slider->Get<ProgressBar>();
        if (m_Slider) m_Slider->SetValue(1, Notify::No);
        m_battleData = BattleHud::CurrentBattle();
        ShowLock();
    }
    Relay();
}

// While the gauge still runs down the button reads as locked, greyed out as a button that takes no tap; a player who
// joined a friend's battle, whose gauge starts full, otherwise tapped a live-looking button that did nothing.
void BattleEscapeManager::ShowLock() {
    if (const Handle<Button> button = Object()->Get<Button>()) button->interactable = Gauge() <= 0;
}

void BattleEscapeManager::Relay() {
    if (!Object()->Parent()) return;
    if (const Handle<ChildLayout> layout = Object()->Parent()->Get<ChildLayout>()) {
        layout->comparer = &BattleEscapeManager::Sort;
        layout->RequestLayOut();
    }
}

// Orders from the highest key to the lowest: unmatched names (99), "Pose" (3), "Escape" (2), then
// "2Sp" (1). Equal keys give false both ways, as a sort comparison requires.
bool BattleEscapeManager::Sort(Handle<SceneObject> a, Handle<SceneObject> b) {
    return SortKey(b->Name()) < SortKey(a->Name());
}

void BattleEscapeManager::IconSwitch(bool flag) {
    if (m_IconReserve) m_IconReserve->SetActive(flag);
}

// A missing slider reads as full, so the button stays locked instead of becoming free to tap.
float BattleEscapeManager::Gauge() const {
    return m_Slider ? m_Slider->Value() : 1;
}

void BattleEscapeManager::OnUpdate() {
    if (!m_battleData) return;
    // Checked each frame because the record decides which button applies. The pause button gets
    // the battle through Init before this one is hidden, since its ButtonClick ignores taps
    // without a record.
    if (m_battleData->IsAdventBattle) {
        if (m_pause) {
            m_pause->SetActive(true);
            if (const Handle<BattlePauseManager> pause = m_pause->Get<BattlePauseManager>()) pause->Init();
        }
        Object()->SetActive(false);
        Relay();
        return;
    }
    // The gauge drains only after the first turn, outside skill chains and while no escape or join
    // is going on. Clamping to 0 matters because ButtonClick and ShowLock compare against exactly
    // that: 0.002 left minus a step of 0.005 ends at 0.
    if (m_battleData->BattleLogTurn() > 1 && m_Slider && m_Slider->Value() > 0 && m_battleData->SkillChainCount() < 1 &&
        !m_battleData->IsEscapeOrJoin())
        m_Slider->SetValue(std::max(0.0f, m_Slider->Value() - kDrain * Time::Delta()), Notify::No);
    ShowLock();
}

// Only reserves the escape and lights the icon. BattleContinue::Continue takes both back when the
// party is revived.
void BattleEscapeManager::ButtonClick() {
    if (!m_battleData) return;
    const Ref<MultiPlay_BattleCharaData> own = BattleHud::OwnParticipant(m_battleData);
    if (!own || Gauge() > 0) return;
    IconSwitch(true);
    own->SetEscapeReserve(true);
    SystemSound::Play(eSoundID::menu_048);
}

void BattleEscape::OnWake() {
    // The button is there only as long as this tutorial step has not been completed.
    Object()->SetActive(!Tutorial::IsDone(eTutorial::Main12_QuestClear));
}

void BattleEscape::ButtonClick() {
    if (const Ref<MultiPlay_BattleCharaData> own = BattleHud::OwnParticipant(BattleHud::CurrentBattle()))
        own->SetEscapeReserve(true);
}

// --- The advent battle's pause

void BattlePauseManager::Init() {
    m_battleData = BattleHud::CurrentBattle();
}

void BattlePauseManager::ButtonClick() {
    // An open window blocks a second one; Play and OnUpdate empty m_dialog so that it can be
    // opened again.
    if (!m_battleData || !BattleHud::OwnParticipant(m_battleData) || m_dialog) return;
    m_dialog = Resources::Instantiate(kWindow, Object()->Root());
    if (!m_dialog) return;
    ReplaceClick(m_dialog, "Achieve_Wid/Grid/Btn_01", {this, &BattlePauseManager::Retire});
    ReplaceClick(m_dialog, "Achieve_Wid/Grid/Btn_02", {this, &BattlePauseManager::Play});
    // Closing the window counts as playing on, because the battle must not stay stopped without a
    // window to release it.
    ReplaceClick(m_dialog, "Achieve_Wid/Btn_Colse", {this, &BattlePauseManager::Play});
    const Handle<SceneObject> upper = m_dialog->FindChild("Achieve_Wid/Scroll View/Grid");
    const Handle<SceneObject> upperRow = m_dialog->FindChild("Achieve_Wid/Scroll View/Grid/Achieve_Bar01");
    const Handle<SceneObject> lower = m_dialog->FindChild("Achieve_Wid/Grid (1)");
    const Handle<SceneObject> lowerRow = m_dialog->FindChild("Achieve_Wid/Grid (1)/Achieve_Bar01");
    BattleHud::SetText(m_dialog, "Achieve_Wid/Total_Score_Num_Lab",
                       std::to_string(m_battleData->AdventBattleCalculate()));
    const Ref<MasterAdventBattle> master = MasterData::AdventBattle;
    if (master && upper && upperRow) {
        // The template row is switched on while it is cloned and off again before the layout,
        // which skips inactive children.
        upperRow->SetActive(true);
        for (const Ref<AdventBattleScore>& row : master->FindAdventBattleScore(
                 m_battleData->AdventRankingID, m_battleData->AdventEnemyDF, EBattleScoreKind::eUSE_CHAR)) {
            // Either 0 or 1, however many members match the character named by border. A row worth
            // 500 shows 500 and 1 with that character in the battle, otherwise 0 and 0.
            int achieved = 0;
            for (const auto& [key, member] : m_battleData->MemberList)
                if (const auto chara = member->IsChara() ? member->CharaMemberData() : nullptr;
                    chara && chara->DF() == row->border)
                    achieved = 1;
            Row(upper, upperRow, row->name, std::to_string(static_cast<int>(row->score * static_cast<float>(achieved))),
                std::to_string(achieved));
        }
        const auto all = master->FindAdventBattleScore(m_battleData->AdventRankingID, m_battleData->AdventEnemyDF,
                                                       EBattleScoreKind::eNONE);
        // One list feeds both grids: kinds 13, 14 and 15 go to the lower one, 7 to neither, and
        // the rest to the upper one.
        for (const Ref<AdventBattleScore>& row : all) {
            const int kind = static_cast<int>(row->eKind);
            if (kind == 7 || kind == 13 || kind == 14 || kind == 15) continue;
            Row(upper, upperRow, row->name, m_battleData->AdventBattleScore(*row),
                m_battleData->AdventBattleScoreNumStr(*row));
        }
        upperRow->SetActive(false);
        LayOut(upper);
        if (lower && lowerRow) {
            lowerRow->SetActive(true);
            for (const Ref<AdventBattleScore>& row : all) {
                const int kind = static_cast<int>(row->eKind);
                if (kind != 13 && kind != 14 && kind != 15) continue;
                Row(lower, lowerRow, row->name, m_battleData->AdventBattleScore(*row),
                    m_battleData->AdventBattleScoreNumStr(*row));
            }
            lowerRow->SetActive(false);
            LayOut(lower);
        }
    }
    // Reached only once the window exists, so a failed Instantiate cannot leave the battle stopped
    // with nothing to resume it. The stop applies even if the score rows could not be filled.
    m_battleData->IsAdventBattleStop = true;
}

// Releases the battle and removes the window. It serves the play and close buttons as well as a
// confirmed retirement.
void BattlePauseManager::Play() {
    if (m_battleData) m_battleData->IsAdventBattleStop = false;
    if (m_dialog) Destroy(m_dialog);
    m_dialog = nullptr;
}

void BattlePauseManager::Retire() {
    DialogCommon::CreateYesNODialog("バトルを棄権しますか？\nリタイアするとスコアが破棄されます",
                                    {this, &BattlePauseManager::OnEndDialog});
}

void BattlePauseManager::OnEndDialog(EButtonKind result) {
    // Any answer other than the confirming one leaves the pause window open and the battle
    // stopped.
    if (result != EButtonKind::eDECIDE || !m_battleData) return;
    // Set before Play lifts the stop, so the battle resumes with the retirement already marked.
    m_battleData->IsAdventBattleGiveup = true;
    Play();
}

void BattlePauseManager::OnUpdate() {
    // The battle can end while the window is open. The stop is lifted and the window removed here,
    // without waiting for a tap.
    if (m_battleData && m_battleData->IsFinish()) {
        m_battleData->IsAdventBattleStop = false;
        if (m_dialog) Destroy(m_dialog);
        m_dialog = nullptr;
    }
}
