/*
 * Takes a powder from a button press to the server and shows the time left. A press passes
 * OnClickedButton's checks, a yes in the dialog starts UseFairyPowder, and its result goes to the
 * field's Game_Manager. OnUpdate reads the state back from there when s_bUpdateFairy is raised,
 * then counts down against the server's time. m_clsCoroutine is set while a use is under way and
 * blocks a second one.
 */
#include "game/field/population/fairy_powder.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/messages/explore/field_use.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/quests/guide_manager.h"
#include "game/ui/dialog_common.h"

COMPONENT(FairyPowder, Component, FIELDS(m_scrFairyButton, m_goActiveObjList, m_scrEndTimeLabelList),
          METHODS(OnClickedButton))

namespace {

constexpr int kSecondsPerMinute = 60;

void Message(const char* text) {
    DialogCommon::CreateDialog(text, nullptr);
}

}  // namespace

std::string FairyPowder::TimeText(int totalSeconds) {
    const int seconds = std::max(0, totalSeconds);
    // 3727 seconds are 62 minutes and 7 seconds, shown as "02:07". A time already past shows
    // "00:00".
    return fmt::format("{:02}:{:02}", seconds / kSecondsPerMinute % kSecondsPerMinute, seconds % kSecondsPerMinute);
}

Ref<InventoryInfo> FairyPowder::ChoosePowder() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr;
    if (!inventory) return nullptr;
    List<Ref<InventoryInfo>> powders = inventory->FindRck(kPowder);
    // Of a locked powder with QTY 3 and unlocked ones with 9 and 5, the 5 is taken. Equal ones
    // keep their order in the inventory.
    std::stable_sort(powders.begin(), powders.end(), [](const Ref<InventoryInfo>& a, const Ref<InventoryInfo>& b) {
        if ((a->HLD != 0) != (b->HLD != 0)) return a->HLD == 0;
        return a->QTY < b->QTY;
    });
    return powders.empty() ? nullptr : powders[0];
}

void FairyPowder::SetActiveFairyObj(bool bActive) {
    for (const Handle<SceneObject>& object : m_goActiveObjList)
        if (object) object->SetActive(bActive);
}

void FairyPowder::SetEndTimeLabel(const std::string& strText) {
    for (const Handle<Label>& label : m_scrEndTimeLabelList)
        if (label) label->text = strText;
}

void FairyPowder::OnUpdate() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    // The flag stays raised until a field exists to answer it, so the request is not lost.
    if (s_bUpdateFairy && field) {
        m_bUseFairy = field->IsFairyPowder();
        SetActiveFairyObj(m_bUseFairy);
        m_clsEndTime = field->EndTime_FairyP();
        s_bUpdateFairy = false;
    }
    if (!m_bUseFairy) return;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (!state) return;
    const int remaining = static_cast<int>((m_clsEndTime - state->sServerTime()).TotalSeconds());
    // The labels are rewritten only when the whole second changes. That frame returns early, and
    // the check for the end runs on the next frame within the same second.
    if (remaining != m_iTotalSeconds_Log) {
        m_iTotalSeconds_Log = remaining;
        SetEndTimeLabel(TimeText(remaining));
        return;
    }
    // The countdown alone does not end the display: while the field still reports a powder, the
    // markers stay and the time stands at "00:00".
    if (remaining < 1 && (!field || !field->IsFairyPowder())) {
        m_bUseFairy = false;
        SetActiveFairyObj(false);
    }
}

void FairyPowder::OnClickedButton() {
    if (m_clsCoroutine) return;
    if (!ChoosePowder()) {
        Message(kNone);
        return;
    }
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (field && field->IsFairyPowder()) {
        Message(kInForce);
        return;
    }
    DialogCommon::CreateYesNODialog(kAsk, {this, &FairyPowder::OnYNDialog});
}

void FairyPowder::OnYNDialog(EButtonKind eResult) {
    if (eResult != EButtonKind::eDECIDE || m_clsCoroutine) return;
    m_clsCoroutine = StartRoutine(UseFairyPowder());
}

void FairyPowder::EndUse() {
    m_clsCoroutine = nullptr;
}

Routine FairyPowder::UseFairyPowder() {
    // Chosen afresh, since the inventory may have changed while the dialog was open.
    const Ref<InventoryInfo> powder = ChoosePowder();
    if (!powder) {
        Message(kNone);
        EndUse();
        co_return;
    }
    if (powder->HLD != 0) {
        // Cleared before the dialog opens, or the answer from an earlier use would end the wait at
        // once.
        m_bLockAnswered = false;
        DialogCommon::CreateYesNODialog(kLocked, {this, [this](EButtonKind answer) {
                                                      m_eLockAnswer = answer;
                                                      m_bLockAnswered = true;
                                                  }});
        co_await WaitUntil{[this] { return m_bLockAnswered; }};
        if (m_eLockAnswer != EButtonKind::eDECIDE) {
            EndUse();
            co_return;
        }
    }
    // The callback shares ownership of both values, so it can still write to them if the routine
    // has ended before the reply comes.
    const auto reply = MakeRef<Ref<ItemSprinkleResponse>>();
    const auto answered = MakeRef(false);
    NetworkManager::ItemSprinkle({powder->ID}, {this, [reply, answered](Ref<ItemSprinkleResponse> res) {
                                                    *reply = res;
                                                    *answered = true;
                                                }});
    co_await WaitUntil{[answered] { return *answered; }};
    const Ref<ItemSprinkleResponse> res = *reply;
    const bool used = res && res->ERR == 0;
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (used && field) field->UseFairyPowder(res->API ? std::string(res->API->EXPR) : std::string());
    if (field) field->UpdateHealItemCount();
    // Released before the wait below, so the button works again while the announcement is pending.
    EndUse();
    if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) sounds->PlaySound(eSoundID::menu_006);
    // A refused use announces nothing.
    if (!used) co_return;
    const Handle<GuideManager> guide = GuideManager::Instance();
    // Waits for a guide message in motion to finish. A guide destroyed meanwhile also ends the
    // wait, hence the second test.
    co_await WaitUntil{[guide] { return !guide || !guide->IsMove(); }};
    if (guide) guide->Init(kUsed, eSoundID::system_011);
}
