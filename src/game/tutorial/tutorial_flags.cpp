#include "engine/device/preferences.h"
#include "game/core/util/game_define.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_manager.h"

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
    if (summary->TUTO) {
        for (const Ref<TutorialStatus>& status : summary->TUTO->LIST)
            if (status) SetFlag_DF(status->DF, status->FIN == 1);
    }
    if (Preferences::HasKey(GameDefine::sKEY_IGNORE_TUTORIAL)) {
        for (int kind = 0; kind <= static_cast<int>(eTutorial::End_CBTForceTutorial); ++kind) m_bFlagAry[kind] = true;
        SetFlag(eTutorial::First_Unlock_CharaEdit, true);
    }
}
