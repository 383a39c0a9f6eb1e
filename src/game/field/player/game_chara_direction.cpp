/*
 * Plays a scripted performance on a character model: a cinema script's commands drive clips and
 * faces, with an optional system voice. The integer Play overload starts the PlayDirection
 * routine, which resolves the paths, waits for the bundles, runs the script's main method through
 * RunCommand and then either leaves the pose or restores the default clip. One flag,
 * m_bPlayDirection, keeps performances from overlapping, and a new model request clears it.
 * Bundles and voices stay loaded after a performance; ReleaseResource drops them at the next model
 * request or on destruction.
 */
#include "game/field/player/game_chara_direction.h"

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/format.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/battle/presentation/game_chara_ba_base.h"
#include "game/core/util/chara_define.h"
#include "game/field/player/chara_model_info.h"
#include "game/field/player/face_motion_data.h"
#include "game/net/schema/make_chara_data.h"
#include "game/scripts/cinema/master_cinema.h"

COMPONENT(Game_Chara_Direction, Game_Chara_Base)

namespace {

constexpr float kFadeSeconds = 0.2f;
constexpr int kNormalFaceFrames = 10000;
// Ids whose script and animation set stand in when a character has none of its own.
constexpr int kFallbackDirection = 1;
constexpr int kFallbackAnimSet = 0;
// Performances that ship with the client, where no bundle carries the character's.
constexpr const char* kBuiltInCinema = "Cinema/";

// The first object of a loaded bundle, or of the built-in resource of the same path.
template <class T>
Ref<T> FirstAsset(const std::string& path) {
    const List<BundleObject> objects = AssetBundleManager::IsLoad(path) ? AssetBundleManager::Get(path) : nullptr;
    if (!objects.empty()) return objects[0].As<T>();
    return nullptr;
}

Handle<SceneObject> FirstTemplate(const std::string& path) {
    const List<BundleObject> objects = AssetBundleManager::IsLoad(path) ? AssetBundleManager::Get(path) : nullptr;
    if (!objects.empty()) return objects[0].AsTemplate();
    return Resources::LoadTemplate(path);
}

// Decides where a path comes from: known paths are loaded and unloaded as bundles, while others go
// to the built-in resources and are never requested from the bundle manager.
bool Known(const std::string& path) {
    return AssetBundleManager::ExistVersionInfo(path);
}

}  // namespace

void Game_Chara_Direction::MakeCharaObject(Ref<MakeCharaData> data, bool springFlag, bool ignoreOptionParts,
                                           eAnimator anim) {
    // The routines stop before the release, so that a performance halfway through cannot resume on
    // bundles that are gone. The release in turn comes before the new request, while OwnCharaID
    // still reads the outgoing model's description.
    StopAllRoutines();
    ReleaseResource();
    // A new model ends the performance, so that the model takes the next one.
    m_bPlayDirection = false;
    m_animKind = anim;
    LoadRequestModel(data, springFlag, ignoreOptionParts);
}

// The clip also becomes the default: its name is what PlayDirection returns to and what
// EndDirection looks up.
void Game_Chara_Direction::Play(const Ref<Clip>& clip) {
    if (!clip || !m_targetLegacyAnim) return;
    m_targetLegacyAnim->AddClip(clip, clip->name);
    m_targetLegacyAnim->clip = clip;
    m_defaultClipName = clip->name;
    m_targetLegacyAnim->CrossFade(clip->name, kFadeSeconds);
    BlendMacho();
}

int Game_Chara_Direction::OwnCharaID() const {
    return m_makeCharaData ? m_makeCharaData->charaId : 0;
}

bool Game_Chara_Direction::Play(ESystemVoiceID voice, bool returnMotion) {
    return Play(OwnCharaID(), static_cast<int>(voice), returnMotion);
}

bool Game_Chara_Direction::PlaySilent(bool returnMotion) {
    return Play(OwnCharaID(), 0, returnMotion);
}

// False means a performance is still running and the request is dropped, not queued. True says
// only that the routine was started; it can still end without showing anything when no script is
// found.
bool Game_Chara_Direction::Play(int charaID, int voID, bool returnMotion) {
    if (m_bPlayDirection) return false;
    StartRoutine(PlayDirection(charaID, voID, returnMotion));
    return true;
}

// The character's own path wins if either a bundle or a built-in script exists for it. For
// example, id 25 with neither gets the path of id 1.
std::string Game_Chara_Direction::DirectionPath(int charaID) {
    const std::string own = CharaDefine::GetVictoryDirectionPath(charaID);
    if (Known(own) || Resources::Load<MasterCinema>(kBuiltInCinema + own)) return own;
    return CharaDefine::GetVictoryDirectionPath(kFallbackDirection);
}

