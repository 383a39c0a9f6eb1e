#include "game/hud/game_ui_over_head_icon.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/ui_rect.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_ma_multi_alter_button.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_ui.h"

COMPONENT(Game_UI_OverHeadIcon, Component, FIELDS(m_goEmotePrefab))

namespace {

using Parent = Game_UI_OverHeadIcon::eParent;

Handle<SceneObject> RootOf(Parent parent) {
    switch (parent) {
        case Parent::BattleArea: {
            const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
            return hud ? hud->m_overHeadRoot : nullptr;
        }
        case Parent::MapArea: {
            const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
            return hud ? hud->m_overHeadRoot : nullptr;
        }
        case Parent::ADV: {
            if (!ADVManager::IsExist()) return nullptr;
            const Handle<ADV::UIManager> ui = ADVManager::Instance()->UI();
            return ui ? ui->m_goOverHeadRoot : nullptr;
        }
    }
    return nullptr;
}

Vec3 Project(Parent parent, Vec3 world) {
    if (parent == Parent::BattleArea) {
        const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
        return camera ? camera->GetNGUIScreenPos(world) : Vec3(0);
    }
    return Game_UI_MA_Manager::WorldToUi(world);
}

// Named after the followed object's parent, so that a search by name finds whose mark it is.
void NameAfter(Handle<SceneObject> icon, Handle<SceneObject> followed) {
    const Handle<SceneObject> parent = followed->Parent();
    icon->SetName((parent ? parent->Name() : std::string()) + "_" + icon->Name());
}

}  // namespace

void Game_UI_OverHeadIcon::StalkObj::MakeIcon(Handle<SceneObject> emotePrefab) {
    if (!goStalkObj) {
        Log::Warning("goStalkObjがまだない");
        return;
    }
    const Handle<SceneObject> root = RootOf(eIconParent);
    if (!root) {
        Log::Warning("親がいない");
        return;
    }
    if (eIcon == eOverHeadIcon::EnumMax) {
        if (!scrEmote && emotePrefab) {
            const Handle<SceneObject> copy = Instantiate(emotePrefab, root);
            if (copy) {
                copy->SetLayerRecursively(root->Layer());
                scrEmote = copy->GetOrAdd<ADV::Emoticon>();
            }
        }
        if (scrEmote) {
            scrEmote->Play(eEmote);
            NameAfter(scrEmote->Object(), goStalkObj);
        }
        return;
    }
    goIcon = Resources::Instantiate(sr_strIconPath[static_cast<size_t>(eIcon)], root);
    if (!goIcon) return;
    NameAfter(goIcon, goStalkObj);
    goIcon->SetLayerRecursively(root->Layer());
}

void Game_UI_OverHeadIcon::StalkObj::DestroyIcon(bool bEmoteKill) {
    if (goIcon) Destroy(goIcon);
    goIcon = nullptr;
    if (!scrEmote) return;
    if (bEmoteKill) {
        Destroy(scrEmote->Object());
        scrEmote = nullptr;
    } else {
        scrEmote->Play(ADV::EEmoticon::eNONE);
    }
}

void Game_UI_OverHeadIcon::StalkObj::SetActive(bool active) {
    if (goIcon) goIcon->SetActive(active);
    if (scrEmote) scrEmote->Object()->SetActive(active);
}

void Game_UI_OverHeadIcon::StalkObj::Stalk() {
    if (!goStalkObj || (!goIcon && !scrEmote)) return;
    const Vec3 point = Project(eIconParent, goStalkObj->Position());
    const Vec3 offset = ePos < eOverHeadPos::EnumMax ? sr_v3OffsetPos[static_cast<size_t>(ePos)] : Vec3(0);
    if (goIcon) {
        goIcon->SetPosition(point);
        goIcon->SetLocalPosition(goIcon->LocalPosition() + offset);
    }
    if (scrEmote) {
        const Handle<SceneObject> emote = scrEmote->Object();
        emote->SetPosition(point);
        emote->SetLocalPosition(emote->LocalPosition() + offset + Vec3(0, kEmoteLift, 0));
    }
}

Handle<SceneObject> Game_UI_OverHeadIcon::SetObj(bool bAdd, Handle<SceneObject> obj, eOverHeadPos pos,
                                                 eOverHeadIcon icon, eParent) {
    if (!bAdd) {
        RemoveObj(obj, pos);
        return nullptr;
    }
    if (icon == eOverHeadIcon::EnumMax) return nullptr;
    // Every field mark lies on the map area's layer.
    return AddObj(obj, pos, icon, eParent::MapArea);
}

Handle<SceneObject> Game_UI_OverHeadIcon::SetObj(bool bAdd, Handle<SceneObject> obj, eOverHeadPos pos,
                                                 ADV::EEmoticon emote, eParent parent) {
    if (!bAdd) {
        RemoveObj(obj, pos);
        return nullptr;
    }
    return AddObj(obj, pos, emote, parent);
}

