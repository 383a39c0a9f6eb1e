/*
 * Runs a ticker of the leading ordered quest and the current notices on two labels that take
 * turns, and the button that opens the ordered quests. A refresh stops the scroll, rebuilds
 * m_noticeInfoList and scrolls again from its first entry, unless the area is folded. The button
 * holds the player's movement, asks the server for the quests and opens their window; closing it
 * runs QuestCheck, which refreshes the surroundings and gives movement back. Before the
 * quest-clear tutorial flag is set a normal refresh does nothing, but the tutorial's own calls
 * still work.
 */
#include "game/quests/guide_top.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_quest.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/home/academy_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/quest.h"
#include "game/net/schema/session.h"
#include "game/quests/board/quest_order_list_window.h"
#include "game/quests/field/quest_status_object.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(GuideTop, Component,
          FIELDS(m_waitTime, m_width, m_notOrderMessage, m_guideObj, m_text1, m_text2, m_icon1, m_icon2, m_detailButton,
                 m_buttonSprite, m_buttonTween, m_TextArea, m_goFadeLeft, m_TextAreaSizeIcon, m_TextAreaSizeNotIcon,
                 m_forwardTextPosIcon, m_forwardTextPosNotIcon, m_backwardTextPos),
          METHODS(DetailButton, OnSwitchOpen))

namespace {

bool IsQuestClearDone() {
    return TutorialManager::Instance()->GetFlag(eTutorial::Main12_QuestClear);
}

Ref<NoticeInfo> OwnEntry(std::string text, std::string icon) {
    const auto info = MakeRef<NoticeInfo>();
    info->MSG = std::move(text);
    info->ICO = std::move(icon);
    return info;
}

}  // namespace

void GuideTop::OnStart() {
    m_bStarted = true;
    UpdateGuideTop();
    // UpdateGuideTop returns early in this case and leaves both parts as they were, so they are
    // hidden here.
    if (!IsQuestClearDone()) {
        m_guideObj->SetActive(false);
        m_detailButton->SetActive(false);
    }
}

void GuideTop::OnEnable() {
    // The first activation refreshes from OnStart, once every part has woken.
    if (m_bStarted) UpdateGuideTop();
}

// The order list stands under the shared windows' root, which outlives the scene.
void GuideTop::OnDestroy() {
    if (m_OrderWindow) Destroy(m_OrderWindow->Object());
}

// Rebuilds the list even while the area is folded; only the scroll is held back, and OnSwitchOpen
// starts it on the list as it then is.
void GuideTop::UpdateGuideTop() {
    if (!IsQuestClearDone()) return;
    m_guideObj->SetActive(true);
    m_detailButton->SetActive(true);
    StopScroll();
    m_noticeInfoList.Clear();
    SetUpQuestInfo();
    SetUpNoticeInfo();
    if (!m_TextAreaFoldFlag) StartScroll();
}

bool GuideTop::IsShown() const {
    return (m_guideObj && m_guideObj->IsActiveInHierarchy()) ||
           (m_detailButton && m_detailButton->IsActiveInHierarchy());
}

void GuideTop::UpdateGuideTopTutorial(bool sw) {
    m_guideObj->SetActive(sw);
}

// Works before the tutorial flag is set, and makes the given text the only entry. The next full
// UpdateGuideTop replaces it.
void GuideTop::UpdateGuideTopTutorial(EQuestGroup icon, std::string_view text) {
    m_guideObj->SetActive(true);
    m_detailButton->SetActive(false);
    StopScroll();
    m_noticeInfoList.Clear();
    SetUpQuestInfo(std::string(text), UIDefine::QuestCategoryName(icon));
    if (!m_TextAreaFoldFlag) StartScroll();
}

void GuideTop::SetUpQuestInfo(std::string text, std::string icon) {
    m_noticeInfoList.Add(OwnEntry(std::move(text), std::move(icon)));
}

void GuideTop::SetUpQuestInfo() {
    List<Ref<QuestDetail>> ordered = GameStateManager::Instance()->sQuestStatusList.FindAll(
        [](const Ref<QuestDetail>& quest) { return quest && quest->IsOrder(); });
    // Cleared first, so that with no ordered quest none is left over from the last refresh.
    m_orderQuest = nullptr;
    if (m_buttonSprite) m_buttonSprite->sprite = ordered.empty() ? s_buttonSpriteNormal : s_buttonSpriteOrder;
    if (m_buttonTween) {
        if (ordered.empty())
            m_buttonTween->Reset();
        else
            m_buttonTween->ResetTweenForward();
    }
    if (ordered.empty()) return SetUpQuestInfo(m_notOrderMessage, "");
    ordered.Sort([](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) { return QuestDetail::Compare(*a, *b) < 0; });
    // The quest that Compare puts first is the one the ticker tells of.
    m_orderQuest = ordered[0];
    const Ref<MasterQuestInfo> row = MasterData::Quest ? MasterData::Quest->Find(m_orderQuest->DF) : nullptr;
    // An entry is added even when the master row is missing, with an empty text. The list is thus
    // never empty when a refresh starts the scroll, which UpdateContents relies on.
    SetUpQuestInfo(row ? std::string(row->CONDITION) : "", row ? UIDefine::QuestCategoryName(row->GROUP) : "");
}

