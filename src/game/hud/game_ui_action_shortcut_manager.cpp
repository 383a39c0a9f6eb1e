/*
 * Turns the gimmick in reach into one offer on the button and the icon, and works out which
 * rucksack item the action would use. SetNotify stores the gimmick, may start a first-use lesson,
 * notifies both widgets and then calls SetUseItemMode, which sets the colour, the count and
 * m_iUseItemDF. GetUseItem later picks a concrete item from that id, so its answer depends on the
 * last SetUseItemMode. ChangeUseItemMode flips m_bNormalMode, which is kept from one gimmick to
 * the next.
 */
#include "game/hud/game_ui_action_shortcut_manager.h"

#include "engine/scene/component_type.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_input_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_gimmick_base.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/hud/game_ui_action_shortcut_button.h"
#include "game/net/schema/inventory.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(Game_UI_ActionShortcutManager, Component, FIELDS(m_cNormal, m_cFairy, m_scrButton, m_scrIcon))

namespace {

constexpr int kPickaxe = 10440002;
constexpr int kFishingRod = 10460001;
constexpr const char* kNoItem = "---";
// How far the avatar is drawn towards the gimmick when a first-use tutorial starts.
constexpr float kTutorialPull = 0.05f;

Handle<TutorialManager> Tutorials() {
    return TutorialManager::IsExist() ? TutorialManager::Instance() : nullptr;
}

bool RunningTutorial(eTutorial kind) {
    const Handle<TutorialManager> tutorials = Tutorials();
    return tutorials && tutorials->GetNowTutorial() == kind;
}

eExecKind TutorialStep() {
    const Handle<TutorialManager> tutorials = Tutorials();
    // EnumMax stands for no lesson at all, so it matches none of the steps that SetNotify compares
    // with.
    return tutorials ? tutorials->GetNowCommand() : eExecKind::EnumMax;
}

Handle<Game_Item_PickUp_Base> AsPickup(Handle<Game_Gimmick_Base> gimmick) {
    return gimmick ? gimmick->Object()->Get<Game_Item_PickUp_Base>() : nullptr;
}

List<Ref<InventoryInfo>> RucksackItems(int df) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr;
    // A null list means that the rucksack isn't available, as opposed to an empty one without that
    // item. SetUseItemMode turns the first into -1 and the second into 0.
    if (!inventory || inventory->RCK.IsNull()) return nullptr;
    return inventory->FindRck(df);
}

}  // namespace

bool Game_UI_ActionShortcutManager::IsBombKind(EGimmickKind kind) {
    return kind == EGimmickKind::eBREAK || kind == EGimmickKind::eFREEZE || kind == EGimmickKind::eGROW ||
           kind == EGimmickKind::eWIND;
}

bool Game_UI_ActionShortcutManager::IsItemKind(EGimmickKind kind) {
    return IsBombKind(kind) || kind == EGimmickKind::ePICKUP;
}

std::string Game_UI_ActionShortcutManager::GetToolName(const List<int>& toolIds) {
    std::string name = kNoItem;
    // The last known id wins and unknown ids are skipped: a list with the pickaxe and then the
    // fishing rod gives つりざお, and one with neither keeps "---".
    for (const int id : toolIds) {
        if (id == kPickaxe) name = "ピッケル";
        if (id == kFishingRod) name = "つりざお";
    }
    return name;
}

bool Game_UI_ActionShortcutManager::IsDecide() const {
    return (m_scrButton && m_scrButton->IsDecide()) || (m_scrIcon && m_scrIcon->IsDecide());
}

