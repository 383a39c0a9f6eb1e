// The orders that stage a scenario around its talk: fades, waits, music, sounds and voices, effects, emoticons in the
// world, the field camera, pictures, filters, stills, the area banner, field animations and the field HUD.
#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/picture.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_loader.h"
#include "game/audiofx/effect_define.h"
#include "game/audiofx/effects/fx_lifetime.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/field_adv_enemy_manager.h"
#include "game/scripts/game_enemy_adv.h"
#include "game/scripts/scenario/adv_orders.h"
#include "game/scripts/scenario/adv_ui.h"
#include "game/ui/loading_manager.h"
#include "game/ui/picture_window.h"

namespace ADV {
namespace {

// Maps a script's colour number to the fade colour. Number 0, which a missing parameter gives, and
// unknown numbers mean black.
Color FadeColour(int colour) {
    switch (colour) {
        case 1: return Color(1, 1, 1, 1);
        case 2: return Color(1, 0, 0, 1);
        case 3: return Color(0, 1, 0, 1);
        case 4: return Color(1, 0, 1, 1);
        case 5: return Color(1, 0.92f, 0.016f, 1);
        default: return Color(0, 0, 0, 1);
    }
}

}  // namespace

// --- Screen and timing

class ScriptFade : public ScriptBase {
public:
    // Parameters in order: fade in or out, wait or not, duration, and a colour that only a fade
    // out uses. With none given it is a waited fade in of half a second.
    bool Init(const List<std::string>& param, bool skip) override {
        m_bFadeIn = GetBool(param, 0, true);
        m_bWait = GetBool(param, 1, true);
        // A skip shortens the fade instead of dropping it, so the screen still ends up in the
        // state the following orders count on.
        const float duration = skip ? 0.1f : GetFloat(param, 2, 0.5f);
        if (m_bFadeIn)
            LoadingManager::Disable(duration);
        else
            LoadingManager::Enable(FadeColour(GetInt(param, 3, 0)), duration);
        // True says there is nothing to wait for; false leaves it to Exec to tell when the order
        // is over.
        return !m_bWait;
    }
    // A scenario's first order always takes a turn here, so one that is not waited for must not hold it.
    bool Exec(bool tap, bool skip) override {
        if (!m_bWait) return true;
        // The two directions finish on different signals: a fade in when the loading screen has
        // ended, a fade out when the screen is fully black.
        return m_bFadeIn ? LoadingManager::IsEnd() : LoadingManager::IsBlackOut();
    }

private:
    bool m_bFadeIn = true;
    bool m_bWait = true;
};

// Holds the scenario for a number of seconds. The second parameter set to false makes the wait
// hold even while the player skips.
class ScriptWait : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        m_fWaitTime = GetFloat(param, 0, 0);
        m_bSkipOK = GetBool(param, 1, true);
        return skip && m_bSkipOK;
    }
    bool Exec(bool tap, bool skip) override {
        // Init sees only a skip that is already on; this catches one that begins during the wait.
        if (skip && m_bSkipOK) return true;
        // The frame is taken off before the test, so a time of 0 or less ends on the first call.
        m_fWaitTime -= Time::Delta();
        return m_fWaitTime <= 0;
    }

private:
    float m_fWaitTime = 0;
    bool m_bSkipOK = true;
};

// Switches the black filter on or off; a missing parameter switches it off. There is no animation
// to wait for, so it is done within Init.
class ScriptBlackFilter : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        m_sUI->m_sBlackFilter->Enable(GetBool(param, 0, false));
        return true;
    }
};

// Works as the black filter order does, on the black background.
class ScriptBackgroundBlack : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        m_sUI->m_sBlackBackground->Enable(GetBool(param, 0, false));
        return true;
    }
};

// Switches the sepia object if the UI has one. Init returns false here, so the end is decided by
// the base class's Exec, not by Init.
class ScriptSepia : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        if (m_sUI->m_goSepia) m_sUI->m_goSepia->SetActive(GetBool(param, 0, false));
        return false;
    }
};

