/*
 * Decides whether gathering spots and enemies are present again, and fills in spots for the
 * tutorial. UpdatePKTime() turns the return text into pkTime, which IsSpawnOK() later compares
 * with the server time. The tutorial methods write the same fields directly.
 */
#include "game/messages/explore/spots.h"

#include "game/core/state/game_state_manager.h"

namespace {

// A text that is no date counts as long past.
DateTime ParseReturnTime(const Text& text) {
    return DateTime::Parse(text).value_or(DateTime());
}

// The text only tells whether there is a wait; the time compared is pkTime, so UpdatePKTime() must
// run after PK or RP changes. KILL at 1 outweighs both.
bool IsBack(const SpotBase& spot, const Text& returnTime) {
    if (spot.KILL == 1) return false;
    return returnTime.empty() || GameStateManager::Instance()->IsOverServerTime(spot.pkTime);
}

void PlaceForTutorial(SpotBase& spot, int no, int pos) {
    spot.NO = no;
    spot.POS = pos;
    ShowAtAllTimes(spot);
    ShowInAllWeathers(spot);
}

}  // namespace

void ShowAtAllTimes(SpotBase& spot) {
    spot.OC_00 = spot.OC_02 = spot.OC_04 = spot.OC_06 = spot.OC_08 = spot.OC_10 = 1;
    spot.OC_12 = spot.OC_14 = spot.OC_16 = spot.OC_18 = spot.OC_20 = spot.OC_22 = 1;
}

void ShowInAllWeathers(SpotBase& spot) {
    spot.WEA_FIN = spot.WEA_CLO = spot.WEA_RAI = spot.WEA_SNO = spot.WEA_AFR = 1;
}

void PickupSpot::UpdatePKTime() {
    pkTime = ParseReturnTime(PK);
}

bool PickupSpot::IsSpawnOK() {
    return IsBack(*this, PK);
}

void PickupSpot::MakeTutorialData(int no, int pos) {
    PlaceForTutorial(*this, no, pos);
}

void PickupSpot::MakeTutorialUpdateData(int no) {
    NO = no;
    // Keeps IsSpawnOK() false whatever PK holds.
    KILL = 1;
}

void EnemySpot::UpdatePKTime() {
    pkTime = ParseReturnTime(RP);
}

bool EnemySpot::IsSpawnOK() {
    return IsBack(*this, RP);
}

void EnemySpot::MakeTutorialData(int no, int pos) {
    PlaceForTutorial(*this, no, pos);
    LV = 1;
    KILL = 0;
}

void NPCSpot::MakeTutorialData(int no, int pos) {
    PlaceForTutorial(*this, no, pos);
}
