/*
 * Turns requests by id, file name, path or clip into playback. Music goes to a single Sound_Music
 * component on the same object: PlayMusic settles scenario priority, notes the outgoing track,
 * ends it and hands over a preloaded clip or one fetched by DownloadBGM. Effects and voices meet
 * in MakeSound, which clones a prefab under this object, so UpdateVolume and StopSoundAll can find
 * the clones by searching the children. OnWake has to run first, as it fills the clip maps and
 * creates the player that other methods use without a check. Bundles arrive through routines, and
 * a handle is kept where a newer request must be able to stop an older one.
 */
#include "game/audiofx/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_bundle_observer.h"
#include "game/assets/asset_loader.h"
#include "game/assets/master/master_sound_list.h"
#include "game/audiofx/sound_music.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/system/system_global_value.h"
#include "game/core/util/ui_define.h"
#include "game/scripts/adv_manager.h"

COMPONENT(Sound_Manager, Component, FIELDS(m_sSoundList, m_goSound_OneShot, m_goSound_Loop))

namespace {

constexpr const char* kMusicFolder = "Sound/Music/";
constexpr const char* kSoundFolder = "Sound/Sound/";
constexpr int kAvatarChara = 1;

DB_OptionData& Options() {
    return System_GlobalValue::GetUserInfo().stOptionData;
}

Ref<SoundData> FindMusic(const MasterSoundList& list, eMusicID id) {
    return list.BGM.Find([id](const Ref<SoundData>& entry) { return entry->iID == static_cast<int>(id); });
}

// Already false once the scenario is almost over, so a request made in its last moments is treated
// as ordinary music.
bool IsScenarioRunning() {
    return ADVManager::IsExist() && !ADVManager::Instance()->IsAlmostEnd();
}

// Takes the path by value because the routine outlives the call that started it. A bundle that is
// already loaded passes the loop without waiting a frame.
Routine AwaitBundle(std::string path) {
    if (!AssetBundleManager::IsLoad(path)) AssetBundleManager::Load(path);
    while (!AssetBundleManager::IsLoad(path)) co_await NextFrame{};
}

}  // namespace

// The instance and the option data come before the player, because Sound_Music works out its
// volume from both when it initializes.
void Sound_Manager::OnWake() {
    g_scrInst = this;
    Options().Initialize();
    m_scrMusicMain = Object()->Add<Sound_Music>();
    // Rows without bLocal are looked up here as well, but PlayMusic takes a clip from this map
    // only for rows with bLocal and fetches the others as bundles.
    for (const Ref<SoundData>& entry : m_sSoundList->BGM) {
        m_acMusicClip[entry->iID] = Resources::Load<AudioClip>(kMusicFolder + entry->sFilePath);
    }
    for (const Ref<SoundData>& entry : m_sSoundList->SE) {
        m_acSoundClip[entry->iID] = Resources::Load<AudioClip>(kSoundFolder + entry->sFilePath);
    }
}

// With an instance, the stored preference is read once and then served from m_fBGMVolumeNow. The
// test is for less than zero because 0 is a valid, muted volume. Without an instance there is no
// cache, so each call reads the preference.
float Sound_Manager::BGMVolume() {
    if (!g_scrInst) return Preferences::GetFloat(BGM_VOLUME_KEY, 1);
    float& cached = g_scrInst->m_fBGMVolumeNow;
    if (cached < 0) cached = Preferences::GetFloat(BGM_VOLUME_KEY, 1);
    return cached;
}

void Sound_Manager::SetBGMVolume(float value) {
    Preferences::SetFloat(BGM_VOLUME_KEY, value);
    if (g_scrInst) g_scrInst->m_fBGMVolumeNow = value;
}

// Overrides just the cached value, so the preference still holds the player's choice. A negative
// val counts as unread and makes the next BGMVolume call fetch the stored volume again.
void Sound_Manager::SetBGMVolumeLocal(float val) {
    if (!g_scrInst) return;
    g_scrInst->m_fBGMVolumeNow = val;
    Log::Info("SetBGMVolumeLocal {}", val);
}

float Sound_Manager::SEVolume() {
    return Preferences::GetFloat(SE_VOLUME_KEY, 1);
}

