// The orders of a conversation: talk lines, the talk window, portraits, emoticons, choices and branches.
#include <fmt/format.h>

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_orders.h"
#include "game/scripts/scenario/adv_ui.h"

namespace ADV {
namespace {

// Loops while an unvoiced line is being revealed; a line with a voice file plays that file
// instead.
constexpr eSoundID kTextLoop = eSoundID::system_004;
constexpr eSoundID kTap = eSoundID::system_000;

// The tall portraits that carry their emoticon at the second anchor.
int EmoticonAnchor(int faceID, bool talk) {
    // Face 1010 takes anchor 1 in either case. Faces 2005 and 9100 take it only for an emoticon
    // set by a talk line, so a separate eCHARA_EMOTICON order puts theirs at anchor 0.
    if (faceID == 1010) return 1;
    return talk && (faceID == 2005 || faceID == 9100) ? 1 : 0;
}

}  // namespace

// --- ScriptTalk

class ScriptTalk : public ScriptBase {
public:
    // A line normally runs eWIN_OUT, eWIN_IN, eDELAY, eINIT, eMOVE, eWAIT, with at most one change
    // of step per Exec. Skipping leads to eWIN_OUT_SKIP, which only waits for the window to finish
    // closing.
    enum class EStep { eWIN_OUT, eWIN_IN, eDELAY, eINIT, eMOVE, eWAIT, eWIN_OUT_SKIP };

