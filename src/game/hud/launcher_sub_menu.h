// The rows of buttons that pop out of a launcher, and the rules by which their buttons unlock. A template may leave
// any of the buttons out.
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"

class AnimationController;
class Button;
class Grid;
class Sprite;

NAMED_ENUM(ELauncherKind, eALTER, eQUEST, eCHARA, eITEM, eOPTION, eUSEITEM, eEQUIP)

class Game_UI_Launcher_SubMenu : public Component {
public:
    ELauncherKind Kind() const { return m_eKind; }

    // Applies the unlock rules.
    virtual void UpdateState() { m_bUpdateState = true; }
    virtual void Bringin();
    virtual void Dismiss();
    virtual bool IsEndAnimation();
    // Hides it at once.
    void OnClose() { Object()->SetActive(false); }

    // Lays the buttons out, and fits the background to two to five of them.
    void Resize(int count);
    void RemoveButton(Handle<Button>& button);

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

    // Ends a set-up in code.
    void FinishInit(int count);

private:
    ELauncherKind m_eKind{};
    Handle<AnimationController> m_sAnim;
    Handle<Grid> m_sGrid;
    List<Handle<Sprite>> m_asBackground;
    bool m_bUpdateState = false;
};

class Game_UI_Launcher_Alter : public Game_UI_Launcher_SubMenu {
public:
    void Init(Callback<> normal, Callback<> respire);
    void UpdateState() override;

private:
    Handle<Button> m_sNormalButton;
    Handle<Button> m_sRespireButton;
};

class Game_UI_Launcher_Equip : public Game_UI_Launcher_SubMenu {
public:
    void InitField(Callback<> list, Callback<> forge, Callback<> equip, Callback<> restore, Callback<> drop);
    void InitAcademy(Callback<> list, Callback<> forge, Callback<> equip, Callback<> dispose, Callback<> restore,
                     Callback<> drop);
    void UpdateState() override;

private:
    Handle<Button> m_sList;
    Handle<Button> m_sForge;
    Handle<Button> m_sEquip;
    Handle<Button> m_sDispose;
    Handle<Button> m_sRestore;
    Handle<Button> m_sDrop;
};

class Game_UI_Launcher_Inventory : public Game_UI_Launcher_SubMenu {
public:
    void InitField(Callback<> item, Callback<> equip, Callback<> drop);
    void InitAcademy(Callback<> item, Callback<> equip, Callback<> dispose);

private:
    Handle<Button> m_sItemButton;
    Handle<Button> m_sEquipButton;
    Handle<Button> m_sDisposeButton;
    Handle<Button> m_sDropButton;
};

class Game_UI_Launcher_Party : public Game_UI_Launcher_SubMenu {
public:
    void Init(Callback<> edit, Callback<> traning, Callback<> equip);
    void UpdateState() override;

private:
    Handle<Button> m_sPartyEdit;
    Handle<Button> m_sTraning;
    Handle<Button> m_sEquip;
};
