// The orders by which a scenario reaches into the rest of the game: battles, journeys, guides, item pictures, the
// prologue, skip control and arrows.
#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/home/academy_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/target_arrow_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/quests/guide_manager.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_orders.h"
#include "game/scripts/scenario/adv_ui.h"
#include "game/scripts/talk/prologue.h"
#include "game/tutorial/tutorial_data.h"
#include "game/ui/loading_manager.h"

namespace ADV {

// --- Battle and travel

class ScriptBattleEncount : public ScriptBase {
public:
    // The encounter id falls back to -1 when the parameter is missing. The false return hands over
    // to the inherited Exec, which completes at once, so play does not wait for the battle.
    // Without a multiplayer room nothing starts and the order still completes.
    bool Init(const List<std::string>& param, bool skip) override {
        // The routine runs on the room object, so it outlives this order.
        if (PhotonView_MultiPlay::IsEnabled())
            if (const Handle<PhotonView_MultiPlay> room = PhotonView_MultiPlay::SharedInstance())
                room->StartRoutine(
                    PhotonView_MultiPlay::BattleEncountLocal(0, GetInt(param, 0, -1), false, false, true));
        return false;
    }
};

class ScriptReserveDestroyAfterBattle : public ScriptBase {
public:
    // Both the target kind and its id default to -1. The order only leaves a reservation with the
    // field manager and completes on the first Exec; where there is no field manager it does
    // nothing.
    bool Init(const List<std::string>& param, bool skip) override {
        if (const Handle<Game_Manager> field = Game_Manager::GetInst())
            field->ReserveDestroyADVObj(static_cast<ETargetObj>(GetInt(param, 0, -1)), GetInt(param, 1, -1));
        return false;
    }
};

// Sends the player to another place by one of four routes chosen in Init: academy, into a dungeon,
// out of a dungeon, or a plain jump. Exec then holds the script until the arrival is complete,
// unless the fourth parameter turns waiting off.
class ScriptJumpRequest : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        const int area = GetInt(param, 0, -1);
        const int stage = GetInt(param, 1, 1);
        const int spawn = GetInt(param, 2, 0);
        m_bWait = GetBool(param, 3, true);
        Log::Warning("{} {} {} {}", area, stage, spawn, m_bWait);
        // A negative area means the academy, and so does a missing first parameter, since its
        // default is -1. Text that is not a number reads as 0 and takes the map routes below.
        if (area < 0) {
            m_bAcademy = true;
            Game_MA_GateManager::RequestAcademy();
            return false;
        }
        const Ref<MapInfo> map = MasterData::MapInfo ? MasterData::MapInfo->Find(area, stage) : nullptr;
        // The map must say it is a dungeon and its id must be in the dungeon table. If either
        // table is not loaded this is false, and the jump goes by one of the other two routes.
        const bool dungeon =
            map && map->IsDungeon() && MasterData::DungeonInfo && MasterData::DungeonInfo->Find(map->iDungeonID);
        const Handle<KEL::DungeonManager> dungeons = KEL::DungeonManager::SharedInstance();
        // The map can be used without a null check in here, because the flag is only true when the
        // lookup found one.
        if (dungeon) {
            if (dungeons)
                dungeons->EnterDungeon(area, stage, spawn, map->iDungeonID, map->iDungeonFloor);
            else
                Log::Problem(fmt::format("Scenario jump to dungeon {}: no dungeons here", map->iDungeonID));
        } else if (System_MenuManager::IsField() && PhotonView_MultiPlay::IsDungeon()) {
            // Leaving a dungeon goes through its manager, which is given the destination, rather
            // than through the gate manager.
            if (dungeons) dungeons->ExitDungeon(area, stage, spawn, false);
        } else {
            Game_MA_GateManager::RequestJump(area, stage, spawn);
        }
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        if (!m_bWait) return true;
        // The pending request is tested first, because the checks after it can already hold in the
        // place being left; without it the order could complete before the move has begun.
        if (Game_MA_GateManager::IsExistRequest()) return false;
        // The academy is recognised by its own manager, the field by a player character that
        // exists and is being updated. Either way the loading screen must have finished too.
        if (m_bAcademy) {
            if (!Academy_Manager::GetInst()) return false;
        } else if (!Game_Chara_MA_Player::GetInst() || !PhotonView_MultiPlay::IsCharaUpdate()) {
            return false;
        }
        return LoadingManager::IsEnd();
    }