    // The parameters are parsed here as well as in Init, because GetNeedAsset builds its paths
    // from the parsed fields.
    void SetParam(List<std::string> param) override {
        ScriptBase::SetParam(param);
        Read(m_vParam);
    }
    // A face id below 1 means a line without a portrait, so no image is asked for.
    List<std::string> GetNeedAsset() override {
        auto assets = List<std::string>::Empty();
        if (m_iFaceID >= 1) assets.Add(UIDefine::GetCharaImagePath(m_iFaceID, m_eFeel));
        if (!m_sVoPath.empty()) assets.Add(m_sVoPath);
        return assets;
    }
    // When skipping, the line goes into the log here, since eWIN_IN, which logs it otherwise, is
    // never reached. Returning false leaves Exec to wait for the window to close.
    bool Init(const List<std::string>& param, bool skip) override {
        Read(param);
        if (!m_sUI->m_sLog->ButtonActive()) m_sUI->m_sLog->SetButtonActive(true);
        if (skip) {
            m_sUI->m_sLog->AddContent(m_sSpeakerName, m_sContent);
            m_sUI->m_sTalk->Dismiss();
            m_eStep = EStep::eWIN_OUT_SKIP;
        }
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        // Every tap that does not end the line sounds, also one that only hurries the window or the text.
        const bool tapped = tap;
        TalkWindow& talk = *m_sUI->m_sTalk;
        if (!talk.IsAnimEnd()) {
            m_fWait -= Time::Delta();
            if (tap) {
                // A tap during the window's animation is used up on it: the window jumps to its
                // final state and the delay is dropped, but the same tap does not also hurry the
                // text or end the line.
                talk.SetFinish();
                m_fWait = 0;
                tap = false;
            }
        }
        bool done = false;
        switch (m_eStep) {
            case EStep::eWIN_OUT:
                // The window stays up when the same face speaks again, and Bringin then replays
                // neither the animation nor the sound. Any other face closes it first.
                if (!(talk.IsBringin() && talk.CharaID() == m_iFaceID)) talk.Dismiss();
                m_eStep = EStep::eWIN_IN;
                break;
            case EStep::eWIN_IN:
                talk.Init(m_sSpeakerName, m_iFaceID, m_eFeel, m_ePos);
                talk.Bringin();
                m_sUI->m_sLog->AddContent(m_sSpeakerName, m_sContent);
                m_eStep = EStep::eDELAY;
                break;
            case EStep::eDELAY:
                m_fWait -= Time::Delta();
                if (m_fWait <= 0) m_eStep = EStep::eINIT;
                break;
            case EStep::eINIT: StartText(); break;
            case EStep::eMOVE:
                // The first tap only completes the text; the line stays until another tap arrives
                // in eWAIT.
                if (tap || skip) {
                    talk.Tap();
                    tap = false;
                }
                if (talk.IsTextMove()) break;
                // Setting the content again as ended shows the next icon also when the reveal ran
                // out without a tap.
                talk.SetContent(m_sContent, true);
                if (m_sSE) Destroy(m_sSE->Object());
                m_eStep = EStep::eWAIT;
                break;
            case EStep::eWAIT:
                // A tap ends the line only once the emoticon has played out; an earlier one just
                // sounds.
                if (tap && m_sUI->m_sEmoticon->IsAnimEnd()) {
                    talk.Tap();
                    tap = false;
                    done = true;
                } else if (skip) {
                    talk.Dismiss();
                    m_eStep = EStep::eWIN_OUT_SKIP;
                }
                break;
            case EStep::eWIN_OUT_SKIP: done = talk.IsAnimEnd(); break;
        }
        if (tapped && !done)
            if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(kTap);
        return done;
    }
    // Gives the index of the order to run after this one; with skip on it may jump ahead.
    int Next(const ScriptInfo& all, int index, bool skip) override {
        if (!skip) return index + 1;
        // While skipping, a run of talk lines is passed over to its last.
        int last = index;
        while (last + 1 < all.vOrderList.Count() && all.vOrderList[last + 1].eOrder == EOrderType::eCHARA_TALK) ++last;
        // With talk lines at 4, 5 and 6, skipping from 4 gives 6, so the last line still runs.
        // From 6, with no line after it, the result is 7.
        return last == index ? index + 1 : last;
    }

protected:
    // The order may be destroyed in the middle of a reveal, and the looping sound would then play
    // on without an owner.
    void OnDestroy() override {
        if (m_sSE) Destroy(m_sSE->Object());
    }

private:
    // Parameters by position: face, speaker, text, feeling, window side, emoticon, voice. Missing
    // ones take the defaults given here; a missing face gives -1, so no portrait.
    void Read(const List<std::string>& param) {
        m_iFaceID = GetInt(param, 0, -1);
        m_sSpeakerName = GetParam(param, 1, "");
        m_sContent = GetParam(param, 2, "");
        m_eFeel = static_cast<EFeel>(GetInt(param, 3, 0));
        // The side is held to 0 to 2, so a 5 in the script becomes 2.
        m_ePos = static_cast<EPosition>(std::clamp(GetInt(param, 4, 0), 0, 2));
        m_iEmoticonID = GetInt(param, 5, 0);
        const std::string voice = GetParam(param, 6, "");
        m_sVoPath = voice.empty() ? "" : ADVManager::VoDirPath() + voice;
    }
    void StartText() {
        // A negative id leaves the emoticon as it is. Ids above 7 count as 7, so 12 plays mark 7.
        if (m_iEmoticonID >= 0) {
            const int kind = std::clamp(m_iEmoticonID, 0, 7);
            m_sUI->m_sEmoticon->Play(static_cast<EEmoticon>(kind), EmoticonAnchor(m_iFaceID, true));
        }
        // With the text effect off, the text is set as already ended, and eMOVE goes on to eWAIT
        // as soon as it finds nothing revealing.
        m_sUI->m_sTalk->SetContent(m_sContent, !ADVManager::TexEffect());
        const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
        if (sound && m_sVoPath.empty() && !m_sSE) m_sSE = sound->PlayLoopSound(kTextLoop);
        if (sound && !m_sVoPath.empty()) sound->PlayVoice(m_sVoPath, true);
        m_eStep = EStep::eMOVE;
    }

