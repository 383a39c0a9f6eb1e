/*
 * Shows the items just received as rows over the avatar, driven by a step machine in OnUpdate. The
 * rows are built once in OnWake and reused for every list. SetItemList only stores the list and
 * sets the step back to eWAIT; the next update with a player places the popup, fills the rows and
 * starts their tweens. The steps then run through a timed display and a closing tween to eEND,
 * which hides everything. Place has to run before Bringin, because it sizes the popup by the
 * pending list that Bringin empties.
 */
#include "game/hud/game_ui_got_item_balloon.h"

#include <cmath>
#include <limits>

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/ui_rect.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/util.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/target_arrow_manager.h"
#include "game/items/row/item_bar.h"
#include "game/net/schema/inventory.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_UI_GotItemBalloonItem, Component, FIELDS(m_goRareEffect, m_trItemRoot))
COMPONENT(Game_UI_GotItemBalloon, Component,
          FIELDS(m_grid, m_drawOffset, m_goPrefab, m_atrRootList, m_designSize, m_uiPanel))

namespace {

// The rows are tested this far above the popup's point, where they lie over the avatar's head.
constexpr float kRowsAbove = 130;

// Room left between the rows and a guide arrow beside them.
constexpr float kArrowGap = 8;

// Zero counts as negative, so the result is never 0: rows centred exactly on an arrow still get a
// side to move to, the left one first.
float Sign(float v) {
    return v > 0 ? 1.0f : -1.0f;
}

}  // namespace

void Game_UI_GotItemBalloonItem::Init(Ref<InventoryInfo> info) {
    if (!info) return;
    // The bar is made on the first item and refilled afterwards, so a reused row does not gather a
    // second one.
    if (!m_sDetail && m_trItemRoot) m_sDetail = ItemBar::Create(m_trItemRoot);
    if (m_goRareEffect) m_goRareEffect->SetActive(GameUtil::GetQualityRank(info->QTY) > EQuality::eC);
    if (m_sDetail) m_sDetail->Init(info);
}

void Game_UI_GotItemBalloon::OnWake() {
    m_asItemList.clear();
    for (const Handle<SceneObject>& root : m_atrRootList) {
        if (!root) continue;
        const Handle<SceneObject> row = Util::InstantiateInChildren(m_goPrefab, root, false, false, true);
        Item item;
        // The body, which is what gets hidden and shown, is the root's parent, or the root itself
        // when it has none. It is never null, so the other methods use it unchecked.
        item.goBody = root->Parent() ? root->Parent() : root;
        item.sAnim = root->Add<UITweenReset>();
        item.sAnim->m_inChildren = true;
        item.sDetail = row ? row->GetInChildren<Game_UI_GotItemBalloonItem>(Inactive::Include) : nullptr;
        item.goBody->SetActive(false);
        m_asItemList.push_back(item);
    }
    if (m_uiPanel) m_uiPanel->Object()->SetActive(false);
}

void Game_UI_GotItemBalloon::SetItemList(List<Ref<InventoryInfo>> items) {
    // A null list is stored as an empty one, so the later steps can count it without a check.
    m_vMaterialList = items.IsNull() ? List<Ref<InventoryInfo>>::Empty() : std::move(items);
    if (m_uiPanel) m_uiPanel->Object()->SetActive(true);
    // This holds from any step: a list that arrives while another is on show restarts the cycle at
    // the next update.
    m_eStep = EStep::eWAIT;
}

int Game_UI_GotItemBalloon::ShownRows() const {
    int shown = 0;
    for (const Item& item : m_asItemList)
        if (item.goBody->IsActive()) ++shown;
    return shown;
}

void Game_UI_GotItemBalloon::OnUpdate() {
    // Without a player nothing advances, not even the display time.
    if (!Game_Chara_MA_Player::GetInst()) return;
    switch (m_eStep) {
        case EStep::eWAIT:
            if (m_vMaterialList.empty()) break;
            Place();
            Bringin();
            m_eStep = EStep::eBRINGIN;
            break;
        case EStep::eBRINGIN:
            if (IsRowTweenEnd()) m_eStep = EStep::eDISP_WAIT;
            break;
        case EStep::eDISP_WAIT:
            m_fWaitTime += Time::Delta();
            // The time runs from the end of the bring-in. A close request at 0.2 s is kept until
            // 0.5 s, one at 1.2 s works at the next update, and without one the rows go at 3 s.
            if ((m_fWaitTime >= cfWAIT_TIME && m_bClose) || m_fWaitTime >= cfLIMIT_TIME) {
                Dismiss();
                m_eStep = EStep::eDISMISS;
            }
            break;
        case EStep::eDISMISS:
            if (IsRowTweenEnd()) m_eStep = EStep::eEND;
            break;
        case EStep::eEND:
            for (const Item& item : m_asItemList) item.goBody->SetActive(false);
            if (m_uiPanel) m_uiPanel->Object()->SetActive(false);
            m_eStep = EStep::eWAIT;
            break;
    }
}

// Hidden rows do not count, and with no row active the answer is true, so a step cannot hang on an
// empty popup.
bool Game_UI_GotItemBalloon::IsRowTweenEnd() const {
    for (const Item& item : m_asItemList)
        if (item.goBody->IsActive() && !item.sAnim->IsAnimEnd()) return false;
    return true;
}