void Sound_Manager::SetSEVolume(float value) {
    Preferences::SetFloat(SE_VOLUME_KEY, value);
}

void Sound_Manager::UpdateVolume() {
    m_scrMusicMain->UpdateVolume();
    for (const Handle<Sound_OneShot>& sound : GetAllInChildren<Sound_OneShot>()) sound->UpdateVolume();
}

// The same id as the current one is ignored, so a running track does not restart. None fades out
// the current track and starts nothing.
void Sound_Manager::PlayMusic(eMusicID eID, bool bLoop, float sample, bool isADV) {
    Log::Info("♪♪♪ BGM再生リクエスト : {} ♪♪♪", EnumName(eID));
    // The scenario check stays first because it has side effects: it records the rollback music
    // and updates m_bPlayADVMusic even when the id turns out to be the current one.
    if (YieldsToScenario(eID, isADV) || eID == m_eRecentMusicID) return;

    // Time and id are saved before EndCurrentMusic, which resets the id and may stop the source.
    m_fPrevMusicTime = GetNowMusicTime();
    m_ePrevMusicID = m_eRecentMusicID;
    EndCurrentMusic(true);
    // Set before it is known whether a file exists. An id without a row therefore still counts as
    // current, and asking for it again returns early.
    m_eRecentMusicID = eID;

    const Ref<SoundData> entry = FindMusic(*m_sSoundList, eID);
    if (entry && entry->bLocal) {
        m_scrMusicMain->PlayStart(m_acMusicClip.At(entry->iID), bLoop, sample);
        return;
    }
    // EndCurrentMusic stops a running download but not a clip already waiting in the player.
    // Without this line that older clip would start once the fade is over. The local branch needs
    // no such call, since PlayStart replaces the waiting clip.
    m_scrMusicMain->CancelRequest();
    if (entry) {
        m_sLoadBGM = StartRoutine(DownloadBGM(entry->sFilePath, bLoop, sample));
    } else if (eID != sc_eMusicID_None) {
        Log::Warning("まだファイルのないBGM{}", EnumName(eID));
    }
}

// While a scenario runs, other requests become the music it gives back at its end. They play at once only if the
// scenario has no music of its own.
bool Sound_Manager::YieldsToScenario(eMusicID eID, bool isADV) {
    // Example: a field track is requested during a scenario that has played no music. It is stored
    // for the rollback, IsPlayADVMusic is false, and the track also plays now. Had PlayMusic_ADV
    // been used before, it would only be stored.
    if (!isADV && IsScenarioRunning()) {
        ADVManager::Instance()->SetRollbackBGM(eID);
        if (IsPlayADVMusic()) {
            Log::Info("ADVのためBGMキャンセル");
            return true;
        }
    }
    m_bPlayADVMusic = isADV;
    return false;
}

// The handle sits in m_sLoadBGM, through which EndCurrentMusic stops it, so a superseded download
// cannot start its track late.
Routine Sound_Manager::DownloadBGM(std::string path, bool bLoop, float sample) {
    path = kMusicFolder + path;
    co_await AwaitBundle(path);
    m_scrMusicMain->PlayStart(AssetBundleManager::Get(path).At(0).As<AudioClip>(), bLoop, sample);
}

void Sound_Manager::PlayMusic_ADV(eMusicID eID, bool bLoop, float sample) {
    PlayMusic(eID, bLoop, sample, true);
}

// PlayMusic receives copies of the remembered id and time, so it can overwrite both members. Going
// from A to B and calling this twice gives A and then B again, each from where it was left.
void Sound_Manager::PlayPrevMusic(bool bLoop) {
    PlayMusic(m_ePrevMusicID, bLoop, m_fPrevMusicTime);
}

void Sound_Manager::PlayMusic_AudioClip(Ref<AudioClip> clip, bool bLoop, float sample) {
    m_fPrevMusicTime = GetNowMusicTime();
    EndCurrentMusic(true);
    m_scrMusicMain->PlayStart(std::move(clip), bLoop, sample);
}

// The remembered previous track is left alone, so PlayPrevMusic after a stop returns to the track
// before the stopped one.
void Sound_Manager::StopMusic(bool bFade) {
    EndCurrentMusic(bFade);
    m_scrMusicMain->CancelRequest();
}

