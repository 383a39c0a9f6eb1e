// The orders that place, remove, move, turn and animate the actors of the field: scenario NPCs, the spawners' NPCs,
// scenario enemies, field enemies and the player's avatar.
#include <fmt/format.h>

#include <optional>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/audiofx/effect_define.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/make_chara_data.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/field_adv_enemy_manager.h"
#include "game/scripts/game_enemy_adv.h"
#include "game/scripts/scenario/adv_orders.h"
#include "game/scripts/talk/npc_talk.h"

namespace ADV {
namespace {

// Looks only among the NPCs of the ADV kind, so a spawner's NPC with the same number is not found.
// Null when there is none.
Handle<Game_Gimmick_NPCBase> Npc(int number) {
    return FieldNPCManager::GetNPC(number, FieldNPCManager::eNPCKind::ADV);
}

Handle<Game_Enemy_ADV> Enemy(int number) {
    return FieldADVEnemyManager::GetEnemy(number);
}

// Names a motion for the log. A value without a case here is printed as its plain number, so a
// number cast from the scenario still shows up.
std::string MotionName(Game_Enemy_Base::eAction motion) {
    switch (motion) {
        case Game_Enemy_Base::eAction::Idle: return "Idle";
        case Game_Enemy_Base::eAction::Walk: return "Walk";
        case Game_Enemy_Base::eAction::Run: return "Run";
        case Game_Enemy_Base::eAction::StayField: return "StayField";
    }
    return std::to_string(static_cast<int>(motion));
}

}  // namespace

// --- Popping

class ScriptNPCPop : public ScriptBase {
public:
    // Parameter 0 chooses between making and removing (removing when missing), 1 is the NPC's
    // number and 2 its place, which only making reads.
    bool Init(const List<std::string>& param, bool skip) override {
        const int number = GetInt(param, 1, -1);
        const auto spot = MakeRef<NPCSpot>();
        spot->NO = number;
        if (GetBool(param, 0, false)) {
            // The spawner makes the NPC of that row at any hour and in any weather.
            spot->POS = GetInt(param, 2, -1);
            ShowAtAllTimes(*spot);
            ShowInAllWeathers(*spot);
            if (const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst())
                spawners->AddNPCSpot({spot});
            return false;
        }
        // Removal has two sides: the spawner is sent the row marked as killed, and the NPC that
        // stands in the field is killed. With no such NPC, the number alone is released from the
        // manager.
        spot->KILL = 1;
        Game_Spawner_Manager::UpdatePK(List<Ref<NPCSpot>>{spot});
        if (const Handle<Game_Gimmick_NPCBase> npc = Npc(number))
            npc->Kill();
        else
            FieldNPCManager::Release(number, FieldNPCManager::eNPCKind::ADV, nullptr);
        return false;
    }
};

// Makes an NPC from an id at given coordinates, then holds the scene until its model is loaded and
// has had a short pause. Parameters: 0 make or remove, 1 number, 2 NPC id, 3 to 5 position, 6 yaw,
// 7 default look. The virtual getters let a subclass read the same things from other places in the
// list.
class ScriptNPCPop2 : public ScriptBase {
public:
    void SetParam(List<std::string> param) override {
        // Must come first: NpcId and DefaultLook read m_vParam, and param has been moved from
        // after this line.
        ScriptBase::SetParam(std::move(param));
        // The model's parts are fetched before the scene plays.
        if (GetBool(m_vParam, 0, false)) m_makeData = Game_Gimmick_NPCBase::GetMakeCharaData(NpcId(), DefaultLook());
    }
    List<std::string> GetNeedAsset() override {
        // A removal order never fills m_makeData and so asks for no assets.
        return m_makeData ? Game_Chara_Base::GetAssetList(m_makeData) : List<std::string>::Empty();
    }
    bool Init(const List<std::string>& param, bool skip) override {
        const int number = GetInt(param, 1, -1);
        if (!GetBool(param, 0, false)) {
            if (const Handle<Game_Gimmick_NPCBase> npc = Npc(number))
                npc->Kill();
            else
                FieldNPCManager::Release(number, FieldNPCManager::eNPCKind::ADV, nullptr);
            return true;
        }
        MakeNPC(number, NpcId(), Where(param), Yaw(param), DefaultLook());
        return false;
    }
    // One clock serves two waits: up to 10 seconds for the model to load, then a pause of more
    // than half a second. At 0.25 seconds a frame, the frame that finds the model loaded sets the
    // clock to 0, the next two reach 0.25 and 0.5 and still wait, and the one at 0.75 finishes.
    bool Exec(bool tap, bool skip) override {
        // Also the way out when MakeNPC made nothing, for example outside a map area.
        if (!m_npc || !m_npc->GetNPC()) return true;
        const Handle<Game_Chara_MA_Base> model = m_npc->GetNPC();
        m_waitTime += Time::Delta();
        if (!model->IsLoaded()) {
            // A model whose parts never come would hold the scene for ever.
            if (m_waitTime < kMakeWaitLimit) return false;
            // Gives up on the wait only: the NPC stays where it is, without the rebind and the
            // culling and fade settings below.
            Log::Problem(fmt::format("scenario NPC {} never finished its model", m_npc->GetSpotNo()));
            return true;
        }
        // Restarts the clock once, so that time spent loading does not count towards the pause.
        // Without the flag it would be set back to 0 on each frame and the pause would never end.
        if (!m_bLoaded) {
            m_bLoaded = true;
            m_waitTime = 0;
        }
        if (m_waitTime <= s_waitTime) return false;
        model->Rebind();
        m_npc->SetCullingEnable(false);
        m_npc->SetDrawFadeEnable(true);
        return true;
    }
    // Only in a map area of the field: a village has no place for it.
    virtual void MakeNPC(int number, int npcId, Vec3 position, float yaw, bool defaultLook) {
        // Clears what an earlier run left, so that an early return below leaves Exec with no NPC
        // to wait for.
        m_npc = nullptr;
        m_waitTime = 0;
        m_bLoaded = false;
        if (!System_MenuManager::IsMapArea()) return;
        const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
        const Handle<SceneObject> root = field ? field->GetFieldRootTransform(eAreaKind::MapArea) : nullptr;
        const Handle<SceneObject> made = Resources::Instantiate(kTemplate, root);
        if (!made) return;
        made->SetPosition(position);
        m_npc = made->Add<Game_Gimmick_NPCADV>();
        m_npc->SetSpotNo(number);
        m_npc->Init(eFieldNPC::EnumMax, nullptr, nullptr);
        m_npc->SetNPC(npcId, false, defaultLook);
        // The yaw goes to the model, while the position above went to the object that carries it.
        // The model can be missing here, hence the check.
        if (m_npc->GetNPC()) m_npc->GetNPC()->SetRotation(yaw);
    }

