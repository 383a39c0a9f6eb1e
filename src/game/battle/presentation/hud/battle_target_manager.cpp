/*
 * Builds a button for each active enemy and turns taps, on a button or on the enemy's model, into
 * a lock kept in the local player's battle record. BattleTargetManager::Init copies a hidden
 * template once per enemy; OnUpdate then handles model taps, hides the buttons of fallen enemies
 * and fits the backing to the number still standing. Both kinds of tap end in
 * BattleTargetItem::DidTap, which changes the lock; the item's own OnUpdate reads it back and
 * shows or hides the mark and the effect. Init has to run before Add, because it finds the
 * template that MakeButton copies.
 */
#include "game/battle/presentation/hud/battle_target_manager.h"

#include <limits>
#include <optional>

#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/ray.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_camera.h"
#include "game/audiofx/sound_ids.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/battle_chara_info.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/long_tap_button.h"

COMPONENT(BattleTargetItem, UIBase, METHODS(DidTap))
COMPONENT(BattleTargetManager, UIBase, FIELDS(casCOLOR))

namespace {

constexpr const char* kGrid = "Target_Select_Grid";
constexpr const char* kTemplateButton = "Target_Select_Grid/Enemy_Select_Btn";

// Brings posId into 0 to 4 whatever its sign, because the result indexes m_IconOrderList: 7 gives
// 2, while -1 stays -1 after the first remainder and becomes 4. A member without BattleCharaData
// counts as slot 0.
int SlotOf(const Ref<MultiPlay_BattleMemberData>& member) {
    const int slot = member->BattleCharaData ? member->BattleCharaData->posId : 0;
    return ((slot % 5) + 5) % 5;
}

// Where the ray enters the box, or nothing when it misses it or starts inside it.
std::optional<float> Enter(const Ray& ray, const Bounds& box) {
    // The stretch from enter to leave is the part of the ray inside all the axes handled so far.
    // Starting enter at 0 drops boxes behind the origin, and an origin inside the box yields 0.
    float enter = 0, leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them: it either runs between them and
        // leaves the stretch as it is, or misses the box. Handling it here also avoids dividing by
        // zero.
        if (ray.direction[axis] == 0) {
            if (ray.origin[axis] < box.min[axis] || ray.origin[axis] > box.max[axis]) return std::nullopt;
            continue;
        }
        // The two faces may come in either order. From 10 looking along -1, a box from 2 to 4
        // gives a = 8 and b = 6, which the min and max below turn into 6 to 8.
        const float a = (box.min[axis] - ray.origin[axis]) / ray.direction[axis];
        const float b = (box.max[axis] - ray.origin[axis]) / ray.direction[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    // If one axis allows 2 to 5 and another 6 to 8, enter is 6 and leave is 5: the axes are never
    // inside together, so the ray misses.
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

}  // namespace

// --- The selector

void BattleTargetManager::Init() {
    SetDraw(true);
    m_battleData = BattleHud::CurrentBattle();
    if (!m_button) {
        m_button = Object()->FindChild(kTemplateButton);
        if (m_button) m_button->SetActive(false);
    }
    if (!m_battleData) return;
    for (const auto& [key, member] : m_battleData->MemberList)
        if (member->IsEnemy() && member->IsActive()) MakeButton(member);
    if (const Handle<SceneObject> grid = Object()->FindChild(kGrid))
        if (const Handle<ChildLayout> layout = grid->Get<ChildLayout>()) {
            // The names are the single digits from m_IconOrderList, so sorting them as text gives
            // their numeric order.
            layout->sortByName = true;
            layout->LayOut();
        }
}

void BattleTargetManager::MakeButton(const Ref<MultiPlay_BattleMemberData>& member) {
    const Handle<SceneObject> grid = Object()->FindChild(kGrid);
    if (!m_button || !grid) return;
    const int slot = SlotOf(member);
    // A slot holds one button, so an enemy that arrives in the slot of a fallen one replaces its
    // button.
    if (const Handle<SceneObject>* old = trans.Find(slot); old && *old) Destroy(*old);
    // If this member already had an item, its effect may hang on the model by now and would
    // outlive the button, so the item has to clean up itself.
    if (const Handle<BattleTargetItem>* old = cmp.Find(member->Index()); old && *old) (*old)->Delete();
    const Handle<SceneObject> button = Instantiate(m_button, grid);
    button->SetName(std::to_string(m_IconOrderList[slot]));
    button->SetActive(true);
    trans[slot] = button;
    const Handle<BattleTargetItem> item = button->Add<BattleTargetItem>();
    // Items are keyed by member index because OnUpdate looks them up from the member list; the
    // buttons in trans are keyed by slot.
    cmp[member->Index()] = item;
    item->Init(member, casCOLOR);
}

// For an enemy that joins after Init. The sort order set on the grid there still applies, so the
// new button takes its slot's place and not the end of the row.
void BattleTargetManager::Add(Ref<MultiPlay_BattleMemberData> member) {
    if (!member) return;
    if (!m_battleData) m_battleData = BattleHud::CurrentBattle();
    MakeButton(member);
    if (const Handle<SceneObject> grid = Object()->FindChild(kGrid))
        if (const Handle<ChildLayout> layout = grid->Get<ChildLayout>()) layout->RequestLayOut();
}

void BattleTargetManager::SetDraw(bool enableFlag) {
    Object()->SetActive(enableFlag);
    // Each item is told as well, since a lock-on effect attached to a model is not below this
    // object and would stay visible.
    for (const auto& [index, item] : cmp)
        if (item) item->SetDraw(enableFlag);
}

void BattleTargetManager::OnUpdate() {
    if (!m_battleData) return;
    TapModels();
    // Once the battle is decided nothing comes back on; an enemy that fell in the finishing step still goes, or its
    // button would stand over the last blow until the close.
    const bool finished = m_battleData->IsFinish();
    int standing = 0;
    for (const auto& [key, member] : m_battleData->MemberList) {
        if (!member->IsEnemy()) continue;
        const Handle<BattleTargetItem>* item = cmp.Find(member->Index());
        if (!item || !*item) continue;
        if (member->IsActive()) {
            // Counted before the skip below, so the width of the backing still matches the enemies
            // left standing after the battle is decided.
            ++standing;
            if (finished) continue;
        }
        (*item)->SetDraw(member->IsActive());
    }
    if (const Handle<SceneObject> grid = Object()->FindChild(kGrid))
        if (const Handle<ChildLayout> layout = grid->Get<ChildLayout>()) layout->RequestLayOut();
    const bool shown = standing > 0;
    // After the finish the backing and caption may still be hidden, when no enemy stands, but they
    // are not shown again.
    const bool switchable = !finished || !shown;
    if (const Handle<SceneObject> base = BattleHud::Find(Object(), "Base_Change_Widget")) {
        if (switchable) base->SetActive(shown);
        // Three standing enemies give 3 * 53 + 72 = 231.
        if (const Handle<Widget> widget = base->Get<Widget>())
            widget->SetWidth(static_cast<float>(standing * kButtonWidth + kBaseWidth));
    }
    // The caption belongs to the backing: with no enemy left to aim at it goes with it.
    if (switchable) BattleHud::SetActive(Object(), "Caption", shown);
}

Handle<BattleTargetItem> BattleTargetManager::PickAt(Vec2 pixel) const {
    const Handle<Game_BA_CameraManager> rig = Game_BA_CameraManager::GetInst();
    const Handle<Camera> lens = rig ? rig->GetEnableCamera() : Handle<Camera>();
    // The size checks protect the division by Screen::Size() below. A decided battle yields no
    // item, so late taps on models change no lock.
    if (!lens || !m_battleData || m_battleData->IsFinish() || Screen::Width() < 1 || Screen::Height() < 1) return {};
    // Touches count in the screen's pixels, the lens in those of what it draws into.
    const Vec3 seen = lens->ViewportToScreen(Vec3(pixel / Screen::Size(), 0));
    const Ray ray = lens->ScreenToRay({seen.x, seen.y});
    Handle<BattleTargetItem> nearest;
    float distance = std::numeric_limits<float>::infinity();
    for (const auto& [index, item] : cmp) {
        const Ref<MultiPlay_BattleMemberData> member = item ? item->Member() : nullptr;
        if (!member || !member->IsActive() || !member->BattleObject || !member->BattleObject->IsActiveInHierarchy())
            continue;
        // The box joins the world bounds of the enabled mesh parts, so a tap in a gap between
        // limbs still hits. With no enabled part the box stays empty and the enemy is passed over.
        Bounds box;
        for (const Handle<MeshRenderer>& part : member->BattleObject->GetAllInChildren<MeshRenderer>())
            if (part->IsEnabled()) box.Encapsulate(part->WorldBounds());
        if (box.isEmpty) continue;
        // Distances are comparable because every box is tested with the same ray; on an exact tie
        // the item met first stays.
        if (const std::optional<float> at = Enter(ray, box); at && *at < distance) {
            distance = *at;
            nearest = item;
        }
    }
    return nearest;
}

// Follows each finger from press to lift. A finger without an entry in m_pressedAt is ignored when
// it lifts, which is how presses on widgets drop out.
void BattleTargetManager::TapModels() {
    for (const Touch& touch : Input::Touches()) {
        // One that goes down on a widget is the widget's.
        if (touch.phase == TouchPhase::Began) {
            if (!UiCamera::HitTest(touch.position).object) m_pressedAt[touch.fingerId] = touch.position;
            continue;
        }
        if (!touch.IsLifted()) continue;
        const auto pressed = m_pressedAt.find(touch.fingerId);
        if (pressed == m_pressedAt.end()) continue;
        const Vec2 from = pressed->second;
        // Erased before the checks that can reject the tap, so a cancelled touch or a drag leaves
        // no old position behind for that finger.
        m_pressedAt.erase(pressed);
        if (touch.phase == TouchPhase::Canceled) continue;
        // One that moved is a drag.
        const float slop = UiCamera::kDragThreshold * static_cast<float>(Screen::Height()) / Screen::kDesignHeight;
        // The allowance scales with the screen: at twice the design height a finger may wander
        // twice as many pixels and still tap.
        if (glm::length(touch.position - from) > slop) continue;
        // While a lesson waits for its button, that button alone answers; the mask does not cover the models.
        if (TutorialManager::IsExist() && TutorialManager::Instance()->IsRequestButtonNow()) continue;
        if (const Handle<BattleTargetItem> item = PickAt(touch.position)) item->DidTap();
    }
}

// Items are deleted as well as the buttons, because their effects can sit on the enemies' models.
// The template in m_button is kept, so Init or Add can fill the maps again.
void BattleTargetManager::Delete() {
    for (const auto& [slot, button] : trans)
        if (button) Destroy(button);
    for (const auto& [index, item] : cmp)
        if (item) {
            item->Delete();
            Destroy(item->Object());
        }
    trans.Clear();
    cmp.Clear();
}

// --- One enemy's button

void BattleTargetItem::Init(Ref<MultiPlay_BattleMemberData> memberData, const List<Color>& colors) {
    m_battleData = BattleHud::CurrentBattle();
    m_charaData = PhotonView_MultiPlay::CurrentCharaData();
    m_battleCharaData = BattleHud::OwnParticipant(m_battleData);
    m_memberData = std::move(memberData);
    BattleHud::SetActive(Object(), "LockOnMark", false);
    if (const Handle<SceneObject> mark = BattleHud::Find(Object(), "Enemy_Mark_Color_Change"))
        if (const Handle<Sprite> sprite = mark->Get<Sprite>()) {
            // Only a boss changes the sprite; other enemies keep the one the template has.
            if (m_memberData->IsBoss()) sprite->sprite = "enemy_mark_02";
            sprite->color = BattleHud::ColorAt(colors, SlotOf(m_memberData));
        }
    if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst()) {
        m_lockOnObj = effects->MakeEffect(Object(), kLockOnEffect, Vec3(0));
        // The effect starts under the button and hidden; OnUpdate moves it to the model at the
        // first lock, while this routine sets its size when both exist.
        StartRoutine(LockOnSizeChange());
        if (m_lockOnObj) m_lockOnObj->SetActive(false);
    }
    // 0 means no lock. This runs for every item made, so an enemy brought in through Add also
    // releases the current lock.
    if (m_battleCharaData) m_battleCharaData->SetLockOnMember(0);
    if (const Handle<Button> button = Object()->Get<Button>()) button->onClick.Add({this, &BattleTargetItem::DidTap});
    if (const Handle<BattleCharaInfo> info = Object()->GetInChildren<BattleCharaInfo>(Inactive::Include))
        info->Init(m_memberData, Object()->Get<LongTapButton>());
}

// Acts as a toggle on the shared record: choosing another enemy simply overwrites the old lock,
// and the sound plays when locking but not when releasing.
void BattleTargetItem::DidTap() {
    if (!m_battleCharaData || !m_memberData) return;
    if (m_battleCharaData->LockOnMember() == m_memberData->UniqueID()) {
        m_battleCharaData->SetLockOnMember(0);
        return;
    }
    m_battleCharaData->SetLockOnMember(m_memberData->UniqueID());
    SystemSound::Play(eSoundID::menu_055);
}

// Compares with the record on each update instead of remembering the tap, so the previous target's
// mark goes out by itself when another enemy is chosen.
void BattleTargetItem::OnUpdate() {
    if (!m_battleCharaData || !m_memberData) return;
    const bool locked = m_battleCharaData->LockOnMember() == m_memberData->UniqueID();
    BattleHud::SetActive(Object(), "LockOnMark", locked);
    if (!m_lockOnObj) return;
    m_lockOnObj->SetActive(locked);
    // The parent check limits the move to once per model; it happens again only if BattleObject
    // changes. The effect then takes the model's layer, so it is drawn along with the model.
    if (locked && m_memberData->BattleObject && m_lockOnObj->Parent() != m_memberData->BattleObject) {
        m_lockOnObj->SetParent(m_memberData->BattleObject, Keep::Local);
        m_lockOnObj->SetLocalPosition(Vec3(0));
        m_lockOnObj->SetLayerRecursively(m_memberData->BattleObject->Layer());
    }
}

// Waits until the effect has a child and the enemy has a model, as either may come later than
// Init. Delete sets m_lockOnObj to null, which ends the first wait and makes the check after the
// loops leave.
Routine BattleTargetItem::LockOnSizeChange() {
    while (m_lockOnObj && m_lockOnObj->ChildCount() < 1) co_await NextFrame{};
    while (m_memberData && !m_memberData->BattleObject) co_await NextFrame{};
    if (!m_lockOnObj || !m_memberData) co_return;
    // The engine's particles take the scale of their hierarchy, so the effect only needs the shadow's.
    if (const Handle<SceneObject> shadow = BattleCharaData::GetNode_Name(m_memberData->BattleObject, "Shadow"))
        m_lockOnObj->SetLocalScale(shadow->LocalScale());
}

// Hiding also closes the enemy's card and the effect, which may no longer be under the button.
// Showing restores the button alone; OnUpdate brings the effect back if the lock still holds.
void BattleTargetItem::SetDraw(bool enableFlag) {
    Object()->SetActive(enableFlag);
    if (!enableFlag) {
        if (const Handle<BattleCharaInfo> info = Object()->GetInChildren<BattleCharaInfo>(Inactive::Include))
            info->SetDraw(false);
        if (m_lockOnObj) m_lockOnObj->SetActive(false);
    }
}

void BattleTargetItem::Delete() {
    if (const Handle<BattleCharaInfo> info = Object()->GetInChildren<BattleCharaInfo>(Inactive::Include))
        info->Delete();
    // Destroyed explicitly, because after the first lock its parent is the enemy's model and not
    // this button.
    if (m_lockOnObj) Destroy(m_lockOnObj);
    m_lockOnObj = nullptr;
}
