/*
 * Builds and runs the panel that lists the areas with their unlocked gates, and the detail panel
 * with an area's level, items and enemies. Opening it sorts the player's quests, hands each area
 * those that lead to one of its gates, makes one bar per area with one gate bar per unlocked gate,
 * and scrolls to the area of the first quest. Taps reach ClickedButton, where one remembered
 * button serves as a lock, and a chosen destination goes on to Game_UI_GateMap as a warp point
 * request. Items and enemies share one detail window, guarded by one flag. Both panels report
 * their end through a callback once their closing tween has finished, or at once when closed
 * immediately.
 */
#include "game/hud/game_ui_gate_map_gate_list.h"

#include <map>

#include <fmt/format.h>

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_world.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/item_bar_list.h"
#include "game/messages/explore/fairy.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/progress.h"
#include "game/net/schema/quest.h"
#include "game/party/party_chara_data.h"
#include "game/quests/board/quest_category_mark.h"
#include "game/quests/quest_kinds.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_UI_GateMap_GateListGateBar, Game_UI_GateMap_GateButton_Base, FIELDS(m_scrGateName, m_scrQuestMark))
COMPONENT(Game_UI_GateMap_GateListGateBarList, UIListView)
COMPONENT(Game_UI_GateMap_GateListAreaDetailButton, NGUI_ClickButton)
COMPONENT(Game_UI_GateMap_GateListAreaBar, Component,
          FIELDS(m_scrAreaName, m_scrAreaSprite, m_scrGateList, m_scrDetailButton, m_goNoneObj, m_scrMyFace))
COMPONENT(Game_UI_GateMap_GateListAreaBarList, UIListView)
COMPONENT(EnemyDetailMini, Component, FIELDS(m_sName, m_sTex), METHODS(OnSelect))
COMPONENT(Game_UI_GateMap_GateListAreaDetailEnemyList, UIListView)
COMPONENT(Game_UI_GateMap_GateListAreaDetailItemList, UIListView)
COMPONENT(Game_UI_GateMap_GateListAreaDetail, Component,
          FIELDS(m_scrAreaName, m_scrLvLabel, m_scrItemList, m_scrEnemyList, m_scrTween), METHODS(OnClicekedClose))
COMPONENT(Game_UI_GateMap_GateList, Component,
          FIELDS(m_scrTween, m_goRoot, m_scrAreaList, m_goDetailRoot, m_goDetailPrefab, m_goAcademyButton,
                 m_goItemDetailRoot))
COMPONENT(Game_UI_GateMap_GateListButton, NGUI_ClickButton, FIELDS(m_eButton))

namespace {

using eButton = Game_UI_GateMap_GateList::eButton;
// The front gate's bar is made apart from the unlock list, so it has no entry to take its name
// from and uses this text.
constexpr const char* kAcademyFront = "アカデミー正門前";

void PlaySound(eSoundID id) {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(id);
}

// Null both when the area table is absent and when it has no such row, so callers need only one
// test.
Ref<AreaInfo> AreaRow(int area) {
    return MasterData::AreaInfo ? MasterData::AreaInfo->Find(area) : nullptr;
}

std::string AreaName(int area) {
    const Ref<AreaInfo> row = AreaRow(area);
    const Ref<FieldName> name = row ? row->GetAreaName() : nullptr;
    return name ? std::string(name->strAreaName) : "";
}

// Without a game state the area counts as locked.
bool IsUnlocked(int area) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    return state && state->IsUnlockArea(area);
}

}  // namespace

// ---- Gates of an area

void Game_UI_GateMap_GateListGateBar::SetInfo(int iArea, int iStage, int iSpawnNo, const std::string& strGateName) {
    Game_UI_GateMap_GateButton_Base::SetInfo(iArea, iStage, iSpawnNo, strGateName);
    if (m_scrGateName) m_scrGateName->text = strGateName;
}

void Game_UI_GateMap_GateListGateBar::SetActiveQuestMark(bool bActive) {
    if (m_scrQuestMark) m_scrQuestMark->Object()->SetActive(bActive);
}