std::string Game_Chara_Direction::BattleAnimPath(int charaID) {
    const std::string own = CharaDefine::GetBattleAnimPath(charaID);
    if (Known(own) || Resources::LoadTemplate(own)) return own;
    return CharaDefine::GetBattleAnimPath(kFallbackAnimSet);
}

// Both bundles, each from the asset host when its version list knows it; a load that never ends is given up.
Routine Game_Chara_Direction::LoadPerformance(Ref<Ref<MasterCinema>> script, Ref<Handle<SceneObject>> animeSet) {
    for (const std::string& path : {m_sCharaDirectionPath, m_sCharaBattleAnimPath})
        if (Known(path) && !AssetBundleManager::IsLoad(path)) AssetBundleManager::Load(path);
    float waited = 0;
    // A path missing from the version list counts as loaded, because no bundle was requested for
    // it; waiting on it would only run into the time limit.
    const auto loaded = [](const std::string& path) { return !Known(path) || AssetBundleManager::IsLoad(path); };
    while (!loaded(m_sCharaDirectionPath) || !loaded(m_sCharaBattleAnimPath)) {
        // Giving up leaves both results null, even if one bundle did arrive, and the caller then
        // finds no script to perform. Time is counted unscaled, so a slowed or paused game does
        // not stretch the limit.
        if (waited > sc_fLoadLimitSec) co_return;
        waited += Time::UnscaledDelta();
        co_await NextFrame{};
    }
    *script = FirstAsset<MasterCinema>(m_sCharaDirectionPath);
    if (!*script) *script = Resources::Load<MasterCinema>(kBuiltInCinema + m_sCharaDirectionPath);
    *animeSet = FirstTemplate(m_sCharaBattleAnimPath);
}

Routine Game_Chara_Direction::PlayDirection(int charaID, int voID, bool returnMotion) {
    m_bPlayDirection = true;
    const Handle<Sound_Manager> sounds = Sound_Manager::GetInst();
    if (voID >= 1 && sounds) {
        while (sounds->IsLoadingSystemVoice()) co_await NextFrame{};
        if (!sounds->IsLoadedSystemVoice(charaID)) {
            sounds->LoadSystemVoice(charaID);
            while (sounds->IsLoadingSystemVoice()) co_await NextFrame{};
            // Set only when the voices had to be loaded here; it tells ReleaseResource that there
            // are voices to give back.
            m_bUseVO = true;
        }
    }
    // The paths are kept in members, not locals, so that ReleaseResource can unload the bundles
    // even if this routine is stopped midway.
    m_sCharaDirectionPath = DirectionPath(charaID);
    m_sCharaBattleAnimPath = BattleAnimPath(charaID);
    const auto script = MakeRef<Ref<MasterCinema>>();
    const auto animeSet = MakeRef<Handle<SceneObject>>();
    co_await LoadPerformance(script, animeSet);
    // Nothing to perform: the model stays free for the next one.
    const List<Method>& methods = *script ? (*script)->methodList(m_sCharaDirectionPath) : List<Method>::Empty();
    const Method* main = nullptr;
    // The first method of type Main is taken; later ones are ignored.
    for (const Method& method : methods)
        if (!main && method.type == eMethodType::Main) main = &method;
    if (!main || !m_targetLegacyAnim) {
        m_bPlayDirection = false;
        co_return;
    }
    if (voID > 0 && sounds) m_sPlayVO = sounds->PlayVoice(charaID, static_cast<ESystemVoiceID>(voID));
    co_await NextFrame{};
    if (*animeSet && m_makeCharaData)
        if (const Handle<BA_AnimeSet> set = (*animeSet)->Get<BA_AnimeSet>())
            set->SetCharaAnimeSet(m_targetLegacyAnim, *m_makeCharaData);
    co_await NextFrame{};
    const std::string prevAnim = m_defaultClipName;
    std::string playAnim = prevAnim;
    for (const Cinema::ValueList& command : main->commandList) {
        if (!RunCommand(command, playAnim)) continue;
        const std::string clip = command.ArgList.At(1);
        const float until = Parse::Float(command.ArgList.At(2)).value_or(0.0f);
        // Waits on the clip's own time, not on time since the command was reached. With arguments
        // "win" and "1.5" at positions 1 and 2, it holds until win has passed 1.5, and goes
        // straight on if it already has. A clip that is missing, or stops earlier, ends the wait
        // too.
        while (m_targetLegacyAnim && m_targetLegacyAnim->State(clip) &&
               m_targetLegacyAnim->State(clip)->time <= until && m_targetLegacyAnim->IsPlaying(clip))
            co_await NextFrame{};
    }
    // Without a return, EndDirection is skipped, so the last face and clip stay as the script left
    // them.
    if (!returnMotion) {
        m_bPlayDirection = false;
        co_return;
    }
    // The performance's last clip plays out, then the model goes back to where it was; a performance that played no
    // clip of its own has nothing to wait for.
    if (m_targetLegacyAnim && playAnim != prevAnim) {
        // A looping clip would never finish by itself, so the wait below does not hold for one.
        m_targetLegacyAnim->PlayQueued(prevAnim, kFadeSeconds);
        while (m_targetLegacyAnim && m_targetLegacyAnim->IsPlaying(playAnim) &&
               m_targetLegacyAnim->State(playAnim)->wrap != ClipWrap::Loop)
            co_await NextFrame{};
    }
    EndDirection();
}

