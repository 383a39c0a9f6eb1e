/*
 * Edits a working look of the avatar and sends it to the server when the player decides. Init
 * builds that look from the salon reply; the panels read it through Preview, and apart from the
 * name they clone it, change the clone and hand it back to be shown. The tabs choose which panel
 * is filled from the look. The player state changes only after a good reply in OnChosen, which
 * also sets the flag that the exit callback receives once the closing animation has ended.
 */
#include "game/home/chara_edit_manager.h"

#include <fmt/format.h>

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/equipment/equipment_model.h"
#include "game/messages/home/salon.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_curve_label.h"
#include "game/ui/widgets/ui_input_receive_cancel.h"

COMPONENT(CharaEditSelectItem, Component, FIELDS(m_goSelection))
COMPONENT(CharaEditColorItem, CharaEditSelectItem, FIELDS(m_sColor))
COMPONENT(CharaEditFormItem, CharaEditSelectItem, FIELDS(m_sIcon))
COMPONENT(CharaEditColorList, UIListView)
COMPONENT(CharaEditSelectForm, UIListView)
COMPONENT(CharaEditTabItem, TabItemBase, FIELDS(m_eKind))
COMPONENT(CharaEditSelectBase, Component, FIELDS(m_eKind, m_sModel))
COMPONENT(CharaEditUserName, CharaEditSelectBase, FIELDS(m_sInput, m_sNameLabel), METHODS(OnDecideName))
COMPONENT(CharaEditGender, CharaEditSelectBase, FIELDS(m_sMan, m_sWoman), METHODS(OnChange))
COMPONENT(CharaEditHead, CharaEditSelectBase, FIELDS(m_sColorList, m_sFormList, m_goFormHeading),
          METHODS(OnChangeColor, OnChangeForm))
COMPONENT(CharaEditManager, Component,
          FIELDS(m_sDecideButton, m_sBackButton, m_sTabAnim, m_sSelectWindowAnim, m_sPlayerName, m_sPreview,
                 m_goDecideButton, m_agoDecideEffect, m_sSelectTitle, m_sSelectName, m_sSelectGender, m_sSelectHead),
          METHODS(OnDecide, OnClose, OnChangeTab, OnChangeName, OnCloseEnd, PlayDeicideSE))

namespace {

// Genders are the eRaceKind values themselves, so they can be compared with raceKind and stored as
// bodyId without a table.
constexpr int kMale = static_cast<int>(eRaceKind::Human_Male);
constexpr int kFemale = static_cast<int>(eRaceKind::Human_Female);
constexpr int kMaleHair = 2;
constexpr int kFemaleHair = 1;
// Both delays count from the same moment in OnChosen, so the fanfare sounds 1.15 seconds before
// the editor begins to close.
constexpr float kFanfareSeconds = 1.35f;
constexpr float kCloseSeconds = 2.5f;
constexpr const char* kGenderWarning =
    "性別が変更されています。\r\n性別を変更すると装備できないものが解除されます。\r\n\r\n変更しますか？";

List<Color> FromRgb(std::initializer_list<uint32_t> rgbs) {
    List<Color> colors;
    for (const uint32_t rgb : rgbs) colors.Add(Color::FromRgb(rgb));
    return colors;
}

// The id written with at least two digits.
std::string TwoDigits(int id) {
    return fmt::format("{:02d}", id);
}

}  // namespace

// --- Items and lists

bool CharaEditSelectItem::Select() const {
    return m_goSelection && m_goSelection->IsActive();
}

void CharaEditSelectItem::SetSelect(bool select) {
    // The marker is optional: an item without one ignores this call, and Select then reports it as
    // unselected.
    if (m_goSelection) m_goSelection->SetActive(select);
}

void CharaEditColorItem::SetColor(Color color) {
    m_sColor->color = color;
}

void CharaEditFormItem::SetIcon(std::string sprite) {
    m_sIcon->sprite = std::move(sprite);
}

void CharaEditColorList::Init(int select, const List<Color>& colors, const List<int>& ids) {
    Clear();
    // Colours come from the code and ids from the server, so the shorter list decides. Seven
    // colours with nine ids give seven swatches, and the last two ids cannot be chosen.
    const int count = std::clamp(ids.Count(), 0, colors.Count());
    for (int i = 0; i < count; ++i) {
        const Handle<CharaEditColorItem> item = GetObject();
        item->SetColor(colors[i]);
        item->SetSelect(select == ids[i]);
        item->Object()->SetName(TwoDigits(i));
    }
    Reposition();
}

