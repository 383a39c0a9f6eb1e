// What travels with every exchange: the session, the server's clock and notices, popups, and who the user is.
// Date-time texts have the form "yyyy-MM-dd HH:mm:ss".
#pragma once

#include "game/net/schema/record.h"

struct Session {
    int ID = 0;
    int CNT = 0;  // successful exchanges since the login
    int CV = 0;   // client version
    FIELDS(ID, CNT, CV)
};

// One line of the guide ticker.
struct NoticeInfo {
    int ID = 0;
    Text MSG = "";
    Text ICO = "";
    Text STRT = "";
    Text END = "";
    int PRIO = -1;  // smaller first
    int CNT = 0;    // how often it may be shown, 0 without limit
    FIELDS(ID, MSG, ICO, STRT, END, PRIO, CNT)

    // Negative when `lhs` comes first; empty entries come last.
    static int CompPRIO(const Ref<NoticeInfo>& lhs, const Ref<NoticeInfo>& rhs);
};

struct ServerInfo {
    int MODE = 0;
    Text TIME;
    List<Ref<NoticeInfo>> NTC;
    FIELDS(MODE, TIME, NTC)
};

enum class EPopupKind { eDIALOG = 1, eINFOMATION, eGUIDE };

struct PopupInfo {
    struct ButtonInfo {
        Text ACT;
        Text NA;  // label
        FIELDS(ACT, NA)
    };

    int TYPE = 0;  // an EPopupKind
    Text CAP;      // caption
    Text MSG;
    List<Ref<ButtonInfo>> BTN;
    FIELDS(TYPE, CAP, MSG, BTN)

    // Every type but the information line and the guide message.
    bool IsDialog() const;
};

struct UserInfo {
    int64_t ID = 0;
    Text CD;  // the code shown to other players
    Text NA;
    FIELDS(ID, CD, NA)
};
