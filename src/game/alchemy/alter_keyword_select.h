// AlterKeywordSelect: the window in which the host of a co-op synthesis picks its three keywords, one from each list.
// A position's toggle opens that position's word list; a word row chooses the word; deciding plays the joined title,
// whose end closes the window. The choices stay for the next opening.
#pragma once

#include <array>

#include "engine/base/fields.h"
#include "engine/base/handler_list.h"
#include "engine/base/list.h"
#include "engine/scene/component.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Button;
class Label;
class Toggle;
class UITweenReset;

class AlterKeywordItem : public Component {
public:
    void Init(std::string_view name, bool select);
    std::string Name() const;

    Handle<Label> m_sName;
    Handle<Toggle> m_sToggle;
};

// The joined keywords, shown once the choice is decided; its callbacks run half a second after its motion.
class AlterKeywordDecideTitle : public Component {
public:
    enum class EStep { eNONE, ePLAY, eWAIT, eEND };
    static constexpr float cfWAIT_TIME = 0.5f;

    void Init(std::string_view name);
    void Reset();
    EStep Step() const { return m_eStep; }

    Handle<UITweenReset> m_sAnim;
    Handle<Label> m_sTitle;
    HandlerList<> m_sCallback;
    // Sparkles about the title while it comes in.
    Handle<SceneObject> m_goParticle;

protected:
    void OnLateUpdate() override;

private:
    EStep m_eStep = EStep::eNONE;
    float m_fWait = cfWAIT_TIME;
};

class AlterKeywordSelect : public UIListViewBase<AlterKeywordItem> {
public:
    static constexpr int ciKEYWORD_NUM = 3;

    // One keyword position: the tab that opens its word list, and the word chosen for it.
    struct ButtonInfo {
        Handle<Toggle> sToggle;
        Handle<Label> sWord;
        FIELDS(sToggle, sWord)
    };

    void Init(Callback<> callback);
    const std::array<int, 3>& Keywords() const { return m_aiSelectKeywordList; }
    std::string Keyword() const;
    // The choice was decided, rather than the window closed.
    bool IsDecided() const { return m_bDecided; }
    bool IsDecideEnabled() const;

    void OnSelectKeywordBox();
    void OnSelectWord(Handle<AlterKeywordItem> row);
    void OnDecide();
    void OnCloseButton();
    void OnClose();

    List<ButtonInfo> m_asSelectButtons;
    Handle<Button> m_sDecide;
    Handle<UITweenReset> m_sSelectionAnim;
    Handle<UITweenReset> m_sInoutAnim;
    Handle<AlterKeywordDecideTitle> m_sDecideTitle;

private:
    void UpdateDecideButton();
    void MakeWordList();
    void ShowWord(int position);

    Callback<> m_vCloseCallback;
    std::array<int, 3> m_aiSelectKeywordList{-1, -1, -1};
    int m_iSelectBoxIndex = -1;
    bool m_bDecided = false;
};
