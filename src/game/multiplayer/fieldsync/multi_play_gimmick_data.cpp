/*
 * Turns a shared gimmick record into an object in the scene. A record is built from a spot of the
 * floor or from values sent by a peer; CreateGimmick then finds or instantiates its spawner, whose
 * callback leads to OnCreate, where the gimmick component is tied to the stored record.
 * AddExecTime and IsExistReseveChara watch over the reservation. IsRemoveOK tells when the record
 * may go, and it refuses as long as a spawner or gimmick is still there.
 */
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"

#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/field/population/game_gimmick_base.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/spawner_data.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

MultiPlay_GimmickData::MultiPlay_GimmickData(const ValueMap& values) {
    PhotonView_SyncData::UpdateFromDictionary(values);
    ClearUpdateSyncData();
}

MultiPlay_GimmickData::MultiPlay_GimmickData(int64_t index, const GimmickSpot& spot, int dungeonID, int floorID,
                                             int date) {
    SetData("ID", index);
    SetData("NO", spot.NO);
    SetData("POS", spot.POS);
    SetData("DI", dungeonID);
    SetData("FI", floorID);
    SetData("DT", date);
    SetIsEnable(true);
}

bool MultiPlay_GimmickData::IsExistReseveChara() const {
    // A gimmick that has gone off has no holder for this purpose, whatever ExecCharaID still says.
    if (IsExec()) return false;
    const Ref<MultiPlay_CharaData> holder = PhotonView_MultiPlay::GetCharaDataFromID(ExecCharaID());
    return holder && !holder->IsLeaving() && holder->IsSameArea(DungeonID(), FloorID());
}

void MultiPlay_GimmickData::AddExecTime(float dt) {
    if (!Spawner || IsExec() || !IsReserved()) return;
    ExecWaitTime += dt;
    // The limit must be passed, not just reached: with a dt of 0.5, twenty calls give exactly 10
    // and the twenty-first frees the gimmick. Other clients count too but leave the reservation to
    // the master.
    if (PhotonView_MultiPlay::IsMasterClient() && ExecWaitTime > ExecWaitTimeMax) {
        SetExecCharaID(0);
        ExecWaitTime = 0;
    }
}

void MultiPlay_GimmickData::CreateGimmick() {
    // Set before any check, so a failed attempt counts as made; IsCreated does not mean that a
    // spawner exists.
    IsCreated = true;
    const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst();
    const Ref<SpawnerData> row = spawners ? spawners->GetSyncGimmickDataFromNo(No()) : nullptr;
    if (!row) {
        Log::Warning("GimmickNull {} {}", No(), Pos());
        return;
    }
    if (row->spawnScr) {
        Spawner = row->spawnScr;
    } else {
        const Handle<SceneObject> root = spawners->GetSpawnerRoot();
        if (!root) return;
        const Handle<SceneObject> object =
            Resources::Instantiate("Game/Spawner/" + Game_Spawner_Manager::GetSpawnerPrefabName(row->makeKind), root);
        if (!object) return;
        object->SetPosition(row->makePos);
        object->SetRotation(Math::FromEuler(row->makeRot));
        Spawner = object->Get<Game_Spawner_Base>();
        // An object without the spawner component would stay in the scene with no handle to it.
        if (!Spawner) {
            Destroy(object);
            return;
        }
    }
    Spawner->Object()->SetName(Spawner->Object()->Name() + "_" + std::to_string(No()) + "_" + std::to_string(Pos()));
    Spawner->SetPos(row->pos);
    Spawner->SetNo(row->no);
    Spawner->SetSpawnerDataText(row->optionData);
    // The record outlives neither the room's store nor the spawner; the handle tells whether the record is still
    // the one stored under its index.
    const int64_t index = Index();
    Spawner->Spawn([index](Handle<SceneObject> obj) {
        if (const Ref<MultiPlay_GimmickData> record = PhotonView_MultiPlay::GimmickList().At(index))
            record->OnCreate(obj);
    });
}

void MultiPlay_GimmickData::OnCreate(Handle<SceneObject> obj) {
    if (!obj) return;
    // Inactive children are searched too, so a gimmick that starts switched off is still found.
    Gimmick = obj->GetInChildren<Game_Gimmick_Base>(Inactive::Include);
    if (Gimmick) Gimmick->SetMultiPlayGimmickData(PhotonView_MultiPlay::GimmickList().At(Index()));
}

bool MultiPlay_GimmickData::IsRemoveOK() const {
    // A record outside any dungeon has DungeonID 0 and is kept.
    if (DungeonID() == 0 || IsEnable() || Spawner || Gimmick) return false;
    for (const auto& [key, chara] : PhotonView_MultiPlay::CharaList())
        if (chara && chara->IsSameArea(DungeonID(), FloorID())) return false;
    return true;
}

void MultiPlay_GimmickData::DestroySpawner() {
    if (Spawner) Destroy(Spawner->Object());
    Spawner = nullptr;
    Gimmick = nullptr;
}
