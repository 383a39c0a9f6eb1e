#include "engine/device/preferences.h"
#include "game/core/util/game_define.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/response.h"
#include "game/net/schema/title.h"
#include "game/tutorial/tutorial_manager.h"

bool Tutorial::IsDone(eTutorial kind) {
    return TutorialManager::Instance()->GetFlag(kind);
}

bool TutorialManager::GetFlag(eTutorial eKind) const {
    const int kind = static_cast<int>(eKind);
    return IsOutOfTutorialRange(kind) || m_bFlagAry[kind];
}

void TutorialManager::SetFlag(eTutorial eKind, bool bFlag) {
    const int kind = static_cast<int>(eKind);
    if (!IsOutOfTutorialRange(kind)) m_bFlagAry[kind] = bFlag;
}

void TutorialManager::SetFlag_DF(int iDF, bool bFlag) {
    SetFlag(Tutorial::Define::GetTutorialKind(iDF), bFlag);
}

void TutorialManager::LoadFlags(const Ref<ResponseDataCommon>& summary) {
    SetAllFlag(false);
    if (!summary->TUTO || summary->TUTO->LIST.IsNull()) return;
    for (const Ref<TutorialStatus>& status : summary->TUTO->LIST)
        if (status) SetFlag_DF(status->DF, status->FIN == 1);
    // The server hears of the main line's lessons only now and then, and this client alone remembers the others, which
    // a new start forgets: a lesson that the server has is past every one before it, or the practice wood taught them
    // again, with their battles, to a player who had been through it.
    int reached = -1;
    for (int kind = 0; kind <= static_cast<int>(eTutorial::Main14_Present); ++kind)
        if (m_bFlagAry[kind] && Tutorial::Define::GetSendFlag(static_cast<eTutorial>(kind))) reached = kind;
    for (int kind = 0; kind < reached; ++kind)
        if (!Tutorial::Define::GetSendFlag(static_cast<eTutorial>(kind))) m_bFlagAry[kind] = true;
    if (Preferences::HasKey(GameDefine::sKEY_IGNORE_TUTORIAL)) {
        for (int kind = 0; kind <= static_cast<int>(eTutorial::End_CBTForceTutorial); ++kind) m_bFlagAry[kind] = true;
        SetFlag(eTutorial::First_Unlock_CharaEdit, true);
    }
}

void TutorialManager::SendFlag_Init() {
    // The last step must not go on letting the player walk or touch while the server is told.
    m_clsDataUnit = nullptr;
    m_clsNowData = nullptr;

    List<eTutorial> finished{m_eNowTutorial};
    if (m_bSkip) finished.AddRange(Tutorial::Define::GetSkipList(m_eNowTutorial));

    List<eTutorial> unsent;
    for (const eTutorial kind : finished) {
        if (!Tutorial::Define::GetSendFlag(kind)) {
            SetFlag(kind, true);
        } else if (!GetFlag(kind)) {
            Log::Info("AddSend {}", EnumName(kind));
            unsent.Add(kind);
        }
    }
    StartRoutine(SendTutorialFlag_Private(std::move(unsent)));
}

Routine TutorialManager::SendTutorialFlag_Private(List<eTutorial> list) {
    m_bAPIEnd = false;
    co_await SendTutorialFlag(std::move(list));
    m_bAPIEnd = true;
}

Routine TutorialManager::SendTutorialFlag(List<eTutorial> list) {
    for (const eTutorial kind : list) {
        if (GetFlag(kind)) continue;
        // A fatal reply never calls back: the return to the title ends the run instead.
        const auto error = MakeRef<std::optional<int>>();
        NetworkManager::TutorialFinish(Tutorial::Define::GetDF(kind),
                                       {this, [error](Ref<TutorialFinishResponse> reply) { *error = reply->ERR; }});
        co_await WaitUntil{[error] { return error->has_value(); }};
        SetFlag(kind, true);
        if (*error != 0) break;
    }
}
