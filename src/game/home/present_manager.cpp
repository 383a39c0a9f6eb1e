/*
 * Runs the present box from opening to closing. ShowPresents is the one way in for a list, both at
 * opening and after a successful receive: it removes null records, resets the selection, sorts and
 * builds the rows. The selection is held as present ids and not in the rows, so it survives
 * sorting and the reuse of rows. Receiving goes through Send, whose ids are kept until the reply
 * so that the result can be worded.
 */
#include "game/home/present_manager.h"

#include "engine/base/ordered_map.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/list_helper.h"
#include "game/core/util/util.h"
#include "game/home/present_list_item.h"
#include "game/messages/home/present_receive.h"
#include "game/net/api/network_manager.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(PresentManager, UIWrapListBase,
          FIELDS(m_asAnim, m_sSortName, m_sSelectToggle, m_sPresentNum, m_sReceiveButton),
          METHODS(OnClose, OnSortSwitch, OnAll, OnSelectReceive, OnSwitchSelect, OnReceive, OnCloseEnd))

namespace {

// REASON_UNKNOWN must stay in this map: CreateReceivedMessage falls back to it and then reads the
// text with at(), which throws for a missing key. A new reason needs an entry here, or it is
// counted under the fallback.
const std::map<int, const char*> PRESENT_REASON_MAP{
    {PresentManager::REASON_DIFF_PF, "プラットフォームが異なるもの"},
    {PresentManager::REASON_OVER_LIMIT, "所持上限を超過するもの"},
    {PresentManager::REASON_UNKNOWN, "その他の理由"},
};

bool IsPresentTutorial() {
    return TutorialManager::Instance()->GetNowTutorial() == eTutorial::Main14_Present;
}

// The wire allows nil wherever a record may stand.
void DropGaps(PresentList& presents) {
    // The outer list comes first because the loop dereferences its entries. Sorting and the rows
    // later use the records and their contents without null checks.
    presents.LIST = ListHelper::WithoutGaps(presents.LIST);
    for (const Ref<PresentInfo>& present : presents.LIST) {
        present->ITEM = ListHelper::WithoutGaps(present->ITEM);
        present->WTH = ListHelper::WithoutGaps(present->WTH);
        present->CHR = ListHelper::WithoutGaps(present->CHR);
    }
}

// The receive request leaves the notices to the window, so that they follow its result.
void ShowNotices() {
    GameStateManager::Instance()->DispAllNotice(true);
}

}  // namespace

void PresentManager::Init(Ref<ResponseDataCommon> common, Callback<int> onClose) {
    Object()->SetActive(true);
    m_sOnClose = std::move(onClose);
    m_bClosing = false;
    // Must be read before ShowPresents, which already sorts by it.
    m_bAscOrder = Preferences::GetInt(csSORT_KEY) > 0;
    ShowPresents(common->PNT);
    UIWidgetUpdateColor::Regist(m_sReceiveButton->Object());

    for (const Handle<AnimationController>& anim : m_asAnim) anim->PlayInAnimation();
    SystemSound::Play(SystemSound::kOpen);

    if (!IsPresentTutorial()) return;
    // GetOrAdd keeps a second opening during the tutorial from adding the component twice.
    if (const Handle<SceneObject> back = Util::FindOfName(Object(), "Back_Btn")) back->GetOrAdd<TutorialButton>();
}

// A reply without a list is shown as an empty box. The count is taken after the gaps are gone,
// because OnSwitchSelect compares it with the selection and onClose passes it on. The selection is
// cleared before the rows are built, since InitItem reads it.
void PresentManager::ShowPresents(const Ref<PresentList>& presents) {
    m_sList = presents ? presents : MakeRef<PresentList>();
    DropGaps(*m_sList);
    m_iItemNum = m_sList->LIST.Count();
    m_sPresentNum->text = std::to_string(m_iItemNum);
    ClearSelection();
    ShowSorted();
}

void PresentManager::OnSortSwitch() {
    m_bAscOrder = !m_bAscOrder;
    Preferences::SetInt(csSORT_KEY, m_bAscOrder ? 1 : 0);
    Preferences::Save();
    ShowSorted();
    SystemSound::Play(SystemSound::kPress);
}

// The server's dates are fixed-width and start with the year, so their texts sort as they do.
bool PresentManager::OnCustomSort(const PresentInfo& a, const PresentInfo& b) const {
    // Strict in both directions, as a sort requires: two presents with equal dates are not ordered
    // before each other. With newest first, a sent in 2025 and b in 2024 give true, so a leads.
    return m_bAscOrder ? b.SND < a.SND : a.SND < b.SND;
}

void PresentManager::ShowSorted() {
    m_sSortName->text = m_bAscOrder ? "新順" : "古順";
    m_sList->LIST.Sort([this](const Ref<PresentInfo>& a, const Ref<PresentInfo>& b) { return OnCustomSort(*a, *b); });
    CreateList();
}

void PresentManager::InitItem(int index, Handle<SceneObject> target) {
    const Handle<PresentListItem> row = target->Get<PresentListItem>();
    row->Init(m_sList->LIST[index]);
    // The mark comes from the id list, after Init has given the row its id. A row that showed
    // another present before thus gets the right mark. Index 7 is named "007" below.
    row->SetSelect(m_viSelect.Contains(row->ID()));
    target->SetName(fmt::format("{:03}", index));
}