// Sets the marker of each item in use instead of remembering the previous choice, so the old mark
// goes off in the same pass. The result is a position, which the caller must turn into a server
// id.
int CharaEditColorList::Choose(Handle<CharaEditColorItem> item) {
    for (int i = 0; i < UseCount(); ++i) m_vObjectList[i]->SetSelect(m_vObjectList[i] == item);
    SystemSound::Play(eSoundID::system_000);
    return GetIndex(item);
}

void CharaEditSelectForm::Init(int select, const std::string& spritePrefix, const List<int>& ids) {
    Clear();
    for (const int id : ids) {
        const Handle<CharaEditFormItem> item = GetObject();
        // With the prefix icon_make_eye_ and the id 3 the sprite is icon_make_eye_03. The items
        // follow the order of the ids, so a position from Choose has to be looked up in the same
        // list.
        item->SetIcon(spritePrefix + TwoDigits(id));
        item->SetSelect(select == id);
    }
    Reposition();
}

int CharaEditSelectForm::Choose(Handle<CharaEditFormItem> item) {
    for (int i = 0; i < UseCount(); ++i) m_vObjectList[i]->SetSelect(m_vObjectList[i] == item);
    SystemSound::Play(eSoundID::system_000);
    return GetIndex(item);
}

// --- The name

const std::string& CharaEditUserName::Name() const {
    return m_sInput->Value();
}

void CharaEditUserName::Init() {
    m_sInput->multiline = false;
    m_sInput->SetValue(m_sModel->Preview()->name, Notify::Yes);
    m_sNameLabel->SetText(m_sModel->Preview()->name);
    // Init runs each time the name panel opens; GetOrAdd takes up the component of an earlier
    // visit instead of adding a second one.
    m_sInput->Object()->GetOrAdd<UIInputReceiveCancel>()->m_sCancelEvent = {this, &CharaEditUserName::OnCancel};
}

// Writes straight into the current look, with no clone and no ShowPreview, so the figure is not
// set up again for a new name.
void CharaEditUserName::OnDecideName(std::string value) {
    m_sModel->Preview()->name = value;
    m_sNameLabel->SetText(value);
}

void CharaEditUserName::OnCancel() {
    // Preview returns a temporary Ref, but the manager holds the same look, so this reference
    // stays valid through the calls below.
    const Text& name = m_sModel->Preview()->name;
    m_sNameLabel->SetText(name);
    m_sInput->SetValue(name, Notify::No);
    // The field is restored silently, so the manager is told directly. Otherwise a field that was
    // emptied and then left could keep the decide button disabled although the name is back.
    m_sModel->OnChangeName(name);
}

// --- The gender

void CharaEditGender::Init() {
    const int gender = static_cast<int>(m_sModel->Preview()->raceKind);
    m_sMan->SetSelect(gender == kMale);
    m_sWoman->SetSelect(gender == kFemale);
}

void CharaEditGender::OnChange(Handle<CharaEditSelectItem> select) {
    m_sMan->SetSelect(select == m_sMan);
    m_sWoman->SetSelect(select != m_sMan);
    const Ref<MakeCharaData> clone = m_sModel->Preview()->Clone();
    const int target = select == m_sMan ? kMale : kFemale;
    // The look being left is stored under its own gender before the hair is replaced. Going from
    // female with hair 4 to male for the first time stores the 4 and gives hair 2; going back
    // finds the stored look and restores the 4. Choosing the gender already shown skips this, so
    // its hair stays.
    if (static_cast<int>(clone->raceKind) != target) {
        // Only the hair form comes back with a gender; every other choice stays.
        (target == kMale ? m_sFemaleDefault : m_sMaleDefault) = clone->Clone();
        const Ref<MakeCharaData>& remembered = target == kMale ? m_sMaleDefault : m_sFemaleDefault;
        clone->hairId = remembered ? remembered->hairId : target == kMale ? kMaleHair : kFemaleHair;
    }
    clone->raceKind = static_cast<eRaceKind>(target);
    clone->bodyId = target;
    m_sModel->ShowPreview(clone, true);
    SystemSound::Play(eSoundID::system_000);
}

// --- Skin, eyes and hair