// Brings in or dismisses the field HUD, only when both managers exist and the current area is a
// map area; elsewhere the order changes nothing.
class ScriptUIActive : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
        if (field && hud && field->GetAreaKind() == eAreaKind::MapArea) {
            if (GetBool(param, 0, false))
                hud->Bringin();
            else
                hud->Dismiss(false);
        }
        return false;
    }
};

// Plays a field animation and waits until the manager says that this id no longer plays. Neither a
// tap nor a skip cuts the wait short.
class ScriptFieldAnim : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        m_iId = GetInt(param, 0, -1);
        FieldAnimManager::Play(m_iId, GetBool(param, 1, true));
        return false;
    }
    bool Exec(bool tap, bool skip) override { return !FieldAnimManager::IsPlay(m_iId); }

private:
    int m_iId = -1;
};

// --- Sound

class ScriptBGM : public ScriptBase {
public:
    // Gives the bundle of the track, so that it can be loaded ahead. An unknown path or a missing
    // sound manager gives an empty list, not a list with an empty name.
    List<std::string> GetNeedAsset() override {
        auto assets = List<std::string>::Empty();
        const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
        const std::string path = sound ? sound->GetAssetBundlePath(Music()) : "";
        if (!path.empty()) assets.Add(path);
        return assets;
    }
    bool Init(const List<std::string>& param, bool skip) override {
        // The music is changed during a skip too, so the scene after the skip has the right track.
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlayMusic_ADV(Music(), true);
        return true;
    }

private:
    // Reads the stored parameters rather than Init's, because GetNeedAsset gets none passed in.
    eMusicID Music() const { return static_cast<eMusicID>(GetInt(m_vParam, 0, -1)); }
};

class ScriptSE : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        m_bWait = GetBool(param, 1, false);
        // A skipped sound is not played at all. The wait flag is read before this, so Exec has the
        // right value in either case.
        if (skip) return true;
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
            m_sPlaySound = sound->PlaySound(static_cast<eSoundID>(GetInt(param, 0, -1)), 0, nullptr, 1, false);
        return !m_bWait;
    }
    // A waited sound is over once its handle reads as empty, which also holds when no sound was
    // made.
    bool Exec(bool tap, bool skip) override { return skip || !m_bWait || !m_sPlaySound; }

private:
    Handle<Sound_OneShot> m_sPlaySound;
    bool m_bWait = false;
};

// Plays a voice line and, if asked, waits for it. A derived order changes only which parameter
// names the voice and where the wait flag stands, through VoiceOf and WaitIndex.
class ScriptVoiceADV : public ScriptBase {
public:
    // The path is worked out here already, since GetNeedAsset uses it without being given
    // parameters.
    void SetParam(List<std::string> param) override {
        ScriptBase::SetParam(param);
        m_sVoPath = VoiceOf(m_vParam);
    }
    List<std::string> GetNeedAsset() override {
        auto assets = List<std::string>::Empty();
        if (!m_sVoPath.empty()) assets.Add(m_sVoPath);
        return assets;
    }
    bool Init(const List<std::string>& param, bool skip) override {
        m_sVoPath = VoiceOf(param);
        m_bWait = GetBool(param, WaitIndex(), false);
        // A skip or an empty name plays nothing; the order then ends through Exec.
        if (!skip && !m_sVoPath.empty())
            if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlayVoice(m_sVoPath, true);
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        if (!m_bWait || skip) return true;
        const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
        // Asks whether the manager is playing a scenario voice at all, not whether it is this one,
        // so another scenario voice would keep the order waiting too.
        return !sound || !sound->IsPlayADVVoice();
    }
    // A voice that is not waited for plays on past its order.
    bool CutsVoice() const override { return m_bWait; }

protected:
    // An empty name must stay empty: with the directory in front it would look like a path, and
    // both the loading and the playing test for an empty one.
    virtual std::string VoiceOf(const List<std::string>& param) const {
        const std::string name = GetParam(param, 0, "");
        return name.empty() ? "" : ADVManager::VoDirPath() + name;
    }
    virtual int WaitIndex() const { return 1; }

    std::string m_sVoPath;
    bool m_bWait = false;
};