void GuideTop::SetUpNoticeInfo() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const DateTime now = state->sServerTime();
    for (const Ref<NoticeInfo>& notice : List<Ref<NoticeInfo>>(state->NoticeInfoList)) {
        if (!notice || notice->MSG.empty()) continue;
        const std::optional<DateTime> start = DateTime::Parse(notice->STRT), end = DateTime::Parse(notice->END);
        // The period counts only if both dates can be read, and both ends belong to it; with one
        // date missing or unreadable the notice is taken.
        if (start && end && (now < *start || now > *end)) continue;
        // A CNT of 3 lets a notice in while its count is 0 to 2. Below 1 there is no limit.
        if (notice->CNT >= 1 && state->GetCntNoticeInfo(notice->ID) >= notice->CNT) continue;
        m_noticeInfoList.Add(notice);
    }
    // The quest's entry is already in the list and is sorted along, so its place comes from
    // CompPRIO and not from having been added first.
    m_noticeInfoList.Sort(
        [](const Ref<NoticeInfo>& a, const Ref<NoticeInfo>& b) { return NoticeInfo::CompPRIO(a, b) < 0; });
}

// Stop a running scroll first: this only overwrites the handle, and two routines would both move
// the same labels.
void GuideTop::StartScroll() {
    m_scroll = StartRoutine(Scroll());
}

void GuideTop::StopScroll() {
    Component::StopRoutine(m_scroll);
    m_scroll = nullptr;
}

// Takes the label's position as its left edge: at x = -50 with a text 400 wide, the right edge is
// at 350.
float GuideTop::RightEdge(const Handle<Label>& label) {
    return label->Object()->LocalPosition().x + label->TextSize().x;
}

// The labels leapfrog. With an end position of x = 50 and a text 400 wide that starts there, the
// other label sets off once the right edge is below 350, after about 100 units or one second at
// kScrollSpeed. The text is done when that edge is below 50, after about 400 units or four
// seconds; its label then takes the next entry and waits at m_backwardTextPos.
Routine GuideTop::Scroll() {
    m_noticeInfoListIdx = -1;
    Ref<NoticeInfo> first = UpdateContents(m_text1, m_icon1, m_text1EndPos);
    Ref<NoticeInfo> second = UpdateContents(m_text2, m_icon2, m_text2EndPos);
    m_text1->Object()->SetLocalPosition(m_forwardTextPosIcon);
    m_text2->Object()->SetLocalPosition(m_backwardTextPos);
    m_text1->Object()->SetActive(true);
    m_icon1->Object()->SetActive(true);
    m_text2->Object()->SetActive(false);
    m_icon2->Object()->SetActive(false);
    // A restart finds the area as the last text left it; the fade of an area without the icon lies over the icon's
    // place, and would hide half of the first text's icon while it stands.
    ResizeTextArea(!m_icon1->sprite.empty());
    // A lone text narrower than m_width stands still, and is never counted as shown, since only
    // Finish counts. A lone text of 700 against a width of 618 does scroll, with both labels
    // carrying the same entry in turn.
    if (m_text1->TextSize().x < m_width && m_noticeInfoList.Count() == 1) {
        m_scroll = nullptr;
        co_return;
    }
    co_await WaitSeconds{m_waitTime};
    ResizeTextArea(!m_icon1->sprite.empty());
    while (true) {
        // Only an active label moves; the other stays parked until the one in front is close
        // enough to its end.
        if (m_text1->Object()->IsActive()) Move(m_text1);
        if (m_text2->Object()->IsActive()) Move(m_text2);
        // These tests also read a parked label, so m_backwardTextPos has to lie far enough right
        // that a parked text's right edge is within neither limit.
        if (RightEdge(m_text2) < m_text2EndPos.x + kFollowGap) m_text1->Object()->SetActive(true);
        if (RightEdge(m_text1) < m_text1EndPos.x + kFollowGap) m_text2->Object()->SetActive(true);
        if (RightEdge(m_text1) < m_text1EndPos.x) {
            // Must come before UpdateContents, which puts the next entry into this label: Finish
            // counts the entry that has just gone by and may take it out of the list.
            Finish(m_text1, m_icon1, first);
            first = UpdateContents(m_text1, m_icon1, m_text1EndPos);
            // The icon changes only now, when the other text becomes the front one, and the clip
            // area is fitted to that icon at the same time.
            m_icon2->Object()->SetActive(true);
            ResizeTextArea(!m_icon2->sprite.empty());
        }
        if (RightEdge(m_text2) < m_text2EndPos.x) {
            Finish(m_text2, m_icon2, second);
            second = UpdateContents(m_text2, m_icon2, m_text2EndPos);
            m_icon1->Object()->SetActive(true);
            ResizeTextArea(!m_icon1->sprite.empty());
        }
        co_await NextFrame{};
    }
}

