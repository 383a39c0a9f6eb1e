/*
 * Fills one board from a kind, a cycle and a filter. RankingBoard::Init stores the choice and
 * starts Fetch, which takes the list from RankingResponseManager or sends a request and waits
 * frame by frame for the reply. Show then hands the list to RankingBarWrapList, whose InitItem
 * fills a RankingBar for an index, and hands the own row to RankingMyStatus. The board's members
 * hold the current choice while a routine holds copies of the one it began with, and comparing the
 * two decides whether a finished fetch may still draw.
 */
#include "game/social/ranking_board.h"

#include <fmt/format.h>

#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/net/api/network_manager.h"
#include "game/social/ranking_response_manager.h"
#include "game/social/ranking_ui_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(RankingFilterTab, TabItemBase, FIELDS(m_eKind))
COMPONENT(RankingMyStatus, Component, FIELDS(m_scrRankLabel, m_scrScoreLabel, m_scrScoreIcon))
COMPONENT(RankingBar, Component,
          FIELDS(m_goMyBase, m_goOtherBase, m_scrDegreeName, m_scrLabelAry, m_scrTextureAry, m_scrRankSprite),
          METHODS(OnDetailButton))
COMPONENT(RankingBarWrapList, UIWrapListBase)
COMPONENT(RankingBoard, Component, FIELDS(m_scrTabList, m_scrBarList, m_scrStatus), METHODS(OnChangeTab))

using Ranking::eRankingFilter;
using Ranking::eRankingType;

namespace {

// Face 0002 stands in for a leader whose picture the asset lists lack.
constexpr int kDefaultFace = 2;

std::string ScoreIcon(eRankingType type) {
    return UIDefine::GetRankingScoreTexPath(static_cast<int>(type), 0);
}

}  // namespace

// Callers pass their own component as the fallback, so a routine has a host even in a scene
// without the manager.
Handle<Component> RankingRoutineHost(Handle<Component> fallback) {
    if (const Handle<System_MenuManager> manager = System_MenuManager::GetInst()) return manager;
    return fallback;
}

// The same path serves both lookups: it is tried as a bundle asset first and read as a built-in
// resource only when the bundles don't have it.
void ShowRankingScoreIcon(Handle<Picture> icon, const std::string& path) {
    if (AssetBundleManager::IsExistAsset(path))
        UIAssetBundleTexture::Regist(path, icon);
    else
        icon->texture = Resources::Load<Texture>(path);
}

// --- Own status

void RankingMyStatus::Init(int iRank, int64_t lScore, const std::string& strIconPath) {
    m_scrRankLabel->text = UIDefine::GetRankingRankString(iRank);
    m_scrScoreLabel->text = UIDefine::GetRankingScoreString(lScore);
    ShowRankingScoreIcon(m_scrScoreIcon, strIconPath);
}

// The fields are emptied, not hidden, so a later Init only has to write the three of them again.
void RankingMyStatus::Clear() {
    m_scrRankLabel->text.clear();
    m_scrScoreLabel->text.clear();
    m_scrScoreIcon->texture = nullptr;
}

// --- Row

void RankingBar::Init(const Ref<RankingUserData>& clsData, const std::string& strScoreIconPath) {
    // The return stands before the first read of clsData, which the rest of the method uses
    // without another test.
    if (!clsData) {
        for (const Handle<Label>& label : m_scrLabelAry) label->text.clear();
        for (const Handle<Picture>& picture : m_scrTextureAry) picture->texture = nullptr;
        return;
    }
    // Kept for OnDetailButton, which gets no argument and must know whose row was pressed.
    m_lUserId = clsData->ID;
    const bool mine = clsData->ID == GameStateManager::Instance()->iUserID;
    // Both bases are set on each call, so a bar that showed the player's own row looks right again
    // when it is given someone else's.
    m_goMyBase->SetActive(mine);
    m_goOtherBase->SetActive(!mine);

    SetLabelText(eLabel::PlayerName, clsData->NA);
    SetLabelText(eLabel::Score, UIDefine::GetRankingScoreString(clsData->SCORE));
    SetLabelText(eLabel::RankingNum, UIDefine::GetRankingRankString(clsData->RANK));
    // With bAsset true the face is looked for in the bundles only: first the leader's, then the
    // default one, and with neither the picture is emptied.
    SetTexturePath(eTexture::Leader, UIDefine::GetFaceIconPath(clsData->CH, mine), true,
                   UIDefine::GetFaceIconPath(kDefaultFace, true));
    // The score icon takes the other path, through ShowRankingScoreIcon, which has its own
    // fallback; so no default is given.
    SetTexturePath(eTexture::Score, strScoreIconPath, false, "");

    // Ranks 1 to 3 have a medal: rank 2 shows "icon_rank_02", while rank 4, or a rank of 0, hides
    // the sprite. The range test also keeps the name from being built for a picture outside that
    // set.
    const bool medal = clsData->RANK >= 1 && clsData->RANK <= sr_iRankIconNum;
    m_scrRankSprite->Object()->SetActive(medal);
    if (medal) m_scrRankSprite->sprite = fmt::format("icon_rank_{:02}", clsData->RANK);

    // The title's name stands in for its plate; a title that the master lacks leaves it empty.
    const Ref<MasterDegreeInfo> degree =
        MasterData::Degree ? MasterData::Degree->Find(clsData->TTL_DF, clsData->TTL_ST) : nullptr;
    m_scrDegreeName->text = degree ? std::string(degree->NAME) : "";

    // A row without a title is one line, its name in the middle of the row; with one, the name stands over it.
    const int name = static_cast<int>(eLabel::PlayerName);
    if (m_scrLabelAry.HasIndex(name) && m_scrLabelAry[name]) {
        const Handle<SceneObject> label = m_scrLabelAry[name]->Object();
        Vec3 at = label->LocalPosition();
        // The height is read once, before this method first moves the label. Read again later, it
        // could pick up the 0 of a row without a title. With a layout height of 14, a row without
        // a title goes to 0 and the next one with a title returns to 14.
        if (!m_nameHeight) m_nameHeight = at.y;
        // This reads the title text, so m_scrDegreeName must be set before this step.
        at.y = m_scrDegreeName->text.empty() ? 0 : *m_nameHeight;
        label->SetLocalPosition(at);
    }
}

