// MultiPlay_CharaMemberData: the synced record of one member of one player's party.
#pragma once

#include "game/multiplayer/room/photon_view_sync_data.h"

class MultiPlay_CharaMemberData : public PhotonView_SyncData {
public:
    int DF() const { return GetInt("DF"); }
    int Level() const { return GetInt("LV"); }
    void SetLevel(int value) { SetData("LV", value); }
    Text Name() const { return GetString("NA"); }
    void SetName(Text value) { SetData("NA", value); }
    int CharaID() const { return GetInt("CI"); }
    void SetCharaID(int value) { SetData("CI", value); }
    int RaceKind() const { return GetInt("RA"); }
    void SetRaceKind(int value) { SetData("RA", value); }
    int HairID() const { return GetInt("HA"); }
    void SetHairID(int value) { SetData("HA", value); }
    int EyeID() const { return GetInt("EY"); }
    void SetEyeID(int value) { SetData("EY", value); }
    int HeadID() const { return GetInt("HE"); }
    void SetHeadID(int value) { SetData("HE", value); }
    int BodyID() const { return GetInt("BO"); }
    void SetBodyID(int value) { SetData("BO", value); }
    int SkinColorID() const { return GetInt("SK"); }
    void SetSkinColorID(int value) { SetData("SK", value); }
    int HairColorID() const { return GetInt("HAC"); }
    void SetHairColorID(int value) { SetData("HAC", value); }
    int EyeColorID() const { return GetInt("EYC"); }
    void SetEyeColorID(int value) { SetData("EYC", value); }
    int WeaponKind() const { return GetInt("WeK"); }
    void SetWeaponKind(int value) { SetData("WeK", value); }
    int WeaponID() const { return GetInt("WeI"); }
    void SetWeaponID(int value) { SetData("WeI", value); }
    int ShieldID() const { return GetInt("ShI"); }
    void SetShieldID(int value) { SetData("ShI", value); }
    int ShieldV() const { return GetInt("ShV"); }
    void SetShieldV(int value) { SetData("ShV", value); }
    int HelmID() const { return GetInt("HI"); }
    void SetHelmID(int value) { SetData("HI", value); }
    int AccID1() const { return GetInt("AI1"); }
    void SetAccID1(int value) { SetData("AI1", value); }
    int AccID2() const { return GetInt("AI2"); }
    void SetAccID2(int value) { SetData("AI2", value); }
    int AccID3() const { return GetInt("AI3"); }
    void SetAccID3(int value) { SetData("AI3", value); }
};
