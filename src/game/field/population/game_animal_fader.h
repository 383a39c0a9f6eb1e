// The faders: a field object appears and disappears softly, its materials fading through their colour's alpha and
// outline width and its blob shadow with them. The base one fades creatures and NPCs; the enemy's adds an effect and a
// sound whenever an enemy appears or vanishes; the gimmick's takes the gimmick's children, colliders and linked
// objects away with it.
#pragma once

#include "engine/render/material.h"
#include "game/field/population/game_animal_base.h"

class Game_Gimmick_Base;
class Renderer;

// One renderer's unfaded look.
struct AnimalColorDataLog {
    Handle<Renderer> m_renderer;
    Color m_colorLog{1, 1, 1, 1};
    float m_outlineSize = 0;
    Material::Blend m_blendLog = Material::Blend::Opaque;
};

class Game_Animal_BaseFader : public Game_Animal_Base {
public:
    static constexpr float kHidden = 0.01f;
    static constexpr Color kShadowColor{0.1484375f, 0.09375f, 0.0625f, 0.625f};

    void InitializeAnimal() override;
    void AddColorDataLog(Handle<Renderer> renderer);
    void SetOverHeadObj(Handle<SceneObject> obj) { m_overHeadObj = obj; }
    Handle<SceneObject> GetOverHeadObj() const { return m_overHeadObj; }
    void SetEveryRefreshMaterial(bool flag) { m_isEveryRefreshMat = flag; }
    // Off: never hidden by distance.
    void SetCulling(bool bEnable);
    int MaterialCount() const { return static_cast<int>(m_changeMaterialList.size()); }

protected:
    virtual void SetChangeMaterialList(Handle<SceneObject> tempObj);
    void SetAnimalDrawSub(bool enableDrawNow) override;
    bool IsAnimalDrawCheckSub(bool enable) override { return enable && m_enableDrawFlag_Fade; }
    void AnimalUpdate_Fade(bool forward, float percentNow) override;
    void AnimalUpdate_FadeInit(bool forward) override;
    void AnimalUpdate_FadeLast(bool forward) override;
    void AnimalUpdate_Culling() override;
    void RebuildMaterialList();

    std::vector<AnimalColorDataLog> m_changeMaterialList;
    bool m_enableDrawFlag_Fade = true;
    Handle<Renderer> m_shadowRenderer;
    Handle<SceneObject> m_overHeadObj;
    bool m_isEveryRefreshMat = false;
    bool m_bEnableCulling = true;
};

class Game_Animal_EnemyFader : public Game_Animal_BaseFader {
public:
    static constexpr int kUnfadedLayer = 18;
    static constexpr float kSoundDistanceSq = 15;

    bool IsPause_Move() override { return false; }
    // The owner's permission to be out.
    void SetDrawEnable(bool bEnable) { m_bEnable = bEnable; }
    void SetCullingDist(float fDist) { m_drawDist = fDist; }

protected:
    bool IsMoveNGtoOK() override { return IsMoveTimeOK() && m_bEnable; }
    bool IsMoveOKtoNG() override { return !IsMoveTimeOK() || !m_bEnable; }
    void AnimalUpdate_FadeInit(bool forward) override;
    void SetChangeMaterialList(Handle<SceneObject> tempObj) override;

    static inline Handle<SceneObject> s_goFadeSound;
    bool m_bEnable = true;
    bool m_bFirstEnable = true;
    bool m_bFadeForward_Log = true;
};

class Game_Animal_GimmickFader : public Game_Animal_BaseFader {
public:
    static constexpr float kFadeSec = 0.5f;

    void InitializeAnimal() override;
    void SetGimmick(Handle<Game_Gimmick_Base> scrGim) { m_scrGimmick = scrGim; }
    void AddLinkObj(Handle<SceneObject> goObj) { m_goLinkObjList.Add(goObj); }

protected:
    void AnimalUpdate_FadeInit(bool forward) override;
    void AnimalUpdate_FadeLast(bool forward) override;

    Handle<Game_Gimmick_Base> m_scrGimmick;
    List<Handle<Collider>> m_scrCollList = List<Handle<Collider>>::Empty();
    List<Handle<SceneObject>> m_goChildList = List<Handle<SceneObject>>::Empty();
    List<Handle<SceneObject>> m_goLinkObjList = List<Handle<SceneObject>>::Empty();
};
