/*
 * Loads voice bundles in routines and answers which clips a character's line has. A load routine
 * requests the bundles, waits, then stores each set under its character id; lookups read that map
 * and find nothing until then. The subclasses supply the path patterns, and release rebuilds the
 * same path to unload the bundle.
 */
#include "game/audiofx/voice_set.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_chara.h"
#include "game/audiofx/game_chara_ba_voice_set.h"
#include "game/core/util/ui_define.h"

void VoiceSet::LoadStart(Handle<Component> root, List<int> charaList) {
    m_sLoading.RemoveAll([](const RoutineHandle& running) { return !running; });
    m_sLoading.Add(root->StartRoutine(Load(std::move(charaList))));
}

void VoiceSet::LoadStart(Handle<Component> root, int chara) {
    LoadStart(root, List<int>{chara});
}

bool VoiceSet::IsLoading() const {
    return m_sLoading.Exists([](const RoutineHandle& running) { return static_cast<bool>(running); });
}

// The list is taken by value because the routine outlives the caller's call and needs its own copy
// across the wait.
Routine VoiceSet::Load(List<int> charaList) {
    std::vector<std::pair<int, std::string>> wanted;
    for (const int id : charaList) {
        const std::string path = GetVoiceFilePath(id);
        if (!AssetBundleManager::IsExistAsset(path)) continue;
        wanted.emplace_back(id, path);
        if (!AssetBundleManager::IsLoad(path)) AssetBundleManager::Load(path);
    }

    // This condition takes no path, so it waits on the manager as a whole rather than on these
    // bundles alone.
    co_await WaitUntil{&AssetBundleManager::IsLoadAll};

    for (const auto& [id, path] : wanted) {
        if (!AssetBundleManager::IsLoad(path)) {
            Log::Warning("読めないファイルがあった {}", path);
        } else if (!IsLoaded(id)) {
            // A repeated id or an overlapping load may have stored this character during the wait;
            // the first set stays.
            if (const auto voices = AssetBundleManager::Get(path).At(0).As<Game_Chara_BA_VoiceSet>()) {
                m_vVoiceList[id] = voices;
            } else {
                AssetBundleManager::Unload(path, true);
            }
        }
    }
}

void VoiceSet::Release() {
    for (const int chara : m_vVoiceList.Keys()) Release(chara);
}

void VoiceSet::Release(int chara) {
    if (!m_vVoiceList.Remove(chara)) return;
    const std::string path = GetVoiceFilePath(chara);
    if (AssetBundleManager::IsLoad(path)) AssetBundleManager::Unload(path, true);
}

List<Ref<AudioClip>> VoiceSet::ClipsOf(int chara, int id) const {
    const Ref<Game_Chara_BA_VoiceSet> voices = m_vVoiceList.At(chara);
    return voices ? voices->voiceList.At(id).randomVoiceList : nullptr;
}

bool VoiceSet::IsExist(int chara, int id) const {
    return !ClipsOf(chara, id).empty();
}

Ref<AudioClip> VoiceSet::GetAudioClip(int chara, int id) const {
    // An unloaded character gives an empty list here; a random number is drawn only when there are
    // at least two clips.
    const List<Ref<AudioClip>> clips = ClipsOf(chara, id);
    return clips.At(clips.Count() > 1 ? Random::Range(0, clips.Count()) : 0);
}

std::string VoiceSet::GetVoiceFilePath(int charaID) const {
    return GetAssetPath(GetVoiceID(charaID));
}

// With a model voice of 7, character 12 shares ch0007; without a row or model it uses its own id,
// ch0012.
int VoiceSet::GetVoiceID(int charaID) {
    const Ref<MasterChara> row = MasterData::Chara ? MasterData::Chara->Load(charaID) : nullptr;
    return row && row->MDL ? row->MDL->voice : charaID;
}

std::string BattleVoice::GetAssetPath(int id) const {
    return fmt::format("Sound/Vo/Battle/ch{:04}_BattleVoice", id);
}

std::string SystemVoice::GetAssetPath(int id) const {
    return fmt::format("Sound/Vo/System/ch{:04}_SysVoice", id);
}

// Only the two lookups convert the id. Loading and release take it as given, so the set must be
// stored under the converted id.
bool SystemVoice::IsExist(int chara, int id) const {
    return VoiceSet::IsExist(UIDefine::GetCharaID(chara), id);
}

Ref<AudioClip> SystemVoice::GetAudioClip(int chara, int id) const {
    return VoiceSet::GetAudioClip(UIDefine::GetCharaID(chara), id);
}

std::string EnemyVoice::GetAssetPath(int id) const {
    return fmt::format("Sound/Vo/Battle/enemy_{:03}_BattleVoice", id);
}
