// MultiPlay_EnemyData: the synced record of one field enemy: its spawn data, position, motion, AI state, owner and
// life. Shared enemies live in the room's online table, where the owner runs the AI and writes the record and the
// others follow it; local enemies live in this client's own table and are never sent.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

class Game_Enemy_MA_MultiPlay;
class MultiPlay_BattleData;
class MultiPlay_CharaData;
struct EnemyInfo;
struct EnemySpot;
struct SpawnerData;

class MultiPlay_EnemyData : public PhotonView_SyncData {
public:
    static constexpr const char* sc_strTemplate = "Game/Enemy/Enemy_MA_MultiPlay";
    static constexpr int kAllWeathers = 31;
    static constexpr float kEncountPerMag = 100.0f;
    static constexpr float kRandomReachSq = 0.25f;

    // A record received whole or in part; its keys are not marked.
    explicit MultiPlay_EnemyData(const ValueMap& values);
    // From the server's spot and this client's spawn row; every key is marked.
    MultiPlay_EnemyData(const EnemySpot& spot, const SpawnerData& spawnerData, int dungeonID, int floorID, int date);

    int64_t ID() const { return GetLong("ID"); }
    void SetID(int64_t value) { SetData("ID", value); }
    int NO() const { return GetInt("NO"); }
    int POS() const { return GetInt("POS"); }
    int DF() const { return GetInt("DF"); }
    int Level() const { return GetInt("LV"); }
    int MoveTime() const { return GetInt("MT"); }
    int MoveWeather() const { return GetInt("MW"); }
    int DungeonID() const { return GetInt("DI"); }
    int FloorID() const { return GetInt("FI"); }
    int Date() const { return GetInt("DT"); }
    bool IsDraw() const { return GetBool("IDR"); }
    void SetIsDraw(bool value) { SetData("IDR", value); }
    bool IsLocal() const { return GetBool("IL"); }
    Vec3 Position() const { return GetVector3("PS"); }
    void SetPosition(Vec3 value) { SetData("PS", value); }
    Quat Rotation() const { return GetQuaternion("ROT"); }
    void SetRotation(Quat value) { SetData("ROT", value); }
    float AnimeSpeed() const { return GetFloat("ASP"); }
    void SetAnimeSpeed(float value) { SetData("ASP", value, FLT_TH); }
    Text Anime() const { return GetString("AN"); }
    void SetAnime(Text value) { SetData("AN", value); }
    bool IsFake() const { return GetBool("IF"); }
    void SetIsFake(bool value) { SetData("IF", value); }
    int FakeKind() const { return GetInt("FK"); }
    bool IsRandom() const { return GetBool("IR"); }
    float RandomPer() const { return GetFloat("RP"); }
    int AIState() const { return GetInt("AIS"); }
    void SetAIState(int value) { SetData("AIS", value); }
    int AIType() const { return GetInt("AIT"); }
    Vec3 MakePosition() const { return GetVector3("MP"); }
    Quat MakeRotation() const { return GetQuaternion("MQ"); }
    bool IsSpawnerBoss() const { return GetBool("IB"); }
    int AuraSize() const { return GetInt("AS"); }
    bool IsDead() const { return GetBool("IE"); }
    void SetIsDead(bool value) { SetData("IE", value); }
    int OwnerPlayer() const { return GetInt("OP"); }
    void SetOwnerPlayer(int value) { SetData("OP", value); }

    // --- Local
    bool IsCheckedRandom = false;
    bool IsAIStop = false;
    bool IsUpdateNameInfo = false;
    Ref<MultiPlay_BattleData> BattleDataTemp;
    bool SearchBattleData = false;
    Handle<Game_Enemy_MA_MultiPlay> EnemyMA;
    Ref<EnemyInfo> m_EnemyInfo;

    // --- Operations
    void UpdateSpawnerData(const SpawnerData& spawnerData, bool resetPos);
    void UpdateSpotData(const EnemySpot& spot);
    void UpdateEnemyInfo(int df);
    void Update(const MultiPlay_EnemyData& newEnemy);
    // Builds the avatar from the spawn row; false when this client has no row for it.
    bool CreateEnemy();
    // The avatar's object goes; the record stays.
    void DestroyAvatar();
    bool IsSpawnOK() const;
    bool IsOnlyOnline() const;
    void KillOnlyOnline();
    bool IsEncount(MultiPlay_CharaData& chara);
    bool TryRandomEncount() const;
    void InitBattleDataTemp() {
        SearchBattleData = false;
        BattleDataTemp = nullptr;
    }

    bool IsActive() const { return !IsDead(); }
    bool IsDungeon() const { return DungeonID() > 0; }
    bool IsAnyBoss() const { return IsSpawnerBoss(); }
    Ref<MultiPlay_BattleData> BattleData();
    Ref<MultiPlay_BattleData> OthersBattleAtThisSpot();
    // It stood aside for another player's battle at this spot, and the own player has not stepped out of its touch
    // since.
    bool IsAsideOverPlayer = false;
    bool IsBattle() { return static_cast<bool>(BattleData()); }
    int BattleID();
    bool IsDisp();
    bool IsStrike() const;
    Text Name() const;
    // The owner runs the AI and is the only one whose writes travel.
    bool IsOwnedHere() const;
};