// Has one voice for each of two player characters. The first parameter is taken when the character
// id is 1 and the second otherwise.
class ScriptVoiceADVPlayer : public ScriptVoiceADV {
protected:
    std::string VoiceOf(const List<std::string>& param) const override {
        const std::string name = GetParam(param, UIDefine::GetCharaID(1) == 1 ? 0 : 1, "");
        return name.empty() ? "" : ADVManager::VoDirPath() + name;
    }
    // Two names come first here, so the wait flag is the third parameter.
    int WaitIndex() const override { return 2; }
};

// --- Effects and emoticons in the world

class ScriptEffect : public ScriptBase {
public:
    // Names the particle asset of the effect kind; a kind without a path adds nothing to the list.
    List<std::string> GetNeedAsset() override {
        auto assets = List<std::string>::Empty();
        const std::string path = System_EffectManager::GetParticleAssetPath(static_cast<eEffectKind>(Kind()));
        if (!path.empty()) assets.Add(path);
        return assets;
    }
    // Effects are left out during a skip. The order does not follow the effect it made: Init's
    // work ends with creating it.
    bool Init(const List<std::string>& param, bool skip) override {
        if (skip) return true;
        Make(Where(param), GetParam(param, NameIndex(), ""));
        return false;
    }

protected:
    // Position and name index are virtual because the derived order describes its place with two
    // parameters instead of three coordinates, which moves the name forward.
    virtual Vec3 Where(const List<std::string>& param) const {
        return Vec3(GetFloat(param, 1, 0), GetFloat(param, 2, 0), GetFloat(param, 3, 0));
    }
    virtual int NameIndex() const { return 4; }
    int Kind() const { return GetInt(m_vParam, 0, -1); }
    void Make(Vec3 at, const std::string& name) {
        const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
        const int kind = Kind();
        // Kinds outside 0 to 53 make nothing; a missing parameter gives -1 and so ends here.
        if (!effects || kind < 0 || kind > 53) return;
        const Handle<SceneObject> effect = effects->MakeEffect(static_cast<eEffectKind>(kind), at, 0);
        // The name is what ScriptEffectDelete later searches for, so an effect made without one
        // cannot be stopped by the name in a script.
        if (effect && !name.empty()) effect->SetName(name);
    }
};

// Makes the effect where a scenario target stands. Only the position at that moment is handed
// over, and a target that is not found puts the effect at the origin.
class ScriptEffectObj : public ScriptEffect {
protected:
    Vec3 Where(const List<std::string>& param) const override {
        const Handle<SceneObject> target = GameUtil::GetADVTarget(GetInt(param, 1, 0), GetInt(param, 2, 0));
        return target ? target->Position() : Vec3(0);
    }
    int NameIndex() const override { return 3; }
};

// Stops an effect by the name its order gave it. The object is not destroyed here; a kill
// component is put on it, and GetOrAdd keeps a repeated stop from adding a second one.
class ScriptEffectDelete : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        const std::string name = GetParam(param, 0, "");
        if (const Handle<SceneObject> effect = SceneObject::Find(name))
            effect->GetOrAdd<FX_ParticleKill>();
        else
            Log::Warning("停止するエフェクトがみつからない {}", name);
        return false;
    }
};

