// QuestSelectWindow: asks which of several quests a conversation is to be about.
#pragma once

#include "engine/base/callback.h"
#include "game/ui/button_kind.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Label;
class UITweenReset;

class QuestSelectBar : public Component {
public:
    void Init(int iDF, std::string title);
    int DF() const { return m_iDF; }

private:
    Handle<Label> m_scrTitle;
    int m_iDF = 0;
};

class QuestSelectBarList : public UIListViewBase<QuestSelectBar> {
public:
    // The quests of the ids that the player has, in list order.
    void MakeObject(const List<int>& ids);
};

class QuestSelectWindow : public Component {
public:
    using Result = Callback<EButtonKind, int>;

    static Handle<QuestSelectWindow> Create(Handle<SceneObject> root);
    void Init(const List<int>& ids, Result callback);
    void OnClickBar(Handle<QuestSelectBar> bar);
    void OnClose();

protected:
    void OnWake() override { Object()->SetActive(false); }

private:
    void Dismiss();
    void OnEndDismiss();

    Handle<UITweenReset> m_scrTween;
    Handle<QuestSelectBarList> m_scrBarList;
    Result m_acCallback;
    EButtonKind m_eButtonKind = EButtonKind::eNORMAL;
    int m_iSelectDF = 0;
    bool m_bClosing = false;
};