    static constexpr const char* kTemplate = "Game/Chara/Chara_MA_NPC";
    static constexpr float s_waitTime = 0.5f;
    static constexpr float kMakeWaitLimit = 10;

protected:
    // Reads the stored list rather than a passed one, because SetParam needs the id before Init
    // gets its parameters. DefaultLook does the same.
    virtual int NpcId() const { return GetInt(m_vParam, 2, -1); }
    virtual bool DefaultLook() const { return GetBool(m_vParam, 7, false); }
    virtual Vec3 Where(const List<std::string>& param) const {
        return Vec3(GetFloat(param, 3, 0), GetFloat(param, 4, 0), GetFloat(param, 5, 0));
    }
    virtual float Yaw(const List<std::string>& param) const { return GetFloat(param, 6, 0); }

    Handle<Game_Gimmick_NPCADV> m_npc;
    Ref<MakeCharaData> m_makeData;
    float m_waitTime = 0;
    bool m_bLoaded = false;
};

// Placed where a target stands, or at the world's origin when there is none.
class ScriptNPCPop2Obj : public ScriptNPCPop2 {
protected:
    // Target kind and number in 3 and 4 take the place of three coordinates, so yaw and default
    // look each move down by one, to 5 and 6. The number and NPC id keep their places.
    bool DefaultLook() const override { return GetBool(m_vParam, 6, false); }
    Vec3 Where(const List<std::string>& param) const override {
        const Handle<SceneObject> target = GameUtil::GetADVTarget(GetInt(param, 3, 0), GetInt(param, 4, 0));
        return target ? target->Position() : Vec3(0);
    }
    float Yaw(const List<std::string>& param) const override { return GetFloat(param, 5, 0); }
};

// Makes or removes an enemy through the spawner and keeps the multiplayer record of that enemy in
// step. Parameters: 0 make or remove, 1 number, 2 place.
class ScriptEnemyPop : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        const int number = GetInt(param, 1, -1);
        // Without a current character, dungeon, floor and date are all 0, and the lookup and the
        // new spot below use the same zeros.
        const Ref<MultiPlay_CharaData> self = PhotonView_MultiPlay::CurrentCharaData();
        const int dungeon = self ? self->DungeonID() : 0;
        const int floor = self ? self->FloorID() : 0;
        const int date = self ? self->Date() : 0;
        const Ref<MultiPlay_EnemyData> record = PhotonView_MultiPlay::GetEnemy(number, dungeon, floor, date, true);
        // Marking the record dead matters for later orders: a record left alive would make the
        // next pop of this number return early and add nothing.
        if (!GetBool(param, 0, false)) {
            const auto gone = MakeRef<BattleFinish::EnemySpot>();
            gone->NO = number;
            gone->KILL = 1;
            Game_Spawner_Manager::UpdatePK(List<Ref<BattleFinish::EnemySpot>>{gone});
            if (record) record->SetIsDead(true);
            return false;
        }
        // A living record means that the enemy is already there, so a repeated pop adds no second
        // one. A dead record, or none, goes on to a new spot.
        if (record && !record->IsDead()) return true;
        const auto spot = MakeRef<EnemySpot>();
        spot->NO = number;
        spot->POS = GetInt(param, 2, -1);
        spot->LV = 1;
        ShowAtAllTimes(*spot);
        ShowInAllWeathers(*spot);
        const List<Ref<EnemySpot>> spots{spot};
        if (const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst())
            spawners->AddEnemySpot(spots);
        // Sent for the same dungeon, floor and date that the lookup above used, and sent even when
        // there is no spawner manager to take the spot.
        PhotonView_MultiPlay::SetEnemySpot(spots, true, dungeon, floor, date);
        return false;
    }
};

