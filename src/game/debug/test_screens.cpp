/*
 * Draws small debug windows whose buttons open game screens or send requests that are otherwise
 * reached through play. Each OnGui both draws its window and acts on a press within the same call,
 * so results that arrive later are kept in members and shown by a following draw. Server replies
 * come back through a routine or a callback, the sort choosers report when they close, and the
 * sort panels are read anew on every draw. The time checker gathers its text in OnUpdate and only
 * lays it out in OnGui.
 */
#include "game/debug/test_screens.h"

#include "engine/base/json.h"
#include "engine/device/screen.h"
#include "engine/http/http_request.h"
#include "engine/scene/component_type.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/items/sort/equipment_sort.h"
#include "game/items/sort/item_list_filter_window.h"
#include "game/items/sort/sort_define.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/vorn_photon_driver.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/quest_api.h"
#include "game/party/party_edit_manager.h"
#include "game/shop/fairy_pick_result.h"
#include "game/shop/fairy_pick_window.h"

COMPONENT(MsgPackTest, DebugGuiBehaviour)
COMPONENT(TestQuest, DebugGuiBehaviour, FIELDS(m_iQuestDF))
COMPONENT(TestPartyCharaChange, DebugGuiBehaviour, FIELDS(m_sPage))
COMPONENT(TestFairyPick, DebugGuiBehaviour, FIELDS(m_sWindow))
COMPONENT(TestSortWindows, DebugGuiBehaviour, FIELDS(m_sEquipmentSort, m_sSubCategory, m_sPanels))
COMPONENT(TestTimeChecker, DebugGuiBehaviour)

namespace {

constexpr const char* kStatusAction = "title/server/Status";
constexpr const char* kBreak = "\r\n\r\n";

// The debug block of a request, asking for the reply in MessagePack.
struct StatusDebug {
    struct Detail {
        Text TIME;
        int SEC = 0;
        FIELDS(TIME, SEC)
    };
    struct View {
        Text FMT;
        FIELDS(FMT)
    };
    Detail COM;
    View VIEW;
    FIELDS(COM, VIEW)
};

// Below the counter, at the left.
constexpr Rect kStatusWindow{16, 340, 320, 0};
constexpr Rect kTimeCheckerWindow{680, 16, 0, 0};
// The others stand in a column at the right edge, below the time checker, and leave the middle of the screen to what
// the scene shows there, such as a viewer's character.
struct ColumnPlace {
    float top = 0;
    float width = 0;
};
constexpr float kRightMargin = 16;
constexpr ColumnPlace kQuestWindow{90, 320};
constexpr ColumnPlace kPartyWindow{164, 240};
constexpr ColumnPlace kFairyWindow{238, 240};
constexpr ColumnPlace kSortWindow{338, 320};

// The width is asked for on each draw, so the column follows a change of display size. On a
// display 1280 wide, a window of 320 starts at 1280 - 16 - 320 = 944.
Rect AtTheRight(ColumnPlace place) {
    return {static_cast<float>(Screen::DisplayWidth()) - kRightMargin - place.width, place.top, place.width, 0};
}
// The children of the panels' window, in the order of TestSortWindows::Panel.
constexpr const char* kPanelNames[] = {"Armor", "Weapon", "FilterList"};

}  // namespace

std::string MsgPackTest::GetAPI() {
    return Json::Write(Request{.PLAT = static_cast<int>(GameDefine::GetPlatformKind()), .CV = kClientVersion});
}

std::string MsgPackTest::GetDebug(Text time, bool ignore_session) {
    // The flag travels as a number in SEC: 1 to ignore the session, 0 otherwise.
    return Json::Write(StatusDebug{.COM = {std::move(time), ignore_session ? 1 : 0}, .VIEW = {"MsgPack"}});
}

std::string MsgPackTest::Analysis(std::string_view) {
    return {};
}

Routine MsgPackTest::ServerStatus() {
    // The request is released when the routine ends, also when it is cut short.
    HttpRequest request(GameDefine::sAPI_URL + kStatusAction);
    request.SetHeader("Content-Encoding", "deflate");
    request.AddFormBytes("req", GetAPI());
    request.AddFormBytes("dbg", GetDebug(Text(""), false));
    request.Send();
    // Logged before the wait, so the address is visible while the reply is still pending.
    m_sLogText += request.Address() + kBreak;
    while (!request.IsDone()) co_await NextFrame{};
    m_sLogText += Analysis(request.Body()) + kBreak;
}

