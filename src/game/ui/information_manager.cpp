#include "game/ui/information_manager.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_rect.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_skill_reserve_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/tutorial/tutorial_window.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(InformationManager, Component,
          FIELDS(m_goLabelRoot, m_sLabel, m_sAnim, m_fWaitTime, m_goBand, m_goBattlePlace), METHODS(OnAnimEnd))

void InformationManager::Init(std::string msg, int group, float hold) {
    if (const Handle<Game_Manager> field = Game_Manager::GetInst(); field && field->IsAreaTitle()) return;
    Object()->SetActive(true);
    m_vContentList.Add({std::move(msg), group, hold});
}

bool InformationManager::IsMove() const {
    return !m_vContentList.empty() && Object()->IsActive();
}

void InformationManager::Clear(bool all) {
    if (all)
        Stop();
    else if (!m_vContentList.empty())
        m_vContentList.resize(1);
}

void InformationManager::Clear(int group) {
    const int onScreen = m_eStep == EStep::eWAIT ? 0 : 1;
    for (int i = m_vContentList.Count() - 1; i >= onScreen; --i)
        if (m_vContentList[i].iGroup == group) m_vContentList.RemoveAt(i);
    if (m_vContentList.empty()) Stop();
}

void InformationManager::Stop() {
    m_vContentList.Clear();
    m_eStep = EStep::eWAIT;
    if (m_goLabelRoot) m_goLabelRoot->SetActive(false);
    Object()->SetActive(false);
}

void InformationManager::OnAnimEnd() {
    if (m_eStep == EStep::eBRINGIN) {
        m_eStep = EStep::eDISP;
        m_fTimer = 0;
    } else if (m_eStep == EStep::eDISMISS) {
        m_vContentList.RemoveAt(0);
        m_eStep = EStep::eWAIT;
        m_goLabelRoot->SetActive(false);
        if (m_vContentList.empty()) Stop();
    }
}

void InformationManager::OnUpdate() {
    PlaceBand();
    // A battle's result holds the top of the screen with its title: a notice on screen leaves it at once, and the next
    // waits until the result has gone.
    const Handle<Game_UI_BA_Manager> battle = Game_UI_BA_Manager::GetInst();
    const bool result = battle && battle->m_resultManager && battle->m_resultManager->IsShown();
    if (result && (m_eStep == EStep::eBRINGIN || m_eStep == EStep::eDISP)) {
        m_sAnim->ResetTweenReverse();
        m_eStep = EStep::eDISMISS;
    }
    // A tutorial's window that opens over a notice on screen takes its place: the notice steps back, still first in
    // the queue, and comes in whole once the window has closed.
    if (LessonWindowOpen() && (m_eStep == EStep::eBRINGIN || m_eStep == EStep::eDISP)) {
        m_goLabelRoot->SetActive(false);
        m_eStep = EStep::eWAIT;
    }
    if (m_eStep == EStep::eWAIT && !result)
        StepWait();
    else if (m_eStep == EStep::eDISP)
        StepDisp();
}

// A tutorial's window holds the player's eye while it is open or about to open: the next notice waits until it closes
// rather than sliding in over its text.
void InformationManager::StepWait() {
    if (m_vContentList.empty()) return;
    if (LessonWindowOpen()) return;
    m_sLabel->text = m_vContentList.front().sContent;
    m_goLabelRoot->SetActive(true);
    m_sAnim->ResetTweenForward();
    m_eStep = EStep::eBRINGIN;
}

bool InformationManager::LessonWindowOpen() {
    return TutorialWindow::IsExist() && !TutorialWindow::Instance()->IsEnd();
}

void InformationManager::StepDisp() {
    m_fTimer += Time::Delta();
    const float hold =
        m_vContentList.empty() || m_vContentList.front().fHold <= 0 ? m_fWaitTime : m_vContentList.front().fHold;
    if (m_fTimer < hold) return;
    m_sAnim->ResetTweenReverse();
    m_eStep = EStep::eDISMISS;
}

