// Game_UI_MA_Manager: the root of a map area's HUD. It brings the whole HUD in and out, hides what the tutorials have
// not introduced yet, and is how other features reach the HUD's pieces.
#pragma once

#include "engine/scene/component.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class AnimationController;
class AreaNameText;
class BattleJoinDialog;
class DungeonFloorMoveDialog;
class Game_UI_ActionShortcutManager;
class Game_UI_AutoMoveIcon;
class Game_UI_BombMarkIcon;
class Game_UI_FieldLauncher;
class Game_UI_GotItemBalloon;
class Game_UI_OnlineQuest_Button;
class QuestSelectWindow;
class TargetArrowManager;

class Game_UI_MA_Manager : public Component {
public:
    // Empty outside the field scene.
    static Handle<Game_UI_MA_Manager> GetInst() { return g_scrInst; }

    // A point of the field as a point of the interface (z 0), through the field's camera rig, or its 3D camera
    // while the rig is missing, or the main camera while neither is there.
    static Vec3 WorldToUi(Vec3 world);

    // Automatic gathering. These are safe without a HUD.
    static bool IsAutoPick();
    static void StopAutoPick();
    static void AutoPickUseBomb(bool bUse);

    void Bringin();
    // Unless it is immediate, the object stays active after the way out.
    void Dismiss(bool Immediate);
    void OnEndDismiss() { Object()->SetActive(false); }
    bool IsActive() const { return Object()->IsActiveInHierarchy(); }
    void UpdateUIActive();
    // The free-alchemy button: the player's own co-op synthesis.
    void OnFreeAlter();
    // A tap on the radar opens the whole map area over the field; its close button or the back key returns.
    void OnRaderMap();
    void CloseRaderMap();
    bool IsRaderMapOpen() const { return m_allMapView && m_allMapView->IsActive(); }

    // The player cannot walk while a sub-window is recorded as open.
    void SetEnableCurrentUI(Handle<SceneObject> obj) { m_currentUIObj_Log = obj; }
    bool IsEnableCurrentUI() const { return static_cast<bool>(m_currentUIObj_Log); }

    SpawnPrefabData m_sDeliveryPrefab;
    Handle<SceneObject> m_gateButton;
    Handle<Game_UI_GotItemBalloon> m_gotItemBaloon;
    Handle<Game_UI_AutoMoveIcon> m_autoMoveIcon;
    Handle<Game_UI_BombMarkIcon> m_bombMarkIcon;
    Handle<Game_UI_FieldLauncher> m_launcher;
    Handle<SceneObject> m_overHeadRoot;
    Handle<DungeonFloorMoveDialog> m_dungeonFloorDialog;
    Handle<Game_UI_OnlineQuest_Button> m_multiQuestButton;
    Handle<Game_UI_ActionShortcutManager> m_actionShortcutManager;
    Handle<TargetArrowManager> m_targetArrow;
    Handle<BattleJoinDialog> battleJoinDialog;
    // Made from their templates as the HUD wakes.
    Handle<AreaNameText> m_dungeonName;
    Handle<QuestSelectWindow> m_questSelect;
    Handle<AreaNameText> m_areaName;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnLateUpdate() override { NoteAnimation(); }

private:
    void NoteAnimation();
    void UpdateFreeAlterButton();
    // Whether a refused opening of co-op alchemy only waits for the field to come in or a request to return.
    static bool IsFreeAlterSoon();

    static inline Handle<Game_UI_MA_Manager> g_scrInst;

    Handle<AnimationController> m_inoutAnim;
    Handle<SceneObject> m_raderCamera;
    Handle<SceneObject> m_clock;
    Handle<SceneObject> m_questButton;
    Handle<SceneObject> m_freeAlterButton;
    // A tap on the co-op alchemy button made while the field was still coming in, kept until it can open.
    bool m_bFreeAlterPending = false;
    Handle<SceneObject> m_dungeonNamePreafab;
    Handle<SceneObject> m_questSelectPrefab;
    Handle<SceneObject> m_areaNamePreafab;
    // The motion under way, which is played again if the HUD is deactivated in the middle of it.
    bool m_suspendInAnim = false;
    bool m_suspendOutAnim = false;
    Handle<SceneObject> m_currentUIObj_Log;
    // The radar's picture, which moves into the full-screen view while it shows the whole map.
    Handle<SceneObject> m_raderMapTex;
    Handle<SceneObject> m_raderMapRing;
    Handle<SceneObject> m_allMapView;
    Handle<SceneObject> m_allMapArea;
};