void MsgPackTest::OnGui() {
    DebugGui::Begin("MsgPackTest", kStatusWindow);
    // Each press starts a routine of its own. They append to one log, so entries of overlapping
    // runs can mix.
    if (DebugGui::Button("TEST")) StartRoutine(ServerStatus());
    if (!m_sLogText.empty()) DebugGui::Label(m_sLogText);
    if (!m_sLog.empty()) DebugGui::Label(m_sLog);
    DebugGui::End();
}

void TestQuest::OnGui() {
    DebugGui::Begin("TestQuest", AtTheRight(kQuestWindow));
    if (DebugGui::Button("NPCと会話したことにする")) {
        // A missing reply is turned into -1, so OnTalked handles it like a server error.
        NetworkManager::QuestTalk(m_iQuestDF,
                                  {this, [this](Ref<QuestTalkResponse> reply) { OnTalked(reply ? reply->ERR : -1); }},
                                  true, true);
    }
    DebugGui::End();
}

void TestQuest::OnTalked(int err) {
    // Only an error code of 0 goes on to the reload; after a failed talk the field stays as it is.
    if (err != 0) return;
    NetworkManager::FieldReload(PhotonView_MultiPlay::RoomID(), nullptr, true, true);
}

void TestPartyCharaChange::Open() {
    // The page works on the party that GameStateManager holds, so the game state has to exist
    // before the button is pressed.
    const Handle<PartyEditCharaChange> page = m_sPage.GetObject<PartyEditCharaChange>();
    page->Bringin();
    page->Init(0, GameStateManager::Instance()->sParty);
}

void TestPartyCharaChange::OnGui() {
    DebugGui::Begin("PartyCharaChange", AtTheRight(kPartyWindow));
    if (DebugGui::Button("メンバー入れ替え")) Open();
    DebugGui::End();
}

void TestFairyPick::OpenSelect() {
    const Handle<FairyPickWindow> window = m_sWindow.GetObject<FairyPickWindow>();
    window->Object()->SetActive(true);
    // The selection and the result share one window and only one of them is to be seen. The one
    // being hidden may be missing; the one being opened must be there.
    if (window->ResultWindow()) window->ResultWindow()->Object()->SetActive(false);
    window->SelectWindow()->Debug();
}

void TestFairyPick::OpenResult() {
    const Handle<FairyPickWindow> window = m_sWindow.GetObject<FairyPickWindow>();
    window->Object()->SetActive(true);
    if (window->SelectWindow()) window->SelectWindow()->Object()->SetActive(false);
    window->ResultWindow()->Test();
}

void TestFairyPick::OnGui() {
    DebugGui::Begin("FairyPick", AtTheRight(kFairyWindow));
    if (DebugGui::Button("妖精の採取")) OpenSelect();
    if (DebugGui::Button("採取結果")) OpenResult();
    DebugGui::End();
}

void TestSortWindows::OpenEquipmentSort(bool weapon) {
    const Handle<EquipmentSort> chooser = m_sEquipmentSort.GetObject<EquipmentSort>();
    // Runs when the chooser closes and reads the final choice from it then. Sort 2 with categories
    // 3 and 5 gives "sort 2 filter 3 5".
    const auto onClose = [this, chooser] {
        std::string filter;
        for (const int category : chooser->Filter()) filter += " " + std::to_string(category);
        m_viFilter = chooser->Filter();
        m_sChoice = fmt::format("sort {} filter{}", chooser->Sort(), filter);
    };
    // The sort starts from the chooser's own last value, while the weapon filter starts from
    // m_viFilter, which onClose stored.
    if (weapon)
        chooser->Init(chooser->Sort(), m_viFilter, {this, onClose});
    else
        chooser->Init(chooser->Sort(), {this, onClose});
}

void TestSortWindows::OpenSubCategory() {
    m_sSubCategory.GetObject<ItemListFilterWindow>()->Init(
        ECategory::eWEAPON, 0, {this, [this](int category) { m_sChoice = fmt::format("sub-category {}", category); }});
}

void TestSortWindows::OpenPanel(Panel panel) {
    const Handle<UIWindowBase> window = m_sPanels.GetObject<UIWindowBase>();
    // Shows the wanted panel and hides the other two before the window is brought in. All three
    // names must exist below the window, because the result of the search is used directly.
    for (int i = 0; i < std::ssize(kPanelNames); ++i)
        window->Object()->FindDescendant(kPanelNames[i])->SetActive(i == static_cast<int>(panel));
    window->Bringin();
    // The filter list alone needs setting up; it starts at the entry that ReadPanel noted last. It
    // gets no callback, as its selection is polled.
    if (panel == Panel::Filters)
        window->GetInChildren<FiltersWindow>()->Init(m_iFilterSelect, SortDefine::FILTER, nullptr);
    // Read at once, so the label already describes the new panel in this draw.
    ReadPanel();
}