void Game_UI_ActionShortcutManager::SetNotify(bool bActive, Handle<Game_Gimmick_Base> scrGmk, bool bForce) {
    // The gathering lesson holds the button back; when it ends with the same gimmick still in reach, the offer is made
    // again, or the button would stay disabled until the player walked away and back.
    if (scrGmk == m_scrGimmick && !IsDecide() && !bForce && !RunningTutorial(eTutorial::Main03_Pickup002) &&
        m_bOfferEnabled)
        return;
    // Stored before any later return, so GetNowGimmick and the next comparison work with the
    // newest gimmick even when the widgets aren't notified.
    m_scrGimmick = scrGmk;

    if (bActive && scrGmk) {
        const EGimmickKind kind = scrGmk->GetKind();
        const Handle<TutorialManager> tutorials = Tutorials();
        bool started = false;
        // Not while a story scene walks the avatar past the gimmick: the lesson would cover the scene.
        if (tutorials && IsBombKind(kind) && tutorials->GetFlag(eTutorial::Main12_QuestClear) &&
            ADVManager::Instance()->IsEnd())
            started = tutorials->ExecTutorial(eTutorial::First_Bomb);
        else if (tutorials && kind == EGimmickKind::ePICKUP && tutorials->GetFlag(eTutorial::Main03_Pickup001))
            started = tutorials->ExecTutorial(eTutorial::Main03_Pickup002);
        const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
        if (started && player) {
            // When a lesson has just started, touches are ignored and the avatar is nudged and
            // turned towards the gimmick. At a distance of 2 units the offset is 2 * 0.05 = 0.1.
            if (const auto input = System_InputManager::GetInst()) input->SetIgnoreAllTouch();
            player->ForceAddPos(0);
            const Vec3 toward = scrGmk->Object()->Position() - player->Object()->Position();
            player->SetWarp_Add(toward * kTutorialPull);
            player->StartRotate(scrGmk->Object()->Position(), 0);
        }
    }

    // Asked only after the block above, because ExecTutorial may have started this very lesson.
    // While it runs, the offer is enabled only at its Button step.
    const bool pickupLesson = RunningTutorial(eTutorial::Main03_Pickup002);
    const bool enable = !pickupLesson || TutorialStep() == eExecKind::Button;
    // At this step a lost gimmick doesn't clear the widgets; they keep showing the last offer.
    if (pickupLesson && TutorialStep() == eExecKind::FairyMove && !scrGmk) return;

    m_bOfferEnabled = enable;
    // Both widgets need their new kind before SetUseItemMode below sends the count, and SetNotify
    // also resets the colour that SetUseItemMode then paints.
    if (m_scrButton) m_scrButton->SetNotify(bActive, enable, scrGmk);
    if (m_scrIcon) m_scrIcon->SetNotify(bActive, enable, scrGmk);

    // Without a gimmick, m_eGimmick and m_iUseItemDF keep their last values, so GetUseItem can
    // still answer for the previous target.
    if (!scrGmk) return;
    m_eGimmick = scrGmk->GetKind();
    const bool fairy =
        m_eGimmick == EGimmickKind::ePICKUP && Tutorial::IsDone(eTutorial::Main04_Battle011) && !m_bNormalMode;
    SetUseItemMode(!fairy);
}

