// SpotBase: the head of the records that place a pickup, an enemy, a gimmick or an NPC in the field.
#pragma once

#include "engine/base/date_time.h"
#include "game/net/schema/record.h"

struct SpotBase {
    int NO = 0;
    int POS = 0;    // index into the area's spawn list
    int OC_00 = 0;  // exactly 1 when active in the two hours from 0 o'clock
    int OC_02 = 0;
    int OC_04 = 0;
    int OC_06 = 0;
    int OC_08 = 0;
    int OC_10 = 0;
    int OC_12 = 0;
    int OC_14 = 0;
    int OC_16 = 0;
    int OC_18 = 0;
    int OC_20 = 0;
    int OC_22 = 0;
    int WEA_FIN = 0;  // exactly 1 when active in fine weather
    int WEA_CLO = 0;  // clouds
    int WEA_RAI = 0;  // rain
    int WEA_SNO = 0;  // snow
    int WEA_AFR = 0;  // after rain
    int KILL = 0;     // 1 while it is taken and has not come back
    FIELDS(NO, POS, OC_00, OC_02, OC_04, OC_06, OC_08, OC_10, OC_12, OC_14, OC_16, OC_18, OC_20, OC_22, WEA_FIN,
           WEA_CLO, WEA_RAI, WEA_SNO, WEA_AFR, KILL)

    // When it comes back; derived records parse it from their own text.
    DateTime pkTime;

    virtual ~SpotBase() = default;
    virtual void UpdatePKTime() {}
    virtual bool IsSpawnOK() { return true; }

    // One entry for each two-hour slot of the day.
    List<bool> GetTimeArray() const;
    // Sun, rain, after rain, snow, wind.
    List<bool> GetWeatherArray() const;
};