const List<Color> CharaEditHead::sacSKIN_COLOR = FromRgb({0xffe1ce, 0xffb76b, 0xa7712c, 0x744942});
// Eyes and hair share these colours. Entry i is paired with entry i of the server's EYE or HAI_C
// list, so changing the order would show one colour and store the id of another.
const List<Color> CharaEditHead::sacCOLOR =
    FromRgb({0x302f31, 0x9a5632, 0xc19d06, 0xaf3ec1, 0x165de8, 0x0c8936, 0xcec7d2});

std::string CharaEditHead::GetTitle() const {
    switch (m_ePart) {
        case EPartKind::eSKIN: return "肌の色";
        case EPartKind::eHAIR: return "髪の色と形";
        case EPartKind::eFACE: return "目の色と形";
    }
    return "";
}

const List<int>& CharaEditHead::ColorIds() const {
    const SalonInfo::AppearanceDatabase& parts = *m_sData->PARTS;
    return m_ePart == EPartKind::eSKIN ? parts.SKI : m_ePart == EPartKind::eFACE ? parts.EYE : parts.HAI_C;
}

// Skin has no forms and would fall through to the hair list here, so callers rule it out first.
const List<int>& CharaEditHead::FormIds() const {
    return m_ePart == EPartKind::eFACE ? m_sData->PARTS->FAC : m_sData->PARTS->HAI;
}

void CharaEditHead::Init(EPartKind kind, Ref<SalonInfo> info) {
    // The data and the part must be set before ColorIds and FormIds are called below, since both
    // read them.
    m_sData = std::move(info);
    m_ePart = kind;
    const MakeCharaData& shown = *m_sModel->Preview();
    const bool skin = kind == EPartKind::eSKIN;
    const int color = skin ? shown.skinColor : kind == EPartKind::eFACE ? shown.eyeColor : shown.hairColor;
    m_sColorList->Init(color, skin ? sacSKIN_COLOR : sacCOLOR, ColorIds());
    m_sFormList->Object()->SetActive(!skin);
    if (m_goFormHeading) m_goFormHeading->SetActive(!skin);
    if (!skin) {
        const bool face = kind == EPartKind::eFACE;
        m_sFormList->Init(face ? shown.eyeId : shown.hairId, face ? "icon_make_eye_" : "icon_make_hair_", FormIds());
    }
    // Skin, eyes and hair use the same colour list, so the scroll position left by one part would
    // otherwise carry over to the next.
    if (m_sColorList->Scroll()) m_sColorList->Scroll()->ResetPosition();
}

void CharaEditHead::OnChangeColor(Handle<CharaEditColorItem> col) {
    const Ref<MakeCharaData> clone = m_sModel->Preview()->Clone();
    const int index = m_sColorList->Choose(col);
    // A position outside the ids ends the change before the look is replaced. Otherwise the third
    // swatch, index 2, stores ColorIds()[2] in the field of the current part.
    if (!ColorIds().HasIndex(index)) return;
    const int id = ColorIds()[index];
    (m_ePart == EPartKind::eSKIN   ? clone->skinColor
     : m_ePart == EPartKind::eFACE ? clone->eyeColor
                                   : clone->hairColor) = id;
    m_sModel->UpdatePreview(clone);
    SystemSound::Play(eSoundID::system_000);
}

void CharaEditHead::OnChangeForm(Handle<CharaEditFormItem> form) {
    const Ref<MakeCharaData> clone = m_sModel->Preview()->Clone();
    const int index = m_sFormList->Choose(form);
    // Without a usable index the clone stays equal to the current look, and the figure is merely
    // shown again.
    if (m_ePart != EPartKind::eSKIN && FormIds().HasIndex(index))
        (m_ePart == EPartKind::eFACE ? clone->eyeId : clone->hairId) = FormIds()[index];
    m_sModel->UpdatePreview(clone);
    SystemSound::Play(eSoundID::system_000);
}

// --- The editor

Handle<CharaEditManager> CharaEditManager::Create(Handle<SceneObject> root) {
    const Handle<SceneObject> copy = Resources::Instantiate("UI/UI_CharaMake/UI_CharaMake_Root", root);
    copy->SetLocalScale(Vec3(1));
    copy->SetLocalPosition(Vec3(0));
    // The copy takes over the layer of its root, children included; without a root it keeps the
    // template's own.
    if (root) copy->SetLayerRecursively(root->Layer());
    // The search includes inactive objects because the template may arrive switched off; Init is
    // what activates it.
    return copy->GetInChildren<CharaEditManager>(Inactive::Include);
}