// Makes a Game_Enemy_ADV from the template at given coordinates and waits for its model.
// Parameters: 0 make or remove, 1 number, 2 the value passed on as df, 3 to 5 position, 6 yaw.
class ScriptEnemyPop2 : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        const int number = GetInt(param, 1, -1);
        // Emptied before anything else, so that a removal or an early return leaves Exec nothing
        // to wait for.
        m_sEnemyScr = nullptr;
        m_waitTime = 0;
        if (!GetBool(param, 0, false)) {
            // A living enemy takes its own entry out of the registry when it is destroyed. If a
            // new one takes the number before that, the old one's release leaves the new entry
            // alone. With no enemy found, the entry is dropped by number.
            if (const Handle<Game_Enemy_ADV> enemy = Enemy(number))
                enemy->Kill();
            else
                FieldADVEnemyManager::Release(number);
            return false;
        }
        // Only in a map area of the field: a village has no place for it.
        if (!System_MenuManager::IsMapArea()) return false;
        const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
        const Handle<SceneObject> root = field ? field->GetFieldRootTransform(eAreaKind::MapArea) : nullptr;
        const Handle<SceneObject> made = Resources::Instantiate(kTemplate, root);
        // The component comes with the template and is only looked up, unlike the NPC's, which is
        // added after the template is made.
        m_sEnemyScr = made ? made->Get<Game_Enemy_ADV>() : nullptr;
        if (!m_sEnemyScr) return false;
        // Position and rotation are set before SetData_F, since that call also registers the enemy
        // and sets up its navigation agent: both then happen with the enemy in its place.
        made->SetPosition(Vec3(GetFloat(param, 3, 0), GetFloat(param, 4, 0), GetFloat(param, 5, 0)));
        made->SetRotation(Math::AngleAxis(GetFloat(param, 6, 0), Math::kUp));
        // Without hours or weathers of its own: it stands whenever the scene shows it.
        m_sEnemyScr->SetData_F(number, GetInt(param, 2, -1), List<bool>(), List<bool>(), eFEnemyAIType::None,
                               eFakeEnemy::EnumMax, false, 1, eEnemyAuraSize::None, nullptr);
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        if (!m_sEnemyScr) return true;
        // Only frames without a model are counted. At 0.25 seconds a frame, the 40th such frame
        // reaches 10 and gives up. Once the model is there the order ends in the same frame, with
        // no pause as for an NPC.
        if (!m_sEnemyScr->IsEnemyObjCreate()) {
            // An enemy id without a model would hold the scene for ever.
            m_waitTime += Time::Delta();
            if (m_waitTime < kMakeWaitLimit) return false;
            Log::Problem(fmt::format("scenario enemy {} never got its model", m_sEnemyScr->GetFieldEnemyNo()));
            return true;
        }
        m_sEnemyScr->SetCullingEnable(false);
        return true;
    }

    static constexpr const char* kTemplate = "Game/Enemy/Enemy_MA";
    static constexpr float kMakeWaitLimit = 10;

