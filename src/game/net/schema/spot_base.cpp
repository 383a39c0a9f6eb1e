/*
 * Turns a spot's time and weather flags into boolean lists, in which only exactly 1 counts as set.
 */
#include "game/net/schema/spot_base.h"

List<bool> SpotBase::GetTimeArray() const {
    const List<int> slots{OC_00, OC_02, OC_04, OC_06, OC_08, OC_10, OC_12, OC_14, OC_16, OC_18, OC_20, OC_22};
    return slots.Map([](int flag) { return flag == 1; });
}

List<bool> SpotBase::GetWeatherArray() const {
    return {WEA_FIN == 1, WEA_RAI == 1, WEA_AFR == 1, WEA_SNO == 1, false};
}