void CharaEditManager::Init(Ref<SalonInfo> info, Callback<bool> onExit, bool enableBack) {
    Object()->SetActive(true);
    m_sOnExit = std::move(onExit);
    m_sInfo = info;
    // OnChangeTab ignores toggles until this is set, so a tab that reports during set-up cannot
    // open a panel before there is a look to fill it from.
    m_bInit = true;
    m_bChange = false;
    // An editor without a way back makes a first look, for which OnDecide skips the gender
    // warning.
    m_bFirst = !enableBack;
    m_sBackButton->Object()->SetActive(enableBack);
    m_goDecideButton->SetActive(false);

    const AppearanceInfo& make = *info->MAKE;
    m_sPlayerName->SetText(make.NAME);
    const auto data = MakeRef<MakeCharaData>();
    // The server's gender number serves as character, head and body id alike, and as the race kind
    // below.
    data->charaId = data->headId = data->bodyId = make.GEN;
    data->raceKind = static_cast<eRaceKind>(make.GEN);
    data->name = make.NAME;
    data->eyeId = make.FAC;
    data->eyeColor = make.EYE;
    data->hairId = make.HAI;
    data->hairColor = make.HAI_C;
    data->skinColor = make.SKI;
    // Keeps the stored gender apart from the edited one, so that OnDecide can tell whether it
    // really changed.
    m_iPrevGender = make.GEN;
    ShowPreview(data);

    m_sTabAnim->PlayInAnimation();
    InitSelectWindow();
    for (const Handle<SceneObject>& effect : m_agoDecideEffect) effect->SetActive(false);
    SystemSound::Play(eSoundID::system_005);
}

void CharaEditManager::ShowPreview(Ref<MakeCharaData> data, bool force) {
    // The look is stored before the figure is tested, so choices are kept even when there is no
    // figure to show them.
    m_sMakeCharaData = std::move(data);
    if (!m_sPreview) return;
    m_sPreview->Init(m_sMakeCharaData, force);
    m_sPreview->PlayExAnim(Game_Chara_Equip_Base::EExMotionKind::eWAIT, false);
}

// Hides the three panels first, then shows and refills the chosen one from the current look, so
// changes made under another tab are already in it. Skin, eyes and hair share one panel that
// differs by part.
void CharaEditManager::InitSelectWindow() {
    m_sSelectName->Object()->SetActive(false);
    m_sSelectGender->Object()->SetActive(false);
    m_sSelectHead->Object()->SetActive(false);
    Handle<CharaEditSelectBase> shown;
    switch (m_eSelectKind) {
        case ECharaMakePartKind::eNAME:
            m_sSelectName->Object()->SetActive(true);
            m_sSelectName->Init();
            shown = m_sSelectName;
            break;
        case ECharaMakePartKind::eGENDER:
            m_sSelectGender->Object()->SetActive(true);
            m_sSelectGender->Init();
            shown = m_sSelectGender;
            break;
        case ECharaMakePartKind::eSKIN:
        case ECharaMakePartKind::eFACE:
        case ECharaMakePartKind::eHAIR: {
            using enum CharaEditHead::EPartKind;
            m_sSelectHead->Object()->SetActive(true);
            const auto part = m_eSelectKind == ECharaMakePartKind::eSKIN   ? eSKIN
                              : m_eSelectKind == ECharaMakePartKind::eFACE ? eFACE
                                                                           : eHAIR;
            m_sSelectHead->Init(part, m_sInfo);
            shown = m_sSelectHead;
            break;
        }
    }
    m_goDecideButton->SetActive(true);
    m_sSelectTitle->text = shown ? shown->GetTitle() : "";
    m_sSelectWindowAnim->PlayInAnimation();
}

void CharaEditManager::OnChangeTab(Handle<CharaEditTabItem> tab) {
    // A group's toggle also reports the tab that goes off.
    if (!m_bInit || !tab->Toggle()->Value()) return;
    m_eSelectKind = tab->Kind();
    SystemSound::Play(eSoundID::system_001);
    StartRoutine(ChangeSelectWindow());
}