// The quest itself carries only its id, so category, group and character come from its master row.
// Without that row the mark stays as it was, which after AddBar means hidden.
void Game_UI_GateMap_GateListGateBar::SetQuestInfo(const Ref<QuestDetail>& quest) {
    const Ref<MasterQuestInfo> row = quest && MasterData::Quest ? MasterData::Quest->Find(quest->DF) : nullptr;
    if (!row || !m_scrQuestMark) return;
    m_scrQuestMark->SetCategory(row->CATEG, row->GROUP, row->CHARA);
    SetActiveQuestMark(true);
}

// Expects no null entry in quests, as each one is dereferenced; the panel's MakeObject removes
// them beforehand.
Handle<Game_UI_GateMap_GateListGateBar> Game_UI_GateMap_GateListGateBarList::AddBar(const GateInfo& gate,
                                                                                    const std::string& name, int index,
                                                                                    const GateListQuests& quests) {
    const Handle<Game_UI_GateMap_GateListGateBar> bar = GetObject();
    bar->SetInfo(gate.iArea, gate.iStage, gate.iSpawnNo, name);
    // The mark goes off before the quests are looked through, so a gate that no quest leads to
    // shows none.
    bar->SetActiveQuestMark(false);
    // Three digits with leading zeros keep the order of names equal to the order of indices: 2
    // gives "002" and 12 gives "012". The front gate's -1 gives "-01", whose sign comes before the
    // digits in ASCII.
    bar->Object()->SetName(fmt::format("{:03}", index));
    // With several quests for one gate, the last one shows.
    for (const Ref<QuestDetail>& quest : quests) {
        const Ref<MasterQuestInfo> row = MasterData::Quest ? MasterData::Quest->Find(quest->DF) : nullptr;
        if (row && row->DESTINATION == gate.iUnlockGateId) bar->SetQuestInfo(quest);
    }
    return bar;
}

// Rebuilds the bars of one area and returns how many were made; the area bar shows its "none"
// object when that is 0.
int Game_UI_GateMap_GateListGateBarList::MakeObject(int iArea, const GateListQuests& quests) {
    Clear();
    int count = 0;
    // Only area 1 has the academy's front gate, which comes first and counts as a gate even if
    // nothing in the unlock list belongs to the area.
    if (iArea == 1)
        if (const Ref<GateInfo> front = Game_MA_GateManager::GetAcademyFrontGateData()) {
            AddBar(*front, kAcademyFront, -1, quests);
            ++count;
        }
    if (const Ref<UnlockGateList> gates = Game_MA_GateManager::GetUnlockGateList(false))
        for (int i = 0; i < gates->LIST.Count(); ++i) {
            const Ref<UnlockGate>& gate = gates->LIST[i];
            const Ref<GateInfo> row = gate ? Game_MA_GateManager::GetGateData(gate->DF) : nullptr;
            // The unlock list covers all areas, so gates of other areas are passed over, as are
            // entries without a gate row.
            if (!row || row->iArea != iArea) continue;
            // The index is the place in the whole unlock list, not within the area. If entries 0,
            // 3 and 12 belong here, the bars are named 000, 003 and 012: gaps appear, but the
            // order holds.
            AddBar(*row, std::string(gate->NA), i, quests);
            ++count;
        }
    Reposition();
    return count;
}

// ---- Area bars

void Game_UI_GateMap_GateListAreaDetailButton::AwakeSub() {
    // Applies the stored state again on waking, so the result is the same whether SetInfo runs
    // before or after this.
    SetEnableTouch(m_bUnlock);
}

void Game_UI_GateMap_GateListAreaDetailButton::SetInfo(int iArea, bool bUnlock) {
    m_iArea = iArea;
    m_bUnlock = bUnlock;
    SetEnableTouch(bUnlock);
}

void Game_UI_GateMap_GateListAreaDetailButton::DecideButton() {
    NGUI_ClickButton::DecideButton();
    // The list is the parameter layout that the Detail case of ClickedButton reads: the area
    // first, then 1 for unlocked or 0 for locked. Area 4 unlocked is sent as {4, 1}.
    if (Game_UI_GateMap_GateList::IsExist())
        Game_UI_GateMap_GateList::Instance()->ClickedButton(eButton::Detail, List<int>{m_iArea, m_bUnlock ? 1 : 0});
}

