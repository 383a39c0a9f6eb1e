// Game_UI_FieldLauncher: the main menu of the field and the towns, with the switch for automatic gathering. Every
// screen it opens takes the field out of play, and movement comes back on the first frame none of them is open.
#pragma once

#include <optional>

#include "game/hud/launcher_base.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class AutoPickUI;
class Button;
class FairyPowder;
class LockMark;
struct QuestDetail;

class Game_UI_FieldLauncher : public LauncherBase {
public:
    enum class EMenuKind { eNONE, eALCHEMY, eMULTI_ALCHEMY, eEQUIP, eQUEST, ePARTY_EDIT, eRUCK, eCOMPOSITE };

    bool IsAutoPick() const;
    void StopAutoPick();
    void AutoPickUseBomb(bool bUse);

    void OnOpenClose() override;
    void Open() override;
    void Close() override;
    void UpdateUIActive() override;

    // The buttons.
    void OnAlchemy();
    // In a room: the avatar takes the alchemy pose for the others and the chat steps aside, until the next frame in
    // which none of the launcher's screens is open.
    void OnAlchemyCoop();
    void OnComposite();
    void OnFriend();
    void OnPartyMenu();
    void OnOpenInventory();
    // The page of recovery items, on its heal or its cure tab.
    void OnSelectHealItem();
    void OnSelectRecoveryItem();
    void OnCancelHealItem() { CloseSubMenu(); }
    void OnCancelRecoveryItem() { CloseSubMenu(); }
    void OnFairyPowderButton();
    // Reads the healing items of the use-item page again, after something changed them.
    void UpdateUseItemButton();
    // The heal and cure buttons take the look of whether they can be pressed.
    void UpdateHealButtonColor();
    void OnQuest() override;
    void OnCloseQuest(bool update, int presentNum, bool gotoShop) override;

    // Whether the quests changed on the board so that the area's spawners must be read again: a quest under way or
    // done that was not there before, or whose state or step moved, or one under way that has gone. A delivery that
    // only became done, and a place or talk quest of another area, change nothing here.
    static bool IsQuestUpdate(List<Ref<QuestDetail>> snapshot, const List<Ref<QuestDetail>>& now, int areaId);

    // A button may act only while the player could move here (in a map area: could meet a battle, or a tutorial runs).
    bool IsActivateOK() const;
    // One of the launcher's screens, or its requests, is still under way.
    bool IsOpenMenu() const;
    EMenuKind MenuKind() const { return m_eMenuKind; }

    // A board opened from the field never shows the event banners.
    Routine LoadQuest(Ref<QuestSummary> summary, Ref<BannerInfo> bannerInfo, List<Ref<DegreeMissionInfo>> degree,
                      bool ev) override;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void ShowWhetherTheMenuOpens();
    // Stops the player and takes movement away before a screen opens.
    void InitMenu(EMenuKind kind);
    void OpenUseItem(int mode);
    // After the board closes in a map area: the area is populated again when its quests changed.
    Routine QuestCheck();
    Routine HealButtonColorLater();

    SpawnPrefabData m_sFriendWindow;
    Handle<AutoPickUI> m_sAutoPick;
    Handle<Button> m_sButtonOpenClose;
    Handle<Button> m_sButtonFriend;
    // Grey while the room is only the offline one of playing alone, where nobody would see the avatar at work.
    Handle<Button> m_sButtonAlchemyCoop;
    Handle<Button> m_sButtonComposite;
    Handle<LockMark> m_sLockComposite;
    Handle<Button> m_sButtonHeal;
    Handle<Button> m_sButtonCure;
    Handle<Button> m_sButtonFairyP;
    Handle<FairyPowder> m_sFairyP;
    EMenuKind m_eMenuKind = EMenuKind::eNONE;
    // When the menu's button was tapped in the frame in which the field took the menu away: the menu opens as soon as
    // it can, if that is soon.
    std::optional<float> m_openAskedAt;
    List<Ref<QuestDetail>> m_sQuestList = List<Ref<QuestDetail>>::Empty();
};
