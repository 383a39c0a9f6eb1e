// FreeAlterExecute: the view of one co-op synthesis: its title of three keywords, the host's badge and execute
// button, the five slots with who claimed each and whether its item is in, and once the host has drawn the result the
// synthesis's presentation and the item made. It follows the room's record every frame.
#pragma once

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class AlterExecuteEffect;
class AlterKeywordHelpEffect;
class Button;
class ItemBar;
class Label;
class MultiPlay_AlchemyData;
class MultiPlay_AlchemyMaterialData;
class MultiPlay_CharaData;
class Sprite;
class UITweenReset;
struct InventoryInfo;

// A member's name and colour.
class FreeAlterUserInfo : public Component {
public:
    void Init(const MultiPlay_CharaData& chara);

    Handle<Label> m_sUseName;
    Handle<Sprite> m_sIcon;
    Handle<Sprite> m_sRing;
};

class FreeAlterMaterialInfo : public Component {
public:
    void Init(int index, int category);
    // A slot record that is missing or disabled hides the member.
    void SetData(const Ref<MultiPlay_AlchemyMaterialData>& data);
    int Index() const { return m_iIndex; }

    // Shown while the slot's member is choosing, and once the item is in.
    Handle<SceneObject> m_goSelect;
    Handle<SceneObject> m_goReady;
    Handle<Sprite> m_sCategoryIcon;
    Handle<Label> m_sCategoryName;
    Handle<FreeAlterUserInfo> m_sCharaRoot;

private:
    int m_iIndex = -1;
};

class FreeAlterExecuteButton : public Component {
public:
    void Init(const Ref<MultiPlay_AlchemyData>& data);
    bool EnableExecute() const;
    // Only the host's button can be enabled.
    void SetEnableExecute(bool enable);
    // Whether a slot holds an item; until one does, the host is told what the synthesis waits for.
    void SetReady(bool ready);
    void Execute();
    bool IsHost() const { return m_bHost; }

    // Shown to the host alone, while no slot holds an item.
    Handle<Label> m_sGuideWord;
    Handle<Button> m_sButton;
    Handle<Label> m_sUserName;
    Handle<Sprite> m_sUserIcon;
    Handle<UITweenReset> m_sExecuteAnim;

private:
    bool m_bHost = false;
};

class FreeAlterResult : public Component {
public:
    void Init(const Ref<InventoryInfo>& item);
    void Reset();
    // None of its tweens runs any more.
    bool IsAnim() const;

    Handle<UITweenReset> m_sAnim;
    SpawnPrefabData m_sItemData;
    // What was made, under its icon.
    Handle<Label> m_sName;
};

class FreeAlterExecute : public Component {
public:
    static constexpr int kSlotCount = 5;

    // What the synthesis costs, and who pays it.
    struct SpoonInfo {
        Handle<Label> sNum;
        Handle<FreeAlterUserInfo> sUserInfo;
        FIELDS(sNum, sUserInfo)
    };

    void Init(Ref<MultiPlay_AlchemyData> data, Callback<> callback);
    void Dismiss();
    void OnClose();
    void SetUpdate(bool update) { m_bUpdate = update; }
    Handle<FreeAlterMaterialInfo> Cell(int index) const;
    bool IsDispResult() const { return m_bDispResult; }
    // The result's quality from the slots' qualities: an empty slot counts 10, one still being filled 0.
    static int ResultQuality(const MultiPlay_AlchemyData& data);

    Handle<UITweenReset> m_sAnim;
    Handle<AlterExecuteEffect> m_sExecuteEffect;
    Handle<FreeAlterExecuteButton> m_sExecuteButton;
    Handle<AlterKeywordHelpEffect> m_sHelpEffect;
    Handle<FreeAlterResult> m_sResult;
    Handle<Label> m_sTitle;
    SpoonInfo m_sSpoon;
    Handle<SceneObject> m_goMaterialInfoPrefab;
    // One parent for each slot; its cell is the one below it, or a copy of the cell's template.
    List<Handle<SceneObject>> m_atrMaterialRoot;

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    Routine Execute(Ref<InventoryInfo> result);
    // Brings this member's inventory up to date with what the synthesis used.
    void ModifyInventory(const Ref<InventoryInfo>& result);

    List<Handle<FreeAlterMaterialInfo>> m_asMaterialInfo;
    Ref<MultiPlay_AlchemyData> m_sMultiplayData;
    Callback<> m_sCloseEvent;
    bool m_bDispResult = false;
    bool m_bUpdate = true;
};
