// Test windows of the development tools, drawn in the immediate-mode GUI: a raw status request to the game server that
// logs its address, and a button that tells the server the player has talked to a quest's character.
#pragma once

#include <string>

#include "engine/base/fields.h"
#include "engine/base/text.h"
#include "engine/debug_gui/debug_gui.h"
#include "engine/scene/routine.h"

class MsgPackTest : public DebugGuiBehaviour {
public:
    struct Request {
        int PLAT = 0;
        int CV = 0;
        FIELDS(PLAT, CV)
    };

    static constexpr int kClientVersion = 20400;

    // What the window's log shows: each request's address, and a mark when its reply came.
    std::string m_sLogText;
    std::string m_sLog;

    Routine ServerStatus();
    virtual std::string GetAPI();
    virtual std::string GetDebug(Text time, bool ignore_session);
    // Reads a reply for the log; it shows nothing of it.
    std::string Analysis(std::string_view msgpack);

    void OnGui() override;
};

class TestQuest : public DebugGuiBehaviour {
public:
    int m_iQuestDF = 200001001;

    void OnGui() override;

private:
    void OnTalked(int err);
};