    std::string m_sSpeakerName;
    std::string m_sContent;
    int m_iFaceID = -1;
    EFeel m_eFeel = EFeel::eDEFAULT;
    int m_iEmoticonID = 0;
    std::string m_sVoPath;
    EPosition m_ePos = EPosition::eLEFT;
    // Seconds the text is held back after the window is brought in; a tap during the window's
    // animation sets it to 0.
    float m_fWait = 0.2f;
    Handle<Sound_Loop> m_sSE;
    EStep m_eStep = EStep::eWIN_OUT;
};

class ScriptTalkEnd : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        // Position -1 clears the mark without moving it to another anchor.
        if (m_sUI->m_sEmoticon->IsDisp()) m_sUI->m_sEmoticon->Play(EEmoticon::eNONE, -1);
        m_sUI->m_sTalk->Dismiss();
        return skip;
    }
    bool Exec(bool tap, bool skip) override { return skip || m_sUI->m_sTalk->IsAnimEnd(); }
};

class ScriptTalkCharaEmotion : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        m_sUI->m_sTalk->SetEmotion(static_cast<EFeel>(GetInt(param, 0, 0)));
        return true;
    }
};

class ScriptWindowPos : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        m_iPosKind = GetInt(param, 0, 0);
        m_sUI->m_sTalk->SetPos(m_iPosKind);
        return true;
    }

private:
    int m_iPosKind = 0;
};

class ScriptEmoticon : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        const int kind = std::clamp(GetInt(param, 0, 0), 0, 7);
        m_sUI->m_sEmoticon->Play(static_cast<EEmoticon>(kind), EmoticonAnchor(m_sUI->m_sTalk->CharaID(), false));
        // The second parameter asks the scenario to wait for the mark to play out; without it the
        // order is finished at once.
        return skip || !GetBool(param, 1, false);
    }
    bool Exec(bool tap, bool skip) override { return skip || m_sUI->m_sEmoticon->IsAnimEnd(); }
};

// --- Choices

class ScriptSelection : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        const std::string user = GameStateManager::Instance()->UserName();
        if (skip || param.empty()) {
            // Skipping takes the first choice; a choice without texts has nothing to wait for either.
            m_iSelectionID = 1;
            m_bChosen = true;
            ADVManager::Instance()->SetLastSelectionID(1);
            m_sUI->m_sLog->AddContent(user, param.empty() ? "" : param[0]);
            return true;
        }
        // Init clears the rows and the last choice, so it must come before RegistItem, and Bringin
        // after it, since Bringin animates only the registered rows.
        m_sUI->m_sSelect->Init();
        // Ids count from 1, as the eANSWER orders do in their first parameter.
        for (int i = 0; i < param.Count(); ++i) m_sUI->m_sSelect->RegistItem(i + 1, param[i]);
        m_sUI->m_sSelect->Bringin();
        // The skip button is switched off and the filter opened only on this path. Exec undoes
        // both once a choice is made; the filter counts its requests, so each opening needs its
        // closing.
        ADVManager::Instance()->SetActiveSkipButton(false);
        m_sUI->m_sBlackFilter->Enable(true);
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        if (m_bChosen) return true;
        SelectList& list = *m_sUI->m_sSelect;
        // If skipping is on while the list is open, the first choice is taken, unless the player
        // has already chosen.
        if (skip && list.SelectId() < 0) list.Select(1);
        if (list.SelectId() < 0) return false;
        m_iSelectionID = list.SelectId();
        m_bChosen = true;
        ADVManager::Instance()->SetActiveSkipButton(true);
        ADVManager::Instance()->SetLastSelectionID(m_iSelectionID);
        m_sUI->m_sBlackFilter->Enable(false);
        m_sUI->m_sLog->AddContent(GameStateManager::Instance()->UserName(), list.SelectContent());
        return true;
    }
    // Walks from eANSWER to eANSWER until the id matches. With choice 2, the answer with id 1 is
    // passed, the one with id 2 matches, and the order after it is returned. Without a match the
    // result is the order count, one past the last index.
    int Next(const ScriptInfo& all, int index, bool skip) override {
        int i = index + 1;
        while (true) {
            i = Jump(all, i, EOrderType::eANSWER);
            if (i >= all.vOrderList.Count()) return all.vOrderList.Count();
            // An answer without an id reads as -1, which no choice can equal.
            const int id = GetInt(all.vOrderList[i].vsParam, 0, -1);
            ++i;
            if (id == m_iSelectionID) return i;
        }
    }
    int SelectionID() const { return m_iSelectionID; }

