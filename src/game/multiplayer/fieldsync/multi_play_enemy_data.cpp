#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"

#include <glm/geometric.hpp>

#include <charconv>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/spawner_data.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

// Field i of the row's option text, "a/b/c/…", as a decimal integer; `missing` when it is absent or no number.
int OptionField(const std::vector<std::string_view>& fields, std::size_t i, int missing = 0) {
    if (i >= fields.size()) return missing;
    int value = 0;
    const std::string_view text = fields[i];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : missing;
}

constexpr int kNoFake = -1;

int TimeMask(const EnemySpot& spot) {
    int mask = 0;
    const List<bool> times = spot.GetTimeArray();
    for (int i = 0; i < times.Count(); ++i)
        if (times[i]) mask |= 1 << i;
    return mask;
}

}  // namespace

MultiPlay_EnemyData::MultiPlay_EnemyData(const ValueMap& values) {
    PhotonView_SyncData::UpdateFromDictionary(values);
    ClearUpdateSyncData();
    if (values.Contains("DF")) UpdateEnemyInfo(DF());
}

MultiPlay_EnemyData::MultiPlay_EnemyData(const EnemySpot& spot, const SpawnerData& spawnerData, int dungeonID,
                                         int floorID, int date) {
    SetData("NO", spot.NO);
    SetData("POS", spawnerData.pos);
    UpdateSpawnerData(spawnerData, true);
    UpdateSpotData(spot);
    SetData("DI", dungeonID);
    SetData("FI", floorID);
    SetData("DT", date);
    SetIsDraw(true);
    UpdateEnemyInfo(DF());
}

void MultiPlay_EnemyData::UpdateSpawnerData(const SpawnerData& spawnerData, bool resetPos) {
    SetData("MP", spawnerData.makePos);
    SetData("MQ", Math::FromEuler(spawnerData.makeRot));
    if (resetPos) {
        SetPosition(MakePosition());
        SetRotation(MakeRotation());
    }
    const std::string text = spawnerData.optionData + "////";
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t slash = text.find('/'); slash != std::string::npos; slash = text.find('/', start)) {
        fields.emplace_back(text.data() + start, slash - start);
        start = slash + 1;
    }
    fields.emplace_back(text.data() + start, text.size() - start);
    SetData("AIT", OptionField(fields, 2));
    SetData("IL", OptionField(fields, 5) > 0);
    // A fake kind that is missing or no number gives no fake, rather than the grass wall of kind 0.
    SetData("FK", OptionField(fields, 6, kNoFake));
    SetData("IR", OptionField(fields, 7) > 0);
    SetData("RP", static_cast<float>(OptionField(fields, 8)) / kEncountPerMag, FLT_TH);
    SetData("IB", OptionField(fields, 9) > 0);
    SetData("AS", OptionField(fields, 10));
    SetIsFake(FakeKind() == static_cast<int>(eFakeEnemy::GrassWall));
    UpdateEnemyInfo(DF());
}

void MultiPlay_EnemyData::UpdateSpotData(const EnemySpot& spot) {
    const int mask = TimeMask(spot);
    if ((DF() != spot.DF || MoveTime() != mask || MoveWeather() != kAllWeathers || Level() != spot.LV) && EnemyMA)
        DestroyAvatar();
    SetData("DF", spot.DF);
    SetData("LV", spot.LV);
    SetData("MT", mask);
    SetData("MW", kAllWeathers);
    UpdateEnemyInfo(DF());
}

void MultiPlay_EnemyData::UpdateEnemyInfo(int df) {
    if (df != 0) m_EnemyInfo = MasterData::Enemy ? MasterData::Enemy->Find(df) : nullptr;
}

void MultiPlay_EnemyData::Update(const MultiPlay_EnemyData& newEnemy) {
    SetData("LV", newEnemy.Level());
    SetData("MT", newEnemy.MoveTime());
    SetData("MW", newEnemy.MoveWeather());
    SetData("FK", newEnemy.FakeKind());
    SetData("IR", newEnemy.IsRandom());
    SetData("RP", newEnemy.RandomPer(), FLT_TH);
    SetData("DF", newEnemy.DF());
    UpdateEnemyInfo(DF());
}

bool MultiPlay_EnemyData::IsOwnedHere() const {
    return IsLocal() || OwnerPlayer() == PhotonView_MultiPlay::PlayerID();
}

bool MultiPlay_EnemyData::CreateEnemy() {
    const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst();
    const Ref<SpawnerData> row = spawners ? spawners->GetSpawnerDataFromNo(NO(), eSpawnerKind::Enemy) : nullptr;
    if (!row) {
        Log::Warning("EnemyNull {} {}", NO(), POS());
        return false;
    }
    // Only the owner starts the enemy at its row again; the others keep where the owner says it stands.
    if (IsOwnedHere()) UpdateSpawnerData(*row, true);
    const Handle<SceneObject> root = spawners->GetSpawnerRoot();
    const Handle<SceneObject> object = Resources::Instantiate(sc_strTemplate, root);
    if (!object) return false;
    object->SetPosition(Position());
    object->SetRotation(Rotation());
    object->SetName(object->Name() + "_" + std::to_string(NO()) + "_" + std::to_string(POS()));
    EnemyMA = object->Get<Game_Enemy_MA_MultiPlay>();
    if (!EnemyMA) {
        Destroy(object);
        return false;
    }
    EnemyMA->SetData_F(ID(), DF(), MoveTime(), MoveWeather(), static_cast<eFEnemyAIType>(AIType()),
                       static_cast<eFakeEnemy>(FakeKind()), IsRandom(), Level(),
                       static_cast<eEnemyAuraSize>(AuraSize()), nullptr);
    return true;
}

