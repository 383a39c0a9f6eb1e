// Game_Chara_Direction: a character model that screens show alone. It plays clips by name and the character's
// showcase performance, the one that follows a won battle: the character's battle clips, face changes and a voice line,
// read from the performance's cinema script (its Main section's face, clip and clip-wait commands only).
#pragma once

#include <string>

#include "engine/scene/routine.h"
#include "game/field/player/game_chara_base.h"

struct Clip;
struct MasterCinema;
namespace Cinema {
struct ValueList;
}
class Sound_OneShot;
enum class ESystemVoiceID;

class Game_Chara_Direction : public Game_Chara_Base {
public:
    // A performance whose script or clips do not arrive within this many seconds is given up.
    static constexpr float sc_fLoadLimitSec = 10.0f;

    void MakeCharaObject(Ref<MakeCharaData> data, bool springFlag, bool ignoreOptionParts, eAnimator anim) override;
    using Game_Chara_Base::MakeCharaObject;
    // Adds the clip under its own name and fades to it as the new default.
    void Play(const Ref<Clip>& clip);
    // The model's own character performs; false, and nothing changes, while a performance runs.
    bool Play(ESystemVoiceID voice, bool returnMotion);
    bool PlaySilent(bool returnMotion);
    // Another character's performance on this model.
    bool Play(int charaID, int voID, bool returnMotion);
    bool IsPlayDirection() const { return m_bPlayDirection; }
    // Releases what the last performance loaded: its bundles and the character's voices.
    void ReleaseResource();

    static std::string DirectionPath(int charaID);
    static std::string BattleAnimPath(int charaID);

protected:
    virtual Routine PlayDirection(int charaID, int voID, bool returnMotion);
    void OnDestroy() override;

    // The name of the clip that the legacy player falls back to.
    std::string m_defaultClipName;
    std::string m_sCharaDirectionPath;
    std::string m_sCharaBattleAnimPath;
    bool m_bPlayDirection = false;
    bool m_bUseVO = false;
    Handle<Sound_OneShot> m_sPlayVO;

private:
    Routine LoadPerformance(Ref<Ref<MasterCinema>> script, Ref<Handle<SceneObject>> animeSet);
    // A face or clip command; true for a clip wait, which the performance then waits out.
    bool RunCommand(const Cinema::ValueList& command, std::string& playAnim);
    void EndDirection();
    int OwnCharaID() const;
};