private:
    int m_iSelectionID = 0;
    bool m_bChosen = false;
};

// Base of the orders that stand at the end of a branch already run: it jumps to the target order
// and goes on after it.
class ScriptSkip : public ScriptBase {
public:
    int Next(const ScriptInfo& all, int index, bool skip) override { return Jump(all, index + 1, m_eTargetOrder) + 1; }

protected:
    EOrderType m_eTargetOrder = EOrderType::eNONE;
};

// Reached when the chosen answer's orders run on into the next eANSWER; the other answers are then
// passed over up to eEND_SELECTION.
class ScriptAnswer : public ScriptSkip {
public:
    ScriptAnswer() { m_eTargetOrder = EOrderType::eEND_SELECTION; }
};

// Made for eELSE_IF: arriving there in sequence means the first branch has run, so the else branch
// is passed over.
class ScriptEndIf : public ScriptSkip {
public:
    ScriptEndIf() { m_eTargetOrder = EOrderType::eEND_IF; }
};

class ScriptIfGender : public ScriptBase {
public:
    int Next(const ScriptInfo& all, int index, bool skip) override {
        m_iGenderType = GetInt(m_vParam, 0, -1);
        // On a match the first branch follows directly. Otherwise the scenario goes on just after
        // eELSE_IF, past the order itself, as running it would skip the else branch too.
        if (UIDefine::GetCharaID(1) == m_iGenderType) return index + 1;
        return Jump(all, index + 1, EOrderType::eELSE_IF) + 1;
    }

private:
    int m_iGenderType = -1;
};

class ScriptIfFavorite : public ScriptBase {
public:
    int Next(const ScriptInfo& all, int index, bool skip) override {
        return Jump(all, index + 1, EOrderType::eELSE_IF) + 1;
    }
};

// Adds the handler component for one order to the host object. Types outside this group give null,
// among them eEND_IF and eEND_SELECTION, which serve here as jump targets.
Handle<ScriptBase> MakeTalkOrder(Handle<SceneObject> host, EOrderType type) {
    switch (type) {
        case EOrderType::eCHARA_TALK: return host->Add<ScriptTalk>();
        case EOrderType::eWINDOW_INOUT: return host->Add<ScriptTalkEnd>();
        case EOrderType::eCHARA_TALK_EMOTION: return host->Add<ScriptTalkCharaEmotion>();
        case EOrderType::eWINDOW_POS: return host->Add<ScriptWindowPos>();
        case EOrderType::eCHARA_EMOTICON: return host->Add<ScriptEmoticon>();
        case EOrderType::eSELECTION: return host->Add<ScriptSelection>();
        case EOrderType::eANSWER: return host->Add<ScriptAnswer>();
        case EOrderType::eELSE_IF: return host->Add<ScriptEndIf>();
        case EOrderType::eIF_GENDER: return host->Add<ScriptIfGender>();
        case EOrderType::eIF_CLEAR_QUEST:
        case EOrderType::eIF_FAVORITE: return host->Add<ScriptIfFavorite>();
        default: return nullptr;
    }
}

}  // namespace ADV

COMPONENT(ADV::ScriptTalk, ADV::ScriptBase)
COMPONENT(ADV::ScriptTalkEnd, ADV::ScriptBase)
COMPONENT(ADV::ScriptTalkCharaEmotion, ADV::ScriptBase)
COMPONENT(ADV::ScriptWindowPos, ADV::ScriptBase)
COMPONENT(ADV::ScriptEmoticon, ADV::ScriptBase)
COMPONENT(ADV::ScriptSelection, ADV::ScriptBase)
COMPONENT(ADV::ScriptSkip, ADV::ScriptBase)
COMPONENT(ADV::ScriptAnswer, ADV::ScriptSkip)
COMPONENT(ADV::ScriptEndIf, ADV::ScriptSkip)
COMPONENT(ADV::ScriptIfGender, ADV::ScriptBase)
COMPONENT(ADV::ScriptIfFavorite, ADV::ScriptBase)