namespace {

// The corners of a widget's rectangle, least and greatest, in the units of `space`.
std::pair<Vec2, Vec2> BoxIn(const SceneObject& space, const UiRect& widget) {
    Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Vec3& corner : widget.WorldCorners()) {
        const Vec2 local(space.ToLocal(corner));
        min = glm::min(min, local);
        max = glm::max(max, local);
    }
    return std::pair{min, max};
}

}  // namespace

// A battle's turn order and the enemies' gauges above the stage stay in sight: while the turn bar is shown, the
// notice stands low, above the party's skills. The bar can come and go while a notice shows, as the battle's cinemas
// hide and show the HUD, and the screen can change its shape meanwhile.
void InformationManager::PlaceBand() {
    if (!m_goBand || !m_goBattlePlace) return;
    const Handle<Game_UI_BA_Manager> battle = Game_UI_BA_Manager::GetInst();
    const bool turnBar = battle && battle->m_turnManager && battle->m_turnManager->Object()->IsActiveInHierarchy();
    const Vec3 docked = m_goBand->LocalPosition() - m_vShifted;
    Vec3 shift = turnBar ? m_goBattlePlace->LocalPosition() - docked : Vec3(0);
    if (turnBar)
        shift.y += LiftOverQueue(*battle, docked + shift);
    else if (const std::optional<Vec3> onTheGuide = OverTheFieldsGuide(docked))
        shift = *onTheGuide - docked;
    if (shift == m_vShifted) return;
    m_goBand->SetLocalPosition(docked + shift);
    m_vShifted = shift;
}

// In the field the bars of the room's players hold the top edge, where a notice of one who left lay over the bars of
// those who stayed: the band stands over the quests' guide below them instead, its foot on the guide's, as the names
// over the players keep clear of the guide, and centred like it. None where the field's HUD or its guide is not shown.
std::optional<Vec3> InformationManager::OverTheFieldsGuide(Vec3 docked) const {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (!hud || !hud->Object()->IsActiveInHierarchy()) return std::nullopt;
    const Handle<SceneObject> guide = hud->Object()->FindChild("GuideTop");
    const Handle<UiRect> frame = guide ? guide->Get<UiRect>() : nullptr;
    const Handle<UiRect> band = m_goBand->Get<UiRect>();
    const Handle<SceneObject> space = m_goBand->Parent();
    if (!frame || !guide->IsActiveInHierarchy() || !band || !space) return std::nullopt;
    const auto boxIn = [&](const UiRect& widget) { return BoxIn(*space, widget); };
    const Vec2 guideMin = boxIn(*frame).first, bandMin = boxIn(*band).first;
    // Only down: the two are centred on the screen alike, and the strip slides in across, which a shift across would
    // undo. Measured where the band stands now; `docked` is where it stands without a shift.
    return Vec3(docked.x, m_goBand->LocalPosition().y + guideMin.y - bandMin.y, docked.z);
}

// The queue of reservations stands in the same column, down to the party's skills: where the band at `at` would lie
// on its rows, it stands just above the first instead, so that the player still reads what the party is to do.
float InformationManager::LiftOverQueue(const Game_UI_BA_Manager& battle, Vec3 at) const {
    const Handle<UiRect> band = m_goBand->Get<UiRect>();
    const Handle<SceneObject> space = m_goBand->Parent();
    if (!battle.m_skillReserveManager || !band || !space) return 0;
    const auto boxIn = [&](const UiRect& widget) { return BoxIn(*space, widget); };
    auto [bandMin, bandMax] = boxIn(*band);
    const Vec2 moved(at - m_goBand->LocalPosition());
    bandMin += moved;
    bandMax += moved;
    bool covers = false;
    float queueTop = std::numeric_limits<float>::lowest();
    for (const Handle<SceneObject>& entry : battle.m_skillReserveManager->Entries()) {
        const Handle<UiRect> row = entry ? entry->Get<UiRect>() : nullptr;
        if (!row || !entry->IsActiveInHierarchy()) continue;
        const auto [min, max] = boxIn(*row);
        covers = covers || (min.x < bandMax.x && bandMin.x < max.x && min.y < bandMax.y && bandMin.y < max.y);
        queueTop = std::max(queueTop, max.y);
    }
    return covers ? queueTop + kQueueGap - bandMin.y : 0;
}
