// The two faces of the field's context action: the large button of the HUD, with the action's name and the item it
// uses, and the small icon that floats beside the avatar. Game_UI_ActionShortcutManager keeps them in step.
#pragma once

#include "engine/scene/component.h"

class Button;
class Label;
class Sprite;
class UITweenReset;
class Game_Gimmick_Base;
enum class EGimmickKind;

class Game_UI_ActionButtonBase : public Component {
public:
    bool IsDecide() const { return m_bDecide; }
    bool IsActive() const { return m_bActive; }
    // Whether a count of items allows the action; stores the answer.
    bool CheckEnable(int invNum);
    void SetInventoryNum(int num, bool active);

    // What the widget shows for a kind, and the name the button carries.
    static std::string GetSpriteName(Handle<Game_Gimmick_Base> gmk);
    static std::string GetActionName(Handle<Game_Gimmick_Base> gmk);
    static std::string GetBombRarity(Handle<Game_Gimmick_Base> gmk);

    Handle<SceneObject> m_goDisableIcon;
    Handle<Sprite> m_sColorSprite;
    Handle<Label> m_sInventoryNum;
    Handle<Button> m_sButton;
    EGimmickKind m_eKind{};
    bool m_bActive = false;
    bool m_bEnable = false;
    bool m_bDecide = false;
    bool m_bUseOK = true;
    bool m_bChangedIcon = false;

protected:
    void InitEnableIcon(int num);
    // Recomputes the sprite, name and grade; true when any of them changed.
    bool UpdateIcon(Handle<Game_Gimmick_Base> gmk, Handle<Sprite> icon, Handle<Label> name, Handle<Label> rarity);
    void RefreshTappable() const;

    Color m_cDefaultColor = Color::White();
};

class Game_UI_ActionShortcutButton : public Game_UI_ActionButtonBase {
public:
    void SetNotify(bool active, bool enable, Handle<Game_Gimmick_Base> gmk);
    void SetUseItemMode(Color color, int num, bool numActive, bool rowActive, bool alterActive, bool lackActive,
                        bool vineActive, const std::string& itemText);
    void OnAction();
    void OnClose();
    void OnAlter() {}
    void OnReturnAlter() {}
    void OnChangeItem();

    Handle<Sprite> m_sIcon;
    Handle<Label> m_sName;
    Handle<UITweenReset> m_sBringinAnim;
    Handle<UITweenReset> m_sDismissAnim;
    Handle<Label> m_sBombRarity;
    Handle<SceneObject> m_goShadow;
    Handle<SceneObject> m_goChangeRoot;
    Handle<Button> m_sChangeBtn;
    Handle<Label> m_sUseItemLabel;
    Handle<Button> m_sAlterBtn;
    Handle<SceneObject> m_goAlterLack;
    Handle<SceneObject> m_goVine;
    Handle<UITweenReset> m_sVineTween;

protected:
    void OnWake() override;

private:
    void HideItemRow();
};

class Game_UI_ActionShortcutIcon : public Game_UI_ActionButtonBase {
public:
    void SetNotify(bool active, bool enable, Handle<Game_Gimmick_Base> gmk);
    void SetUseItemMode(Color color, int num, bool numActive);
    void OnAction();
    void OnClose();

    Vec3 m_vDrawOffset{0};
    Handle<Sprite> m_sIcon;
    Handle<UITweenReset> m_sBringinAnim;
    Handle<UITweenReset> m_sDismissAnim;
    Handle<Label> m_sBombRarity;
    Handle<SceneObject> m_goQuestionMark;
    Handle<UITweenReset> m_sIconAnim;

protected:
    void OnWake() override;
    void OnUpdate() override;
};