void Game_UI_ActionShortcutManager::SetUseItemMode(bool bNormal) {
    Color color = m_cNormal;
    // Until Main04_Battle011 is done this 1 goes out unchanged, so item kinds pass CheckEnable
    // whatever the rucksack holds, and no number is shown.
    int count = 1;
    bool countShown = false;
    bool rowShown = false;
    std::string itemText = kNoItem;

    if (Tutorial::IsDone(eTutorial::Main04_Battle011)) {
        m_iUseItemDF = 0;
        color = bNormal ? m_cNormal : m_cFairy;
        itemText.clear();
        const Handle<Game_Item_PickUp_Base> pickup = AsPickup(m_scrGimmick);
        if (IsBombKind(m_eGimmick)) {
            // The target's best bomb is the one the action uses; the count is how many of it the rucksack holds.
            const Handle<Game_Gimmick_UseBombBase> target =
                m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_UseBombBase>() : nullptr;
            m_iUseItemDF = target ? std::max(0, target->GetBestBomb()) : 0;
            count = target ? target->GetEnableBombCount() : 0;
            countShown = true;
        } else if (m_eGimmick == EGimmickKind::ePICKUP && bNormal) {
            // The count stays 1 and m_iUseItemDF stays 0, so normal gathering isn't held back by
            // the rucksack and GetUseItem returns null.
            itemText = GetToolName(pickup ? pickup->GetToolDF() : nullptr);
            rowShown = true;
        } else if (m_eGimmick == EGimmickKind::ePICKUP) {
            itemText = kNoItem;
            // The last id that has a master row supplies both the name and the id. If none has
            // one, the text stays "---" and the id 0.
            for (const int id : pickup ? pickup->GetToolDF() : nullptr) {
                const Ref<MasterItem> row = MasterData::Item ? MasterData::Item->Load(id) : nullptr;
                if (!row) continue;
                itemText = std::string(row->NAME);
                m_iUseItemDF = id;
            }
            const List<Ref<InventoryInfo>> items = RucksackItems(m_iUseItemDF);
            // Uses are summed over all items of the id: 3 and 5 left show 8. An unavailable
            // rucksack gives -1, which hides the number and, as gathering is an item kind, also
            // disables the action.
            count = items.IsNull() ? -1 : 0;
            for (const Ref<InventoryInfo>& item : items) count += item->QUA;
            countShown = true;
            rowShown = true;
        } else {
            // Hides the number only; kinds that use no item stay usable with a negative count.
            count = -1;
        }
    }
    if (m_scrButton) m_scrButton->SetUseItemMode(color, count, countShown, rowShown, false, false, rowShown, itemText);
    if (m_scrIcon) m_scrIcon->SetUseItemMode(color, count, countShown);
}

void Game_UI_ActionShortcutManager::ChangeUseItemMode() {
    // The sound is chosen from the mode before the flip, so it has to stay above it. It also plays
    // where the mode then doesn't change.
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        sound->PlaySound(m_bNormalMode ? eSoundID::menu_058 : eSoundID::menu_059);
    if (m_eGimmick != EGimmickKind::ePICKUP) return;
    m_bNormalMode = !m_bNormalMode;
    SetUseItemMode(m_bNormalMode);
}

Game_UI_ActionShortcutManager::ePickupToolLook Game_UI_ActionShortcutManager::GetUseItemLook() const {
    return m_eGimmick == EGimmickKind::ePICKUP && !m_bNormalMode ? ePickupToolLook::Fairy : ePickupToolLook::Normal;
}

Ref<InventoryInfo> Game_UI_ActionShortcutManager::GetUseItem() const {
    if (m_iUseItemDF <= 0) return nullptr;
    const bool gathering = m_eGimmick == EGimmickKind::ePICKUP;
    Ref<InventoryInfo> best;
    // Unlocked before locked; at a gathering point the fewest uses left, then the lowest quality; the first of equals.
    const auto better = [gathering](const InventoryInfo& a, const InventoryInfo& b) {
        // Take a locked item with 1 use, then unlocked ones with 5 uses at quality 30 and 20. The
        // second replaces the first for being unlocked, and the third replaces the second on
        // quality.
        if ((a.HLD != 0) != (b.HLD != 0)) return a.HLD == 0;
        if (gathering && a.QUA != b.QUA) return a.QUA < b.QUA;
        return a.QTY < b.QTY;
    };
    for (const Ref<InventoryInfo>& item : RucksackItems(m_iUseItemDF)) {
        // Used-up tools are skipped only at gathering points; for bombs QUA isn't looked at.
        if (gathering && item->QUA <= 0) continue;
        if (!best || better(*item, *best)) best = item;
    }
    // Null is returned with a warning here, but silently above when no item id is set, so callers
    // have to handle null in both cases.
    if (!best) Log::Warning("GetUseItem: no item {} in the rucksack", m_iUseItemDF);
    return best;
}
