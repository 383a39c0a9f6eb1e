#include "game/debug/test_screens.h"

#include "engine/base/json.h"
#include "engine/http/http_request.h"
#include "engine/scene/component_type.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/items/sort/equipment_sort.h"
#include "game/items/sort/item_list_filter_window.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/quest_api.h"
#include "game/party/party_edit_manager.h"
#include "game/shop/fairy_pick_result.h"
#include "game/shop/fairy_pick_window.h"

COMPONENT(MsgPackTest, DebugGuiBehaviour)
COMPONENT(TestQuest, DebugGuiBehaviour, FIELDS(m_iQuestDF))
COMPONENT(TestPartyCharaChange, DebugGuiBehaviour, FIELDS(m_sPage))
COMPONENT(TestFairyPick, DebugGuiBehaviour, FIELDS(m_sWindow))
COMPONENT(TestSortWindows, DebugGuiBehaviour, FIELDS(m_sEquipmentSort, m_sSubCategory))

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

// Left of the other debug windows, below the counter.
constexpr Rect kStatusWindow{16, 340, 320, 0};
constexpr Rect kQuestWindow{352, 340, 320, 0};
constexpr Rect kPartyWindow{688, 340, 240, 0};
constexpr Rect kFairyWindow{688, 440, 240, 0};
constexpr Rect kSortWindow{352, 440, 320, 0};

}  // namespace

std::string MsgPackTest::GetAPI() {
    return Json::Write(Request{.PLAT = static_cast<int>(GameDefine::GetPlatformKind()), .CV = kClientVersion});
}

std::string MsgPackTest::GetDebug(Text time, bool ignore_session) {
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
    m_sLogText += request.Address() + kBreak;
    while (!request.IsDone()) co_await NextFrame{};
    m_sLogText += Analysis(request.Body()) + kBreak;
}

void MsgPackTest::OnGui() {
    DebugGui::Begin("MsgPackTest", kStatusWindow);
    if (DebugGui::Button("TEST")) StartRoutine(ServerStatus());
    if (!m_sLogText.empty()) DebugGui::Label(m_sLogText);
    if (!m_sLog.empty()) DebugGui::Label(m_sLog);
    DebugGui::End();
}

void TestQuest::OnGui() {
    DebugGui::Begin("TestQuest", kQuestWindow);
    if (DebugGui::Button("NPCと会話したことにする")) {
        NetworkManager::QuestTalk(m_iQuestDF,
                                  {this, [this](Ref<QuestTalkResponse> reply) { OnTalked(reply ? reply->ERR : -1); }},
                                  true, true);
    }
    DebugGui::End();
}

void TestQuest::OnTalked(int err) {
    if (err != 0) return;
    NetworkManager::FieldReload(PhotonView_MultiPlay::RoomID(), nullptr, true, true);
}

void TestPartyCharaChange::Open() {
    const Handle<PartyEditCharaChange> page = m_sPage.GetObject<PartyEditCharaChange>();
    page->Bringin();
    page->Init(0, GameStateManager::Instance()->sParty);
}

void TestPartyCharaChange::OnGui() {
    DebugGui::Begin("PartyCharaChange", kPartyWindow);
    if (DebugGui::Button("メンバー入れ替え")) Open();
    DebugGui::End();
}

void TestFairyPick::OpenSelect() {
    const Handle<FairyPickWindow> window = m_sWindow.GetObject<FairyPickWindow>();
    window->Object()->SetActive(true);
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
    DebugGui::Begin("FairyPick", kFairyWindow);
    if (DebugGui::Button("妖精の採取")) OpenSelect();
    if (DebugGui::Button("採取結果")) OpenResult();
    DebugGui::End();
}

void TestSortWindows::OpenEquipmentSort(bool weapon) {
    const Handle<EquipmentSort> chooser = m_sEquipmentSort.GetObject<EquipmentSort>();
    const auto onClose = [this, chooser] {
        std::string filter;
        for (const int category : chooser->Filter()) filter += " " + std::to_string(category);
        m_viFilter = chooser->Filter();
        m_sChoice = fmt::format("sort {} filter{}", chooser->Sort(), filter);
    };
    if (weapon)
        chooser->Init(chooser->Sort(), m_viFilter, {this, onClose});
    else
        chooser->Init(chooser->Sort(), {this, onClose});
}

void TestSortWindows::OpenSubCategory() {
    m_sSubCategory.GetObject<ItemListFilterWindow>()->Init(
        ECategory::eWEAPON, 0, {this, [this](int category) { m_sChoice = fmt::format("sub-category {}", category); }});
}

void TestSortWindows::OnGui() {
    DebugGui::Begin("SortWindows", kSortWindow);
    if (DebugGui::Button("装備ソート(武器)")) OpenEquipmentSort(true);
    if (DebugGui::Button("装備ソート(防具)")) OpenEquipmentSort(false);
    if (DebugGui::Button("サブカテゴリ")) OpenSubCategory();
    if (!m_sChoice.empty()) DebugGui::Label(m_sChoice);
    DebugGui::End();
}