// Shows or removes an emoticon over the head of a character. The parameters are the emoticon, the
// wait flag, the kind of target, its number and the layer.
class ScriptEmoticon3D : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        const auto emote = static_cast<EEmoticon>(GetInt(param, 0, 0));
        // Read but never waited for: the order takes its frame either way.
        m_bWait = GetBool(param, 1, false);
        const int number = GetInt(param, 3, 0);
        // The emoticon eNONE is the way to take away one that is showing.
        const bool show = emote != EEmoticon::eNONE;
        const int layer = GetInt(param, 4, 0);
        // Layers outside the enum's range fall back to ADV, so -1 gives ADV. A missing parameter
        // gives 0, which is in range and is used as it is.
        const auto parent = layer >= 0 && layer <= static_cast<int>(Game_UI_OverHeadIcon::eParent::BattleArea)
                                ? static_cast<Game_UI_OverHeadIcon::eParent>(layer)
                                : Game_UI_OverHeadIcon::eParent::ADV;
        // The number is used for all targets but the player, and a target that is not there is
        // passed over without a message.
        switch (static_cast<ETargetObj>(GetInt(param, 2, 0))) {
            case ETargetObj::ePLAYER:
                if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst())
                    player->SetOverHeadEmote(show, eOverHeadPos::CharaHead, emote, parent);
                break;
            case ETargetObj::eNPC: {
                const Handle<Game_Gimmick_NPCBase> npc =
                    FieldNPCManager::GetNPC(number, FieldNPCManager::eNPCKind::ADV);
                // The scenario NPC and the character inside it are tested separately, as the first
                // can exist without the second.
                if (npc && npc->GetNPC()) npc->GetNPC()->SetOverHeadEmote(show, eOverHeadPos::CharaHead, emote, parent);
                break;
            }
            case ETargetObj::eENEMY:
                if (const Handle<Game_Enemy_Base> enemy = FieldEnemy(number))
                    enemy->SetOverHeadIcon(show, eOverHeadPos::EnemyHead, emote, parent);
                break;
            case ETargetObj::eBATTLE_PARTY:
                if (const Handle<Game_BattleArea_MultiPlay> battle = Game_BattleArea_MultiPlay::GetInst())
                    battle->CharaAdvIcon(number, show, emote, parent);
                break;
            case ETargetObj::eBATTLE_ENEMY:
                if (const Handle<Game_BattleArea_MultiPlay> battle = Game_BattleArea_MultiPlay::GetInst())
                    battle->EnemyAdvIcon(number, show, emote, parent);
                break;
            default: break;
        }
        return false;
    }

private:
    // The scenario's enemy of that number, or else the room's field enemy on the player's floor.
    static Handle<Game_Enemy_Base> FieldEnemy(int number) {
        // Scenario enemies come first, so one of them hides a room enemy with the same number.
        if (const Handle<Game_Enemy_ADV> enemy = FieldADVEnemyManager::GetEnemy(number)) return enemy;
        const Ref<MultiPlay_CharaData> self = PhotonView_MultiPlay::CurrentCharaData();
        // The room lookup is narrowed by the player's own dungeon, floor and date; without player
        // data zeros are used for all three.
        const Ref<MultiPlay_EnemyData> record = PhotonView_MultiPlay::GetEnemy(
            number, self ? self->DungeonID() : 0, self ? self->FloorID() : 0, self ? self->Date() : 0, false);
        return record ? Handle<Game_Enemy_Base>(record->EnemyMA) : nullptr;
    }

    bool m_bWait = false;
};

// --- Camera

class ScriptCameraZoom : public ScriptBase {
public:
    // Only a first parameter of exactly 1 passes true to SetFOV; the second is the value that goes
    // with it. Without a camera manager the order is over at once.
    bool Init(const List<std::string>& param, bool skip) override {
        m_bWait = GetBool(param, 2, true);
        const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst();
        if (!camera) return true;
        camera->SetFOV(GetInt(param, 0, -1) == 1, GetFloat(param, 1, 0));
        if (!skip) return false;
        // Under a skip the camera is forced to update now, so the order can end without waiting
        // for it to settle.
        camera->SetForceUpdate();
        return true;
    }
    bool Exec(bool tap, bool skip) override {
        const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst();
        if (!camera) return true;
        // A skip that begins while the camera still moves is finished in the same way as one in
        // Init.
        if (skip) {
            camera->SetForceUpdate();
            return true;
        }
        return !m_bWait || !camera->IsUpdate();
    }

private:
    bool m_bWait = true;
};

// Points the field camera at an object and waits, unless told not to, until the camera has stopped
// updating. FindTarget decides what the object is, and a derived order replaces that part.
class ScriptCameraTarget : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        m_bWait = GetBool(param, 1, true);
        return SetTarget(FindTarget(param), skip);
    }
    // Shared by both target orders. A target that was not found is handed on as null, and the
    // result is true only on a skip or without a camera manager.
    virtual bool SetTarget(Handle<SceneObject> target, bool skip) {
        const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst();
        if (!camera) return true;
        camera->SetTarget(target);
        if (skip) camera->SetForceUpdate();
        return skip;
    }
    bool Exec(bool tap, bool skip) override {
        const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst();
        if (!camera) return true;
        if (skip) {
            camera->SetForceUpdate();
            return true;
        }
        return !m_bWait || !camera->IsUpdate();
    }