void GuideTop::Move(Handle<Label> label) {
    const Vec3 at = label->Object()->LocalPosition();
    // Scaled by the frame time, so the speed does not hang on the frame rate: 100 a second is 5
    // units in a frame of 0.05 s.
    label->Object()->SetLocalPosition(at - Vec3{kScrollSpeed * Time::Delta(), 0, 0});
}

Ref<NoticeInfo> GuideTop::UpdateContents(Handle<Label> label, Handle<Sprite> icon, Vec3& endPos) {
    // Starts from -1, so the first call takes entry 0, and wraps after the last: with three
    // entries, 2 is followed by 0. The list must hold at least one entry, or the remainder divides
    // by zero.
    m_noticeInfoListIdx = (m_noticeInfoListIdx + 1) % m_noticeInfoList.Count();
    const Ref<NoticeInfo> info = m_noticeInfoList[m_noticeInfoListIdx];
    SetDispContents(label, icon, info);
    AdjustEndPos(icon, endPos);
    return info;
}

void GuideTop::SetDispContents(Handle<Label> label, Handle<Sprite> icon, const Ref<NoticeInfo>& info) {
    label->text = info->MSG;
    icon->sprite = info->ICO;
}

void GuideTop::AdjustEndPos(Handle<Sprite> icon, Vec3& endPos) {
    // The end position is where the text area begins for this entry, which depends on whether an
    // icon stands before the text.
    endPos = icon->sprite.empty() ? m_forwardTextPosNotIcon : m_forwardTextPosIcon;
}

// Counts a showing only when the text has passed completely, so one that a refresh or a fold cuts
// short does not use up the notice's limit.
void GuideTop::Finish(Handle<Label> label, Handle<Sprite> icon, Ref<NoticeInfo> info) {
    label->Object()->SetActive(false);
    label->Object()->SetLocalPosition(m_backwardTextPos);
    icon->Object()->SetActive(false);
    GameStateManager::Instance()->PlusCntNoticeInfo(info->ID);
    CheckDispCount(info);
}

void GuideTop::CheckDispCount(Ref<NoticeInfo> info) {
    // With a CNT of 3 the notice leaves the list after the pass that brings its count to 3. A CNT
    // of 0 keeps it for good.
    if (info->CNT == 0 || GameStateManager::Instance()->GetCntNoticeInfo(info->ID) < info->CNT) return;
    // A removal moves the later entries up by one, so a running index at or past that place steps
    // back with them. At index 2, with entry 1 removed, it becomes 1, and the next call still gets
    // the entry that was at 3.
    const int index = m_noticeInfoList.IndexOf(info);
    if (index >= 0) m_noticeInfoList.RemoveAt(index);
    if (m_noticeInfoListIdx >= index) --m_noticeInfoListIdx;
}

// The region holds its centre in x and its width in z. For x = 20, z = 600 and a fade 40 wide, the
// left end is -280 and the fade's centre goes to -264, so its own left edge is at -284,
// kFadeOverhang past the end.
void GuideTop::ResizeTextArea(bool isIcon) {
    const Vec4 region = isIcon ? m_TextAreaSizeIcon : m_TextAreaSizeNotIcon;
    if (m_TextArea) m_TextArea->SetClipRegion(region);
    // The left fade follows the area's left end, which the icon moves, and reaches as far past it as the right one
    // does past the right end.
    if (const Handle<Sprite> fade = m_goFadeLeft ? m_goFadeLeft->Get<Sprite>() : nullptr)
        m_goFadeLeft->SetLocalPosition({region.x - region.z / 2 + fade->Size().x / 2 - kFadeOverhang, region.y, 0});
}

void GuideTop::OnSwitchOpen() {
    SystemSound::Play(SystemSound::kSwitch);
    m_TextAreaFoldFlag = !m_TextAreaFoldFlag;
    StopScroll();
    // Opening starts again from the first entry and its waiting time, not from where the fold
    // stopped it.
    if (!m_TextAreaFoldFlag) StartScroll();
}

