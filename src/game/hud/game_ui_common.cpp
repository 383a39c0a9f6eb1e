/*
 * Builds the shared windows from two template lists and puts each under one of two roots, one for
 * windows that stay and one for windows that can be cancelled. Loading runs as a routine: it waits
 * for the system menu, clears both roots, spawns the templates and then looks up the windows that
 * the static accessors hand out. Windows added later take the same path through RootFor and get
 * the holder's layer.
 */
#include "game/hud/game_ui_common.h"

#include <ranges>

#include "engine/scene/component_type.h"
#include "game/alchemy/alter_manager.h"
#include "game/alchemy/composite_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/util/util.h"
#include "game/hud/area_title.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/party/party_top_manager.h"
#include "game/quests/guide_manager.h"

COMPONENT(Game_UI_Common, Component,
          FIELDS(m_trAlwaysRoot, m_trCancelEnableRoot, m_agoCreateAlwaysPrefabs, m_agoCreatePrefabs))

namespace {

void DestroyWindows(Handle<SceneObject> root) {
    for (const Handle<SceneObject>& window : root->Children() | std::views::reverse) Destroy(window);
}

// Accepts an empty handle, since a template list need not contain each window that Load looks for.
void Hide(Handle<Component> window) {
    if (window) window->Object()->SetActive(false);
}

}  // namespace

void Game_UI_Common::OnWake() {
    SingletonBase::OnWake();
    // An instance that was made on first use has no template to bring its roots.
    if (!m_trCancelEnableRoot) m_trCancelEnableRoot = SceneObject::Create("CancelEnableRoot", Object());
    if (!m_trAlwaysRoot) m_trAlwaysRoot = SceneObject::Create("AlwaysRoot", Object());
    CreateInstance();
}

void Game_UI_Common::CreateInstance() {
    // Two loads side by side would each build a set of windows.
    StopRoutine(m_sLoad);
    m_sLoad = StartRoutine(Load());
}

Routine Game_UI_Common::Load() {
    // The holder can wake before the system menu is ready, so nothing is destroyed or built until
    // it reports that it is done.
    co_await WaitUntil{[] { return System_MenuManager::GetInst() && System_MenuManager::GetInst()->IsDone; }};
    DestroyWindows(m_trAlwaysRoot);
    DestroyWindows(m_trCancelEnableRoot);
    co_await NextFrame{};

    for (const Handle<SceneObject>& prefab : m_agoCreatePrefabs) Spawn(prefab, false);
    for (const Handle<SceneObject>& prefab : m_agoCreateAlwaysPrefabs) Spawn(prefab, true);

    // The lookups search the children, so they must follow the spawning. A window that is not
    // found leaves its accessor empty.
    m_sAlter = GetInChildren<AlterManager>();
    m_sGuide = GetInChildren<GuideManager>();
    m_sInventoryList = GetInChildren<InventoryListManager>();
    m_sComposite = GetInChildren<CompositeManager>();
    m_sAreaTitle = GetInChildren<::AreaTitle>();
    m_sParty = GetInChildren<PartyTopManager>();
    m_sOverHeadIcon = GetInChildren<Game_UI_OverHeadIcon>();

    // These four are built in advance but stay out of sight until a feature opens them. The guide,
    // the area title and the overhead icon are left as they were spawned.
    Hide(m_sAlter);
    Hide(m_sInventoryList);
    Hide(m_sParty);
    Hide(m_sComposite);
}

// Returns an empty handle if nothing could be instantiated, and AddUI passes that on to its
// caller.
Handle<SceneObject> Game_UI_Common::Spawn(Handle<SceneObject> prefab, bool always) {
    const Handle<SceneObject> window = Util::InstantiateInChildren(prefab, RootFor(always));
    if (window) window->SetLayerRecursively(Object()->Layer());
    return window;
}

void Game_UI_Common::DispDisable() {
    if (Game_UI_GateMap::IsExist()) Game_UI_GateMap::Instance()->ForceExit();
    for (const Handle<SceneObject>& window : m_trCancelEnableRoot->Children() | std::views::reverse)
        if (window) window->SetActive(false);
}

// Unlike DispDisable, this leaves the gate map alone. Windows under the always root are not
// touched by either.
void Game_UI_Common::ForceCancel() {
    for (const Handle<SceneObject>& window : m_trCancelEnableRoot->Children())
        if (window) window->SetActive(false);
}

Handle<SceneObject> Game_UI_Common::AddUI(std::string_view path, bool always) {
    return Spawn(Resources::LoadTemplate(path), always);
}

// Takes over an object that already exists instead of making one from a template. The object must
// not be null, as it is used without a check.
void Game_UI_Common::RegistUI(Handle<SceneObject> obj, bool always) {
    obj->SetParent(RootFor(always));
    obj->SetLayerRecursively(Object()->Layer());
}

void Game_UI_Common::AdjustList() {
    const auto isEmpty = [](const Handle<SceneObject>& prefab) { return !prefab; };
    m_agoCreateAlwaysPrefabs.RemoveAll(isEmpty);
    m_agoCreatePrefabs.RemoveAll(isEmpty);
}
