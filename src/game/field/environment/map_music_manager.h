// MapMusicManager: chooses the field's music (a town's, an area's or a dungeon's, by day or night, or a zone's own)
// and remembers where the field music was when a battle or a menu took over, so that it resumes there.
// MapTimeSignal rings the morning and the evening chime.
#pragma once

#include "engine/scene/component.h"
#include "game/audiofx/sound_ids.h"
#include "game/field/game_manager.h"

class MapMusicManager : public Component {
public:
    enum class eTimeZone { Day, Night, EnumMax };

    struct MusicFactor {
        eAreaKind eArea = eAreaKind::MapArea;
        int iId = 0;
        bool bDungeon = false;
        bool bParts = false;
        bool operator==(const MusicFactor&) const = default;
    };
    struct MusicTime {
        eMusicID eMusic = eMusicID::None;
        float fTime = 0;
    };

    static constexpr int sr_iLogMax = 1;

    static Handle<MapMusicManager> Instance() { return s_scrInstance; }

    void Request(eAreaKind eArea, int iId, bool bDungeon, bool bParts) {
        m_strctFactorReq = {eArea, iId, bDungeon, bParts};
    }
    // None takes the zone's music away.
    void Request(eMusicID eMusic) { m_eMapPriMusicReq = eMusic; }
    void SetEnable(bool enable);
    eMusicID GetPriMusic() const { return m_eMapPriMusicNow; }
    void ClearLog() { m_clsFieldBGMList.clear(); }
    const List<MusicTime>& Log() const { return m_clsFieldBGMList; }

    static eMusicID GetMusic(eAreaKind eArea, int iId, eTimeZone eZone, bool bDungeon, bool bParts);
    static eTimeZone GetTimeZone();

protected:
    void OnWake() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void ChangeMusic(eMusicID eMusic, eAreaKind eArea);
    void UpdateTimeLog(eMusicID eMusic, float fTime);
    void FloorLog();

    static inline Handle<MapMusicManager> s_scrInstance;

    eTimeZone m_eTimeZone = eTimeZone::EnumMax;
    MusicFactor m_strctFactorNow;
    MusicFactor m_strctFactorReq;
    bool m_bEnableNow = false;
    bool m_bEnableReq = false;
    eMusicID m_eLatestMusic = eMusicID::None;
    bool m_bFieldMusic = true;
    eMusicID m_eMapPriMusicNow = eMusicID::None;
    eMusicID m_eMapPriMusicReq = eMusicID::None;
    List<MusicTime> m_clsFieldBGMList = List<MusicTime>::Empty();
};

class MapTimeSignal : public Component {
public:
    static constexpr int sc_iMorningHour = 6;
    static constexpr int sc_iEveningHour = 18;

protected:
    void OnUpdate() override;

private:
    int m_iHourLog = -1;
};
