// The kinds of the map's trigger volumes that change what the player sees, hears or where the player goes: district
// names, camera limits, effects, jamming, speed zones, warps, forced walks, music and sound zones, forced light, and
// objects that show only at some hours.
#pragma once

#include <array>
#include <string>

#include "game/audiofx/effect_define.h"
#include "game/audiofx/sound_ids.h"
#include "game/field/game_sunlight.h"
#include "game/field/map/game_ma_hit_coll_base.h"

class Game_MA_AreaNameColl : public Game_MA_HitColl_Base {
public:
    enum class eDir { All, Forward, Back, Right, Left, Inside };

    // The district shown last.
    static inline int s_sAreaNameId_Log = -1;
    // The side of the box from which a point comes; its own size, not scaled.
    static eDir SideOf(Vec3 trigger, Vec3 player, Vec3 size);

    int m_areaNameId = 0;
    List<eDir> m_enableDirection = List<eDir>{eDir::All};
    bool m_isAgainOK = false;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

class Game_MA_CameraLimitColl : public Game_MA_HitColl_Base {
public:
    Vec2 m_v2CameraLimitPos_Min{0};
    Vec2 m_v2CameraLimitPos_Max{0};

protected:
    void OnWake() override;
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
    void ExitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

class Game_MA_EffectColl : public Game_MA_HitColl_Base {
public:
    enum class eMakePosKind { CollRoot, PlayerRoot };

    eEffectKind m_playEffectKind = eEffectKind::Item_PickUp_Grass;
    bool m_lightLayerFlag = false;
    eMakePosKind m_makeEffectPosKind = eMakePosKind::PlayerRoot;
    Vec3 m_effectOffset{0};

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

class Game_MA_JammingColl : public Game_MA_HitColl_Base {
public:
    enum class eKind { Off, On };

    static void SetJamming();
    static void RemoveJamming();

    eKind m_jammingKind = eKind::Off;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

class Game_MA_MoveSpeedColl : public Game_MA_HitColl_Base {
public:
    float m_fSpeedMag = 1;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
    void ExitPlayer(Handle<Game_Chara_MA_Player> player) override;
    void OnTriggerStay(Handle<Collider> other) override;

private:
    Handle<Game_Chara_MA_Player> m_scrHitPlayer;
};

class Game_MA_WarpColl : public Game_MA_HitColl_Base {
public:
    // EnumMax moves the player at once.
    static constexpr int sc_iDirectionNone = 8;

    Handle<SceneObject> m_goWarpPos;
    int m_eAfterWarpDir = sc_iDirectionNone;
    bool m_bUseDiff = false;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

class Game_MA_ForceWalkColl : public Game_MA_HitColl_Base {
public:
    enum class eSituation { ToChangeMap, FromChangeMap, Always };

    // The screen has gone black for another map, until the player has control again.
    static inline bool s_bMapChangeNow = false;

    eSituation m_eSituation = eSituation::Always;
    Handle<SceneObject> m_goWalkToPos;
    List<std::string> m_strTalkFileList = List<std::string>::Empty();

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

class Game_MA_MusicColl : public Game_MA_HitColl_Base {
public:
    eMusicID m_playMusicID = eMusicID::None;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
    void ExitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

class Game_MA_SoundColl : public Game_MA_HitColl_Base {
public:
    eSoundID m_playSoundKind = eSoundID::field_002;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

class Game_MA_ReverbZone : public Game_MA_HitColl_Base {
protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
    void ExitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

// A road where a carriage may come by: the first entry by day and in dry weather draws once whether the carriage of
// its id sets off.
class Game_MA_CarriageColl : public Game_MA_HitColl_Base {
public:
    static constexpr int sr_iSuccessPer = 30;

    // By night (18:00 to 6:00) and in rain or snow no carriage comes, and the draw waits for a later entry.
    static bool IsCarriageTime(eTimeKind slot, eWeather weather);

    bool m_bLot = false;
    int m_iCarriageId = 0;

protected:
    void OnWake() override;
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

// Not a trigger of the family: forces a light and a weather when the local player walks in.
class Game_MA_ForceLight : public Component {
public:
    enum class eLightKind { Default, Day, Sunset, Night, Cave, Yousei, EnumMax };

    static Game_Sunlight_FilterManager::eLightKind FilterLight(eLightKind kind);

    eLightKind m_forceLightKind = eLightKind::Default;
    eWeather m_forceWeatherKind = eWeather::EnumMax;

protected:
    void OnTriggerEnter(Handle<Collider> other) override;
};

// Shows its target only in the two-hour slots that it marks.
class Game_MA_ActiveTimeChange : public System_Mover_Base {
public:
    List<bool> m_bActiveTimeAry = List<bool>::Empty();
    Handle<SceneObject> m_goTarget;

protected:
    void MoverUpdate_Normal() override;
};
