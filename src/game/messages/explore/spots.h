// The four kinds of spot: the server's word on one row of a map area's spawn list.
#pragma once

#include "game/net/schema/record.h"
#include "game/net/schema/spot_base.h"

struct PickupSpot : SpotBase {
    using Tool = ResponseBase;

    Text ICON;
    List<Ref<Tool>> TL;  // the tools that gather it
    Text PK;             // when it can be gathered again; empty for at once
    DERIVED_FIELDS(SpotBase, ICON, TL, PK)

    void UpdatePKTime() override;
    bool IsSpawnOK() override;

    void MakeTutorialData(int no, int pos);
    // The update that marks a spot as gathered.
    void MakeTutorialUpdateData(int no);
};

struct EnemySpot : SpotBase {
    int DF = 0;
    int LV = 0;
    Text RP;  // when it comes back; empty for at once
    DERIVED_FIELDS(SpotBase, DF, LV, RP)

    void UpdatePKTime() override;
    bool IsSpawnOK() override;

    void MakeTutorialData(int no, int pos);
};

struct GimmickSpot : SpotBase {
    int DF = 0;
    int STA = 0;
    DERIVED_FIELDS(SpotBase, DF, STA)
};

struct NPCSpot : SpotBase {
    int DF = 0;
    DERIVED_FIELDS(SpotBase, DF)

    void MakeTutorialData(int no, int pos);
};

void ShowAtAllTimes(SpotBase& spot);
void ShowInAllWeathers(SpotBase& spot);
