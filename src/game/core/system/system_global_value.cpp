/*
 * Sets the starting values of the shared records and applies the rules for sound volume. Volume
 * and mute are kept apart, so muting a kind hides its volume without losing it.
 */
#include "game/core/system/system_global_value.h"

#include "engine/scene/component_type.h"

COMPONENT(System_GlobalValue, Component)

Handle<System_GlobalValue> System_GlobalValue::GetInst() {
    // Only logs; the caller still receives an empty handle.
    if (!g_scrInst) Log::Error("System_GlobalValue : 初期化がまだ終わってないうちに呼び出された");
    return g_scrInst;
}

void DB_NetworkInfo::Initialize() {
    strInviteCode = "*DUMMY*";
    iServerUserID = -1;
    strSessionID.clear();
    iSessionKey = 0;
    bAppleCheckFlag = false;
    bInvitedFlag = false;
    iUserRank = 1;
}

void DB_OptionData::Initialize() {
    m_bSound_MuteFlag.fill(false);
    m_fSound_Volume.fill(sc_fSound_Volume_Default);
    // Follows the fill, which would otherwise overwrite it: Music ends at 0.2, Sound and Voice at
    // 1.
    SetSound_Volume(eSoundKind::Music, sc_fMusic_Volume_Default);
}

void DB_OptionData::SetSound_Volume(eSoundKind eKind, float fVolume) {
    // Clamped to 0 to 1, so 1.5 is stored as 1.
    m_fSound_Volume.at(static_cast<int>(eKind)) = Math::Clamp01(fVolume);
}

float DB_OptionData::GetSound_Volume(eSoundKind eKind) const {
    return IsSound_Mute(eKind) ? sc_fSound_Volume_Mute : m_fSound_Volume.at(static_cast<int>(eKind));
}

void DB_OptionData::SetSound_Mute(eSoundKind eKind, bool bFlag) {
    m_bSound_MuteFlag.at(static_cast<int>(eKind)) = bFlag;
}

bool DB_OptionData::IsSound_Mute(eSoundKind eKind) const {
    return m_bSound_MuteFlag.at(static_cast<int>(eKind));
}