private:
    Handle<Game_Enemy_ADV> m_sEnemyScr;
    float m_waitTime = 0;
};

// --- Moving

class ScriptNPCMove : public ScriptBase {
public:
    // The parameters lie as in ScriptEnemyMove, with an NPC's number first. An unknown number
    // returns true at once, as there is nobody to wait for.
    bool Init(const List<std::string>& param, bool skip) override {
        m_sNPC = Npc(GetInt(param, 0, -1));
        if (!m_sNPC) return true;
        m_bWait = GetBool(param, 5, true);
        m_sNPC->SetAutoMove(Vec3(GetFloat(param, 1, 0), GetFloat(param, 2, 0), GetFloat(param, 3, 0)),
                            GetFloat(param, 4, 0), GetBool(param, 6, true), GetBool(param, 7, false),
                            GetBool(param, 8, false), GetBool(param, 9, true));
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        // A move that is not waited for ends the order here, before skip is looked at, and the NPC
        // walks on by itself.
        if (!m_bWait || !m_sNPC) return true;
        if (skip) {
            m_sNPC->ForceEndMove();
            return true;
        }
        return m_sNPC->IsAutoMoveEnd();
    }

private:
    Handle<Game_Gimmick_NPCBase> m_sNPC;
    bool m_bWait = true;
};

class ScriptEnemyMove : public ScriptBase {
public:
    // Parameter 0 is the enemy, 1 to 3 the target, 4 the speed and 5 whether to wait; 6 to 9 are
    // useNavmesh, firstFull, endFull and rotate. With the later ones missing, the order waits,
    // uses the navmesh and turns the enemy as it goes.
    bool Init(const List<std::string>& param, bool skip) override {
        m_sEnemy = Enemy(GetInt(param, 0, -1));
        if (!m_sEnemy) return true;
        m_bWait = GetBool(param, 5, true);
        m_sEnemy->SetAutoMove(Vec3(GetFloat(param, 1, 0), GetFloat(param, 2, 0), GetFloat(param, 3, 0)),
                              GetFloat(param, 4, 0), GetBool(param, 6, true), GetBool(param, 7, false),
                              GetBool(param, 8, false), GetBool(param, 9, true));
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        if (!m_bWait || !m_sEnemy) return true;
        // Skipping ends the walk through the mover rather than just leaving it, so that it does
        // not run on into the rest of the scene.
        if (skip) {
            m_sEnemy->ForceEndMove();
            return true;
        }
        return m_sEnemy->IsAutoMoveEnd();
    }

private:
    Handle<Game_Enemy_ADV> m_sEnemy;
    bool m_bWait = true;
};

