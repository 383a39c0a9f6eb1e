/*
 * Carries a request from its bound path and body to its reply's common block. Bind stores where
 * the body lies, GetAPI encodes it on each call, and Analysis decodes the reply or puts a failed
 * block in its place. Notify then runs the callback and shows what is due after it. The rest
 * derives action paths from class names and tells where the player is.
 */
#include "game/net/api/api_base.h"

#include "engine/base/json.h"
#include "engine/base/strings.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

namespace {

struct DebugBase {
    struct Detail {
        Text TIME;
        int SEC = 0;
        FIELDS(TIME, SEC)
    };
    struct View {
        Text FMT = "Json";
        FIELDS(FMT)
    };

    Detail COM;
    View VIEW;
    FIELDS(COM, VIEW)
};

}  // namespace

void APIBase::Bind(std::string path, const TypeInfo* bodyType, const void* body) {
    m_sActionName = std::move(path);
    m_bodyType = bodyType;
    // This points into the request object itself. A copied request would still point at the first
    // one's body, which the deleted copy constructor rules out.
    m_body = body;
}

Bytes APIBase::GetAPI() {
    Bytes bytes;
    if (m_bodyType) MessagePack::Write(*m_bodyType, m_body, bytes);
    return bytes;
}

void APIBase::Analysis(std::string_view msgpack) {
    try {
        m_sCommon = Decode(msgpack);
    } catch (const MessagePack::DecodeError& error) {
        Log::Error("{}: {}", m_sActionName, error.what());
        // Drops a block left from an earlier attempt, so that the test below sees the failure and
        // registers it.
        m_sCommon = nullptr;
    }
    // An empty array decodes, but says nothing, not even that the action succeeded.
    if (!m_sCommon || msgpack == std::string_view("\x90", 1)) RegistUndecodable();
}

void APIBase::Notify() {
    RunCallback();
    if (m_bAutoDispPop) GameStateManager::Instance()->DispAllNotice(false);
    if (m_bAutoDispQuestAcheive) GameStateManager::Instance()->DispAnyQuestAcheive();
}

void APIBase::RegistError() {
    m_sCommon = MakeRef<ResponseDataCommon>();
    m_sCommon->RegistError(-1);
}

void APIBase::RegistError(Text msg) {
    RegistError();
    m_sCommon->RegistPopup(std::move(msg));
}

void APIBase::RegistUndecodable() {
    RegistError("原因不明のエラーが発生しました");
}

std::string APIBase::GetDebug(Text time, bool ignore_session) {
    return Json::Write(DebugBase{.COM = {std::move(time), ignore_session ? 1 : 0}});
}

// A word is what "[A-Z]([a-z0-9]|_)*" matches: a capital and the small letters, digits and underscores after it;
// anything else lies between words. Every program that links the sandbox names its actions at start, so this is a
// loop.
std::string ActionPathOfClass(std::string_view className) {
    const std::string name = Strings::Replace(className, "API", "");
    const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto goesOn = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    std::vector<std::string> words;
    for (std::size_t start = 0; start < name.size(); ++start) {
        if (!isCapital(name[start])) continue;
        std::size_t end = start + 1;
        while (end < name.size() && goesOn(name[end])) ++end;
        words.push_back(name.substr(start, end - start));
        // The loop's ++start then lands on end, so a capital that directly follows the word is not
        // skipped.
        start = end - 1;
    }
    // The last word keeps its capital: APIExploreFieldAlchemyFreePut gives
    // explore/field/alchemy/free/Put. Written as i + 1 < size, the test also holds for a name
    // without words, where size - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) words[i] = Strings::ToLower(words[i]);
    return Strings::Join(words, "/");
}

bool APIPlace::IsField() {
    return System_MenuManager::IsField();
}

bool APIPlace::IsVillage() {
    return System_MenuManager::IsVillage();
}

bool APIPlace::IsDungeon() {
    return PhotonView_MultiPlay::IsDungeon();
}