protected:
    virtual Handle<SceneObject> FindTarget(const List<std::string>& param) {
        const std::string path = GetParam(param, 0, "");
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        // The path is searched below the field manager's object, so objects elsewhere in the scene
        // are not found by it.
        return field && !path.empty() ? field->Object()->FindChild(path) : nullptr;
    }

    bool m_bWait = true;
};

// Picks the target by kind and number instead of by path. Init is replaced as well because the
// wait flag then stands third, not second.
class ScriptCameraTargetObj : public ScriptCameraTarget {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        m_bWait = GetBool(param, 2, true);
        return SetTarget(FindTarget(param), skip);
    }

protected:
    Handle<SceneObject> FindTarget(const List<std::string>& param) override {
        return GameUtil::GetADVTarget(GetInt(param, 0, 0), GetInt(param, 1, 0));
    }
};

// --- Pictures

class ScriptBackground : public ScriptBase {
public:
    // The picture is named from the stored parameters, so it can be loaded before Init sets it.
    List<std::string> GetNeedAsset() override {
        return List<std::string>{Background::GetImagePath(GetInt(m_vParam, 0, -1))};
    }
    bool Init(const List<std::string>& param, bool skip) override {
        Background& background = *m_sUI->m_sBG;
        // Names and picture are set before Bringin, so the animation starts with the new contents.
        background.SetName(GetParam(param, 1, ""), GetParam(param, 2, ""));
        background.SetPicture(GetInt(param, 0, -1));
        background.Bringin();
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        Background& background = *m_sUI->m_sBG;
        // A tap or a skip jumps to the end of the animation. The state is read again afterwards,
        // so the order can finish in the same call.
        if ((tap || skip) && !background.IsAnimEnd()) background.SetFinish();
        return background.IsAnimEnd();
    }
};

// Takes over the background order's Exec, so a tap also cuts the closing animation short.
class ScriptBackgroundClose : public ScriptBackground {
public:
    // The inherited list would ask for a picture by number, which closing does not need.
    List<std::string> GetNeedAsset() override { return List<std::string>::Empty(); }
    bool Init(const List<std::string>& param, bool skip) override {
        m_sUI->m_sBG->Dismiss();
        return false;
    }
};

// Shakes the background, with the wait flag as third parameter. Waiting is the default; without
// it, or on a skip, Init already ends the order.
class ScriptBackgroundShake : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        m_sUI->m_sBG->SetShake(GetFloat(param, 0, 0), GetInt(param, 1, 0));
        return skip || !GetBool(param, 2, true);
    }
    // A skip ends only the wait here: unlike the background order, it does not push the animation
    // to its end.
    bool Exec(bool tap, bool skip) override { return skip || m_sUI->m_sBG->IsAnimEnd(); }
};

// Shows a tutorial picture and waits for its animation. The picture window may be absent, so it is
// tested before each use, and without it Exec ends the order.
class ScriptPicture : public ScriptBase {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        if (m_sUI->m_sPicture) m_sUI->m_sPicture->Init(GetParam(param, 0, ""));
        if (!skip) return false;
        // A skipped picture is still set up and then put at its final state, so the window is
        // right for the orders that follow.
        if (m_sUI->m_sPicture) m_sUI->m_sPicture->SetFinish();
        return true;
    }
    bool Exec(bool tap, bool skip) override {
        if (!m_sUI->m_sPicture) return true;
        if (skip) m_sUI->m_sPicture->SetFinish();
        return m_sUI->m_sPicture->IsAnimEnd();
    }
};