// Walks the player's avatar to a point. There is no number to give, so the list starts with the
// point: 0 to 2 the point, 3 the speed, 4 whether to wait.
class ScriptPlayerMove : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
        if (!player) return true;
        const Vec3 point(GetFloat(param, 0, 0), GetFloat(param, 1, 0), GetFloat(param, 2, 0));
        m_bWait = GetBool(param, 4, true);
        // A skipped walk still has to leave the player at its end point, so the player is put
        // there directly. m_sPlayer is not set on this path, as no walk was started to wait for.
        if (skip) {
            player->SetWarp_Pos(point);
            return true;
        }
        m_sPlayer = player;
        player->SetAutoMove(point, GetFloat(param, 3, 0), false, true);
        return false;
    }
    // Done when nobody waits, when no walk was started or when the player's automatic walk is
    // over.
    bool Exec(bool tap, bool skip) override { return !m_bWait || !m_sPlayer || !m_sPlayer->IsAutoMove(); }

private:
    Handle<Game_Chara_MA_Player> m_sPlayer;
    bool m_bWait = true;
};

// --- Turning

// Turns an actor over a time to face a yaw or a point, and waits for the turn when asked to.
class ScriptTurn : public ScriptBase {
public:
    bool Exec(bool tap, bool skip) override {
        if (!m_bWait) return true;
        // A turn whose routine stopped with its actor must not hold the scene.
        m_fWaited += Time::Delta();
        // The limit is the turn's own time plus the slack: a turn of 0.2 seconds is given up after
        // 1.2, whatever the actor reports.
        if (m_fWaited > m_fTime + kTurnSlack) return true;
        // Each subclass calls just one of the two Turn overloads, so at most one of these handles
        // is set.
        if (m_sChara) return m_sChara->IsEndRotate();
        if (m_sEnemy) return m_sEnemy->IsEndRotate();
        return true;
    }

    static constexpr float kTurnSlack = 1;

protected:
    // With a yaw, or else towards the target's position (the world's origin when it is gone).
    bool Turn(Handle<Game_Chara_MA_Base> chara, std::optional<float> yaw, Vec3 point, bool wait, float time) {
        if (!chara) return true;
        Begin(wait, time);
        m_sChara = chara;
        // The optional keeps a yaw of 0 apart from no yaw: 0 turns the actor to that angle, and
        // only an empty value makes it face the point.
        if (yaw)
            chara->StartRotate(*yaw, time);
        else
            chara->StartRotate(point, time);
        return false;
    }
    // The same steps for an enemy, held in a handle of its own because Exec asks the two types
    // separately.
    bool Turn(Handle<Game_Enemy_ADV> enemy, std::optional<float> yaw, Vec3 point, bool wait, float time) {
        if (!enemy) return true;
        Begin(wait, time);
        m_sEnemy = enemy;
        if (yaw)
            enemy->StartRotate(*yaw, time);
        else
            enemy->StartRotate(point, time);
        return false;
    }
    // Read once, when the order starts: a target that moves afterwards is not followed.
    static Vec3 TargetOf(int kind, int number) {
        const Handle<SceneObject> target = GameUtil::GetADVTarget(kind, number);
        return target ? target->Position() : Vec3(0);
    }
    // The turn acts on the model, not on the object that carries it. An NPC without a model gives
    // null, and Turn then returns true without starting anything.
    static Handle<Game_Chara_MA_Base> NpcModel(int number) {
        const Handle<Game_Gimmick_NPCBase> npc = Npc(number);
        return npc ? npc->GetNPC() : nullptr;
    }

private:
    // Sets the waited time back to 0, so the limit in Exec is counted from this turn.
    void Begin(bool wait, float time) {
        m_bWait = wait;
        m_fTime = time;
        m_fWaited = 0;
    }