void Game_UI_GateMap_GateListAreaBar::SetInfo(int iArea, const GateListQuests& quests) {
    m_iArea = iArea;
    const Ref<AreaInfo> row = AreaRow(iArea);
    // An unknown area leaves the bar's labels, gates and face untouched, as nothing below runs.
    if (!row) {
        Log::Warning("the gate list has no area {}", iArea);
        return;
    }
    if (m_scrAreaName) m_scrAreaName->text = AreaName(iArea);
    if (m_scrAreaSprite) m_scrAreaSprite->color = row->cMapListColor;
    const int count = m_scrGateList ? m_scrGateList->MakeObject(iArea, quests) : 0;
    const bool unlocked = IsUnlocked(iArea);
    if (m_goNoneObj) m_goNoneObj->SetActive(count < 1);
    // Replaces the name set above. A locked area still gets its bar, colour and gate list; only
    // its name is hidden and its detail button disabled.
    if (!unlocked && m_scrAreaName) m_scrAreaName->text = "???";
    if (m_scrDetailButton) m_scrDetailButton->SetInfo(iArea, unlocked);
    // The leader's face marks the one area the player was last in.
    const bool here = iArea == Game_MA_GateManager::s_iLatestAreaId;
    if (m_scrMyFace) {
        m_scrMyFace->Object()->SetActive(here);
        const Handle<GameStateManager> state = GameStateManager::Instance();
        const Ref<PartyCharaData> leader = state ? state->GetLeader() : nullptr;
        // The texture is requested only for the bar that shows it. Without a leader the face of
        // character 1 is used.
        if (here) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(leader ? leader->DF() : 1), m_scrMyFace, true);
    }
}

// Keeps the index and the cell width, so that ScrollToLookingBar can work from them alone. The
// bars are laid out before scrolling, since the scroll's bounds depend on where they lie.
void Game_UI_GateMap_GateListAreaBarList::RepositionLookingAt(int index) {
    m_iLookingBarIndex = index;
    Reposition();
    const Handle<Grid> grid = m_trRoot ? m_trRoot->GetInChildren<Grid>(Inactive::Include) : nullptr;
    // With no grid the width is 0, and the list then stays at its start whatever the index.
    m_fGridWidth = grid ? grid->cellSize.x : 0;
    ScrollToLookingBar();
}

void Game_UI_GateMap_GateListAreaBarList::ScrollToLookingBar() {
    if (!m_sScroll) return;
    // The move below is relative, so the scroll goes back to its start first; otherwise each call
    // would add to the last one's offset.
    m_sScroll->ResetPosition();
    // Content moves left to bring later bars into view: with cells 300 wide and index 2, it moves
    // by -600.
    m_sScroll->MoveRelative({-m_fGridWidth * static_cast<float>(m_iLookingBarIndex), 0});
    // Not past the list's end: the bars before it stay in view where all of them fit.
    m_sScroll->RestrictWithinBounds(true);
}

// ---- The detail panel

void Game_UI_GateMap_GateListAreaDetailEnemyList::LoadDefaultRow() {
    // A row template that is already set is kept; the default is loaded only when there is none.
    if (!m_goObjectPrefab) m_goObjectPrefab = Resources::LoadTemplate(EnemyDetailMini::sc_strPrefab);
}

void EnemyDetailMini::Init(int iDF, const std::string& strName, const std::string& strTexPath,
                           Callback<Handle<EnemyDetailMini>> onSelect) {
    m_iDF = iDF;
    if (m_sName) m_sName->text = strName;
    if (m_sTex) UIAssetBundleTexture::Regist(strTexPath, m_sTex, true);
    m_sSelectEvent = std::move(onSelect);
}