// Polls the open panel and rewrites m_sChoice. With no window yet, or a hidden one, it returns
// early, so the last text stays and the results of the other choosers are not overwritten.
void TestSortWindows::ReadPanel() {
    const Handle<SceneObject> window = m_sPanels.m_goInstance;
    if (!window || !window->IsActive()) return;
    // These lookups do not ask for inactive children, so what they find tells which panel
    // OpenPanel left active.
    if (const Handle<FiltersWindow> filters = window->GetInChildren<FiltersWindow>()) {
        m_iFilterSelect = filters->Select();
        m_sChoice = fmt::format("filters {}", SortDefine::FILTER.At(m_iFilterSelect).sName);
        return;
    }
    std::string sort = "none";
    // Stays "none" when no entry is on; if several are, the last one counts.
    for (const auto entry : window->GetAllInChildren<EquipmentSortListItem>())
        if (entry->IsOn()) sort = std::to_string(entry->Kind());
    std::string filter;
    for (const auto entry : window->GetAllInChildren<EquipmentFilterListItem>())
        if (entry->IsOn()) filter += " " + std::to_string(entry->Category());
    // The weapon sort component marks the weapon panel, and only that panel's text names filters:
    // "weapon panel sort 2 filter 1 4" against "armor panel sort 2".
    const bool weapon = static_cast<bool>(window->GetInChildren<EquipmentSortWeapon>());
    m_sChoice = fmt::format("{} panel sort {}{}", weapon ? "weapon" : "armor", sort, weapon ? " filter" + filter : "");
}

void TestSortWindows::OnGui() {
    DebugGui::Begin("SortWindows", AtTheRight(kSortWindow));
    if (DebugGui::Button("装備ソート(武器)")) OpenEquipmentSort(true);
    if (DebugGui::Button("装備ソート(防具)")) OpenEquipmentSort(false);
    if (DebugGui::Button("サブカテゴリ")) OpenSubCategory();
    DebugGui::BeginHorizontal();
    if (DebugGui::Button("防具パネル")) OpenPanel(Panel::Armor);
    if (DebugGui::Button("武器パネル")) OpenPanel(Panel::Weapon);
    if (DebugGui::Button("絞り込みリスト")) OpenPanel(Panel::Filters);
    DebugGui::EndHorizontal();
    ReadPanel();
    if (!m_sChoice.empty()) DebugGui::Label(m_sChoice);
    DebugGui::End();
}

// Breaks the figures into lines only at the joints between them, never inside one. A line exceeds
// kLine only where a single piece does, and lengths are counted in bytes.
std::string TestTimeChecker::Wrapped(std::string_view figures) {
    std::string text, line;
    while (!figures.empty() && figures.back() == '\n') figures.remove_suffix(1);
    while (!figures.empty()) {
        // Cuts at whichever joint comes first: between the brackets of "][", or behind " // ".
        // "[a][b] // c" yields "[a]", "[b] // " and "c". A cut is at least one byte long, so the
        // loop ends.
        std::size_t cut = figures.find("][");
        const std::size_t part = figures.find(" // ");
        cut = std::min(cut == std::string_view::npos ? figures.size() : cut + 1,
                       part == std::string_view::npos ? figures.size() : part + 4);
        const std::string_view piece = figures.substr(0, cut);
        figures.remove_prefix(cut);
        // The test for an empty line keeps an overlong piece from putting a blank line before
        // itself.
        if (!line.empty() && line.size() + piece.size() > kLine) {
            text += line + "\n";
            line.clear();
        }
        line += piece;
    }
    return text + line;
}

void TestTimeChecker::Switch(bool on) {
    VORN::VornUtil::SetUpdateProcOn(on);
}

void TestTimeChecker::OnUpdate() {
    if (!VORN::VornUtil::IsUpdateProcOn()) return;
    const VORN::TimeChecker& checker = VORN::VornUtil::UpdateProc();
    // Keeps the newest closed measurement as text, so it remains on display after measuring is
    // switched off. Until one has closed, the earlier text stands.
    if (!checker.Closed().empty()) m_sLastClosed = checker.Closed().back().Make();
}

void TestTimeChecker::OnGui() {
    DebugGui::Begin("TimeChecker", kTimeCheckerWindow);
    // Read once, so that the button's caption and the switch it makes refer to the same state.
    const bool on = VORN::VornUtil::IsUpdateProcOn();
    if (DebugGui::Button(on ? "UpdateProc 計測停止" : "UpdateProc 計測開始")) Switch(!on);
    if (!m_sLastClosed.empty()) DebugGui::Label(Wrapped(m_sLastClosed));
    DebugGui::End();
}