// Fades only when a track with an id is current. Otherwise, as after PlayMusic_AudioClip or an
// earlier stop, the source is cut at once.
void Sound_Manager::EndCurrentMusic(bool bFade) {
    StopRoutine(m_sLoadBGM);
    if (bFade && m_eRecentMusicID != sc_eMusicID_None) {
        m_scrMusicMain->SetFadeout();
    } else {
        m_scrMusicMain->Stop();
    }
    m_eRecentMusicID = sc_eMusicID_None;
}

float Sound_Manager::GetNowMusicTime() const {
    return m_scrMusicMain->GetTime();
}

bool Sound_Manager::IsPlayADVMusic() const {
    // The flag outlives the scenario that set it, so it counts only together with a running
    // scenario.
    return m_bPlayADVMusic && IsScenarioRunning();
}

bool Sound_Manager::IsOK_MusicReq() const {
    return m_scrMusicMain->IsOK_MusicReq();
}

std::string Sound_Manager::GetMusicAssetName(eMusicID eID) const {
    const Ref<SoundData> entry = FindMusic(*m_sSoundList, eID);
    return entry ? kMusicFolder + entry->sFilePath : std::string();
}

std::string Sound_Manager::GetAssetBundlePath(eMusicID eID) const {
    const Ref<SoundData> entry = FindMusic(*m_sSoundList, eID);
    return entry && !entry->bLocal ? GetMusicAssetName(eID) : std::string();
}

Ref<AudioClip> Sound_Manager::FindSoundClip(eSoundID eID) const {
    // None is a deliberate request for silence and is not logged. The null clip makes MakeSound
    // return nothing.
    if (eID == eSoundID::None) return nullptr;
    // A sound without a row is missing content, which shows in the log even while it is switched off.
    if (!m_acSoundClip.Contains(static_cast<int>(eID))) Log::Problem(fmt::format("存在しないSE : {}", EnumName(eID)));
    return m_acSoundClip.At(static_cast<int>(eID));
}

Handle<Sound_OneShot> Sound_Manager::PlaySound(eSoundID eID, float fWaitSec, Handle<SceneObject> trTemp, float fVolume,
                                               bool bTimeScale) {
    return PlaySound_AudioClip(FindSoundClip(eID), fWaitSec, trTemp, fVolume, bTimeScale);
}

// fileName has to equal the row's sFilePath exactly, without the kSoundFolder prefix. A match
// continues by id, so both overloads use the same preloaded clip.
Handle<Sound_OneShot> Sound_Manager::PlaySound(std::string_view fileName, float fWaitSec, Handle<SceneObject> trTemp,
                                               float fVolume, bool bTimeScale) {
    const Ref<SoundData> entry =
        m_sSoundList->SE.Find([&](const Ref<SoundData>& sound) { return sound->sFilePath == fileName; });
    if (entry) return PlaySound(static_cast<eSoundID>(entry->iID), fWaitSec, trTemp, fVolume, bTimeScale);
    Log::Problem(fmt::format("存在しないSE : {}", fileName));
    return nullptr;
}

// Nothing is audible yet on return: the sound starts in its own update once the delay is over, so
// the caller can still adjust it.
Handle<Sound_OneShot> Sound_Manager::PlaySound_AudioClip(Ref<AudioClip> clip, float fWaitSec,
                                                         Handle<SceneObject> trTemp, float fVolume, bool bTimeScale) {
    const Handle<Sound_OneShot> sound = MakeSound(m_goSound_OneShot, std::move(clip), false, trTemp, fVolume);
    if (!sound) return nullptr;
    sound->SetPlayTiming(fWaitSec);
    sound->SetTimeScale(bTimeScale);
    if (m_bReverbFlag) sound->SetReverb(true);
    return sound;
}

Handle<Sound_Loop> Sound_Manager::PlayLoopSound(eSoundID eID, float fWaitSec, Handle<SceneObject> trTemp, float fVolume,
                                                bool bTimeScale) {
    return PlayLoopSound_AudioClip(FindSoundClip(eID), fWaitSec, trTemp, fVolume, bTimeScale);
}