    Handle<Game_Chara_MA_Base> m_sChara;
    Handle<Game_Enemy_ADV> m_sEnemy;
    bool m_bWait = true;
    float m_fTime = 0;
    float m_fWaited = 0;
};

class ScriptNPCRotate : public ScriptTurn {
public:
    // Parameters: 0 number, 1 yaw, 2 whether to wait, 3 the time, 0.2 seconds when missing. The
    // zero point is only a filler, since a yaw is always given.
    bool Init(const List<std::string>& param, bool skip) override {
        return Turn(NpcModel(GetInt(param, 0, -1)), GetFloat(param, 1, 0), Vec3(0), GetBool(param, 2, true),
                    GetFloat(param, 3, 0.2f));
    }
};

class ScriptNPCRotate2 : public ScriptTurn {
public:
    // Faces a target instead of an angle. The target takes two parameters, kind and number, where
    // the yaw took one, so wait and time move to 3 and 4.
    bool Init(const List<std::string>& param, bool skip) override {
        return Turn(NpcModel(GetInt(param, 0, -1)), std::nullopt, TargetOf(GetInt(param, 1, 0), GetInt(param, 2, 0)),
                    GetBool(param, 3, true), GetFloat(param, 4, 0.2f));
    }
};

class ScriptEnemyRotate : public ScriptTurn {
public:
    // Laid out as ScriptNPCRotate; the enemy handle picks the other Turn overload.
    bool Init(const List<std::string>& param, bool skip) override {
        return Turn(Enemy(GetInt(param, 0, -1)), GetFloat(param, 1, 0), Vec3(0), GetBool(param, 2, true),
                    GetFloat(param, 3, 0.2f));
    }
};

class ScriptEnemyRotate2 : public ScriptTurn {
public:
    // Laid out as ScriptNPCRotate2, with the enemy's number first.
    bool Init(const List<std::string>& param, bool skip) override {
        return Turn(Enemy(GetInt(param, 0, -1)), std::nullopt, TargetOf(GetInt(param, 1, 0), GetInt(param, 2, 0)),
                    GetBool(param, 3, true), GetFloat(param, 4, 0.2f));
    }
};

class ScriptPlayerRotate : public ScriptTurn {
public:
    // No number is needed for the player, so each parameter lies one place earlier than in
    // ScriptNPCRotate. The player is passed as the base character handle, the type that Turn
    // keeps.
    bool Init(const List<std::string>& param, bool skip) override {
        return Turn(Handle<Game_Chara_MA_Base>(Game_Chara_MA_Player::GetInst()), GetFloat(param, 0, 0), Vec3(0),
                    GetBool(param, 1, true), GetFloat(param, 2, 0.2f));
    }
};

class ScriptPlayerRotate2 : public ScriptTurn {
public:
    // Target kind and number are 0 and 1 here, wait is 2 and time 3. Without a player, Turn
    // returns true and nothing is started.
    bool Init(const List<std::string>& param, bool skip) override {
        return Turn(Handle<Game_Chara_MA_Base>(Game_Chara_MA_Player::GetInst()), std::nullopt,
                    TargetOf(GetInt(param, 0, 0), GetInt(param, 1, 0)), GetBool(param, 2, true),
                    GetFloat(param, 3, 0.2f));
    }
};

// --- Motion and the rest

class ScriptNPCMotion : public ScriptBase {
public:
    // Parameters: 0 number, 1 motion, 2 loops, 3 whether to wait. A wait with 3 loops lasts until
    // the motion is over, while the same wait with 0 loops is dropped.
    bool Init(const List<std::string>& param, bool skip) override {
        const Handle<Game_Gimmick_NPCBase> npc = Npc(GetInt(param, 0, -1));
        m_sNPC = npc ? npc->GetNPC() : nullptr;
        if (!m_sNPC) return true;
        const float loops = GetFloat(param, 2, 0);
        // Only a counted motion ends by itself: an endless one is not waited for.
        m_bWait = GetBool(param, 3, false) && loops > 0;
        m_sNPC->SetAnimeTrigger_Adventure(GetInt(param, 1, 0), loops);
        return false;
    }
    // Skipping ends the wait only; the motion that Init set off is not stopped here.
    bool Exec(bool tap, bool skip) override { return skip || !m_bWait || !m_sNPC || !m_sNPC->IsAdventureAnim(); }

private:
    Handle<Game_Chara_MA_Base> m_sNPC;
    bool m_bWait = false;
};

