/*
 * Draws the offered field action on two widgets and passes a press on to the player. SetNotify
 * stores the kind, fills in sprite, name and bomb grade and shows the widget; SetUseItemMode then
 * paints the colour and the item count, which decides whether a press is possible. SetNotify has
 * to come first, since the count is judged against the stored kind and the colour is reset there.
 * A press that the player accepts sets m_bDecide, which blocks further presses until the next
 * active notice or OnClose clears it.
 */
#include "game/hud/game_ui_action_shortcut_button.h"

#include <fmt/format.h>

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_gimmick_base.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/grow_manager.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_UI_ActionButtonBase, Component, FIELDS(m_goDisableIcon, m_sColorSprite, m_sInventoryNum, m_sButton))
COMPONENT(Game_UI_ActionShortcutButton, Game_UI_ActionButtonBase,
          FIELDS(m_sIcon, m_sName, m_sBringinAnim, m_sDismissAnim, m_sBombRarity, m_goShadow, m_goChangeRoot,
                 m_sChangeBtn, m_sUseItemLabel, m_sAlterBtn, m_goAlterLack, m_goVine, m_sVineTween),
          METHODS(OnAction, OnClose, OnAlter, OnReturnAlter, OnChangeItem))
COMPONENT(Game_UI_ActionShortcutIcon, Game_UI_ActionButtonBase,
          FIELDS(m_vDrawOffset, m_sIcon, m_sBringinAnim, m_sDismissAnim, m_sBombRarity, m_goQuestionMark, m_sIconAnim),
          METHODS(OnAction, OnClose))