void GuideTop::DetailButton() {
    SystemSound::Play(SystemSound::kPress);
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (field) {
        const Handle<Game_UI_GateMap> gateMap = SceneObject::FindFirst<Game_UI_GateMap>();
        // With the player present and IsBattleOK false, the press is ignored unless the gate map
        // is open.
        if (Game_Chara_MA_Player::GetInst() && !field->IsBattleOK(false) && !(gateMap && gateMap->IsOpen())) return;
        // Held from here until QuestCheck ends, or until the reply brings an error.
        field->SetMoveOKFlag(false);
    }
    NetworkManager::QuestSummary({this,
                                  [this](Ref<QuestSummaryResponse> res) {
                                      if (res->ERR != 0) {
                                          // No window opens after an error, so OnClose will not
                                          // run and movement has to be given back here.
                                          if (const Handle<Game_Manager> field = Game_Manager::GetInst())
                                              field->SetMoveOKFlag(true);
                                          return;
                                      }
                                      // A window that is still there is used again and only filled
                                      // anew.
                                      if (!m_OrderWindow)
                                          m_OrderWindow = Util::InstantiateInChildren<QuestOrderListWindow>(
                                              Resources::LoadTemplate("UI/UI_Quest/UI_QuestRunning_Wid"),
                                              Game_UI_Common::Instance()->m_trCancelEnableRoot);
                                      // A reply without a list has no quest under way.
                                      List<Ref<QuestDetail>> list = res->API ? res->API->LIST : nullptr;
                                      // Init gets an empty list in place of a null one, so the
                                      // window still opens.
                                      if (list.IsNull()) list = List<Ref<QuestDetail>>::Empty();
                                      m_OrderWindow->Init(List<Ref<QuestDetail>>(list), {this, &GuideTop::OnClose},
                                                          false, true);
                                  }},
                                 true, true);
}

void GuideTop::OnClose(List<Ref<QuestDetail>> update) {
    if (m_OrderWindow) Destroy(m_OrderWindow->Object());
    // Emptied so that the next press builds a new window.
    m_OrderWindow = nullptr;
    StartRoutine(QuestCheck(std::move(update)));
}

// True if at least one changed quest matters to the spawners. The four types tested below matter
// only in an area their row names; the other types matter in every area. A quest without a master
// row is passed over.
bool GuideTop::IsNeedSpawnerUpdate(const List<Ref<QuestDetail>>& update, int areaId) {
    return update.Exists([areaId](const Ref<QuestDetail>& quest) {
        const Ref<MasterQuestInfo> row = quest && MasterData::Quest ? MasterData::Quest->Find(quest->DF) : nullptr;
        if (!row) return false;
        const bool talk = row->TYPE == EQuestType::Place || row->TYPE == EQuestType::TalkItem ||
                          row->TYPE == EQuestType::Talk || row->TYPE == EQuestType::TalkDelivery;
        return !talk || row->IsArea(areaId);
    });
}

// On a map area it refreshes spawners and quest objects, each only if needed; in a place that is
// neither map area nor field it updates the academy's characters if some quest changed. All paths
// then go on to the movement flag and the gate map.
Routine GuideTop::QuestCheck(List<Ref<QuestDetail>> update) {
    if (System_MenuManager::IsMapArea()) {
        // Both needs are settled before the request, since they also decide whether a request is
        // made at all.
        const bool spawners = IsNeedSpawnerUpdate(update, Game_Manager::AreaID());
        const bool objects = QuestStatusObjectManager::IsExistUpdate(GameStateManager::Instance()->sQuestStatusList);
        if (spawners || objects) {
            // Shared by the callback and the wait, so it lives as long as either holds it. The
            // reply's content is not looked at: an error ends the wait as well.
            const auto waiting = MakeRef<bool>(true);
            NetworkManager::QuestSummary(Unowned([waiting](Ref<QuestSummaryResponse>) { *waiting = false; }), true,
                                         false);
            co_await WaitUntil{[waiting] { return !*waiting; }};
            const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst();
            // Runs on the menu manager, not on this panel, and is finished before the quest
            // objects start. The argument is false when their update is still to come.
            if (spawners && spawner)
                co_await System_MenuManager::GetInst()->StartRoutine(spawner->UpdateSpawener(!objects));
            if (objects) {
                // Reads the quest states afresh at this point, after the reply, and lifts the
                // curtain at the end. Waiting for it keeps movement held until the scene can be
                // seen again.
                QuestStatusObjectManager::UpdateAll(true);
                co_await WaitUntil{[] { return QuestStatusObjectManager::IsEndUpdate(); }};
            }
        }
    } else if (!System_MenuManager::IsField() && !update.empty()) {
        if (const Handle<Academy_Manager> academy = Academy_Manager::GetInst()) academy->UpdateNPC();
    }
    // Movement comes back in a town too, where the check itself has nothing to refresh.
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(true);
    // Told last, after the refresh, and only while it is open.
    if (const Handle<Game_UI_GateMap> gateMap = SceneObject::FindFirst<Game_UI_GateMap>(); gateMap && gateMap->IsOpen())
        gateMap->OnQuestClose(update);
}
