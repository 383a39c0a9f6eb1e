// Game_Item_PickUp_Base: a gathering point on the field. It is gatherable while its spot's hours and weathers allow,
// fades in and out as they change, and plays its part of the gathering while the avatar's action directs it.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/routine.h"
#include "game/audiofx/effect_define.h"
#include "game/audiofx/sound_ids.h"
#include "game/field/player/game_chara_base.h"
#include "game/field/population/game_gimmick_base.h"

class FX_GameTime_ParticleRate;
class Game_Animal_ItemDrop;
class Renderer;
class Texture;

NAMED_ENUM(ePickUpItemKind, Grass, Egg, Kinoko, Stone, Flower, Fishing, CatchNet, RainWater, Tree, FrogOil, Grape, Bird,
           Rabbit, Carriage, TreeS, FlowerN, StoneN, Quest, EnumMax)

class Game_Item_PickUp_Base : public Game_Gimmick_Base {
public:
    using ePickUpItemKind = ::ePickUpItemKind;

    // How each kind is gathered and shown.
    struct PickUpItemData {
        ePickUpToolKind toolKind = ePickUpToolKind::Hand;
        int lightId = 0;
        eSoundID seId = eSoundID::None;
        float seWait = 0;
        eEffectKind effectKind_Get = eEffectKind::None;
        Vec3 effectOffset{0};
        float effectWait = 0.5f;
        bool rareFlag = false;
        bool kirakiraFlag = false;
    };
    static const PickUpItemData* GetItemData(ePickUpItemKind kind);
    // The seconds that the tool's motion takes before the result shows.
    static float GetToolWaitSec(ePickUpToolKind tool);

    EGimmickKind GetKind() override { return EGimmickKind::ePICKUP; }
    bool IsEnable() override { return !m_picked && IsPickUpOK() && IsActiveAndEnabled(); }

    void UpdateSpotInfo() override;
    bool IsPickUpOK();
    bool IsTimeCondition() const;
    bool IsWeatherCondition() const;
    bool IsExistCondition() const { return IsTimeCondition() || IsWeatherCondition(); }
    bool IsOnlyMorning() const;
    bool IsOnlyAfterRain() const;
    bool IsPicked() const { return m_picked; }
    ePickUpItemKind GetItemKind() const { return m_pickUpItemKind; }

    void SetMarker(Handle<SceneObject> marker) { m_raderMarker = marker; }
    // The creature that carries the item until the player reaches it.
    Handle<Game_Animal_ItemDrop> Animal() const { return m_animal; }
    void SetAnimal(Handle<Game_Animal_ItemDrop> animal) { m_animal = animal; }
    void SetItemKind(ePickUpItemKind kind, Ref<Texture> mainTex, Ref<Texture> subTex, bool editor);
    void SetPickOK(bool ok);
    void SetActive(bool active);
    void RotateModelRoot();
    void SetAlpha(float alpha);

    int GetItemSpotNo() const;
    List<int> GetToolDF() const;
    ePickUpToolKind GetPickUpToolKind() const;
    Vec3 GetRootPosition() const;

    // How long the capture effect's load waits for the network, and the glitter for its effect, before giving up.
    static constexpr float sc_fConnectWaitSec = 10.0f;
    static constexpr float sc_fGlitterWaitSec = 10.0f;

    // The gathering, in the order the avatar's action calls it. The effect's assets load on the menu manager, with
    // one retry; the gathering goes on without the effect when they cannot be had.
    void LoadEffect();
    bool IsLoadEffect() const { return m_isAssetLoaded; }
    bool IsSuccessEffect() const { return m_isAssetSuccess; }
    // Sets the glitter's emission by the spot's hours once its effect has loaded.
    static Routine GlitterRoutine(Handle<Game_Item_PickUp_Base> self, Handle<SceneObject> effect);
    void StartCaputure() { m_isCapturing = true; }
    void SetCaptured_First();
    void SetCaptured_PickUp();
    void SetCaptured_Last();

    ePickUpItemKind m_pickUpItemKind = ePickUpItemKind::Grass;
    Handle<Renderer> m_mainRenderer;
    int m_itemNum = 1;
    float m_waitSec_Max = 1;
    Handle<SceneObject> m_modelRoot;
    Handle<SceneObject> m_disableObj;
    Handle<SceneObject> m_goPickableEffect;

protected:
    void OnStart() override;
    void MoverUpdate_Normal() override;

private:
    struct ColorLog {
        Handle<Renderer> renderer;
        Color color;
    };
    void UpdateFadeIO(bool fadeIn);
    void SetChangeMaterialList();
    void MakeGlitter();
    void LayReachAlongTheView();
    static Routine LoadEffectRoutine(Handle<Game_Item_PickUp_Base> self, List<std::string> paths);

    const PickUpItemData* m_myItemData = nullptr;
    List<ColorLog> m_changeMaterialList = List<ColorLog>::Empty();
    bool m_fadeFlag = false;
    bool m_reachLaid = false;
    bool m_isFadeIn = false;
    bool m_isCapturing = false;
    float m_waitSec_Now = 1;
    List<bool> m_activeTimeArray;
    List<bool> m_activeWeatherArray;
    bool m_picked = false;
    bool m_shown = true;
    Handle<SceneObject> m_raderMarker;
    Handle<SceneObject> m_lightObj;
    Handle<Game_Animal_ItemDrop> m_animal;
    bool m_isAssetLoaded = true;
    bool m_isAssetSuccess = false;
    Handle<SceneObject> m_glitter;
    Handle<FX_GameTime_ParticleRate> m_particleRateManager;
};
