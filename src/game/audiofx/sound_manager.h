// The one entry point for everything audible: music, sound effects, voices and the player's two volumes.
#pragma once

#include <string>

#include "game/audiofx/sound_ids.h"
#include "game/audiofx/voice_ids.h"
#include "game/audiofx/voice_set.h"

class Sound_Loop;
class Sound_Music;
class Sound_OneShot;
struct MasterSoundList;
enum class eEnemyKind;

class Sound_Manager : public Component {
public:
    static constexpr const char* BGM_VOLUME_KEY = "BGMVOLUME";
    static constexpr const char* SE_VOLUME_KEY = "SEVOLUME";
    static constexpr eMusicID sc_eMusicID_None = eMusicID::None;

    static Handle<Sound_Manager> GetInst() { return g_scrInst; }

    // Volumes run from 0 to 1. Call UpdateVolume after a change.
    static float BGMVolume();
    static void SetBGMVolume(float value);
    // For now only: nothing is stored.
    static void SetBGMVolumeLocal(float val);
    static float SEVolume();
    static void SetSEVolume(float value);
    void UpdateVolume();

    // Music. `sample` is the start position in seconds. The current id follows requests, not playback.
    void PlayMusic(eMusicID eID, bool bLoop = true, float sample = 0, bool isADV = false);
    void PlayMusic_ADV(eMusicID eID, bool bLoop = true, float sample = 0);
    void PlayMusic_AudioClip(Ref<AudioClip> clip, bool bLoop = true, float sample = 0);
    // Gives back the music that was replaced last, from where it was left.
    void PlayPrevMusic(bool bLoop = true);
    void StopMusic(bool bFade = true);
    eMusicID GetPlayMusicID() const { return m_eRecentMusicID; }
    eMusicID GetPrevMusicID() const { return m_ePrevMusicID; }
    float GetPrevMusicTime() const { return m_fPrevMusicTime; }
    float GetNowMusicTime() const;
    bool IsPlayADVMusic() const;
    bool IsOK_MusicReq() const;
    // Empty for an unknown id; the second also for music that ships with the client.
    std::string GetMusicAssetName(eMusicID eID) const;
    std::string GetAssetBundlePath(eMusicID eID) const;

    // Sound effects. Each gives the new sound, or nothing when nothing plays. The delay counts real time.
    Handle<Sound_OneShot> PlaySound(eSoundID eID, float fWaitSec = 0, Handle<SceneObject> trTemp = nullptr,
                                    float fVolume = 1, bool bTimeScale = false);
    Handle<Sound_OneShot> PlaySound(std::string_view fileName, float fWaitSec = 0, Handle<SceneObject> trTemp = nullptr,
                                    float fVolume = 1, bool bTimeScale = false);
    Handle<Sound_OneShot> PlaySound_AudioClip(Ref<AudioClip> clip, float fWaitSec = 0,
                                              Handle<SceneObject> trTemp = nullptr, float fVolume = 1,
                                              bool bTimeScale = false);
    Handle<Sound_Loop> PlayLoopSound(eSoundID eID, float fWaitSec = 0, Handle<SceneObject> trTemp = nullptr,
                                     float fVolume = 1, bool bTimeScale = false);
    Handle<Sound_Loop> PlayLoopSound_AudioClip(Ref<AudioClip> clip, float fWaitSec = 0,
                                               Handle<SceneObject> trTemp = nullptr, float fVolume = 1,
                                               bool bTimeScale = false);
    void StopSoundAll();
    // For the one-shots made from now on.
    void SetReverb(bool enabled) { m_bReverbFlag = enabled; }

    // Battle voices.
    static std::string BattleVoiceAssetPath(int chara);
    void LoadBattleVoice(List<int> charaList, List<int> enemyList = nullptr);
    bool IsLoadingVoice() const;
    void ReleaseBattleVoice();
    bool IsExistVoice(int charaDF, EBattleVoiceID eID) const;
    Handle<Sound_OneShot> PlayVoice(int chara, EBattleVoiceID eID);
    Handle<Sound_OneShot> PlayVoice(eEnemyKind kind, EBattleVoiceID eID);

    // Menu and event voices.
    static std::string SystemVoiceAssetPath(int chara);
    void LoadSystemVoice(List<int> charaList);
    void LoadSystemVoice(int chara);
    bool IsLoadingSystemVoice() const;
    bool IsLoadedSystemVoice(int chara) const;
    void ReleaseSystemVoice();
    void ReleaseSystemVoice(int chara);
    bool IsExistVoice(int chara, ESystemVoiceID eID) const;
    Handle<Sound_OneShot> PlayVoice(int chara, ESystemVoiceID eID);
    // The avatar speaks the line when the character does not have it.
    Handle<Sound_OneShot> PlayWhoVoice(int chara, ESystemVoiceID eID);

    // Voices that are fetched when they are asked for. There is one scenario (`adv`) voice at a time.
    void PlayVoice(int chara, EOtherVoice eID);
    void PlayTitleCallVoice();
    void PlayVoice(const std::string& path, bool adv = true);
    void StopADVVoice(bool stopCoroutine = true);
    bool IsPlayADVVoice() const;

private:
    void OnWake() override;

    bool YieldsToScenario(eMusicID eID, bool isADV);
    void EndCurrentMusic(bool bFade);
    Routine DownloadBGM(std::string path, bool bLoop, float sample);
    Routine DownloadSystemVoice(int chara, EOtherVoice eID);
    Routine DownloadVoice(std::string path, bool adv);
    Handle<SceneObject> PlayBundleVoice(const std::string& path);
    Ref<AudioClip> FindSoundClip(eSoundID eID) const;
    Handle<Sound_OneShot> MakeSound(Handle<SceneObject> model, Ref<AudioClip> clip, bool loop,
                                    Handle<SceneObject> trTemp, float fVolume);

    static inline Handle<Sound_Manager> g_scrInst;

    Ref<MasterSoundList> m_sSoundList;
    Handle<SceneObject> m_goSound_OneShot;
    Handle<SceneObject> m_goSound_Loop;

    OrderedMap<int, Ref<AudioClip>> m_acMusicClip;
    OrderedMap<int, Ref<AudioClip>> m_acSoundClip;
    BattleVoice m_sBattleVoice;
    EnemyVoice m_sEnemyVoice;
    SystemVoice m_sSystemVoice;

    Handle<Sound_Music> m_scrMusicMain;
    RoutineHandle m_sLoadBGM;
    float m_fPrevMusicTime = 0;
    eMusicID m_ePrevMusicID = sc_eMusicID_None;
    eMusicID m_eRecentMusicID = sc_eMusicID_None;
    bool m_bPlayADVMusic = false;
    float m_fBGMVolumeNow = -1;  // negative until it is read

    bool m_bReverbFlag = false;
    Handle<SceneObject> m_goADVVoice;
    RoutineHandle m_sLoadADVVoice;
};
