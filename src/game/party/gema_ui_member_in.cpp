/*
 * Works through a list of character ids, showing one at a time in the same popup. Init starts Exec
 * for the first id, and Exec fills the widgets, plays the entrance and greeting and starts the
 * download. End cuts the current presentation short and starts the exit animation; EndObservation
 * waits for that animation, then runs Exec for the next id or destroys the popup. m_Count is the
 * index that carries the position from one round to the next.
 */
#include "game/party/gema_ui_member_in.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/assets/asset_downloader.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/assets/version_data.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

COMPONENT(Gema_UI_MemberIn, Component, FIELDS(m_CharaName, m_CharaAllTexture, m_CharaShadow, m_Button, m_Animation),
          METHODS(End))

namespace {

constexpr const char* kTemplate = "UI/UI_CharaTraining/UI_Chara_MemberIn_Root";
constexpr int kDownloads = 3;

}  // namespace

Handle<Gema_UI_MemberIn> Gema_UI_MemberIn::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<Gema_UI_MemberIn>(Resources::LoadTemplate(kTemplate), root, false, false, true);
}

bool Gema_UI_MemberIn::IsDisp() {
    return sbDisp;
}

void Gema_UI_MemberIn::OnWake() {
    // The flag is static, so IsDisp can be asked without a handle to the popup.
    sbDisp = true;
}

void Gema_UI_MemberIn::OnDestroy() {
    sbDisp = false;
}

void Gema_UI_MemberIn::Init(List<int> list) {
    m_List = std::move(list);
    m_Count = 0;
    if (!m_List.empty()) StartRoutine(Exec(m_List.front()));
}

Routine Gema_UI_MemberIn::Exec(int df) {
    const Ref<MasterChara> row = MasterData::Chara->Load(df);
    m_CharaName->text = row ? std::string(row->NAME) : std::string();
    Log::Info("仲間が増えた {}", m_CharaName->text);
    const std::string picture = UIDefine::GetCharaImagePath(UIDefine::GetCharaID(df), EFeel::eDEFAULT);
    UIAssetBundleTexture::Regist(picture, m_CharaAllTexture);
    // The shadow uses the same picture as the character, so both widgets are registered for one
    // path.
    UIAssetBundleTexture::Regist(picture, m_CharaShadow);
    Object()->SetActive(true);
    m_Button->interactable = true;
    m_Animation->PlayInAnimation();
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    if (sound) {
        sound->LoadSystemVoice(List<int>{df});
        // The sound manager may disappear during the wait. The condition then passes at once, and
        // the handle is tested again before the voice is played.
        co_await WaitUntil{[sound] { return !sound || !sound->IsLoadingSystemVoice(); }};
        if (sound) m_Voice = sound->PlayVoice(df, ESystemVoiceID::eINTRODUCTION);
    }
    m_Downloader = Object()->Add<AssetDownloader>();
    m_Downloader->Execute(GameUtil::GetDownloadCharaAssetList(df), kDownloads);
}

void Gema_UI_MemberIn::End() {
    SystemSound::Play(SystemSound::kDecide);
    // An entrance still running is brought to its end first, so that it does not run against the
    // exit animation.
    if (m_Animation->IsInAnimationPlay()) m_Animation->SetInAnimEnd();
    // The downloader is a component on this popup's own object, so the component alone is
    // destroyed; the voice goes together with its object.
    if (m_Downloader) Destroy(m_Downloader);
    if (m_Voice) Destroy(m_Voice->Object());
    m_Button->interactable = false;
    m_Animation->PlayOutAnimation();
    StartRoutine(EndObservation());
}

Routine Gema_UI_MemberIn::EndObservation() {
    co_await WaitUntil{[this] { return m_Animation->IsOutAnimationEnd(); }};
    // Counted up before the test: with two ids the first exit gives 1 and shows the second, the
    // next gives 2, which is no index, and the popup is destroyed.
    ++m_Count;
    if (m_List.HasIndex(m_Count))
        StartRoutine(Exec(m_List[m_Count]));
    else
        Destroy(Object());
}