// Sends the picture window out again and shares the opening order's Exec, which waits for the end
// of whichever animation is running.
class ScriptPictureClose : public ScriptPicture {
public:
    bool Init(const List<std::string>& param, bool skip) override {
        if (m_sUI->m_sPicture) m_sUI->m_sPicture->Out();
        if (!skip) return false;
        if (m_sUI->m_sPicture) m_sUI->m_sPicture->SetFinish();
        return true;
    }
};

// Changes or removes the full-screen still behind a black screen. Exec goes through fading out,
// swapping once the load is done, fading in, and unloading, one step at a time over several
// frames.
class ScriptStill : public ScriptBase {
public:
    enum class EStep { eFADEOUT, eDISP, eFADEIN, eUNLOAD };

    void SetParam(List<std::string> param) override {
        ScriptBase::SetParam(param);
        const int id = GetInt(m_vParam, 0, -1);
        // An id of 7 gives a name ending in 0007. Ids below 1 give an empty path, which the other
        // methods take as the order to remove the still.
        m_sPicturePath = id >= 1 ? fmt::format("ADV/ADV_Still_Texture/ADV_Still_Texture_{:04}", id) : "";
    }
    List<std::string> GetNeedAsset() override {
        auto assets = List<std::string>::Empty();
        if (!m_sPicturePath.empty()) assets.Add(m_sPicturePath);
        return assets;
    }
    bool Init(const List<std::string>& param, bool skip) override {
        if (m_sPicturePath.empty()) {
            // Nothing has to be loaded to remove a still, so the flag is set now; otherwise Exec
            // would wait for a load that was not started.
            m_bLoadEnd = true;
            return false;
        }
        // A still that cannot be fetched may be given up, so that the scenario does not wait for it for ever.
        const Handle<AssetLoader> loader = Object()->Add<AssetLoader>();
        loader->Add(m_sPicturePath);
        loader->Load({this,
                      [this, loader](bool) {
                          // The flag is set whatever the result was. After a failed load Exec goes
                          // on as usual, and Show may then find no texture.
                          m_bLoadEnd = true;
                          Destroy(loader);
                      }},
                     AssetLoader::eFailedProc::ConfirmDialog);
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        if (skip) {
            // Even a skip waits for the load, because Show takes the texture from the loaded
            // bundle. After that the fades are dropped, and a black screen left by an earlier step
            // is lifted at once.
            if (!m_bLoadEnd) return false;
            Show();
            LoadingManager::Disable(0);
            return true;
        }
        switch (m_eStep) {
            case EStep::eFADEOUT:
                LoadingManager::Enable(0.5f);
                m_eStep = EStep::eDISP;
                return false;
            case EStep::eDISP:
                // Both are needed: swapping before full black would be visible, and swapping
                // before the load ends would find no picture.
                if (!LoadingManager::IsBlackOut() || !m_bLoadEnd) return false;
                Show();
                LoadingManager::Disable(0.5f);
                m_eStep = EStep::eFADEIN;
                return false;
            case EStep::eFADEIN:
                if (LoadingManager::IsEnd()) m_eStep = EStep::eUNLOAD;
                return false;
            case EStep::eUNLOAD:
                // Asks for the unload again on each call for as long as the bundle still has
                // references, and ends when there are none. With an empty path there is nothing to
                // release.
                if (m_sPicturePath.empty() || !AssetBundleManager::IsExistObjectRefs(m_sPicturePath)) return true;
                AssetBundleManager::Unload(m_sPicturePath, true);
                return false;
        }
        return true;
    }

private:
    void Show() {
        const Handle<Picture> still = m_sUI->m_txStill;
        if (!still) return;
        // The still's parent is switched with it, so a surrounding frame does not stay behind; a
        // still without a parent is switched by itself.
        const Handle<SceneObject> frame = still->Object()->Parent() ? still->Object()->Parent() : still->Object();
        if (m_sPicturePath.empty()) return frame->SetActive(false);
        frame->SetActive(true);
        const List<BundleObject> objects = AssetBundleManager::Get(m_sPicturePath);
        // An empty bundle clears the texture, so the previous still is not shown in its place.
        still->texture = objects.empty() ? nullptr : objects[0].As<Texture>();
    }

    std::string m_sPicturePath;
    EStep m_eStep = EStep::eFADEOUT;
    bool m_bLoadEnd = false;
};

