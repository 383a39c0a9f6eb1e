// PresentManager: the present box. It lists what the server holds for the player, and
// receives one present, the selected ones or all.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/callback.h"
#include "game/net/api/replies.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class AnimationController;
class Button;
class Label;
class PresentListItem;
struct PresentInfo;
struct PresentList;
struct PresentReceiveData;

class PresentManager : public UIWrapListBase {
public:
    static constexpr const char* csSORT_KEY = "PRESENT_SORT";

    // Why the server kept a present.
    static constexpr int REASON_DIFF_PF = 97;
    static constexpr int REASON_OVER_LIMIT = 113;
    static constexpr int REASON_UNKNOWN = 99999;

    // What the player is told when, of `sent` presents, those in `kept` were not handed over.
    static std::string CreateReceivedMessage(int sent, const List<Ref<PresentReceiveData>>& kept);

    // Opens it over the reply to the present summary. `onClose` gets the number of presents that are left.
    void Init(Ref<ResponseDataCommon> common, Callback<int> onClose);
    void InitItem(int index, Handle<SceneObject> target) override;

    void OnClose();

private:
    void ShowPresents(const Ref<PresentList>& presents);
    void OnSortSwitch();
    // Whether `a` is listed before `b`.
    bool OnCustomSort(const PresentInfo& a, const PresentInfo& b) const;
    void ShowSorted();

    void OnSwitchSelect(Handle<PresentListItem> row);
    void OnAll();
    void ClearSelection();
    void ShowSelection();

    void OnReceive(Handle<PresentListItem> row);
    void OnSelectReceive();
    Routine SelectReceive();
    void Send(List<int64_t> ids);
    void OnReceiveReceive(Ref<PresentReceiveResponse> res);

    void OnCloseEnd();

    List<Handle<AnimationController>> m_asAnim;
    Handle<Label> m_sSortName;
    Handle<Label> m_sSelectToggle;
    Handle<Label> m_sPresentNum;
    Handle<Button> m_sReceiveButton;

    Callback<int> m_sOnClose;
    bool m_bClosing = false;
    bool m_bAllSelect = false;
    // Newest first.
    bool m_bAscOrder = false;
    Ref<PresentList> m_sList;
    // Present ids: the selection in the order it was made, and those of the request under way.
    List<int64_t> m_viSelect;
    List<int64_t> m_viSend;
};