// Carries out one command, and returns true only when the caller must wait, since the waiting has
// to happen inside the routine. Argument 0 is not read. Commands with too few arguments do
// nothing.
bool Game_Chara_Direction::RunCommand(const Cinema::ValueList& command, std::string& playAnim) {
    const List<std::string>& args = command.ArgList;
    switch (command.Command) {
        case ECinemaCommand::eBATTLEMEMBERFACE:
            // The argument count selects the form: four give eye, mouth and frame, so "2", "5",
            // "30" after the first means eye 2, mouth 5, frame 30; three give a face name and a
            // frame.
            if (args.Count() == 4)
                SetFace(static_cast<CharaMotion::eExpKind_Eye>(Parse::Int(args.At(1)).value_or(0)),
                        static_cast<CharaMotion::eExpKind_Mouth>(Parse::Int(args.At(2)).value_or(0)),
                        Parse::Int(args.At(3)).value_or(0), false);
            else if (args.Count() == 3)
                SetFace(args.At(1), Parse::Int(args.At(2)).value_or(0));
            return false;
        case ECinemaCommand::eOBJECTANIMATIONPLAY: {
            if (args.Count() < 2 || !m_targetLegacyAnim) return false;
            const std::string& clip = args.At(1);
            m_targetLegacyAnim->Stop();
            m_targetLegacyAnim->Play(clip);
            // Speed is 1 when the argument is left out, but 0 when it is present and is not a
            // number.
            if (const Ref<ClipState> state = m_targetLegacyAnim->State(clip))
                state->speed = args.Count() < 3 ? 1.0f : Parse::Float(args.At(2)).value_or(0.0f);
            playAnim = clip;
            return false;
        }
        // The count check also covers the caller, which reads arguments 1 and 2 after a true
        // result.
        case ECinemaCommand::eOBJECTANIMATIONWAITTIME: return args.Count() >= 3;
        default: return false;
    }
}

void Game_Chara_Direction::EndDirection() {
    SetFace(eFaceKind::Normal, kNormalFaceFrames);
    // Only the player's current clip is reset here; the motion itself was already queued by
    // PlayDirection.
    if (m_targetLegacyAnim && !m_defaultClipName.empty())
        if (const Ref<ClipState> state = m_targetLegacyAnim->State(m_defaultClipName))
            m_targetLegacyAnim->clip = state->clip;
    BlendMacho();
    m_bPlayDirection = false;
}

// A non-empty path marks a bundle still to be given back. Clearing it, like resetting the voice
// flag, makes a repeated call do nothing.
void Game_Chara_Direction::ReleaseResource() {
    if (!m_sCharaBattleAnimPath.empty()) {
        if (Known(m_sCharaBattleAnimPath)) AssetBundleManager::Unload(m_sCharaBattleAnimPath, true);
        m_sCharaBattleAnimPath.clear();
    }
    if (!m_sCharaDirectionPath.empty()) {
        if (Known(m_sCharaDirectionPath)) AssetBundleManager::Unload(m_sCharaDirectionPath, true);
        m_sCharaDirectionPath.clear();
    }
    if (m_sPlayVO) Destroy(m_sPlayVO->Object());
    m_sPlayVO = nullptr;
    if (m_bUseVO) {
        if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) sounds->ReleaseSystemVoice(OwnCharaID());
        m_bUseVO = false;
    }
}

void Game_Chara_Direction::OnDestroy() {
    // Runs before the base class cleans up, because releasing the voices reads the model's
    // description.
    ReleaseResource();
    Game_Chara_Base::OnDestroy();
}
