// Game_UI_Common: the persistent holder of the windows that every scene shares. Other features create their own
// windows under its two roots. Its template, "System/Game_UI_Common", lists the shared ones.
#pragma once

#include <string_view>

#include "game/core/boot/singleton_base.h"

class AlterManager;
class AreaTitle;
class CompositeManager;
class Game_UI_OverHeadIcon;
class GuideManager;
class InventoryListManager;
class PartyTopManager;

class Game_UI_Common : public SingletonBase<Game_UI_Common> {
public:
    // Windows here survive a scene change untouched.
    Handle<SceneObject> m_trAlwaysRoot;
    // Windows here are hidden on a scene change and when a battle starts.
    Handle<SceneObject> m_trCancelEnableRoot;

    // Empty for a frame after start-up and after each CreateInstance.
    static Handle<AlterManager> Alter() { return Instance()->m_sAlter; }
    static Handle<GuideManager> Guide() { return Instance()->m_sGuide; }
    static Handle<InventoryListManager> Inventory() { return Instance()->m_sInventoryList; }
    static Handle<CompositeManager> Composite() { return Instance()->m_sComposite; }
    static Handle<::AreaTitle> AreaTitle() { return Instance()->m_sAreaTitle; }
    static Handle<PartyTopManager> Party() { return Instance()->m_sParty; }
    static Handle<Game_UI_OverHeadIcon> OverHead() { return Instance()->m_sOverHeadIcon; }

    // Destroys every window under both roots and builds the shared ones anew.
    void CreateInstance();
    // Closes the gate map and hides the windows under the cancel-enabled root, the newest first.
    void DispDisable();
    // Hides those windows, the oldest first.
    void ForceCancel();

    // These put a window under one of the roots, on the holder's layer.
    Handle<SceneObject> AddUI(std::string_view path, bool always);
    void RegistUI(Handle<SceneObject> obj, bool always);

    // Drops the empty entries of both template lists.
    void AdjustList();

protected:
    void OnWake() override;

private:
    Routine Load();
    Handle<SceneObject> Spawn(Handle<SceneObject> prefab, bool always);
    Handle<SceneObject> RootFor(bool always) const { return always ? m_trAlwaysRoot : m_trCancelEnableRoot; }

    List<Handle<SceneObject>> m_agoCreateAlwaysPrefabs;
    List<Handle<SceneObject>> m_agoCreatePrefabs;
    Handle<AlterManager> m_sAlter;
    Handle<GuideManager> m_sGuide;
    Handle<InventoryListManager> m_sInventoryList;
    Handle<CompositeManager> m_sComposite;
    Handle<::AreaTitle> m_sAreaTitle;
    Handle<PartyTopManager> m_sParty;
    Handle<Game_UI_OverHeadIcon> m_sOverHeadIcon;
    RoutineHandle m_sLoad;
};