// Fills the panel and plays its opening tween. Ids without master data are skipped, so fewer rows
// than ids may appear. The item and enemy callbacks are passed to every row, while onEnd is kept
// until the panel is dismissed.
void Game_UI_GateMap_GateListAreaDetail::SetData(const std::string& strAreaName, int iLevel, const List<int>& items,
                                                 const List<int>& enemies, Callback<> onEnd,
                                                 Callback<Handle<ItemBar>> onItem,
                                                 Callback<Handle<EnemyDetailMini>> onEnemy) {
    m_acCallback = std::move(onEnd);
    if (m_scrAreaName) m_scrAreaName->text = strAreaName;
    if (m_scrLvLabel) m_scrLvLabel->text = std::to_string(iLevel);
    if (m_scrItemList) {
        m_scrItemList->Clear();
        for (const int id : items) {
            if (!MasterData::Item || !MasterData::Item->Load(id)) continue;
            m_scrItemList->GetObject()->Init(id, onItem);
        }
        m_scrItemList->Reposition();
    }
    if (m_scrEnemyList) {
        // Must come before the first GetObject, which needs a template to make rows from.
        m_scrEnemyList->LoadDefaultRow();
        m_scrEnemyList->Clear();
        for (const int id : enemies) {
            const Ref<EnemyInfo> enemy = MasterData::Enemy ? MasterData::Enemy->Find(id) : nullptr;
            if (!enemy) continue;
            m_scrEnemyList->GetObject()->Init(id, std::string(enemy->strName), enemy->GetTexPath(), onEnemy);
        }
        m_scrEnemyList->Reposition();
    }
    if (m_scrTween) m_scrTween->ResetTweenForward();
}

// Either way the end is OnEndDismiss: directly when immediate or without a tween, otherwise when
// the reversed tween finishes.
void Game_UI_GateMap_GateListAreaDetail::Close(bool bImmidiate) {
    if (bImmidiate || !m_scrTween) return OnEndDismiss();
    PlaySound(eSoundID::system_003);
    m_scrTween->SetOnFinish({this, &Game_UI_GateMap_GateListAreaDetail::OnEndDismiss});
    m_scrTween->ResetTweenReverse();
}

void Game_UI_GateMap_GateListAreaDetail::OnClicekedClose() {
    // Further taps while the closing tween runs are ignored, so the sound and the tween do not
    // start over.
    if (m_bClose) return;
    m_bClose = true;
    Close(false);
}

void Game_UI_GateMap_GateListAreaDetail::OnEndDismiss() {
    m_bClose = false;
    // The owner is told before the object is destroyed, so the panel still exists during the
    // callback.
    if (m_acCallback) m_acCallback();
    Destroy(Object());
}

// ---- The panel

List<int> Game_UI_GateMap_GateList::Areas() {
    List<int> areas = List<int>::Empty();
    if (!MasterData::GateInfo) return areas;
    for (const Ref<GateInfo>& row : MasterData::GateInfo->List)
        if (row && row->iArea > 0 && !row->bDebug && !areas.Contains(row->iArea)) areas.Add(row->iArea);
    return areas;
}

void Game_UI_GateMap_GateList::Open(Callback<> dCloseCB) {
    if (!m_goItemDetailRoot) m_goItemDetailRoot = Object();
    MakeObject();
    if (m_goRoot) m_goRoot->SetActive(true);
    if (m_scrTween) {
        // Close leaves OnEndDismiss on this same tween. It is taken off before playing forward, or
        // the end of the opening would dismiss the panel.
        m_scrTween->ResetOnFinish();
        m_scrTween->ResetTweenForward();
    }
    // Closing by button leaves the lock held, so that taps during the dismissal do nothing;
    // opening again is what frees it.
    ClearClickedButton();
    const Handle<System_MenuManager> menu = System_MenuManager::GetInst();
    // The academy button is hidden in the academy itself, and shown when there is no menu manager
    // to ask.
    if (m_goAcademyButton) m_goAcademyButton->SetActive(!menu || menu->GetNowMenu() != eSystemMenuKind::Academy);
    m_dCloseCB = std::move(dCloseCB);
}

// An open detail panel is closed along with the list and in the same manner. If the list is not
// open there is nothing to animate, so the dismissal, with its callback, runs at once.
void Game_UI_GateMap_GateList::Close(bool bImmidiate) {
    if (m_scrDetail) m_scrDetail->Close(bImmidiate);
    if (bImmidiate || !m_scrTween || !IsOpen()) return OnEndDismiss();
    m_scrTween->SetOnFinish({this, &Game_UI_GateMap_GateList::OnEndDismiss});
    m_scrTween->ResetTweenReverse();
}

