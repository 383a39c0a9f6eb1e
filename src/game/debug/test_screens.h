// Test windows of the development tools, drawn in the immediate-mode GUI: a raw status request to the game server that
// logs its address, a button that tells the server the player has talked to a quest's character, one that shows
// the member change page, which no menu opens, with the player's party, the fairy's gathering: its select page with
// the server's areas, and its result page with sample picks, and the choosers of an equipment sort and of an item
// sub-category, which no screen opens, with the choice they report, beside the stand-alone sort panels of armour and
// weapons and the list of filters, with what their toggles hold; and a switch that measures the room object's frame
// work with the time checker "UpdateProc", showing its figures.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/fields.h"
#include "engine/base/text.h"
#include "engine/debug_gui/debug_gui.h"
#include "engine/scene/routine.h"
#include "game/ui/widgets/spawn_prefab_data.h"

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

class TestPartyCharaChange : public DebugGuiBehaviour {
public:
    // The page over the shared windows, on its first page, without the leader.
    void Open();

    void OnGui() override;

private:
    SpawnPrefabData m_sPage;
};

class TestFairyPick : public DebugGuiBehaviour {
public:
    void OpenSelect();
    void OpenResult();

    void OnGui() override;

private:
    SpawnPrefabData m_sWindow;
};

class TestSortWindows : public DebugGuiBehaviour {
public:
    // The equipment sort in its weapon form, with a filter list that it keeps, or in its armour form.
    void OpenEquipmentSort(bool weapon);
    // The sub-categories of weapons, none chosen at first.
    void OpenSubCategory();
    // One of the stand-alone panels, in a window of its own: the armour's sorts, the weapons' sorts and filters, or
    // the list of filters, on the entry last chosen there.
    enum class Panel { Armor, Weapon, Filters };
    void OpenPanel(Panel panel);
    const std::string& LastChoice() const { return m_sChoice; }

    void OnGui() override;

private:
    // What the open panel's toggles hold, as the window shows it.
    void ReadPanel();

    SpawnPrefabData m_sEquipmentSort;
    SpawnPrefabData m_sSubCategory;
    SpawnPrefabData m_sPanels;
    List<int> m_viFilter = List<int>::Empty();
    int m_iFilterSelect = 0;
    std::string m_sChoice;
};

class TestTimeChecker : public DebugGuiBehaviour {
public:
    void Switch(bool on);
    // The figures of the last second measured, as the time checker writes them.
    const std::string& LastClosed() const { return m_sLastClosed; }
    // One-line figures as the window shows them: broken between their bracketed parts, and after a " // ", into lines
    // of at most kLine characters; a part longer than that stands on a line of its own.
    static std::string Wrapped(std::string_view figures);
    static constexpr std::size_t kLine = 44;

    void OnGui() override;

protected:
    void OnUpdate() override;

private:
    std::string m_sLastClosed;
};