namespace {

// Where the icon waits until the avatar's position is known.
constexpr Vec3 kParked{-10000, -10000, 0};

void Show(Handle<SceneObject> obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

void Play(Handle<UITweenReset> tween) {
    if (tween) tween->ResetTweenForward();
}

// Returns true only when a label exists and its text really differed. UpdateIcon relies on that to
// tell a new offer from a repeated one, so writing equal text must keep returning false.
bool SetText(Handle<Label> label, const std::string& text) {
    if (!label || label->text == text) return false;
    label->text = text;
    return true;
}

bool SetSprite(Handle<Sprite> sprite, const std::string& name) {
    if (!sprite || sprite->sprite == name) return false;
    sprite->sprite = name;
    return true;
}

}  // namespace

// ---- What a kind shows

std::string Game_UI_ActionButtonBase::GetSpriteName(Handle<Game_Gimmick_Base> gmk) {
    if (!gmk) return "";
    switch (gmk->GetKind()) {
        case EGimmickKind::ePICKUP: {
            const auto pickup = gmk->Object()->Get<Game_Item_PickUp_Base>();
            const ePickUpToolKind tool = pickup ? pickup->GetPickUpToolKind() : ePickUpToolKind::Hand;
            // Tree shares the number 1 icon; the other tools use their enum value as the number,
            // so reordering ePickUpToolKind changes which sprite is requested. A gimmick without a
            // pickup component is treated as Hand.
            const int number = tool == ePickUpToolKind::Tree ? 1 : static_cast<int>(tool);
            return fmt::format("btn_icon_pick_up{}", number);
        }
        case EGimmickKind::eBREAK: return "btn_icon_bom01";
        case EGimmickKind::eFREEZE: return "btn_icon_bom02";
        case EGimmickKind::eGROW: return "btn_icon_bom03";
        case EGimmickKind::eWIND: return "btn_icon_bom04";
        case EGimmickKind::eTALK:
        case EGimmickKind::eBOATMAN:
        case EGimmickKind::eTALK_ORDER:
        case EGimmickKind::eTALK_QUEST: return "btn_icon_talk1";
        case EGimmickKind::eCHECKENEMY:
        case EGimmickKind::ePORTAL_ED:
        case EGimmickKind::eCHECK:
        case EGimmickKind::eD_ENTER:
        case EGimmickKind::eQUEST_AREA:
        case EGimmickKind::ePORTAL:
        case EGimmickKind::eSHIP:
        case EGimmickKind::eCLIMB:
        case EGimmickKind::eD_WAYPOINT: return "btn_icon_pick_up1";
        case EGimmickKind::eRIDE_WIND: return "btn_icon_move1";
        default: return "";
    }
}

std::string Game_UI_ActionButtonBase::GetActionName(Handle<Game_Gimmick_Base> gmk) {
    if (!gmk) return "";
    switch (gmk->GetKind()) {
        case EGimmickKind::ePICKUP: {
            const auto pickup = gmk->Object()->Get<Game_Item_PickUp_Base>();
            switch (pickup ? pickup->GetPickUpToolKind() : ePickUpToolKind::Hand) {
                case ePickUpToolKind::Hand:
                case ePickUpToolKind::Tree: return "採取";
                case ePickUpToolKind::Pickaxe: return "採掘";
                case ePickUpToolKind::Fishing: return "釣り";
                case ePickUpToolKind::CatchNet: return "採集";
                default: return "";
            }
        }
        case EGimmickKind::eBREAK:
        case EGimmickKind::eFREEZE:
        case EGimmickKind::eGROW:
        case EGimmickKind::eWIND: return "爆弾";
        case EGimmickKind::eTALK:
        case EGimmickKind::eBOATMAN:
        case EGimmickKind::eTALK_ORDER:
        case EGimmickKind::eTALK_QUEST: return "会話";
        case EGimmickKind::eCHECKENEMY:
        case EGimmickKind::ePORTAL_ED:
        case EGimmickKind::eCHECK:
        case EGimmickKind::eD_ENTER:
        case EGimmickKind::eQUEST_AREA: return "調べる";
        case EGimmickKind::ePORTAL: return "開放";
        case EGimmickKind::eSHIP: return "乗る";
        case EGimmickKind::eCLIMB: {
            // Down from the vine's upper end, up from its foot: the end that is within reach tells where the player
            // stands, also while the climb up is still under way when the notice comes.
            const Handle<Game_Gimmick_GrowClimb> climb = gmk.As<Game_Gimmick_GrowClimb>();
            const Handle<GrowManager> vine = climb ? climb->GetManager() : nullptr;
            const bool above = vine && climb->Object()->Position().y > vine->GetCenterPos().y;
            return above ? "降りる" : "登る";
        }
        case EGimmickKind::eD_WAYPOINT: {
            const Handle<Game_Gimmick_DungeonWayPoint> point = gmk.As<Game_Gimmick_DungeonWayPoint>();
            return point && point->IsUnlock() ? "調べる" : "開放";
        }
        case EGimmickKind::eRIDE_WIND: return "飛ぶ";
        default: return "";
    }
}

// The grade of the bomb that the action would use, or, without one at hand, of the weakest that would do.
std::string Game_UI_ActionButtonBase::GetBombRarity(Handle<Game_Gimmick_Base> gmk) {
    // Gimmicks that are not bomb targets give an empty grade here, and UpdateIcon hides the grade
    // label for an empty text.
    const Handle<Game_Gimmick_UseBombBase> target = gmk ? gmk.As<Game_Gimmick_UseBombBase>() : nullptr;
    if (!target) return "";
    int bomb = target->GetBestBomb();
    if (bomb < 1) bomb = target->GetNeedBomb();
    // Only the second and third entry of each row have a name. A bomb that matches neither, such
    // as one found only in the first entry, falls through to the empty text.
    for (const auto& levels : Game_Gimmick_UseBombBase::sr_iNeedBombDFAry) {
        if (bomb == levels[1]) return "メガ";
        if (bomb == levels[2]) return "ギガ";
    }
    return "";
}

// ---- The common part

bool Game_UI_ActionButtonBase::CheckEnable(int invNum) {
    // Only item kinds depend on the count. A bomb target with 0 bombs gives false, while a talk
    // gimmick with -1 still gives true. The test reads m_eKind, so a count that arrives before
    // SetNotify would be judged by the previous kind.
    m_bUseOK = !(Game_UI_ActionShortcutManager::IsItemKind(m_eKind) && invNum < 1);
    return m_bUseOK;
}

void Game_UI_ActionButtonBase::InitEnableIcon(int num) {
    // This has to run first: the disable icon and the button state below both read the m_bUseOK
    // that it stores.
    CheckEnable(num);
    Show(m_goDisableIcon, !m_bUseOK);
    RefreshTappable();
}

void Game_UI_ActionButtonBase::RefreshTappable() const {
    // A tap needs all three: enough items, an offer that the manager enabled, and no accepted
    // press still pending. Whoever changes one of these flags has to call this again, as nothing
    // polls them.
    if (m_sButton) m_sButton->interactable = m_bUseOK && m_bEnable && !m_bDecide;
}

void Game_UI_ActionButtonBase::SetInventoryNum(int num, bool active) {
    // Runs before the label check, so a widget without a count label still gets its usable state
    // updated.
    InitEnableIcon(num);
    if (!m_sInventoryNum) return;
    // A negative count means there is no number to show, and it hides the label even when active
    // is true.
    if (num < 0) {
        m_sInventoryNum->Object()->SetActive(false);
        return;
    }
    m_sInventoryNum->Object()->SetActive(active);
    m_sInventoryNum->text = std::to_string(num);
}

bool Game_UI_ActionButtonBase::UpdateIcon(Handle<Game_Gimmick_Base> gmk, Handle<Sprite> icon, Handle<Label> name,
                                          Handle<Label> rarity) {
    bool changed = SetSprite(icon, GetSpriteName(gmk));
    // Each setter is called in its own statement so that all the widgets get written. Joined with
    // ||, the first change found would skip the rest and leave an old name or grade on screen.
    if (SetText(name, GetActionName(gmk))) changed = true;
    const std::string grade = GetBombRarity(gmk);
    if (SetText(rarity, grade)) changed = true;
    if (rarity) rarity->Object()->SetActive(!grade.empty());
    return changed;
}

// ---- The button

void Game_UI_ActionShortcutButton::OnWake() {
    // The prefab's colour is kept because SetUseItemMode overwrites it; SetNotify restores it with
    // each new offer.
    if (m_sColorSprite) m_cDefaultColor = m_sColorSprite->color;
    if (m_sChangeBtn) m_sChangeBtn->onClick.Set({this, &Game_UI_ActionShortcutButton::OnChangeItem});
    if (m_sAlterBtn) m_sAlterBtn->onClick.Set({this, &Game_UI_ActionShortcutButton::OnAlter});
    Object()->SetActive(false);
}

void Game_UI_ActionShortcutButton::SetNotify(bool active, bool enable, Handle<Game_Gimmick_Base> gmk) {
    const EGimmickKind kind = gmk ? gmk->GetKind() : EGimmickKind::eNONE;
    // Done before the early return below, because the same kind can need a new look: a waypoint
    // that has been unlocked keeps its kind but changes its name.
    if (active) m_bChangedIcon = UpdateIcon(gmk, m_sIcon, m_sName, m_sBombRarity);
    // A repeated identical offer ends here, so the bring-in animation doesn't restart. A pending
    // press gets past this test, which lets a new offer make the button usable again.
    if (active && kind == m_eKind && enable == m_bEnable && m_bActive && !m_bDecide && !m_bChangedIcon) return;
    m_eKind = kind;
    m_bEnable = enable;
    if (!active) {
        // After an accepted press the object stays on, so the dismiss animation isn't cut off when
        // the offer is withdrawn. The new kind and enable flag are already stored, and m_bActive
        // stays true.
        if (m_bDecide) return;
        Object()->SetActive(false);
        Show(m_goShadow, false);
        m_bActive = false;
        return;
    }
    // Has to be worked out before m_bActive and m_bDecide are overwritten below. A change of
    // enable alone, or of the kind with the same sprite, name and grade, updates the button
    // without replaying the animation.
    const bool replay = !m_bActive || m_bDecide || m_bChangedIcon;
    Object()->SetActive(true);
    if (replay) {
        Play(m_sBringinAnim);
        Show(m_goShadow, true);
    }
    if (m_sColorSprite) m_sColorSprite->color = m_cDefaultColor;
    m_bActive = true;
    m_bDecide = false;
    RefreshTappable();
}

void Game_UI_ActionShortcutButton::SetUseItemMode(Color color, int num, bool numActive, bool rowActive,
                                                  bool alterActive, bool lackActive, bool vineActive,
                                                  const std::string& itemText) {
    // Compared before the label is overwritten; afterwards the two texts would always be equal and
    // the vine animation would never play. It plays only when the item name changes while the vine
    // is shown.
    const bool textChanged = m_sUseItemLabel && m_sUseItemLabel->text != itemText;
    if (vineActive && textChanged) Play(m_sVineTween);
    if (m_sColorSprite) m_sColorSprite->color = color;
    if (m_sUseItemLabel) m_sUseItemLabel->text = itemText;
    SetInventoryNum(num, numActive);
    Show(m_goChangeRoot, rowActive);
    if (m_sAlterBtn) m_sAlterBtn->Object()->SetActive(alterActive);
    Show(m_goAlterLack, lackActive);
    Show(m_goVine, vineActive);
}

void Game_UI_ActionShortcutButton::HideItemRow() {
    Show(m_goChangeRoot, false);
    if (m_sAlterBtn) m_sAlterBtn->Object()->SetActive(false);
    Show(m_goAlterLack, false);
    Show(m_goVine, false);
    Show(m_goShadow, false);
}

void Game_UI_ActionShortcutButton::OnAction() {
    if (!m_bUseOK) return;
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    const auto manager = hud ? hud->m_actionShortcutManager : nullptr;
    // The press counts only if the player accepts the gimmick. On a refusal nothing has changed
    // yet, so the button stays as it was and can be pressed again.
    if (!player || !manager || !player->SetActionButtonFlag(manager->GetNowGimmick())) return;
    // Set before RefreshTappable, which reads it to block a second press.
    m_bDecide = true;
    RefreshTappable();
    Play(m_sDismissAnim);
    HideItemRow();
}

void Game_UI_ActionShortcutButton::OnClose() {
    Log::Warning("OnClose ");
    Play(m_sDismissAnim);
    m_bDecide = false;
    Object()->SetActive(false);
    // With this cleared, the next active notice passes the early return in SetNotify and plays the
    // bring-in animation again, even for the same gimmick.
    m_bActive = false;
    Show(m_goShadow, false);
}

void Game_UI_ActionShortcutButton::OnChangeItem() {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    // The manager flips its mode and calls SetUseItemMode on both widgets, so nothing needs
    // redrawing here.
    if (hud && hud->m_actionShortcutManager) hud->m_actionShortcutManager->ChangeUseItemMode();
}

// ---- The icon beside the avatar

void Game_UI_ActionShortcutIcon::OnWake() {
    if (m_sColorSprite) m_cDefaultColor = m_sColorSprite->color;
    Object()->SetPosition(kParked);
    Object()->SetActive(false);
}

void Game_UI_ActionShortcutIcon::OnUpdate() {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (!player) return;
    // The avatar's point is converted first and the offset added in local space, so m_vDrawOffset
    // is in the units of the icon's parent and not in field units. Without a player the icon keeps
    // its last position.
    Object()->SetPosition(Game_UI_MA_Manager::WorldToUi(player->Object()->Position()));
    Object()->SetLocalPosition(Object()->LocalPosition() + m_vDrawOffset);
}

void Game_UI_ActionShortcutIcon::SetNotify(bool active, bool enable, Handle<Game_Gimmick_Base> gmk) {
    const EGimmickKind kind = gmk ? gmk->GetKind() : EGimmickKind::eNONE;
    // Without a name label, a change of name alone isn't noticed here. When a waypoint goes from
    // 開放 to 調べる its sprite stays btn_icon_pick_up1, so the button replays its animation and the
    // icon doesn't.
    if (active) m_bChangedIcon = UpdateIcon(gmk, m_sIcon, nullptr, m_sBombRarity);
    if (active && kind == m_eKind && enable == m_bEnable && m_bActive && !m_bDecide && !m_bChangedIcon) return;
    m_eKind = kind;
    m_bEnable = enable;
    if (!active) {
        // As on the button, an accepted press keeps the icon on while its dismiss animation runs.
        if (m_bDecide) return;
        Object()->SetActive(false);
        m_bActive = false;
        return;
    }
    const bool replay = !m_bActive || m_bDecide || m_bChangedIcon;
    Object()->SetActive(true);
    if (replay) Play(m_sBringinAnim);
    if (m_sColorSprite) m_sColorSprite->color = m_cDefaultColor;
    m_bActive = true;
    m_bDecide = false;
    Show(m_goQuestionMark, false);
    if (m_sButton) m_sButton->Object()->SetActive(true);
    RefreshTappable();
}

void Game_UI_ActionShortcutIcon::SetUseItemMode(Color color, int num, bool numActive) {
    if (m_sColorSprite) m_sColorSprite->color = color;
    // Has to come before the animation choice below, which reads the m_bUseOK that this call
    // updates.
    SetInventoryNum(num, numActive);
    if (!m_sIconAnim) return;
    if (!m_bUseOK)
        m_sIconAnim->SetStart(false);
    else if (m_sIconAnim->IsAnimEnd())
        m_sIconAnim->ResetTweenForward();
}

void Game_UI_ActionShortcutIcon::OnAction() {
    if (!m_bUseOK) return;
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    const auto manager = hud ? hud->m_actionShortcutManager : nullptr;
    if (!player || !manager || !player->SetActionButtonFlag(manager->GetNowGimmick())) return;
    // Marks only the icon. The button's own flag stays as it is, and the manager's IsDecide checks
    // both widgets.
    m_bDecide = true;
    RefreshTappable();
    Play(m_sDismissAnim);
}

void Game_UI_ActionShortcutIcon::OnClose() {
    Play(m_sDismissAnim);
    m_bDecide = false;
    Object()->SetActive(false);
    m_bActive = false;
}