void Game_UI_GateMap_GateList::OnEndDismiss() {
    if (m_dCloseCB) m_dCloseCB();
    m_scrDetail = nullptr;
    if (m_goRoot) m_goRoot->SetActive(false);
}

void Game_UI_GateMap_GateList::KillChild() {
    if (m_scrAreaList) m_scrAreaList->Reset();
}

// Each area gets the quests under way that lead to one of its gates; the list opens at the area of the first quest.
void Game_UI_GateMap_GateList::MakeObject() {
    if (!m_scrAreaList) return;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    GateListQuests ordered = state ? state->sQuestStatusList : GateListQuests::Empty();
    // Null entries go first, because the comparison below dereferences both of its arguments.
    ordered.RemoveAll([](const Ref<QuestDetail>& quest) { return !quest; });
    ordered.Sort([](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) { return QuestDetail::Compare(*a, *b) < 0; });
    std::map<int, GateListQuests> byArea;
    // The id of the first quest, in sorted order, that is under way and leads to a known gate; -1
    // means none yet.
    int priority = -1;
    for (const Ref<QuestDetail>& quest : ordered) {
        if (quest->STT != static_cast<int>(EQuestSTT::Ordering)) continue;
        const Ref<MasterQuestInfo> row = MasterData::Quest ? MasterData::Quest->Find(quest->DF) : nullptr;
        const Ref<GateInfo> gate = row && MasterData::GateInfo ? MasterData::GateInfo->Find(row->DESTINATION) : nullptr;
        if (!gate) continue;
        // Grouped under the area of the destination gate. An area that Areas leaves out gets no
        // bar, so its quests are not shown.
        byArea[gate->iArea].Add(quest);
        if (priority < 0) priority = quest->DF;
    }

    m_scrAreaList->Clear();
    // Starts from the previous index, so without a quest to point at, the list opens at the same
    // bar as last time.
    int looking = m_scrAreaList->LookingBarIndex();
    const List<int> areas = Areas();
    for (int i = 0; i < areas.Count(); ++i) {
        const int area = areas[i];
        // The lookup adds an empty list for an area without quests, and map references stay valid
        // as further areas are added.
        const GateListQuests& quests = byArea[area];
        // If the first quest leads to area 3 and Areas gives {2, 1, 3}, the list opens at index 2.
        if (quests.Find([priority](const Ref<QuestDetail>& quest) { return quest->DF == priority; })) looking = i;
        const Handle<Game_UI_GateMap_GateListAreaBar> bar = m_scrAreaList->GetObject();
        bar->SetInfo(area, quests);
        bar->Object()->SetName(fmt::format("area{:03}", area));
    }
    m_scrAreaList->RepositionLookingAt(looking);
}

// A button that the panel cannot carry out releases the lock again, so that the panel stays usable.
void Game_UI_GateMap_GateList::ClickedButton(eButton eKind, const List<int>& iParam) {
    // Takes one button at a time: until the lock is released, every further tap is dropped, so two
    // requests cannot overlap.
    if (m_eClickedButton != eButton::EnumMax) return;
    m_eClickedButton = eKind;
    const Handle<Game_UI_GateMap> map = Game_UI_GateMap::IsExist() ? Game_UI_GateMap::Instance() : nullptr;
    switch (eKind) {
        case eButton::Bar:
            // The parameters are area, stage and spawn number, in that order. The map takes over
            // from here, and the lock stays held.
            if (map && iParam.Count() >= 3)
                map->ClickedButton(Game_UI_GateMap::eButton::WarpPoint, iParam[0], iParam[1], iParam[2], "");
            return;
        case eButton::Close:
            Close(false);
            PlaySound(eSoundID::system_003);
            return;
        case eButton::Detail: {
            const int area = iParam.At(0);
            const Ref<AreaInfo> row = AreaRow(area);
            const Ref<AreaDetail> detail = MasterData::AreaDetail ? MasterData::AreaDetail->Find(area) : nullptr;
            // Breaking out instead of returning reaches the release at the end. A detail panel
            // that already exists is not replaced.
            if (!row || !detail || m_scrDetail || !m_goDetailPrefab) break;
            m_scrDetail =
                Util::InstantiateInChildren<Game_UI_GateMap_GateListAreaDetail>(m_goDetailPrefab, m_goDetailRoot);
            if (!m_scrDetail) break;
            m_scrDetail->SetData(iParam.At(1) == 1 ? AreaName(area) : "???", detail->iLevel, detail->iItemIDList,
                                 detail->iEnemyIDList, {this, &Game_UI_GateMap_GateList::OnEndDetail},
                                 {this, &Game_UI_GateMap_GateList::OnItemDetail},
                                 {this, &Game_UI_GateMap_GateList::OnEnemyDetail});
            PlaySound(eSoundID::system_005);
            return;
        }
        case eButton::Academy:
            // The academy is an ordinary warp point for the map; only its destination comes from
            // the gate manager instead of a bar.
            if (const Ref<GateInfo> academy = Game_MA_GateManager::GetAcademyGateData(); map && academy)
                map->ClickedButton(Game_UI_GateMap::eButton::WarpPoint, academy->iArea, academy->iStage,
                                   academy->iSpawnNo, "");
            return;
        default: break;
    }
    ClearClickedButton();
}