private:
    bool m_bWait = true;
    bool m_bAcademy = false;
};

class ScriptDungeonRequest : public ScriptBase {
public:
    // Takes dungeon, floor and wait flag in that order; the floor defaults to 1 and waiting to
    // true. The request is only made in the field.
    bool Init(const List<std::string>& param, bool skip) override {
        m_bWait = GetBool(param, 2, true);
        const int dungeon = GetInt(param, 0, -1);
        const int floor = GetInt(param, 1, 1);
        Log::Warning("{} {} {}", dungeon, floor, m_bWait);
        if (System_MenuManager::IsField())
            if (const Handle<KEL::DungeonManager> dungeons = KEL::DungeonManager::SharedInstance())
                dungeons->EnterDungeon(dungeon, floor);
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        // With waiting on, the player character, its updates and the end of loading must all hold
        // in the same frame; with it off, the first call completes.
        return !m_bWait ||
               (Game_Chara_MA_Player::GetInst() && PhotonView_MultiPlay::IsCharaUpdate() && LoadingManager::IsEnd());
    }

private:
    bool m_bWait = true;
};

// --- Notices and pictures

class ScriptGuide : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        m_sContent = GetParam(param, 0, "");
        m_bWait = GetBool(param, 1, true);
        m_bSkipOK = GetBool(param, 2, true);
        // The skip state at the start is kept because Exec receives the current one, which may
        // differ by then, and the choice of path depends on how the order began.
        m_bSkipLog = skip;
        if (!skip) {
            Show();
            return false;
        }
        // A guide that may be skipped is never shown while skipping; returning true completes the
        // order without an Exec.
        if (m_bSkipOK) return true;
        // A guide that must be seen even while skipping first needs the loading cover lifted, so
        // showing it is left to Exec.
        LoadingManager::Disable(0.5f);
        m_bWaitFade = true;
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        const Handle<GuideManager> guide = Game_UI_Common::Guide();
        // First stage for a guide that must be seen: wait for the fade to finish, then show it.
        // Returning false leaves the test of whether it is still moving to a later frame.
        if (m_bWaitFade) {
            if (!LoadingManager::IsEnd()) return false;
            m_bWaitFade = false;
            Show();
            return false;
        }
        // Ordinary path, for an order that began without skipping. It completes on a skip, when no
        // wait was asked for, when there is no guide manager, or when the guide has stopped
        // moving.
        if (m_bSkipOK || !m_bSkipLog) return skip || !m_bWait || !guide || !guide->IsMove();
        if (m_bWait && guide && guide->IsMove()) return false;
        // Last stage for a guide that must be seen: put the cover back once, and only after any
        // running fade has ended. The flag keeps later frames from starting the fade again.
        if (!m_bCovering) {
            if (!LoadingManager::IsEnd()) return false;
            LoadingManager::Enable(0.5f);
            m_bCovering = true;
            return false;
        }
        // Completing only at full black keeps the orders that follow, still being skipped, behind
        // the cover.
        return LoadingManager::IsBlackOut();
    }

private:
    void Show() {
        if (const Handle<GuideManager> guide = Game_UI_Common::Guide()) guide->Init(m_sContent, eSoundID::system_011);
    }

    std::string m_sContent;
    bool m_bWait = true;
    bool m_bSkipOK = true;
    bool m_bSkipLog = false;
    // Set while the cover is lifting and the guide has yet to be shown.
    bool m_bWaitFade = false;
    bool m_bCovering = false;
};