// The enum value is the position in m_scrLabelAry: 0 the name, 1 the score, 2 the rank. A layout
// whose list is shorter, or has an empty slot, just goes without that label.
void RankingBar::SetLabelText(eLabel eKind, const std::string& strText) {
    const int index = static_cast<int>(eKind);
    if (index < 0 || !m_scrLabelAry.HasIndex(index) || !m_scrLabelAry[index]) return;
    m_scrLabelAry[index]->text = strText;
}

void RankingBar::SetTexturePath(eTexture eKind, const std::string& strPath, bool bAsset,
                                const std::string& strDefault) {
    const int index = static_cast<int>(eKind);
    if (index < 0 || !m_scrTextureAry.HasIndex(index) || !m_scrTextureAry[index]) return;
    const Handle<Picture> picture = m_scrTextureAry[index];
    if (!strPath.empty()) {
        if (!bAsset) {
            ShowRankingScoreIcon(picture, strPath);
            return;
        }
        if (AssetBundleManager::IsExistAsset(strPath)) {
            UIAssetBundleTexture::Regist(strPath, picture, true);
            return;
        }
        if (!strDefault.empty() && AssetBundleManager::IsExistAsset(strDefault)) {
            UIAssetBundleTexture::Regist(strDefault, picture, true);
            return;
        }
    }
    // Reached for an empty path, and for an asset path when neither it nor the default is in the
    // bundles. Emptying the picture keeps a former row's face from staying on a reused bar.
    picture->texture = nullptr;
}

// Does nothing when no rankings screen exists. The id is the one from the last Init that had data.
void RankingBar::OnDetailButton() {
    if (const Handle<RankingUIManager> screen = RankingUIManager::Instance()) screen->ShowPlayerDetail(m_lUserId);
}

// --- Rows

void RankingBarWrapList::OnWake() {
    if (m_goPrefab) m_goPrefab->SetActive(false);
}

// InitItem reads the list and the info by index, so both, and the count, must be in place before
// CreateList. The object is switched on first because the board keeps it hidden until there is
// something to show.
void RankingBarWrapList::Init(const List<Ref<RankingUserData>>& clsRankingAry, const Ref<RankingMngInfo>& clsInfo) {
    Object()->SetActive(true);
    m_clsRankingInfo = clsInfo;
    // A null list becomes an empty one, so Count gives 0 and the members can be used without a
    // null test.
    m_clsRankingList = clsRankingAry.IsNull() ? List<Ref<RankingUserData>>::Empty() : clsRankingAry;
    m_iItemNum = m_clsRankingList.Count();
    CreateList();
}

void RankingBarWrapList::InitItem(int index, Handle<SceneObject> target) {
    if (const Handle<RankingBar> bar = target->Get<RankingBar>())
        bar->Init(m_clsRankingList.At(index),
                  ScoreIcon(m_clsRankingInfo ? m_clsRankingInfo->TYPE : eRankingType::None));
    // The name carries the index in three digits, so index 7 becomes "007".
    target->SetName(fmt::format("{:03}", index));
}

// --- Board

void RankingBoard::OnWake() {
    // The list stays hidden until Show calls its Init, which switches it on.
    m_scrBarList->Object()->SetActive(false);
    m_scrStatus->Clear();
}

