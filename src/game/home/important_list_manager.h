// The important list: a window with a row for each currency that the player holds. Its template is
// "UI/Academy/ImportantList".
#pragma once

#include "game/ui/widgets/ui_list_view_base.h"

class Label;
class Picture;
class UIScrollListArrow;
class UITweenReset;
enum class EWealthKind;

class ImportantListItem : public Component {
public:
    // The currency must have a master row.
    void Init(EWealthKind kind);

private:
    Handle<Picture> m_txIcon;
    Handle<Picture> m_txFaceIcon;
    Handle<Label> m_sName;
    Handle<Label> m_sHaveNum;
    Handle<Label> m_sDetail;
    // The paid currency shows its free and its paid share in place of a description.
    Handle<SceneObject> m_goCallRoot;
    Handle<Label> m_sFreeNum;
    Handle<Label> m_sCompensationNum;
};

class ImportantListManager : public UIListViewBase<ImportantListItem> {
public:
    // Fills the list and opens the window.
    void Init();

    virtual void Bringin();
    virtual void OnClose();
    virtual void OnCloseEnd();

private:
    Handle<UITweenReset> m_sAnim;
    Handle<UIScrollListArrow> m_sArrow;
};