// Items beyond the number of rows are not shown: with 4 rows and 6 items, the last two are dropped
// when the list is emptied.
void Game_UI_GotItemBalloon::Bringin() {
    for (int i = 0; i < static_cast<int>(m_asItemList.size()); ++i) {
        const Item& item = m_asItemList[i];
        const bool shown = i < m_vMaterialList.Count();
        item.goBody->SetActive(shown);
        if (!shown) continue;
        if (item.sDetail) item.sDetail->Init(m_vMaterialList[i]);
        item.sAnim->m_tweenGroup = kGroupBringin;
        item.sAnim->ResetTweenForward();
    }
    // Emptying the list keeps eWAIT idle after eEND; otherwise the same items would come in again.
    m_vMaterialList = List<Ref<InventoryInfo>>::Empty();
    m_bClose = false;
    m_fWaitTime = 0;
    if (m_grid) m_grid->LayOut();
}

void Game_UI_GotItemBalloon::Dismiss() {
    for (const Item& item : m_asItemList) {
        if (!item.goBody->IsActive()) continue;
        item.sAnim->m_tweenGroup = kGroupDismiss;
        item.sAnim->ResetTweenForward();
    }
}

// The screen is centred on the origin. With a 1136 x 640 screen and half extents (150, 40), a
// popup at (500, 250) is 82 too far right and, tested at y 380, 100 too high, so it moves to (418,
// 150).
Vec2 Game_UI_GotItemBalloon::KeepInside(Vec2 pos, Vec2 halfExtent, Vec2 screen) {
    const float overX = std::max(0.0f, halfExtent.x + std::abs(pos.x) - screen.x / 2);
    const float overY = std::max(0.0f, halfExtent.y + std::abs(pos.y + kRowsAbove) - screen.y / 2);
    return {pos.x - Sign(pos.x) * overX, pos.y - Sign(pos.y + kRowsAbove) * overY};
}

void Game_UI_GotItemBalloon::Place() {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (!player) return;
    Object()->SetPosition(Game_UI_MA_Manager::WorldToUi(player->Object()->Position()));
    // Read after the world position is set, so that the offset and the clamping work in the
    // parent's space.
    Vec3 local = Object()->LocalPosition() + m_drawOffset;
    local.z = 0;
    Vec2 half{0};
    if (m_grid) {
        // The cell is rounded up to whole tens before halving: 284 x 76 becomes 290 x 80, half
        // (145, 40). Three rows stacked vertically then make the half height 120.
        half = {std::ceil(m_grid->cellSize.x / 10) * 10 * 0.5f, std::ceil(m_grid->cellSize.y / 10) * 10 * 0.5f};
        const float rows = static_cast<float>(m_vMaterialList.Count());
        if (m_grid->axis == Axis::Vertical)
            half.y *= rows;
        else
            half.x *= rows;
    }
    const Vec2 inside = ClearOfGuideArrows(KeepInside({local.x, local.y}, half, m_designSize), half);
    Object()->SetLocalPosition({inside.x, inside.y, 0});
}

Vec2 Game_UI_GotItemBalloon::ClearOfGuideArrows(Vec2 pos, Vec2 half) const {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    const Handle<SceneObject> space = Object()->Parent();
    if (!hud || !hud->m_targetArrow || !space) return pos;
    for (const Handle<TargetArrow>& arrow : hud->m_targetArrow->Arrows()) {
        if (!arrow || !arrow->m_goRoot || !arrow->m_goRoot->IsActiveInHierarchy()) continue;
        // The box starts inside out, so an arrow without any rectangle keeps min above max and is
        // skipped below.
        Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
        for (const Handle<UiRect>& part : arrow->m_goRoot->GetAllInChildren<UiRect>())
            for (const Vec3& corner : part->WorldCorners()) {
                const Vec2 local(space->ToLocal(corner));
                min = glm::min(min, local);
                max = glm::max(max, local);
            }
        if (!(min.x < max.x && min.y < max.y)) continue;
        // The rows stand round the popup's point.
        const Vec2 rows = pos;
        // The boxes overlap only when their centres are closer than the summed half extents on
        // both axes.
        const Vec2 centre = (min + max) / 2.0f, reach = half + (max - min) / 2.0f;
        if (std::abs(rows.x - centre.x) >= reach.x || std::abs(rows.y - centre.y) >= reach.y) continue;
        const float away = Sign(rows.x - centre.x);
        for (const float side : {away, -away}) {
            // For an arrow from x 100 to 160 and rows at 90 with half width 145, the first try is
            // the left side: 100 - 145 - 8 = -53.
            const float x = side > 0 ? max.x + half.x + kArrowGap : min.x - half.x - kArrowGap;
            const Vec2 moved = KeepInside({x, pos.y}, half, m_designSize);
            // If KeepInside shifts the candidate by 1 or more, that side has no room and the other
            // is tried. When neither fits, the position stays as it was.
            if (std::abs(moved.x - x) < 1) {
                pos = moved;
                break;
            }
        }
    }
    return pos;
}
