/*
 * Lists a character's episodes and marks them from the player's quest records. Init adds a row for
 * each entry whose quest is in the master table and plays the opening tween, while the rows get
 * their marks by comparing that table with sQuestStatusList. Closing takes two steps: OnClose
 * locks the buttons and runs the tween backwards, and its finish calls OnCloseEnd, which hides the
 * window.
 */
#include "game/quests/detail/quest_chara_window.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/net/schema/quest.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(QuestCharaListItem, Component, FIELDS(m_sTitle, m_sLV, m_goClearMark, m_goORderMark, m_goLockMark))
COMPONENT(QuestCharaWindow, UIListView, FIELDS(m_sAnim, m_txCharaPic, m_goNoneMark), METHODS(OnClose))

namespace {

Ref<MasterQuestInfo> QuestRow(int df) {
    return MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
}

}  // namespace

// An episode counts as cleared when every one of its quests has a record and each is cleared; with no quest rows at
// all that holds too, and such an episode also shows as not yet open.
QuestCharaListItem::Marks QuestCharaListItem::MarksOf(int charaId, int questNo) {
    const List<Ref<QuestDetail>>& played = GameStateManager::Instance()->sQuestStatusList;
    // Starts out cleared and loses that on the first quest that fails. With two quests, one
    // achieved and one without a record, the episode is neither cleared nor locked.
    Marks marks{.cleared = true};
    bool seen = false;
    for (const Ref<MasterQuestInfo>& row : MasterData::Quest->List()) {
        if (row->CATEG != EQuestCategory::Chara || row->CHARA != charaId || row->QUEST_NO != questNo) continue;
        const Ref<QuestDetail> record =
            played.Find([&](const Ref<QuestDetail>& quest) { return quest->DF == row->DF; });
        if (!record) {
            marks.cleared = false;
            continue;
        }
        seen = true;
        if (record->STT == static_cast<int>(EQuestSTT::Ordering)) marks.ordered = true;
        if (record->STT != static_cast<int>(EQuestSTT::Acheive)) marks.cleared = false;
    }
    // One record in whatever state is enough for the episode to count as open.
    marks.locked = !seen;
    return marks;
}

void QuestCharaListItem::Init(int charaId, const MasterChara::Qst& entry) {
    const Ref<MasterQuestInfo> quest = QuestRow(entry.QUEST_DF);
    m_sLV->text = std::to_string(entry.LV);
    m_sTitle->text = quest ? std::string(quest->NAME) : "";
    // An entry without a quest row is shown as locked and nothing else.
    const Marks marks = quest ? MarksOf(charaId, quest->QUEST_NO) : Marks{.locked = true};
    m_goClearMark->SetActive(marks.cleared);
    m_goORderMark->SetActive(marks.ordered);
    m_goLockMark->SetActive(marks.locked);
}

void QuestCharaWindow::Init(int charaId) {
    Object()->SetActive(true);
    UIAssetBundleTexture::Regist(UIDefine::GetCharaImagePath(charaId, EFeel::eDEFAULT), m_txCharaPic);
    Clear();
    if (const Ref<MasterChara> chara = MasterData::Chara ? MasterData::Chara->Load(charaId) : nullptr)
        for (const Ref<MasterChara::Qst>& entry : chara->QST)
            if (entry && QuestRow(entry->QUEST_DF)) GetObject()->Init(charaId, *entry);
    Reposition();
    if (Scroll()) Scroll()->ResetPosition();
    // Counts the rows really added, so entries dropped for lack of a quest row can also lead to
    // the empty mark.
    m_goNoneMark->SetActive(UseCount() == 0);
    // Drops a finish handler left by OnClose; otherwise the end of the opening tween would run
    // OnCloseEnd and hide the window.
    m_sAnim->ResetOnFinish();
    m_sAnim->ResetTweenForward();
    SystemSound::Play(SystemSound::kOpen);
}

void QuestCharaWindow::OnClose() {
    // Keeps a second press from restarting the closing tween.
    Util::SetEnableButton(Object(), false);
    m_sAnim->SetOnFinish({this, &QuestCharaWindow::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
}

void QuestCharaWindow::OnCloseEnd() {
    m_sAnim->ResetOnFinish();
    // Needed because the same object is shown again, and Init does not enable the buttons itself.
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
}