class ScriptItemWindow : public ScriptBase {
public:
    // Reads the stored parameters, so SetParam must come before this call. An order that only
    // closes the window usually carries no id; the default of -1 then leaves the list empty.
    List<std::string> GetNeedAsset() override {
        auto assets = List<std::string>::Empty();
        const int id = GetInt(m_vParam, 1, -1);
        if (id >= 0) assets.Add(UIDefine::GetADVItemPicturePath(id));
        return assets;
    }
    bool Init(const List<std::string>& param, bool skip) override {
        m_bIn = GetBool(param, 0, false);
        // The window and filter are reached through the UI handle, so InitUI must have run before
        // Init and Exec.
        ItemPicWindow& window = *m_sUI->m_sItemPicWindow;
        if (m_bIn) {
            window.Init(GetInt(param, 1, -1));
            window.Bringin();
        } else {
            window.Dismiss();
        }
        // The dark filter follows the window: on when it comes in, off when it is dismissed.
        m_sUI->m_sBlackFilter->Enable(m_bIn);
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        ItemPicWindow& window = *m_sUI->m_sItemPicWindow;
        if (skip) {
            window.Skip();
            // A skipped dismissal also hides the object at once, while a skipped entrance leaves
            // the picture on screen.
            if (!m_bIn) window.Object()->SetActive(false);
        }
        return !window.IsPlay();
    }

private:
    bool m_bIn = false;
};

class ScriptPrologue : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        // Any earlier prologue is ended first, so at most one is held. Only the value 1 then
        // starts a new one; 0, a missing parameter or any other number just stops it.
        if (m_sInstance) m_sInstance->Kill();
        m_sInstance = nullptr;
        if (GetInt(param, 0, 0) == 1) {
            m_sInstance = Prologue::Create(m_sUI->Object());
            if (m_sInstance) m_sInstance->Play();
            ADVManager::Instance()->SetRollbackBGM(eMusicID::Academy);
        }
        return false;
    }
    bool Exec(bool tap, bool skip) override { return !m_sInstance || m_sInstance->IsEnd(); }

private:
    // Shared by all handlers of this order, because the order that stops a prologue is a different
    // object from the one that started it.
    static inline Handle<Prologue> m_sInstance;
};

// --- Skip control

class ScriptEnableSkip : public ScriptBase {
public:
    // A missing parameter disables the button. Returning true completes the order with no Exec.
    bool Init(const List<std::string>& param, bool skip) override {
        m_sUI->m_sSkipButton->SetEnable(GetBool(param, 0, false));
        return true;
    }
};

class ScriptSkipAppear : public ScriptBase {
public:
    // Here a missing parameter means shown, the opposite default to ScriptEnableSkip.
    bool Init(const List<std::string>& param, bool skip) override {
        ADVManager::Instance()->SetActiveSkipButton(GetBool(param, 0, true));
        return false;
    }
};

class ScriptSkipStop : public ScriptBase {
public:
    // Ends a skip in progress, whatever the parameters, so the orders after it can play normally.
    bool Init(const List<std::string>& param, bool skip) override {
        ADVManager::Instance()->SetSkip(false);
        return false;
    }
};

// --- Arrows

class ScriptArrowUI : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        const auto step = MakeRef<Tutorial::Data>();
        step->eKind = eExecKind::Arrow;
        // Without parameters the step keeps the list it was created with.
        if (!param.empty()) step->strParamList = param;
        m_sUI->SetArrow(step);
        return true;
    }
};

namespace {

// The field HUD holds the target arrows; at home and in towns there is none, and the order only logs.
Handle<TargetArrowManager> HudArrows(int id) {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (!hud || !hud->m_targetArrow) {
        Log::Problem(fmt::format("Scenario target arrow {}: no field HUD here", id));
        return nullptr;
    }
    return hud->m_targetArrow;
}

}  // namespace

