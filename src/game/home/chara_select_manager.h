// CharaSelectManager: the screen on which a new player chooses a gender and a name, once, on the way from the title.
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"
#include "game/net/api/replies.h"
#include "game/ui/button_kind.h"

class AudioClip;
class Button;
class ClipPlayer;
class TextInput;
struct AppearanceInfo;
struct SalonInfo;

class CharaSelectManager : public Component {
public:
    struct GenderInfo {
        // Its object also has the toggle that highlights it.
        Handle<Button> sDecideButton;
        Handle<SceneObject> goModel;
        Handle<ClipPlayer> sAnim;
        Handle<SceneObject> goDecideEffect;
        Ref<AudioClip> sSelectVoice;
        Ref<AudioClip> sDecideVoice;
        FIELDS(sDecideButton, goModel, sAnim, goDecideEffect, sSelectVoice, sDecideVoice)
    };

    // Edits the look in `info`.
    void Init(const Ref<SalonInfo>& info);
    // The server has stored the choice, and its presentation has ended.
    bool IsFinish() const { return m_bFinish; }

protected:
    void OnWake() override;

private:
    void OnChangeGender(int gender);
    void OnChangeName(std::string value);
    void OnDecideConfirm();
    void OnDecide(EButtonKind result);
    void OnChosen(Ref<SalonChooseResponse> res);
    void SetModel();
    void PlaySelectVoice(int gender);
    const GenderInfo& Chosen() const { return m_asGenderInfo[m_iGender - 1]; }

    Routine DecideDirection();
    void PlayDecideMotion();
    void PlayDeicideSE();
    void OnDecideFinish();

    // Entry i is gender i + 1.
    List<GenderInfo> m_asGenderInfo;
    Handle<Button> m_sStartButton;
    Handle<ClipPlayer> m_sDecideAnim;
    Handle<TextInput> m_sName;

    int m_iGender = 0;
    Ref<AppearanceInfo> m_sAppearanceInfo;
    // The choice is on its way to the server, or stored there.
    bool m_bSent = false;
    bool m_bFinish = false;
};
