// System_GlobalValue: the process-wide records of the device, the network, the game and the user's sound options.
#pragma once

#include <array>
#include <string>

#include "engine/base/date_time.h"
#include "engine/scene/component.h"

// Filled in from outside; it has no reset of its own.
struct DB_SystemInfo {
    std::string strUniqueDeviceID;
};

struct DB_NetworkInfo {
    DateTime stAPITimeLog;
    std::string strLastUpdateDate;
    std::string strInviteCode;
    int iServerUserID = 0;
    std::string strSessionID;
    int iSessionKey = 0;
    bool bAppleCheckFlag = false;
    bool bInvitedFlag = false;
    int iUserRank = 1;

    // Sets the server user id to -1, where a new record holds 0, and leaves stAPITimeLog and
    // strLastUpdateDate untouched.
    void Initialize();
};

struct DB_GameInfo {
    int iMyForceID = 0;

    // Writes -1 and not the initial 0, so a cleared record differs from a new one.
    void ClearData() { iMyForceID = -1; }
};

// The base volume of each kind of sound, which the player's own settings multiply. Silent until initialised.
class DB_OptionData {
public:
    // The values index the arrays below, so they must run from 0 without gaps. EnumMax is the
    // count, here 3, and is not a valid kind: the checked array access would throw on it.
    enum class eSoundKind { Music, Sound, Voice, EnumMax };

    static constexpr float sc_fSound_Volume_Mute = 0;
    static constexpr float sc_fMusic_Volume_Default = 0.2f;
    static constexpr float sc_fSound_Volume_Default = 1;
    static constexpr float sc_fSound_Volume_Movie = 0;

    void Initialize();
    void SetSound_Volume(eSoundKind eKind, float fVolume);
    // Returns 0 for a muted kind, whatever volume is stored.
    float GetSound_Volume(eSoundKind eKind) const;
    void SetSound_Mute(eSoundKind eKind, bool bFlag);
    bool IsSound_Mute(eSoundKind eKind) const;

private:
    static constexpr int kKinds = static_cast<int>(eSoundKind::EnumMax);

    std::array<bool, kKinds> m_bSound_MuteFlag{};
    // Starts at 0 for each kind, although none is muted.
    std::array<float, kKinds> m_fSound_Volume{};
};

struct DB_UserInfo {
    DB_OptionData stOptionData;

    void Initialize() { stOptionData.Initialize(); }
};

class System_GlobalValue : public Component {
public:
    static Handle<System_GlobalValue> GetInst();

    // These need no instance.
    static DB_SystemInfo& GetSystemInfo() { return stSystemInfo; }
    static DB_NetworkInfo& GetNetworkInfo() { return stNetworkInfo; }
    static DB_GameInfo& GetGameInfo() { return stGameInfo; }
    static DB_UserInfo& GetUserInfo() { return stUserInfo; }

protected:
    // If several instances wake, the last one is returned by GetInst.
    void OnWake() override { g_scrInst = this; }

private:
    static inline Handle<System_GlobalValue> g_scrInst;
    static inline DB_SystemInfo stSystemInfo;
    static inline DB_NetworkInfo stNetworkInfo;
    static inline DB_GameInfo stGameInfo;
    static inline DB_UserInfo stUserInfo;
};