class ScriptTargetArrow : public ScriptBase {
public:
    // Parameters are id, x, y, z and distance. For example 3, 10, 0, -5 places arrow 3 at (10, 0,
    // -5) with the default distance, as the fifth is missing.
    bool Init(const List<std::string>& param, bool skip) override {
        const int id = GetInt(param, 0, 0);
        if (const Handle<TargetArrowManager> arrows = HudArrows(id))
            arrows->Add(id, Vec3(GetFloat(param, 1, 0), GetFloat(param, 2, 0), GetFloat(param, 3, 0)),
                        GetFloat(param, 4, TargetArrowManager::kDefaultDistance));
        return true;
    }
};

class ScriptTargetArrowOFF : public ScriptBase {
public:
    // The id must be the one the arrow was added under; left out, it is 0 in both orders, so such
    // a pair still matches.
    bool Init(const List<std::string>& param, bool skip) override {
        const int id = GetInt(param, 0, 0);
        if (const Handle<TargetArrowManager> arrows = HudArrows(id)) arrows->Remove(id);
        return true;
    }
};

// Null for an unlisted type is what lets RegistScript try the next maker. The handler is a
// component added to the host.
Handle<ScriptBase> MakeRequestOrder(Handle<SceneObject> host, EOrderType type) {
    switch (type) {
        case EOrderType::eENABLE_SKIP: return host->Add<ScriptEnableSkip>();
        case EOrderType::eARROW_UI: return host->Add<ScriptArrowUI>();
        case EOrderType::ePROLOGUE: return host->Add<ScriptPrologue>();
        case EOrderType::eBATTLE_ENCOUNT: return host->Add<ScriptBattleEncount>();
        case EOrderType::eRESERVE_BATTLE_DESTROY: return host->Add<ScriptReserveDestroyAfterBattle>();
        case EOrderType::eWINDOW_ITEM: return host->Add<ScriptItemWindow>();
        case EOrderType::eDISP_GUIDE: return host->Add<ScriptGuide>();
        case EOrderType::eJUMP_REQUEST: return host->Add<ScriptJumpRequest>();
        case EOrderType::eTARGETARROW: return host->Add<ScriptTargetArrow>();
        case EOrderType::eTARGETARROWOFF: return host->Add<ScriptTargetArrowOFF>();
        case EOrderType::eAUTO_APPEAR: return host->Add<ScriptSkipAppear>();
        case EOrderType::eAUTO_STOP: return host->Add<ScriptSkipStop>();
        case EOrderType::eDGN_REQUEST: return host->Add<ScriptDungeonRequest>();
        default: return nullptr;
    }
}

}  // namespace ADV

// Every handler that MakeRequestOrder can add is registered here with its base, so a new one needs
// both a case above and a line here.
COMPONENT(ADV::ScriptBattleEncount, ADV::ScriptBase)
COMPONENT(ADV::ScriptReserveDestroyAfterBattle, ADV::ScriptBase)
COMPONENT(ADV::ScriptJumpRequest, ADV::ScriptBase)
COMPONENT(ADV::ScriptDungeonRequest, ADV::ScriptBase)
COMPONENT(ADV::ScriptGuide, ADV::ScriptBase)
COMPONENT(ADV::ScriptItemWindow, ADV::ScriptBase)
COMPONENT(ADV::ScriptPrologue, ADV::ScriptBase)
COMPONENT(ADV::ScriptEnableSkip, ADV::ScriptBase)
COMPONENT(ADV::ScriptSkipAppear, ADV::ScriptBase)
COMPONENT(ADV::ScriptSkipStop, ADV::ScriptBase)
COMPONENT(ADV::ScriptArrowUI, ADV::ScriptBase)
COMPONENT(ADV::ScriptTargetArrow, ADV::ScriptBase)
COMPONENT(ADV::ScriptTargetArrowOFF, ADV::ScriptBase)