// Shows an area title banner for a short time and closes it behind a black screen. Exec first
// waits for the prefab, then counts the time shown, then fades, removes the banner and fades back
// in.
class ScriptFieldPicture : public ScriptBase {
public:
    enum class EStep { eLOAD, eEXEC };

    List<std::string> GetNeedAsset() override {
        return List<std::string>{Game_Field_Manager::GetAreaTitleAssetPath(GetInt(m_vParam, 0, -1))};
    }
    bool Init(const List<std::string>& param, bool skip) override {
        // A skip seen here leaves the banner out altogether; one that comes later only shortens
        // the time it is shown.
        if (skip) return true;
        m_sPrefabPath = Game_Field_Manager::GetAreaTitleAssetPath(GetInt(param, 0, -1));
        // The bundle may already be there from the list of needed assets, so it is loaded only
        // when it is not.
        if (!AssetBundleManager::IsLoad(m_sPrefabPath)) AssetBundleManager::Load(m_sPrefabPath);
        m_eStep = EStep::eLOAD;
        return false;
    }
    bool Exec(bool tap, bool skip) override {
        if (m_eStep == EStep::eLOAD) {
            if (!AssetBundleManager::IsLoad(m_sPrefabPath)) {
                // A banner that never comes gives up once the loads have settled.
                return AssetBundleManager::IsLoadAll() && ++m_iWaitFrames > 30;
            }
            const List<BundleObject> objects = AssetBundleManager::Get(m_sPrefabPath);
            const Handle<SceneObject> model = objects.empty() ? nullptr : objects[0].AsTemplate();
            if (model) {
                m_goObject = Instantiate(model, m_sUI->Object());
                // The copy takes the UI's layer on all its children, to be drawn along with the UI
                // it is placed under.
                m_goObject->SetLayerRecursively(m_sUI->Object()->Layer());
            }
            // Lifts a black screen that an earlier order left, since the banner would otherwise
            // stay hidden behind it.
            if (LoadingManager::IsBlackOut()) LoadingManager::Disable(0.5f);
            m_eStep = EStep::eEXEC;
            return false;
        }
        if (!m_bFade) {
            m_fShown += Time::Delta();
            // The banner leaves after more than 3 seconds, on a tap or on a skip. A missing model
            // counts too, so an empty bundle goes straight to the fade.
            if (tap || skip || m_fShown > 3 || !m_goObject) {
                LoadingManager::Enable(0.5f);
                m_bFade = true;
            }
            return false;
        }
        // Passed both on the way to black and on the way back. At full black the lines below
        // remove the banner unseen; after that the order ends here as soon as the fade in has
        // ended.
        if (!LoadingManager::IsBlackOut()) return LoadingManager::IsEnd();
        LoadingManager::Disable(0.5f);
        if (m_goObject) Destroy(m_goObject);
        AssetBundleManager::Unload(m_sPrefabPath, true);
        return false;
    }

private:
    Handle<SceneObject> m_goObject;
    bool m_bFade = false;
    std::string m_sPrefabPath;
    EStep m_eStep = EStep::eLOAD;
    float m_fShown = 0;
    int m_iWaitFrames = 0;
};