Routine CharaEditManager::ChangeSelectWindow() {
    m_sSelectWindowAnim->PlayOutAnimation();
    m_goDecideButton->SetActive(false);
    // Lets a frame pass so that the closing animation can begin; asked at once, IsAnimationEnd
    // might still answer for the one before it.
    co_await NextFrame{};
    co_await WaitUntil{[this] { return m_sSelectWindowAnim->IsAnimationEnd(); }};
    // The kind is read after the wait, so if the tab changes again during the animation, the
    // latest choice is the one shown.
    InitSelectWindow();
}

void CharaEditManager::OnChangeName(std::string value) {
    // An empty name cannot be decided, because the button stays disabled until something is typed.
    m_sDecideButton->interactable = !value.empty();
}

void CharaEditManager::OnDecide() {
    // Compares the final gender with the stored one, so switching over and back again asks
    // nothing. When the warning does appear, sending waits for its answer, and anything but a
    // confirmation leaves the editor open with the choices intact.
    if (!m_bFirst && static_cast<int>(m_sMakeCharaData->raceKind) != m_iPrevGender)
        return void(DialogCommon::CreateYesNODialog(kGenderWarning, {this, &CharaEditManager::OnGenderAnswer}));
    SendCharaData(true);
}

void CharaEditManager::OnGenderAnswer(EButtonKind answer) {
    if (answer == EButtonKind::eDECIDE) SendCharaData(false);
}

// Sends the look in the server's form and changes nothing in the player state; that waits for
// OnChosen.
void CharaEditManager::SendCharaData(bool decideSE) {
    const Ref<AppearanceInfo> look = GameUtil::ConvertFromMakeCaraData(m_sMakeCharaData);
    if (decideSE) SystemSound::Play(eSoundID::system_002);
    NetworkManager::SalonChoose(GameUtil::kPlayerDF, look, {this, &CharaEditManager::OnChosen});
}

void CharaEditManager::OnChosen(Ref<SalonChooseResponse> res) {
    // Each link of the reply is tested because the code below reads through all of them. On a
    // failure the buttons are still enabled and the look is untouched, so the player can decide
    // again.
    if (res->ERR != 0 || !res->API || !res->API->CH || !res->API->CH->MK) return;
    const CharaDetail& chara = *res->API->CH;
    m_sInfo->MAKE = chara.MK;
    GameStateManager& state = *GameStateManager::Instance();
    // The party or its member may be missing; the user name is still updated then. Equipment is
    // copied along with the look because a change of gender can take pieces off.
    if (const Ref<PartyMember> member = state.sParty ? state.sParty->GetMember(GameUtil::kPlayerDF) : nullptr) {
        member->MK = chara.MK;
        member->GEN = chara.MK->GEN;
        member->EQU = chara.EQU;
    }
    state.SetUserName(m_sInfo->MAKE->NAME);
    m_bChange = true;

    const int gender = m_sInfo->MAKE->GEN;
    // Effects are ordered by gender number, which starts at 1: gender 2 lights the effect at index
    // 1. A gender without an effect is passed over.
    if (m_agoDecideEffect.HasIndex(gender - 1)) m_agoDecideEffect[gender - 1]->SetActive(true);
    if (m_sPreview) m_sPreview->PlayExAnim(Game_Chara_Equip_Base::EExMotionKind::eCONFIRM, true);
    CallLater(kFanfareSeconds, {this, &CharaEditManager::PlayDeicideSE});
    // Keeps the buttons from being pressed during the 2.5 seconds before OnClose, when the look is
    // already stored.
    SetButtons(false);
    CallLater(kCloseSeconds, {this, &CharaEditManager::OnClose});
    Sound_Manager::GetInst()->LoadSystemVoice(List<int>{gender});
}

void CharaEditManager::PlayDeicideSE() {
    SystemSound::Play(eSoundID::menu_006);
}

void CharaEditManager::SetButtons(bool enable) {
    Util::SetEnableButton(Object(), enable);
}

void CharaEditManager::OnClose() {
    // The end method is registered before the animation starts and is found by its name, so this
    // text must match the OnCloseEnd listed in METHODS.
    m_sTabAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sTabAnim->PlayOutAnimation();
    m_sSelectWindowAnim->PlayOutAnimation();
    SystemSound::Play(eSoundID::system_003);
    SetButtons(false);
}

// Reports false when the editor was left without a stored look. Destroying the object comes last
// because the callback and SetButtons still need it.
void CharaEditManager::OnCloseEnd() {
    if (m_sOnExit) m_sOnExit(m_bChange);
    SetButtons(true);
    Destroy(Object());
}
