// Voice sets: for each loaded character, the interchangeable clips of every line it can speak.
#pragma once

#include <string>

#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

class AudioClip;
struct Game_Chara_BA_VoiceSet;

class VoiceSet : public Tracked {
public:
    void LoadStart(Handle<Component> root, List<int> charaList);
    void LoadStart(Handle<Component> root, int chara);
    bool IsLoading() const;
    bool IsLoaded(int chara) const { return m_vVoiceList.Contains(chara); }
    void Release();
    void Release(int chara);

    virtual bool IsExist(int chara, int id) const;
    // One of the line's clips at random; null when there is none.
    virtual Ref<AudioClip> GetAudioClip(int chara, int id) const;

    virtual std::string GetAssetPath(int id) const = 0;
    virtual std::string GetVoiceFilePath(int charaID) const;
    static int GetVoiceID(int charaID);

private:
    Routine Load(List<int> charaList);
    List<Ref<AudioClip>> ClipsOf(int chara, int id) const;

    OrderedMap<int, Ref<Game_Chara_BA_VoiceSet>> m_vVoiceList;
    List<RoutineHandle> m_sLoading;
};

class BattleVoice : public VoiceSet {
public:
    std::string GetAssetPath(int id) const override;
};

// Character 1 stands for the player's avatar.
class SystemVoice : public VoiceSet {
public:
    std::string GetAssetPath(int id) const override;
    bool IsExist(int chara, int id) const override;
    Ref<AudioClip> GetAudioClip(int chara, int id) const override;
};

// Keyed by enemy kind.
class EnemyVoice : public VoiceSet {
public:
    std::string GetAssetPath(int id) const override;
    std::string GetVoiceFilePath(int charaID) const override { return GetAssetPath(charaID); }
};
