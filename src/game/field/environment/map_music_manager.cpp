/*
 * Turns requests for an area, a zone's own music and the on/off state into the music that plays,
 * and rings two chimes by the clock. Requests only store what is wanted; OnUpdate compares it with
 * what was last applied and calls ChangeMusic on a difference. SetEnable saves the play position
 * of the field music when it is switched off, and ChangeMusic looks it up to resume there.
 * MapTimeSignal works on its own from the same clock.
 */
#include "game/field/environment/map_music_manager.h"

#include "engine/scene/component_type.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/field/game_sunlight.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/scripts/adv_manager.h"

COMPONENT(MapMusicManager, Component)
COMPONENT(MapTimeSignal, Component)

void MapMusicManager::OnWake() {
    s_scrInstance = this;
}

void MapMusicManager::OnDestroy() {
    if (s_scrInstance == this) s_scrInstance = nullptr;
}

MapMusicManager::eTimeZone MapMusicManager::GetTimeZone() {
    const int slot = static_cast<int>(Game_Sunlight_TimeManager::GetTimeKind());
    // Slots 3 to 8 are day; 0 to 2 and those from 9 up are night.
    return slot >= 3 && slot <= 8 ? eTimeZone::Day : eTimeZone::Night;
}

eMusicID MapMusicManager::GetMusic(eAreaKind eArea, int iId, eTimeZone eZone, bool bDungeon, bool bParts) {
    const auto byZone = [eZone](eMusicID day, eMusicID night) {
        return eZone == eTimeZone::Night ? night : eZone == eTimeZone::Day ? day : eMusicID::Map_Prairie_Noon;
    };
    if (eArea == eAreaKind::TownMap) {
        const Ref<TownInfo> town = MasterData::TownInfo ? MasterData::TownInfo->Find(iId) : nullptr;
        return town ? byZone(town->eMusic_Day, town->eMusic_Night) : eMusicID::Town_Village;
    }
    if (eArea == eAreaKind::BattleArea) return eMusicID::Battle_Normal;
    if (eArea != eAreaKind::MapArea) return eMusicID::Map_Prairie_Noon;
    if (bDungeon) {
        const Ref<DungeonInfo> dungeon = MasterData::DungeonInfo ? MasterData::DungeonInfo->Find(iId) : nullptr;
        if (!bParts) return dungeon ? dungeon->eMusic : eMusicID::Map_DungeonDark;
        // A dungeon asked for as parts takes its area's music by day or night, so the id is
        // exchanged for the area's before the lookup below.
        if (dungeon) iId = dungeon->iAreaId;
    }
    const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(iId) : nullptr;
    return area ? byZone(area->eMusic_Day, area->eMusic_Night) : eMusicID::Map_Prairie_Noon;
}

void MapMusicManager::SetEnable(bool enable) {
    if (enable == m_bEnableReq) return;
    m_bEnableReq = enable;
    if (enable || !m_bFieldMusic) return;
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    if (!sound || m_eLatestMusic == eMusicID::None) return;
    // Another piece may have started already; the field music's time is then read as the previous
    // one's.
    const float time = sound->GetPlayMusicID() == m_eLatestMusic ? sound->GetNowMusicTime() : sound->GetPrevMusicTime();
    UpdateTimeLog(m_eLatestMusic, time);
    FloorLog();
}

void MapMusicManager::OnUpdate() {
    bool changed = false;
    if (m_bEnableReq != m_bEnableNow) {
        m_bEnableNow = m_bEnableReq;
        changed = true;
    }
    // Area and zone requests made while disabled or outside the field stay pending, as they are
    // copied only further down.
    if (!m_bEnableNow || !System_MenuManager::IsField()) return;
    const eTimeZone zone = GetTimeZone();
    // The stored time zone starts as EnumMax, which GetTimeZone never returns, so the first pass
    // to get here goes through.
    if (!changed && zone == m_eTimeZone && m_strctFactorReq == m_strctFactorNow &&
        m_eMapPriMusicReq == m_eMapPriMusicNow)
        return;
    m_eMapPriMusicNow = m_eMapPriMusicReq;
    m_eTimeZone = zone;
    m_strctFactorNow = m_strctFactorReq;
    const MusicFactor& now = m_strctFactorNow;
    // A zone's own music counts only in a map area, and a battle area leaves the music untouched
    // here.
    if (now.eArea == eAreaKind::MapArea && m_eMapPriMusicNow != eMusicID::None)
        ChangeMusic(m_eMapPriMusicNow, eAreaKind::MapArea);
    else if (now.eArea != eAreaKind::BattleArea)
        ChangeMusic(GetMusic(now.eArea, now.iId, zone, now.bDungeon, now.bParts), now.eArea);
}

void MapMusicManager::ChangeMusic(eMusicID eMusic, eAreaKind eArea) {
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    if (!sound || sound->GetPlayMusicID() == eMusic) return;
    if (eArea == eAreaKind::BattleArea && m_bFieldMusic && m_eLatestMusic != eMusicID::None)
        UpdateTimeLog(m_eLatestMusic, sound->GetNowMusicTime());
    m_bFieldMusic = eArea == eAreaKind::MapArea;
    if (eArea == eAreaKind::MapArea) {
        float from = 0;
        for (const MusicTime& saved : m_clsFieldBGMList)
            if (saved.eMusic == eMusic) {
                from = saved.fTime;
                break;
            }
        sound->PlayMusic(eMusic, true, from);
        m_eLatestMusic = eMusic;
    } else {
        sound->PlayMusic(eMusic, true, 0);
    }
    FloorLog();
}

void MapMusicManager::UpdateTimeLog(eMusicID eMusic, float fTime) {
    for (auto it = m_clsFieldBGMList.begin(); it != m_clsFieldBGMList.end(); ++it)
        if (it->eMusic == eMusic) {
            m_clsFieldBGMList.erase(it);
            break;
        }
    // Added at the end, so that FloorLog, which cuts from the front, keeps the newest. With a
    // limit of 1, a log of A at 30 seconds becomes A, B when B is saved, and then B alone.
    m_clsFieldBGMList.Add(MusicTime{eMusic, fTime});
}

void MapMusicManager::FloorLog() {
    while (m_clsFieldBGMList.Count() > sr_iLogMax) m_clsFieldBGMList.erase(m_clsFieldBGMList.begin());
}

void MapTimeSignal::OnUpdate() {
    const int hour = Game_Sunlight_TimeManager::GetHour();
    if (hour == m_iHourLog) return;
    // Logged before the checks, so a chime held back is not rung later in the hour.
    m_iHourLog = hour;
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field || field->GetNowAreaKind() != eAreaKind::MapArea) return;
    // Inside a dungeon the chimes ring only if its Info says parts; a dungeon without Info is
    // silent.
    if (const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
        dungeon && !(dungeon->Info && dungeon->Info->IsParts()))
        return;
    // A scene that is being told keeps the chimes quiet.
    if (ADVManager::IsExist() && !ADVManager::Instance()->IsSEOK()) return;
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    if (!sound) return;
    if (hour == sc_iEveningHour) sound->PlaySound(eSoundID::field_031);
    if (hour == sc_iMorningHour) sound->PlaySound(eSoundID::field_032);
}
