// Game_UI_ActionShortcutManager: the field's one context action, for the gimmick nearest the avatar. The avatar offers
// and withdraws it; the HUD shows it as a button and as an icon, and the gathering and bomb actions ask it which tool
// look and which rucksack item to use. At a gathering point the player can switch between the point's own tool
// (normal mode) and a gathering item from the rucksack whose uses are counted (fairy mode).
#pragma once

#include "engine/scene/component.h"

class Game_Gimmick_Base;
class Game_UI_ActionShortcutButton;
class Game_UI_ActionShortcutIcon;
enum class EGimmickKind;
struct InventoryInfo;

class Game_UI_ActionShortcutManager : public Component {
public:
    enum class ePickupToolLook { Normal = 1, Fairy = 2 };

    static bool IsBombKind(EGimmickKind kind);
    static bool IsItemKind(EGimmickKind kind);
    // The tool that a gathering point names in normal mode.
    static std::string GetToolName(const List<int>& toolIds);

    void SetNotify(bool bActive, Handle<Game_Gimmick_Base> scrGmk, bool bForce);
    ePickupToolLook GetUseItemLook() const;
    // The rucksack item that the action uses up, or null.
    Ref<InventoryInfo> GetUseItem() const;
    void ChangeUseItemMode();
    Handle<Game_Gimmick_Base> GetNowGimmick() const { return m_scrGimmick; }
    int UseItemDF() const { return m_iUseItemDF; }
    bool IsNormalMode() const { return m_bNormalMode; }

    Color m_cNormal = Color::FromRgb(0x9c6058);
    Color m_cFairy = Color::FromRgb(0xeea348);
    Handle<Game_UI_ActionShortcutButton> m_scrButton;
    Handle<Game_UI_ActionShortcutIcon> m_scrIcon;

private:
    void SetUseItemMode(bool bNormal);
    bool IsDecide() const;

    Handle<Game_Gimmick_Base> m_scrGimmick;
    EGimmickKind m_eGimmick{};
    bool m_bNormalMode = true;
    int m_iUseItemDF = -1;
    // Whether the gimmick on offer was last offered as usable.
    bool m_bOfferEnabled = true;
};
