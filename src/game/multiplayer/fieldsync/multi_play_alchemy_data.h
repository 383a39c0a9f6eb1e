// MultiPlay_AlchemyData: the synced record of one co-op synthesis in a room, keyed by its host's player number: the
// three keywords, the five material slots that members claim and fill, and the result that the host draws. The host
// writes the synthesis's own fields and its result; each member writes only the slots it claimed.
#pragma once

#include <cstdint>

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

class MultiPlay_CharaData;

// One material slot: who claimed it and, once chosen, the item put in.
class MultiPlay_AlchemyMaterialData : public PhotonView_SyncData {
public:
    MultiPlay_AlchemyMaterialData() = default;
    MultiPlay_AlchemyMaterialData(int index, int charaID) {
        SetIndex(index);
        SetCharaID(charaID);
    }

    int Index() const { return GetInt("IX"); }
    void SetIndex(int value) { SetData("IX", value); }
    int CharaID() const { return GetInt("ID"); }
    void SetCharaID(int value) { SetData("ID", value); }
    // 0 while the member is still choosing.
    int64_t InventoryID() const { return GetLong("IN"); }
    void SetInventoryID(int64_t value) { SetData("IN", value); }
    int ItemID() const { return GetInt("IT"); }
    void SetItemID(int value) { SetData("IT", value); }
    int Quality() const { return GetInt("QU"); }
    void SetQuality(int value) { SetData("QU", value); }
    bool IsCancel() const { return GetBool("IC"); }
    void SetIsCancel(bool value) { SetData("IC", value); }

    // The member who claimed it, while that player is in the room.
    Ref<MultiPlay_CharaData> CharaData() const;
    bool IsEnabled() const;
    bool IsReady() const { return IsEnabled() && InventoryID() > 0; }
};

class MultiPlay_AlchemyResultData : public PhotonView_SyncData {
public:
    MultiPlay_AlchemyResultData() = default;
    MultiPlay_AlchemyResultData(int itemID, int quality, int count) {
        SetData("IT", itemID);
        SetData("QU", quality);
        SetData("CT", count);
    }

    int ItemID() const { return GetInt("IT"); }
    int Quality() const { return GetInt("QU"); }
    int Count() const { return GetInt("CT"); }
};

class MultiPlay_AlchemyData : public PhotonView_SyncData {
public:
    static constexpr int kSlotCount = 5;
    // The result lies under this key.
    static constexpr int kResultKey = 1;
    // Keys a peer may use in the slot and result maps.
    static constexpr int kMaxMaterialKeys = 64;
    static constexpr int kMaxResultKeys = 8;

    MultiPlay_AlchemyData() = default;
    explicit MultiPlay_AlchemyData(int charaID) { SetCharaID(charaID); }

    int CharaID() const { return GetInt("ID"); }
    void SetCharaID(int value) { SetData("ID", value); }
    int Keyword01() const { return GetInt("K1"); }
    int Keyword02() const { return GetInt("K2"); }
    int Keyword03() const { return GetInt("K3"); }
    void SetKeywords(int k1, int k2, int k3) {
        SetData("K1", k1);
        SetData("K2", k2);
        SetData("K3", k3);
    }
    bool IsResult() const { return GetBool("IR"); }
    void SetIsResult(bool value) { SetData("IR", value); }
    bool IsCancel() const { return GetBool("IC"); }
    void SetIsCancel(bool value) { SetData("IC", value); }

    OrderedMap<int, Ref<MultiPlay_AlchemyMaterialData>> MaterialList;
    OrderedMap<int, Ref<MultiPlay_AlchemyResultData>> ResultList;

    Ref<MultiPlay_CharaData> CharaData() const;
    // Neither done nor cancelled, and its host is still in the room.
    bool IsEnabled() const;
    // The first enabled slot record of that index, in map order.
    Ref<MultiPlay_AlchemyMaterialData> GetAlchemyMaterialDataFromIndex(int index) const;
    Ref<MultiPlay_AlchemyResultData> Result() const;

    // The slots under "MT" and the results under "RT", each a map of key to the record's JSON text.
    ValueMap ToDictionary(bool isUpdate) override;
    // Checks everything before it stores anything; throws VORN::ConvertError for a map that does not fit.
    void UpdateFromDictionary(const ValueMap& obj) override;
    bool IsUpdateSyncData() const override;
    void ClearUpdateSyncData() override;
};