Handle<Sound_Loop> Sound_Manager::PlayLoopSound_AudioClip(Ref<AudioClip> clip, float fWaitSec,
                                                          Handle<SceneObject> trTemp, float fVolume, bool bTimeScale) {
    // The loop prefab has to carry a Sound_Loop, because MakeSound hands back the base type.
    const Handle<Sound_Loop> sound = MakeSound(m_goSound_Loop, std::move(clip), true, trTemp, fVolume).As<Sound_Loop>();
    if (!sound) return nullptr;
    sound->SetPlayTiming(fWaitSec);
    sound->SetTimeScale(bTimeScale);
    return sound;
}

Handle<Sound_OneShot> Sound_Manager::MakeSound(Handle<SceneObject> model, Ref<AudioClip> clip, bool loop,
                                               Handle<SceneObject> trTemp, float fVolume) {
    // Checked before cloning, so a refused request leaves no object behind.
    if (!clip || !model->Get<AudioSource>()) return nullptr;
    const Handle<SceneObject> object = Instantiate(model, Object());
    // The place is copied once. The sound stays a child of the manager and does not move along
    // with trTemp.
    const Handle<SceneObject> place = trTemp ? trTemp : Object();
    object->SetPosition(place->Position());
    object->SetRotation(place->Rotation());

    const Handle<AudioSource> source = object->Get<AudioSource>();
    source->clip = std::move(clip);
    source->loop = loop;
    source->volume = Options().GetSound_Volume(DB_OptionData::eSoundKind::Sound) * fVolume;
    const Handle<Sound_OneShot> sound = object->Get<Sound_OneShot>();
    // Finds the audio source that Stop, SetVolume and the updates use, so it precedes any other
    // call on the sound.
    sound->Initialize();
    return sound;
}

// Reaches loops too, since Sound_Loop derives from Sound_OneShot, but not music. Voices still
// being downloaded are not stopped and will start later.
void Sound_Manager::StopSoundAll() {
    for (const Handle<Sound_OneShot>& sound : GetAllInChildren<Sound_OneShot>(Inactive::Include))
        Destroy(sound->Object());
}

std::string Sound_Manager::BattleVoiceAssetPath(int chara) {
    // Asks a temporary set for the path, so this works without a manager instance.
    return BattleVoice().GetAssetPath(chara);
}

void Sound_Manager::LoadBattleVoice(List<int> charaList, List<int> enemyList) {
    m_sBattleVoice.LoadStart(this, std::move(charaList));
    // A null list, which is the default, leaves the enemy voices as they are.
    if (!enemyList.IsNull()) m_sEnemyVoice.LoadStart(this, std::move(enemyList));
}

bool Sound_Manager::IsLoadingVoice() const {
    return m_sBattleVoice.IsLoading() || m_sEnemyVoice.IsLoading();
}

void Sound_Manager::ReleaseBattleVoice() {
    m_sBattleVoice.Release();
    m_sEnemyVoice.Release();
}

bool Sound_Manager::IsExistVoice(int charaDF, EBattleVoiceID eID) const {
    return m_sBattleVoice.IsExist(charaDF, static_cast<int>(eID));
}

Handle<Sound_OneShot> Sound_Manager::PlayVoice(int chara, EBattleVoiceID eID) {
    return PlaySound_AudioClip(m_sBattleVoice.GetAudioClip(chara, static_cast<int>(eID)));
}

Handle<Sound_OneShot> Sound_Manager::PlayVoice(eEnemyKind kind, EBattleVoiceID eID) {
    return PlaySound_AudioClip(m_sEnemyVoice.GetAudioClip(static_cast<int>(kind), static_cast<int>(eID)));
}

std::string Sound_Manager::SystemVoiceAssetPath(int chara) {
    return SystemVoice().GetAssetPath(chara);
}

void Sound_Manager::LoadSystemVoice(List<int> charaList) {
    m_sSystemVoice.LoadStart(this, std::move(charaList));
}

void Sound_Manager::LoadSystemVoice(int chara) {
    m_sSystemVoice.LoadStart(this, chara);
}

bool Sound_Manager::IsLoadingSystemVoice() const {
    return m_sSystemVoice.IsLoading();
}

