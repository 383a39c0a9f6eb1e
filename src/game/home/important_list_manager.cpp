/*
 * Fills the currency window from the player's holdings and opens and closes it. Init rebuilds the
 * rows and hands over to Bringin, which plays the tween forward; OnClose plays it in reverse, and
 * OnCloseEnd hides the window when it has finished.
 */
#include "game/home/important_list_manager.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/master/master_wealth.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/net/schema/progress.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/ui_scroll_list_arrow.h"

COMPONENT(ImportantListItem, Component,
          FIELDS(m_txIcon, m_txFaceIcon, m_sName, m_sHaveNum, m_sDetail, m_goCallRoot, m_sFreeNum, m_sCompensationNum))
COMPONENT(ImportantListManager, UIListView, FIELDS(m_sAnim, m_sArrow), METHODS(OnClose))

void ImportantListItem::Init(EWealthKind kind) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<MasterWealth> master = MasterData::Wealth->Find(static_cast<int>(kind));
    const int held = state->GetWealth(kind);

    GameUtil::SetWealthIcon(master->DF, m_txIcon, m_txFaceIcon);
    m_sName->text = master->NAME;
    m_sHaveNum->text = Format::Number(held, "N0");

    const bool isCall = kind == EWealthKind::eCALL;
    m_goCallRoot->SetActive(isCall);
    if (isCall) {
        const int paid = state->GetWealthCompensation(master->DF);
        // The held amount includes the paid share: 1200 held with 200 paid shows 1000 free and 200
        // paid.
        m_sFreeNum->text = Format::Number(held - paid, "N0");
        m_sCompensationNum->text = Format::Number(paid, "N0");
    }
    m_sDetail->text = master->DESC;
    m_sDetail->Object()->SetActive(!isCall && !master->DESC.empty());

    // The grid orders its rows by name.
    Object()->SetName(fmt::format("{:08}", master->SORT));
}

void ImportantListManager::Init() {
    Object()->SetActive(true);
    Clear();
    // The master row is checked here because a row's Init uses it without a test.
    for (const auto& [kind, held] : GameStateManager::Instance()->WealthTable())
        if (held > 0 && MasterData::Wealth->Find(kind)) GetObject()->Init(static_cast<EWealthKind>(kind));
    // Rows are sorted once all have their names. The zeros in front make text order match number
    // order: 00000020 comes before 00000100, while "20" would come after "100".
    Reposition();
    m_sScroll->ResetPosition();
    m_sArrow->Reset();
    Bringin();
}

void ImportantListManager::Bringin() {
    Object()->SetActive(true);
    if (m_sAnim) {
        // OnClose leaves OnCloseEnd set on this tween. If it stayed, the end of the opening would
        // hide the window.
        m_sAnim->ResetOnFinish();
        m_sAnim->ResetTweenForward();
    }
    Util::SetEnableButton(Object(), true);
    SystemSound::Play(SystemSound::kOpen);
}

void ImportantListManager::OnClose() {
    // Buttons stay off while the window closes, so a second tap cannot start the closing again;
    // Bringin turns them back on.
    Util::SetEnableButton(Object(), false);
    SystemSound::Play(SystemSound::kClose);
    // With no tween there is no finish to wait for, so the window is hidden at once.
    if (!m_sAnim) return OnCloseEnd();
    m_sAnim->SetOnFinish({this, &ImportantListManager::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
}

void ImportantListManager::OnCloseEnd() {
    Object()->SetActive(false);
}
