// MultiPlay_QuestData: the synced record of a quest shared by a room: who ordered it, its progress and elapsed time,
// whether it is achieved or cancelled, and what each player contributed. The quest screens deal with the game server
// alone, so the room registers no such quest and a record finds no detail of its quest.
#pragma once

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/text.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

struct QuestDetail;
struct QuestConditions;
template <class T>
class List;

// One player's contribution to a shared quest.
class MultiPlay_QuestCharaData : public PhotonView_SyncData {
public:
    explicit MultiPlay_QuestCharaData(const std::string& json) { UpdateFromJson(json); }
    explicit MultiPlay_QuestCharaData(int charaID) { SetCharaID(charaID); }

    int CharaID() const { return GetInt("CI"); }
    void SetCharaID(int value) { SetData("CI", value); }
    int ContributionDegrees() const { return GetInt("CD"); }
    void SetContributionDegrees(int value) { SetData("CD", value); }
};

class MultiPlay_QuestData : public PhotonView_SyncData {
public:
    explicit MultiPlay_QuestData(const ValueMap& obj);
    explicit MultiPlay_QuestData(int df);

    int DF() const { return GetInt("DF"); }
    void SetDF(int value) { SetData("DF", value); }
    // 0 while nobody has ordered it.
    int OwnerCharaID() const { return GetInt("CI"); }
    void SetOwnerCharaID(int value) { SetData("CI", value); }
    int ProgressCount() const { return GetInt("PR"); }
    void SetProgressCount(int value) { SetData("PR", value); }
    float ElapsedTime() const { return GetFloat("ET"); }
    void SetElapsedTime(float value) { SetData("ET", value, FLT_TH); }
    bool IsAchievement() const { return GetBool("IA"); }
    void SetIsAchievement(bool value) { SetData("IA", value); }
    bool IsCancel() const { return GetBool("IC"); }
    void SetIsCancel(bool value) { SetData("IC", value); }

    // The contributors under their keys.
    OrderedMap<int, Ref<MultiPlay_QuestCharaData>> CharaList;
    Ref<::QuestDetail> QuestDetail;

    void Init();
    // There is none to find: the room's quests are not the game server's.
    static Ref<::QuestDetail> GetQuestDetailFromDF(int df);
    void UpdateQuestDetail();
    // Back to not ordered, with no progress and no contributors; a cancel stays as it was.
    void Discard();

    bool IsEnabled() const;
    bool IsOrder() const { return OwnerCharaID() != 0; }
    Text Name() const;
    Text Detail() const;
    int AchievementCount() const { return 0; }
    int TimeLimit() const { return 0; }
    List<Ref<QuestConditions>> QuestDetailConditions() const;

    // The contributors under "CL", each as its key and its record's JSON text.
    ValueMap ToDictionary(bool isUpdate) override;
    void UpdateFromDictionary(const ValueMap& obj) override;
    bool IsUpdateSyncData() const override;
};