// Puts the handler for an order type on the host as a component and gives it back, or null for a
// type of another group. The names do not always match: eTUTORIAL_PIC makes ScriptPicture, while
// ePICTURE makes ScriptStill.
Handle<ScriptBase> MakePresentationOrder(Handle<SceneObject> host, EOrderType type) {
    switch (type) {
        case EOrderType::eFADE: return host->Add<ScriptFade>();
        case EOrderType::eWAIT: return host->Add<ScriptWait>();
        case EOrderType::eMUSIC: return host->Add<ScriptBGM>();
        case EOrderType::eVOICE_ADV: return host->Add<ScriptVoiceADV>();
        case EOrderType::eSOUNDEFFECT: return host->Add<ScriptSE>();
        case EOrderType::eEFFECT_STOP: return host->Add<ScriptEffectDelete>();
        case EOrderType::eCAMERA_ZOOM: return host->Add<ScriptCameraZoom>();
        case EOrderType::eBLACK_FILTER: return host->Add<ScriptBlackFilter>();
        case EOrderType::eTUTORIAL_PIC: return host->Add<ScriptPicture>();
        case EOrderType::eTUTORIAL_PIC_OUT: return host->Add<ScriptPictureClose>();
        case EOrderType::eCAMERA_TARGET: return host->Add<ScriptCameraTarget>();
        case EOrderType::eBG: return host->Add<ScriptBackground>();
        case EOrderType::eBG_CLOSE: return host->Add<ScriptBackgroundClose>();
        case EOrderType::eBG_SHAKE: return host->Add<ScriptBackgroundShake>();
        case EOrderType::eFIELD_PICTURE: return host->Add<ScriptFieldPicture>();
        case EOrderType::eFIELD_ANIM: return host->Add<ScriptFieldAnim>();
        case EOrderType::eEMOTICON_3D: return host->Add<ScriptEmoticon3D>();
        case EOrderType::eEFFECT_POS: return host->Add<ScriptEffect>();
        case EOrderType::eEFFECT_OBJ: return host->Add<ScriptEffectObj>();
        case EOrderType::eUI_ACTIVE: return host->Add<ScriptUIActive>();
        case EOrderType::eSEPIA: return host->Add<ScriptSepia>();
        case EOrderType::eBG_BLACK: return host->Add<ScriptBackgroundBlack>();
        case EOrderType::eCAMERA_TARGET_OBJ: return host->Add<ScriptCameraTargetObj>();
        case EOrderType::ePICTURE: return host->Add<ScriptStill>();
        case EOrderType::eVOICE_ADV_PLAYER: return host->Add<ScriptVoiceADVPlayer>();
        default: return nullptr;
    }
}

}  // namespace ADV

// The second name repeats the direct base class of each handler, so ScriptVoiceADVPlayer stands
// under ScriptVoiceADV and not under ScriptBase. A changed base class has to be changed here as
// well.
COMPONENT(ADV::ScriptFade, ADV::ScriptBase)
COMPONENT(ADV::ScriptWait, ADV::ScriptBase)
COMPONENT(ADV::ScriptBlackFilter, ADV::ScriptBase)
COMPONENT(ADV::ScriptBackgroundBlack, ADV::ScriptBase)
COMPONENT(ADV::ScriptSepia, ADV::ScriptBase)
COMPONENT(ADV::ScriptUIActive, ADV::ScriptBase)
COMPONENT(ADV::ScriptFieldAnim, ADV::ScriptBase)
COMPONENT(ADV::ScriptBGM, ADV::ScriptBase)
COMPONENT(ADV::ScriptSE, ADV::ScriptBase)
COMPONENT(ADV::ScriptVoiceADV, ADV::ScriptBase)
COMPONENT(ADV::ScriptVoiceADVPlayer, ADV::ScriptVoiceADV)
COMPONENT(ADV::ScriptEffect, ADV::ScriptBase)
COMPONENT(ADV::ScriptEffectObj, ADV::ScriptEffect)
COMPONENT(ADV::ScriptEffectDelete, ADV::ScriptBase)
COMPONENT(ADV::ScriptEmoticon3D, ADV::ScriptBase)
COMPONENT(ADV::ScriptCameraZoom, ADV::ScriptBase)
COMPONENT(ADV::ScriptCameraTarget, ADV::ScriptBase)
COMPONENT(ADV::ScriptCameraTargetObj, ADV::ScriptCameraTarget)
COMPONENT(ADV::ScriptBackground, ADV::ScriptBase)
COMPONENT(ADV::ScriptBackgroundClose, ADV::ScriptBackground)
COMPONENT(ADV::ScriptBackgroundShake, ADV::ScriptBase)
COMPONENT(ADV::ScriptPicture, ADV::ScriptBase)
COMPONENT(ADV::ScriptPictureClose, ADV::ScriptPicture)
COMPONENT(ADV::ScriptStill, ADV::ScriptBase)
COMPONENT(ADV::ScriptFieldPicture, ADV::ScriptBase)