// ---- What an area's items and enemies are

Handle<ItemDetailWindow> Game_UI_GateMap_GateList::DetailWindow() {
    // Made at first use and then reused by both items and enemies; it is made again only if the
    // handle has become empty.
    if (!m_scrItemDetail)
        m_scrItemDetail = ItemDetailWindow::Create(m_goItemDetailRoot ? m_goItemDetailRoot : Object());
    return m_scrItemDetail;
}

void Game_UI_GateMap_GateList::OnItemDetail(Handle<ItemBar> sItem) {
    // The flag is set only once a reply arrives, so the check for a running request is what stops
    // a second tap in the meantime.
    if (m_bItemDetail || NetworkManager::IsExec() || !sItem) return;
    const int df = sItem->ItemDF();
    if (!MasterData::Item || !MasterData::Item->Load(df)) {
        Log::Error("Itemが存在しません\nDF : {}", df);
        return;
    }
    // A reply without the places where the item is found opens nothing, as a refusal does.
    const auto onReply = [this, df](Ref<FairyItemResponse> res) {
        if (res->ERR != 0 || !res->API) return;
        // Set only after the reply has passed the test, so a refused request leaves items and
        // enemies open to another tap.
        m_bItemDetail = true;
        DetailWindow()->InitHowto(df, res->API, {this, &Game_UI_GateMap_GateList::OnCloseItemDetail});
        PlaySound(eSoundID::system_000);
    };
    NetworkManager::FairyItem(df, {this, onReply});
}

// Enemy details come from master data alone, so the window opens at once without a request. The
// flag is shared with items, and either kind keeps the other from opening.
void Game_UI_GateMap_GateList::OnEnemyDetail(Handle<EnemyDetailMini> sDetail) {
    if (m_bItemDetail || !sDetail) return;
    const Ref<EnemyInfo> enemy = MasterData::Enemy ? MasterData::Enemy->Find(sDetail->DF()) : nullptr;
    if (!enemy) {
        Log::Error("Enemyが存在しません\nDF : {}", sDetail->DF());
        return;
    }
    m_bItemDetail = true;
    DetailWindow()->Init(enemy, {this, &Game_UI_GateMap_GateList::OnCloseEnemyDetail});
    PlaySound(eSoundID::system_000);
}

// Frees the flag so the next item or enemy can be opened; the inventory and numbers the window
// reports are not used.
void Game_UI_GateMap_GateList::OnCloseItemDetail(Ref<InventoryList>, int, int) {
    m_bItemDetail = false;
}

void Game_UI_GateMap_GateListButton::DecideButton() {
    NGUI_ClickButton::DecideButton();
    // Passes no parameters, which is enough for Close and Academy, as neither reads the list.
    if (Game_UI_GateMap_GateList::IsExist()) Game_UI_GateMap_GateList::Instance()->ClickedButton(m_eButton, nullptr);
}
