// MultiPlay_GimmickData: the synced record of one gimmick whose state the room shares, such as a bomb target: where it
// is, whether it is enabled and executed, and which player holds its reservation. Every client spawns the gimmick
// while its player stands on the gimmick's floor; only the master grants reservations.
#pragma once

#include <cstdint>

#include "engine/base/handle.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

class Game_Gimmick_Base;
class Game_Spawner_Base;
class SceneObject;
struct GimmickSpot;

class MultiPlay_GimmickData : public PhotonView_SyncData {
public:
    static constexpr float ExecWaitTimeMax = 10.0f;

    // A record received whole or in part.
    explicit MultiPlay_GimmickData(const ValueMap& values);
    MultiPlay_GimmickData(int64_t index, const GimmickSpot& spot, int dungeonID, int floorID, int date);

    int64_t Index() const { return GetLong("ID"); }
    int No() const { return GetInt("NO"); }
    int Pos() const { return GetInt("POS"); }
    int DungeonID() const { return GetInt("DI"); }
    int FloorID() const { return GetInt("FI"); }
    int Date() const { return GetInt("DT"); }
    bool IsEnable() const { return GetBool("IEN"); }
    void SetIsEnable(bool value) { SetData("IEN", value); }
    bool IsExec() const { return GetBool("IEX"); }
    void SetIsExec(bool value) { SetData("IEX", value); }
    int ExecCharaID() const { return GetInt("EC"); }
    void SetExecCharaID(int value) { SetData("EC", value); }

    bool IsPerform = false;
    float ExecWaitTime = 0;
    Handle<Game_Spawner_Base> Spawner;
    Handle<Game_Gimmick_Base> Gimmick;
    bool IsCreated = false;

    bool IsEnableData() const { return Index() != 0; }
    bool IsDungeon() const { return DungeonID() != 0; }
    bool IsReserved() const { return ExecCharaID() != 0; }
    // The holder is still in the room, active and on the gimmick's floor, and the gimmick has not gone off.
    bool IsExistReseveChara() const;
    // While spawned, reserved and not executed; the master frees a reservation held for more than ten seconds.
    void AddExecTime(float dt);
    void CreateGimmick();
    void OnCreate(Handle<SceneObject> obj);
    bool IsRemoveOK() const;
    // The spawner's object goes; the record stays.
    void DestroySpawner();
};