Game_UI_OverHeadIcon::StalkObj* Game_UI_OverHeadIcon::Find(Handle<SceneObject> obj, eOverHeadPos pos) {
    for (StalkObj& entry : m_clsStalkObjList)
        if (entry.goStalkObj == obj && entry.ePos == pos) return &entry;
    return nullptr;
}

Game_UI_OverHeadIcon::StalkObj& Game_UI_OverHeadIcon::Add(Handle<SceneObject> obj, eOverHeadPos pos, eParent parent) {
    m_clsStalkObjList.push_back(StalkObj{.goStalkObj = obj, .ePos = pos, .eIconParent = parent});
    return m_clsStalkObjList.back();
}

Handle<SceneObject> Game_UI_OverHeadIcon::AddObj(Handle<SceneObject> obj, eOverHeadPos pos, eOverHeadIcon icon,
                                                 eParent parent) {
    StalkObj* entry = Find(obj, pos);
    if (entry)
        entry->DestroyIcon(false);
    else
        entry = &Add(obj, pos, parent);
    entry->eIcon = icon;
    entry->eEmote = ADV::EEmoticon::eNONE;
    entry->MakeIcon(m_goEmotePrefab);
    return entry->goIcon;
}

Handle<SceneObject> Game_UI_OverHeadIcon::AddObj(Handle<SceneObject> obj, eOverHeadPos pos, ADV::EEmoticon emote,
                                                 eParent parent) {
    StalkObj* entry = Find(obj, pos);
    if (entry)
        entry->DestroyIcon(false);
    else
        entry = &Add(obj, pos, parent);
    entry->eIcon = eOverHeadIcon::EnumMax;
    entry->eEmote = emote;
    entry->MakeIcon(m_goEmotePrefab);
    return entry->goIcon;
}

template <typename Match>
void Game_UI_OverHeadIcon::RemoveWhere(Match match) {
    // Collected first, so that a removal never walks a list that it changes.
    std::vector<StalkObj> removed;
    std::vector<StalkObj> kept;
    for (StalkObj& entry : m_clsStalkObjList) (!entry.goStalkObj || match(entry) ? removed : kept).push_back(entry);
    if (removed.empty()) return;
    m_clsStalkObjList = std::move(kept);
    for (StalkObj& entry : removed) entry.DestroyIcon(true);
}

void Game_UI_OverHeadIcon::RemoveObj(Handle<SceneObject> obj, eOverHeadPos pos) {
    RemoveWhere([&](const StalkObj& entry) {
        return entry.goStalkObj == obj && (pos == eOverHeadPos::EnumMax || entry.ePos == pos);
    });
}

void Game_UI_OverHeadIcon::RemoveObj(eParent parent) {
    RemoveWhere([&](const StalkObj& entry) { return entry.eIconParent == parent; });
}

void Game_UI_OverHeadIcon::SetActiveIcon(bool bActive, Handle<SceneObject> obj, eOverHeadPos pos) {
    for (StalkObj& entry : m_clsStalkObjList)
        if (entry.goStalkObj == obj && (pos == eOverHeadPos::EnumMax || entry.ePos == pos)) entry.SetActive(bActive);
}

void Game_UI_OverHeadIcon::OnLateUpdate() {
    List<Handle<UiRect>> plates = List<Handle<UiRect>>::Empty();
    for (StalkObj& entry : m_clsStalkObjList) {
        if (!entry.goStalkObj) continue;
        entry.Stalk();
        const bool plate = entry.eIcon == eOverHeadIcon::PlayerInfo || entry.eIcon == eOverHeadIcon::EnemyInfo;
        if (plate && entry.goIcon && entry.goIcon->IsActive())
            if (const Handle<UiRect> rect = entry.goIcon->Get<UiRect>()) plates.Add(rect);
    }
    // Players or enemies who stand one behind the other or side by side would have their names on top of each other,
    // as battle members would their gauges.
    Game_UI_LifeGauge_Manager::Unstack(plates);
    // The way into a player's co-op synthesis stands above its plate, where a neighbour's plate may be pushed or made
    // later: that plate is drawn in front of the others.
    for (StalkObj& entry : m_clsStalkObjList)
        if (entry.eIcon == eOverHeadIcon::PlayerInfo && entry.goIcon && entry.goIcon->IsActive() &&
            entry.goIcon->GetInChildren<Game_UI_MA_MultiAlterButton>() && entry.goIcon->Parent())
            entry.goIcon->SetSiblingIndex(entry.goIcon->Parent()->ChildCount() - 1);
    RemoveWhere([](const StalkObj&) { return false; });
}