void MultiPlay_EnemyData::DestroyAvatar() {
    if (EnemyMA) Destroy(EnemyMA->Object());
    EnemyMA = nullptr;
}

bool MultiPlay_EnemyData::IsSpawnOK() const {
    if (IsOnlyOnline() && !PhotonView_MultiPlay::IsMultiMode()) return false;
    return Game_Spawner_Manager::IsSpawnOK(NO(), eSpawnerKind::Enemy);
}

bool MultiPlay_EnemyData::IsOnlyOnline() const {
    return m_EnemyInfo && m_EnemyInfo->bOnlyOnline;
}

void MultiPlay_EnemyData::KillOnlyOnline() {
    if (!IsOnlyOnline()) return;
    if (EnemyMA) EnemyMA->KillBehaviour();
    SetIsDead(true);
}

bool MultiPlay_EnemyData::IsEncount(MultiPlay_CharaData& chara) {
    if (IsDead() || (!IsDraw() && !IsRandom()) || BattleData()) return false;
    // A shared enemy that another player has claimed for a battle is taken, though its battle has not come yet.
    if (!IsLocal() && PhotonView_MultiPlay::GetBattleClaim(ID()) != 0) return false;
    if (!IsLocal() && !chara.IsSameArea(DungeonID(), FloorID())) return false;
    // An advent boss stands for those who have taken its quest. A friend in the room without it passes through the
    // boss, as the game server opens that battle for nobody else: it would be told that the enemy is not there, and
    // the others near it that the battle had ended. It still joins a battle against the boss from its dust.
    if (m_EnemyInfo && m_EnemyInfo->IsAdventBattle()) {
        const Handle<GameStateManager> state = GameStateManager::Instance();
        if (!state || !state->IsOrderAdventQuest()) return false;
    }
    const Vec3 d = chara.Position() - Position();
    const float distSq = glm::dot(d, d);
    if (!IsRandom()) {
        if (!m_EnemyInfo) {
            Log::Warning("EnemyListに定義されていません。\nID : {}", DF());
            return false;
        }
        return distSq <= m_EnemyInfo->fHitRadius * m_EnemyInfo->fHitRadius;
    }
    if (distSq > kRandomReachSq) {
        IsCheckedRandom = false;
        return false;
    }
    if (IsCheckedRandom) return false;
    IsCheckedRandom = true;
    return TryRandomEncount();
}

bool MultiPlay_EnemyData::TryRandomEncount() const {
    const float draw = Random::Range(0.0f, 1.0f);
    Log::Info("RandomEncount : {} <> {}", draw, RandomPer());
    return draw < RandomPer();
}

Ref<MultiPlay_BattleData> MultiPlay_EnemyData::BattleData() {
    if (SearchBattleData) return BattleDataTemp;
    SearchBattleData = true;
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromEnemyID(ID(), IsLocal(), true);
    const bool counts = battle && (battle->IsResultNow() || (battle->IsActive() && battle->OwnerCharaData() &&
                                                             !battle->OwnerCharaData()->IsLeaving()));
    BattleDataTemp = counts ? battle : IsLocal() ? OthersBattleAtThisSpot() : nullptr;
    return BattleDataTemp;
}

// Every player has an enemy of its own at a local spot, the same enemy at the same place. While another player here
// fights its own, this one's stands in that battle too: it is the dust that a friend walks into, not an enemy that
// runs into the friend on the way and opens a battle apart. It stays so a while after that player has won, while the
// victory shows and that player still stands there: a friend who walks up then would otherwise meet it at once, right
// by the other player, and take that battle for the friend's. Nor does it stand again on top of a friend who stands in
// its touch, as one who came into the dust and declined to join does: that friend would be in a battle of its own
// before it could take a step. It stands again once the friend has stepped off.
Ref<MultiPlay_BattleData> MultiPlay_EnemyData::OthersBattleAtThisSpot() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const bool inTouch = own && m_EnemyInfo && glm::distance(own->Position(), Position()) <= m_EnemyInfo->fHitRadius;
    if (!inTouch) IsAsideOverPlayer = false;
    for (const Ref<MultiPlay_BattleData>& battle : SyncData_MultiPlay::m_battleList.Values()) {
        if (!battle->IsLocal() || battle->EnemyID() != ID() || battle->IsOwner()) continue;
        const bool standing = battle->IsActive() || battle->IsJustWon(MultiPlay_BattleData::kJustWonFor);
        if (!standing && !IsAsideOverPlayer) continue;
        const Ref<MultiPlay_CharaData> owner = battle->OwnerCharaData();
        if (!owner || owner->IsLeaving() || !PhotonView_MultiPlay::IsSameAreaChara(*owner)) continue;
        IsAsideOverPlayer = inTouch;
        return battle;
    }
    IsAsideOverPlayer = false;
    return nullptr;
}

int MultiPlay_EnemyData::BattleID() {
    const Ref<MultiPlay_BattleData> battle = BattleData();
    return battle ? battle->Index() : 0;
}

bool MultiPlay_EnemyData::IsDisp() {
    const Handle<ADVManager> adv = ADVManager::Instance();
    if (adv && !adv->IsEnd()) return !Tutorial::IsDone(eTutorial::Main04_Battle011);
    const Ref<MultiPlay_BattleData> battle = BattleData();
    return !battle || battle->IsOwner();
}

bool MultiPlay_EnemyData::IsStrike() const {
    if (AIState() == static_cast<int>(eFEnemyAIState::ChaseMove)) return false;
    return Random::Range(0, 100) > 49;
}

Text MultiPlay_EnemyData::Name() const {
    if (m_EnemyInfo) return m_EnemyInfo->strName;
    Log::Warning("EnemyId:{} is null", DF());
    return "名無し";
}