bool Sound_Manager::IsLoadedSystemVoice(int chara) const {
    return m_sSystemVoice.IsLoaded(chara);
}

void Sound_Manager::ReleaseSystemVoice() {
    m_sSystemVoice.Release();
}

void Sound_Manager::ReleaseSystemVoice(int chara) {
    m_sSystemVoice.Release(chara);
}

bool Sound_Manager::IsExistVoice(int chara, ESystemVoiceID eID) const {
    return m_sSystemVoice.IsExist(chara, static_cast<int>(eID));
}

Handle<Sound_OneShot> Sound_Manager::PlayVoice(int chara, ESystemVoiceID eID) {
    return PlaySound_AudioClip(m_sSystemVoice.GetAudioClip(chara, static_cast<int>(eID)));
}

Handle<Sound_OneShot> Sound_Manager::PlayWhoVoice(int chara, ESystemVoiceID eID) {
    chara = UIDefine::GetCharaID(chara);
    // The avatar's id goes through the same mapping as the character's before its line is looked
    // up.
    return PlayVoice(IsExistVoice(chara, eID) ? chara : UIDefine::GetCharaID(kAvatarChara), eID);
}

void Sound_Manager::PlayVoice(int chara, EOtherVoice eID) {
    StartRoutine(DownloadSystemVoice(chara, eID));
}

void Sound_Manager::PlayTitleCallVoice() {
    const List<int>& callers = m_sSoundList->VOICE->viTitleCallList;
    if (!callers.empty()) PlayVoice(callers[Random::Range(0, callers.Count())], EOtherVoice::eTITLE);
}

Routine Sound_Manager::DownloadSystemVoice(int chara, EOtherVoice eID) {
    const std::string path = fmt::format("Sound/Vo/ch{0:04}/ch{0:04}_{1:03}", chara, static_cast<int>(eID));
    co_await AwaitBundle(path);
    PlayBundleVoice(path);
}

void Sound_Manager::PlayVoice(const std::string& path, bool adv) {
    // Ends the previous scenario voice along with its download, so two cannot overlap. Voices
    // without adv are not tracked here.
    if (adv) StopADVVoice(true);
    const RoutineHandle fetch = StartRoutine(DownloadVoice(path, adv));
    if (adv) m_sLoadADVVoice = fetch;
}

Routine Sound_Manager::DownloadVoice(std::string path, bool adv) {
    // The loader removes itself even if this routine is stopped meanwhile.
    const Handle<AssetLoader> loader = Object()->Add<AssetLoader>();
    loader->Add(path);
    // The loader is removed on success and failure alike, which ends the wait below. A missing
    // clip is then noticed by PlayBundleVoice.
    loader->Load({this, [loader](bool) { loader->Kill(); }}, AssetLoader::eFailedProc::Ignore);
    while (loader && !loader->IsBeingDestroyed()) co_await NextFrame{};

    const Handle<SceneObject> voice = PlayBundleVoice(path);
    if (adv) m_goADVVoice = voice;
}

// The voice holds its bundle for as long as it lives.
Handle<SceneObject> Sound_Manager::PlayBundleVoice(const std::string& path) {
    const List<BundleObject> objects = AssetBundleManager::Get(path);
    const Handle<Sound_OneShot> voice = MakeSound(m_goSound_OneShot, objects.At(0).As<AudioClip>(), false, nullptr, 1);
    if (!voice) {
        Log::Info("音声が見つからなかった {}", path);
        // No voice object exists to hold the bundle, so it is released here.
        if (!objects.IsNull()) AssetBundleManager::Unload(path, true);
        return nullptr;
    }
    AssetBundleObserver::Regist(voice->Object(), path);
    return voice->Object();
}

// With stopCoroutine false, a download in progress goes on and its voice still plays.
void Sound_Manager::StopADVVoice(bool stopCoroutine) {
    Destroy(std::exchange(m_goADVVoice, nullptr));
    if (stopCoroutine) StopRoutine(std::exchange(m_sLoadADVVoice, nullptr));
}

bool Sound_Manager::IsPlayADVVoice() const {
    // The download counts as well, so the answer is already true before the voice object exists.
    return m_goADVVoice || m_sLoadADVVoice;
}
