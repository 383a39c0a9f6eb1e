// MultiPlay_InventoryInfo: an item that a player brings into a battle, as the room knows it.
#pragma once

#include "game/multiplayer/room/photon_view_sync_data.h"

struct InventoryInfo;

// Has no fields of its own: each getter and setter pair shares one key of the synced map, so a key
// changed in one half would break the pair.
class MultiPlay_InventoryInfo : public PhotonView_SyncData {
public:
    MultiPlay_InventoryInfo() = default;
    explicit MultiPlay_InventoryInfo(const InventoryInfo& item);

    int64_t ID() const { return GetLong("RID"); }
    void SetID(int64_t value) { SetData("RID", value); }
    int DF() const { return GetInt("RDF"); }
    void SetDF(int value) { SetData("RDF", value); }
    int EC() const { return GetInt("REC"); }
    void SetEC(int value) { SetData("REC", value); }
    int QTY() const { return GetInt("RQTY"); }
    void SetQTY(int value) { SetData("RQTY", value); }
    int TRT() const { return GetInt("RTRT"); }
    void SetTRT(int value) { SetData("RTRT", value); }
    // This key lacks the leading R of the others; peers find the value by this exact text.
    int HLD() const { return GetInt("HLD"); }
    void SetHLD(int value) { SetData("HLD", value); }
};
