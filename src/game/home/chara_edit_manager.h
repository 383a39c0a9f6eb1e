// CharaEditManager: the editor of the avatar's look: name, gender, skin, eyes and hair. Every choice shows at once on
// the figure; deciding stores the look on the server and copies it into the player state.
#pragma once

#include "engine/base/callback.h"
#include "engine/scene/component.h"
#include "game/net/api/replies.h"
#include "game/ui/button_kind.h"
#include "game/ui/widgets/tab_item.h"
#include "game/ui/widgets/ui_list_view_base.h"

class EquipmentModel;

class AnimationController;
class Button;
class Label;
class Sprite;
class TextInput;
class UICurveLabel;
class CharaEditManager;
struct MakeCharaData;
struct SalonInfo;

NAMED_ENUM(ECharaMakePartKind, eNAME, eGENDER, eSKIN, eFACE, eHAIR)

// A swatch or a form icon, with its selection marker.
class CharaEditSelectItem : public Component {
public:
    bool Select() const;
    void SetSelect(bool select);

protected:
    Handle<SceneObject> m_goSelection;
};

class CharaEditColorItem : public CharaEditSelectItem {
public:
    void SetColor(Color color);

private:
    Handle<Sprite> m_sColor;
};

class CharaEditFormItem : public CharaEditSelectItem {
public:
    void SetIcon(std::string sprite);

private:
    Handle<Sprite> m_sIcon;
};

class CharaEditColorList : public UIListViewBase<CharaEditColorItem> {
public:
    // As many swatches as there are both ids and colours; swatch i stands for ids[i].
    void Init(int select, const List<Color>& colors, const List<int>& ids);
    // Marks `item` alone, and gives its index.
    int Choose(Handle<CharaEditColorItem> item);
};

class CharaEditSelectForm : public UIListViewBase<CharaEditFormItem> {
public:
    void Init(int select, const std::string& spritePrefix, const List<int>& ids);
    int Choose(Handle<CharaEditFormItem> item);
};

class CharaEditTabItem : public TabItem<ECharaMakePartKind> {};

// A panel of the selection window.
class CharaEditSelectBase : public Component {
public:
    enum class EKind { eNAME, eGENDER, eCOLOR, eVOICE };

    EKind Kind() const { return m_eKind; }
    virtual std::string GetTitle() const = 0;
    virtual void UpdateModel() {}

protected:
    EKind m_eKind{};
    Handle<CharaEditManager> m_sModel;
};

ENUM_NAMES(CharaEditSelectBase::EKind, eNAME, eGENDER, eCOLOR, eVOICE)

class CharaEditUserName : public CharaEditSelectBase {
public:
    std::string GetTitle() const override { return "名前"; }
    const std::string& Name() const;
    void Init();
    void OnDecideName(std::string value);
    // The field lost the focus: what was typed and not submitted is dropped.
    void OnCancel();

private:
    Handle<TextInput> m_sInput;
    Handle<UICurveLabel> m_sNameLabel;
};

class CharaEditGender : public CharaEditSelectBase {
public:
    std::string GetTitle() const override { return "性別"; }
    void Init();
    void OnChange(Handle<CharaEditSelectItem> select);

private:
    Handle<CharaEditSelectItem> m_sMan;
    Handle<CharaEditSelectItem> m_sWoman;
    // The look last shown with that gender; null until it is left once.
    Ref<MakeCharaData> m_sFemaleDefault;
    Ref<MakeCharaData> m_sMaleDefault;
};

class CharaEditHead : public CharaEditSelectBase {
public:
    enum class EPartKind { eSKIN, eHAIR, eFACE };

    // Swatch i of a list shows colour i.
    static const List<Color> sacSKIN_COLOR;
    static const List<Color> sacCOLOR;

    std::string GetTitle() const override;
    void Init(EPartKind kind, Ref<SalonInfo> info);
    void OnChangeColor(Handle<CharaEditColorItem> col);
    void OnChangeForm(Handle<CharaEditFormItem> form);

private:
    const List<int>& ColorIds() const;
    const List<int>& FormIds() const;

    Handle<CharaEditColorList> m_sColorList;
    Handle<CharaEditSelectForm> m_sFormList;
    // Goes with the form list.
    Handle<SceneObject> m_goFormHeading;
    Ref<SalonInfo> m_sData;
    EPartKind m_ePart = EPartKind::eFACE;
};

class CharaEditManager : public Component {
public:
    static Handle<CharaEditManager> Create(Handle<SceneObject> root);
    // `onExit` is told whether anything was stored. Without `enableBack` the editor makes a first look.
    void Init(Ref<SalonInfo> info, Callback<bool> onExit, bool enableBack);

    // The single holder of the current choices, and the figure that shows them.
    Ref<MakeCharaData> Preview() const { return m_sMakeCharaData; }
    // `force` builds the model anew, as a change of gender does.
    void ShowPreview(Ref<MakeCharaData> data, bool force = false);
    void UpdatePreview(Ref<MakeCharaData> data) { ShowPreview(std::move(data)); }
    ECharaMakePartKind SelectKind() const { return m_eSelectKind; }

    void OnDecide();
    void OnClose();
    void OnChangeTab(Handle<CharaEditTabItem> tab);
    void OnChangeName(std::string value);
    void OnCloseEnd();
    void PlayDeicideSE();
    void SendCharaData(bool decideSE);

private:
    void InitSelectWindow();
    Routine ChangeSelectWindow();
    void OnGenderAnswer(EButtonKind answer);
    void OnChosen(Ref<SalonChooseResponse> res);
    void SetButtons(bool enable);

    Handle<Button> m_sDecideButton;
    Handle<Button> m_sBackButton;
    Handle<AnimationController> m_sTabAnim;
    Handle<AnimationController> m_sSelectWindowAnim;
    Handle<UICurveLabel> m_sPlayerName;
    // The turning model of the current choices.
    Handle<EquipmentModel> m_sPreview;
    Handle<SceneObject> m_goDecideButton;
    List<Handle<SceneObject>> m_agoDecideEffect;
    Handle<Label> m_sSelectTitle;
    Handle<CharaEditUserName> m_sSelectName;
    Handle<CharaEditGender> m_sSelectGender;
    Handle<CharaEditHead> m_sSelectHead;

    bool m_bChange = false;
    Callback<bool> m_sOnExit;
    bool m_bFirst = false;
    bool m_bInit = false;
    ECharaMakePartKind m_eSelectKind = ECharaMakePartKind::eNAME;
    Ref<MakeCharaData> m_sMakeCharaData;
    int m_iPrevGender = 0;
    Ref<SalonInfo> m_sInfo;
};