void PresentManager::OnSwitchSelect(Handle<PresentListItem> row) {
    row->SetSelect(!row->Select());
    // Remove doubles as the test for presence: if it took nothing out, the id was not selected and
    // is added.
    if (!m_viSelect.Remove(row->ID())) m_viSelect.Add(row->ID());
    // Picking the last of 3 presents one by one therefore turns the toggle to "解除", and dropping
    // one of them turns it back. This relies on each present having its own id.
    m_bAllSelect = m_viSelect.Count() == m_iItemNum;
    ShowSelection();
    SystemSound::Play(SystemSound::kPress);
}

void PresentManager::OnAll() {
    m_bAllSelect = !m_bAllSelect;
    m_viSelect.Clear();
    if (m_bAllSelect)
        for (const Ref<PresentInfo>& present : m_sList->LIST) m_viSelect.Add(present->ID);
    ShowSelection();
    // Marks just the rows in use. The others get theirs from m_viSelect when InitItem fills them.
    for (const Handle<SceneObject>& object : m_vPrefabList)
        if (object->IsActive()) object->Get<PresentListItem>()->SetSelect(m_bAllSelect);
    SystemSound::Play(SystemSound::kPress);
}

void PresentManager::ClearSelection() {
    m_viSelect.Clear();
    m_bAllSelect = false;
    ShowSelection();
}

void PresentManager::ShowSelection() {
    m_sSelectToggle->text = m_bAllSelect ? "解除" : "一括";
    m_sReceiveButton->interactable = !m_viSelect.empty();
}

// Sends this row alone, whatever is selected.
void PresentManager::OnReceive(Handle<PresentListItem> row) {
    Send({row->ID()});
}

void PresentManager::OnSelectReceive() {
    StartRoutine(SelectReceive());
}

Routine PresentManager::SelectReceive() {
    const Handle<TutorialManager> tutorial = TutorialManager::Instance();
    if (!tutorial->GetFlag(eTutorial::Main14_Present)) co_await tutorial->SendTutorialFlag({eTutorial::Main14_Present});
    // The selection is read after the wait for the tutorial flag, so it is checked again here in
    // case it was emptied meanwhile.
    if (!m_viSelect.empty()) Send(m_viSelect);
}

// Takes the ids by value: moving them into m_viSend leaves the caller's m_viSelect as it was, so a
// refused request keeps the player's selection.
void PresentManager::Send(List<int64_t> ids) {
    m_viSend = std::move(ids);
    NetworkManager::PresentReceive(m_viSend, {this, &PresentManager::OnReceiveReceive});
    SystemSound::Play(SystemSound::kDecide);
}

void PresentManager::OnReceiveReceive(Ref<PresentReceiveResponse> res) {
    // On an error the list, the selection and m_viSend stay unchanged. The next Send replaces the
    // ids.
    if (res->ERR != 0) return ShowNotices();

    // Built before m_viSend is cleared, because its count is the number sent. A reply without an
    // API part counts as nothing kept back.
    const std::string message =
        CreateReceivedMessage(m_viSend.Count(), res->API ? res->API->PRD : List<Ref<PresentReceiveData>>());
    m_viSend.Clear();
    ShowPresents(res->PNT);

    const Handle<DialogCommon> dialog =
        DialogCommon::CreateOKDialog(message, Unowned([](EButtonKind) { ShowNotices(); }));
    if (IsPresentTutorial()) dialog->SetTutorial(EButtonKind::eDECIDE);
}

// An empty `kept` means full success. Otherwise the number received is the difference: 5 sent and
// 2 kept report 3 received and 2 left, while 2 sent and 2 kept leave the plain failure text. One
// line per reason follows in both cases.
std::string PresentManager::CreateReceivedMessage(int sent, const List<Ref<PresentReceiveData>>& kept) {
    if (kept.empty()) return sent >= 2 ? fmt::format("プレゼントを{}件受け取りました。", sent) : "受け取りました。";

    std::string message = "受け取れませんでした。\r\n";
    if (const int received = sent - kept.Count(); received >= 1) {
        message =
            fmt::format("プレゼントを{}件受け取りました。\r\n\r\n※受け取れなかったプレゼントが\r\n{} 件あります。\r\n",
                        received, kept.Count());
    }
    OrderedMap<int, int> counts;
    // A null entry or a reason without a text still counts, under REASON_UNKNOWN, so the lines add
    // up to kept.Count().
    for (const Ref<PresentReceiveData>& entry : kept)
        ++counts[entry && PRESENT_REASON_MAP.contains(entry->REASON) ? entry->REASON : REASON_UNKNOWN];
    for (const auto& [reason, count] : counts)
        message += fmt::format("\r\n{}：{}件", PRESENT_REASON_MAP.at(reason), count);
    return message;
}

void PresentManager::OnClose() {
    // Set before the animations start, as OnCloseEnd ignores reports that come without it. The
    // buttons are off until then, so nothing else can be pressed on the way out.
    m_bClosing = true;
    Util::SetEnableButton(Object(), false);
    for (const Handle<AnimationController>& anim : m_asAnim) {
        anim->SetOnEndMethod(Object(), "OnCloseEnd");
        anim->PlayOutAnimation();
    }
    SystemSound::Play(SystemSound::kClose);
}

// Every animation reports its end; the first closes the window.
void PresentManager::OnCloseEnd() {
    // With two animations, the first report finds true and resets it, and the second finds false
    // and returns. onClose therefore runs once per closing.
    if (!std::exchange(m_bClosing, false)) return;
    // The object is hidden and not destroyed, so its buttons must work again for the next Init.
    Util::SetEnableButton(Object(), true);
    m_sOnClose(m_iItemNum);
    Object()->SetActive(false);
}