class ScriptEnemyMotion : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        // When skipping, the motion is not played at all, whereas the NPC's order still sets its
        // motion off.
        if (skip) return true;
        m_sEnemy = Enemy(GetInt(param, 0, -1));
        if (!m_sEnemy) return true;
        m_eMotion = static_cast<Game_Enemy_Base::eAction>(GetInt(param, 1, 0));
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        if (skip || !m_sEnemy) return true;
        Log::Warning("m_sEnemy.IsEnemyObjCreate() {}", m_sEnemy->IsEnemyObjCreate() ? "True" : "False");
        // The motion is set here and not in Init because the enemy may still be without its model;
        // the order tries again on each frame until it has one.
        if (!m_sEnemy->IsEnemyObjCreate()) return false;
        Log::Warning("m_eMotion {}", MotionName(m_eMotion));
        m_sEnemy->SetAnimation(m_eMotion, true);
        return true;
    }

private:
    Handle<Game_Enemy_ADV> m_sEnemy;
    Game_Enemy_Base::eAction m_eMotion = Game_Enemy_Base::eAction::Idle;
};

class ScriptEnemyAI : public ScriptBase {
public:
    // Parameter 0 says whether the AI runs and 1 is the enemy's number. Only the multiplayer
    // record is changed; without a record nothing happens.
    bool Init(const List<std::string>& param, bool skip) override {
        const Ref<MultiPlay_CharaData> self = PhotonView_MultiPlay::CurrentCharaData();
        const Ref<MultiPlay_EnemyData> record =
            PhotonView_MultiPlay::GetEnemy(GetInt(param, 1, -1), self ? self->DungeonID() : 0,
                                           self ? self->FloorID() : 0, self ? self->Date() : 0, true);
        // The record keeps the opposite sense: a true parameter stores false, and a missing one
        // stops the AI.
        if (record) record->IsAIStop = !GetBool(param, 0, false);
        return true;
    }
};

class ScriptEnemyEffect : public ScriptBase {
public:
    // Parameter 0 turns the aura on or off, off when missing, and 1 is the number. Only enemies in
    // the scenario's own registry are reached.
    bool Init(const List<std::string>& param, bool skip) override {
        // The scenario's enemies have no row of their own for the aura's size: the small one.
        if (const Handle<Game_Enemy_ADV> enemy = Enemy(GetInt(param, 1, 0)))
            enemy->SetAura(GetBool(param, 0, false), eEffectKind::Aura_0001);
        return false;
    }
};

class ScriptPlayerAppear : public ScriptBase {
public:
    // Switches the player's whole object, and shows it when the parameter is missing. Outside the
    // field nothing changes.
    bool Init(const List<std::string>& param, bool skip) override {
        const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
        if (System_MenuManager::IsField() && player) player->Object()->SetActive(GetBool(param, 0, true));
        return true;
    }
};

class ScriptSpawnerNPCActive : public ScriptBase {
public:
    // Reaches the spawners' NPCs only; those of the ADV kind, which the orders above look up, keep
    // their state. A missing parameter hides them.
    bool Init(const List<std::string>& param, bool skip) override {
        FieldNPCManager::SetActiveAll(GetBool(param, 0, false), FieldNPCManager::eNPCKind::Spawner);
        return false;
    }
};