// The choice is stored before the routine starts, since Fetch compares its copies with these
// members at the end. With no kind, or a cycle of 0 or less, no routine starts and acCallBack is
// not called.
void RankingBoard::Init(eRankingType eRanking, int iCycle, Callback<> acCallBack) {
    m_eRanking = eRanking;
    m_iCycle = iCycle;
    m_acCallBack = std::move(acCallBack);
    // The tabs are asked only while no filter is known; later calls keep the one that OnChangeTab
    // set. If no tab is on either, the filter stays None and Fetch takes the top list.
    if (m_eFilter == eRankingFilter::None) UpdateFilter();
    if (eRanking == eRankingType::None || iCycle <= 0) return;
    RankingRoutineHost(this)->StartRoutine(Fetch(eRanking, iCycle, m_eFilter));
}

void RankingBoard::UpdateFilter() {
    const Handle<Toggle> active = Toggle::ActiveInGroup(RankingFilterTab::sr_iGroup);
    if (!active) return;
    if (const Handle<RankingFilterTab> tab = active->Get<RankingFilterTab>()) m_eFilter = tab->Kind();
}

// The arguments are copies, so they keep the choice this routine began with while the members may
// move on to another.
Routine RankingBoard::Fetch(eRankingType eRanking, int iCycle, eRankingFilter eFilter) {
    const Handle<RankingResponseManager> store = RankingResponseManager::Instance();
    // Shared by the routine and the reply's lambda, each with its own reference, so it lives as
    // long as either needs it.
    const auto fetched = MakeRef<RankingFetch<RankingDataBase>>();
    if (eFilter == eRankingFilter::Friend) {
        if (store) fetched->data = store->GetRankingFriend(eRanking, iCycle);
        if (!fetched->data) {
            // Set before the request goes out: if the reply came within the call itself, setting
            // it afterwards would undo the reply's false and the loop below would never end.
            fetched->waiting = true;
            NetworkManager::RankingFriendShow(iCycle, eRanking,
                                              {this,
                                               [fetched](Ref<RankingFriendShowResponse> res) {
                                                   // Cleared before the error test, so a failed reply
                                                   // ends the wait too; data then stays null and Show
                                                   // draws an empty board.
                                                   fetched->waiting = false;
                                                   if (res->ERR != 0 || !res->API) return;
                                                   // The store is looked up again when the reply comes,
                                                   // as it may have gone since the request was sent.
                                                   if (const auto kept = RankingResponseManager::Instance())
                                                       kept->SetRankingFriend(res->API);
                                                   fetched->data = res->API;
                                               }},
                                              true, true);
        }
    } else {
        if (store) fetched->data = store->GetRankingTop(eRanking, iCycle);
        if (!fetched->data) {
            fetched->waiting = true;
            NetworkManager::RankingTopShow(iCycle, eRanking,
                                           {this,
                                            [fetched](Ref<RankingTopShowResponse> res) {
                                                fetched->waiting = false;
                                                if (res->ERR != 0 || !res->API) return;
                                                if (const auto kept = RankingResponseManager::Instance())
                                                    kept->SetRankingTop(res->API);
                                                fetched->data = res->API;
                                            }},
                                           true, true);
        }
    }
    while (fetched->waiting) co_await NextFrame{};
    // A list that another choice has overtaken would overwrite the newer one.
    if (eRanking != m_eRanking || iCycle != m_iCycle || eFilter != m_eFilter) co_return;
    // Only a list that still matches the current choice gets here. An overtaken one is not drawn,
    // but its reply has already gone into the store, so choosing it again needs no request.
    Show(fetched->data, eRanking);
}

// A failed list still calls back, so that the screen takes buttons again; it shows an empty board.
void RankingBoard::Show(const Ref<RankingDataBase>& data, eRankingType eRanking) {
    // Set before the callback, so that GetInfo() already answers for the new list when the
    // callback asks.
    m_clsRankingInfo = data ? data->INFO : nullptr;
    m_acCallBack();
    m_scrBarList->Init(data ? data->LIST : List<Ref<RankingUserData>>(), m_clsRankingInfo);
    // The server's list may lack an own row; the status is then emptied so the previous list's
    // rank doesn't stay.
    if (data && data->SELF)
        m_scrStatus->Init(data->SELF->RANK, data->SELF->SCORE, ScoreIcon(eRanking));
    else
        m_scrStatus->Clear();
}

void RankingBoard::OnChangeTab(eRankingFilter eFilter) {
    if (eFilter == m_eFilter) return;
    // Must precede Init, which passes m_eFilter on to Fetch and looks at the tabs only when it is
    // None.
    m_eFilter = eFilter;
    Init(m_eRanking, m_iCycle, nullptr);
    SystemSound::Play(SystemSound::kSwitch);
}