// Adds the component that carries out the order to the host and returns it, or null when the type
// is not an actor's order. A new order needs a case here as well as its COMPONENT line below.
Handle<ScriptBase> MakeActorOrder(Handle<SceneObject> host, EOrderType type) {
    switch (type) {
        case EOrderType::eNPC_POP1: return host->Add<ScriptNPCPop>();
        case EOrderType::eNPC_POP2: return host->Add<ScriptNPCPop2>();
        case EOrderType::eNPC_POP2_OBJ: return host->Add<ScriptNPCPop2Obj>();
        case EOrderType::eNPC_MOVE: return host->Add<ScriptNPCMove>();
        case EOrderType::eNPC_ROTATE: return host->Add<ScriptNPCRotate>();
        case EOrderType::eNPC_ROTATE2: return host->Add<ScriptNPCRotate2>();
        case EOrderType::eNPC_MOTION: return host->Add<ScriptNPCMotion>();
        case EOrderType::eENEMY_POP1: return host->Add<ScriptEnemyPop>();
        case EOrderType::eENEMY_POP2: return host->Add<ScriptEnemyPop2>();
        case EOrderType::eENEMY_MOVE: return host->Add<ScriptEnemyMove>();
        case EOrderType::eENEMY_AI: return host->Add<ScriptEnemyAI>();
        case EOrderType::eENEMY_ROTATE: return host->Add<ScriptEnemyRotate>();
        case EOrderType::eENEMY_ROTATE2: return host->Add<ScriptEnemyRotate2>();
        case EOrderType::eENEMY_MOTION: return host->Add<ScriptEnemyMotion>();
        case EOrderType::eENEMY_EFFECT: return host->Add<ScriptEnemyEffect>();
        case EOrderType::ePLAYER_MOVE: return host->Add<ScriptPlayerMove>();
        case EOrderType::ePLAYER_ROTATE: return host->Add<ScriptPlayerRotate>();
        case EOrderType::ePLAYER_ROTATE2: return host->Add<ScriptPlayerRotate2>();
        case EOrderType::ePLAYER_APPEAR: return host->Add<ScriptPlayerAppear>();
        case EOrderType::eSNPC_ACTIVE_ALL: return host->Add<ScriptSpawnerNPCActive>();
        default: return nullptr;
    }
}

}  // namespace ADV

// Each class is listed with its direct base, so the turning orders name ScriptTurn, and
// ScriptNPCPop2Obj names ScriptNPCPop2.
COMPONENT(ADV::ScriptNPCPop, ADV::ScriptBase)
COMPONENT(ADV::ScriptNPCPop2, ADV::ScriptBase)
COMPONENT(ADV::ScriptNPCPop2Obj, ADV::ScriptNPCPop2)
COMPONENT(ADV::ScriptEnemyPop, ADV::ScriptBase)
COMPONENT(ADV::ScriptEnemyPop2, ADV::ScriptBase)
COMPONENT(ADV::ScriptNPCMove, ADV::ScriptBase)
COMPONENT(ADV::ScriptEnemyMove, ADV::ScriptBase)
COMPONENT(ADV::ScriptPlayerMove, ADV::ScriptBase)
COMPONENT(ADV::ScriptTurn, ADV::ScriptBase)
COMPONENT(ADV::ScriptNPCRotate, ADV::ScriptTurn)
COMPONENT(ADV::ScriptNPCRotate2, ADV::ScriptTurn)
COMPONENT(ADV::ScriptEnemyRotate, ADV::ScriptTurn)
COMPONENT(ADV::ScriptEnemyRotate2, ADV::ScriptTurn)
COMPONENT(ADV::ScriptPlayerRotate, ADV::ScriptTurn)
COMPONENT(ADV::ScriptPlayerRotate2, ADV::ScriptTurn)
COMPONENT(ADV::ScriptNPCMotion, ADV::ScriptBase)
COMPONENT(ADV::ScriptEnemyMotion, ADV::ScriptBase)
COMPONENT(ADV::ScriptEnemyAI, ADV::ScriptBase)
COMPONENT(ADV::ScriptEnemyEffect, ADV::ScriptBase)
COMPONENT(ADV::ScriptPlayerAppear, ADV::ScriptBase)
COMPONENT(ADV::ScriptSpawnerNPCActive, ADV::ScriptBase)
