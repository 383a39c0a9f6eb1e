// NetworkRequest: the exchange of one request with the game server, through as many attempts as it takes.
#pragma once

#include "engine/scene/component.h"
#include "game/ui/button_kind.h"

class APIBase;
class DialogCommon;
class HttpRequest;
struct ResponseDataCommon;

class NetworkRequest : public Component {
public:
    // Sent with every request, and kept across returns to the title.
    static inline int SessionID = 0;
    static inline int SessionCount = 0;
    // The player answered a server it could not reach by going back to the title, which then waits for a tap before
    // it asks the server again: else the title's own first question would meet the same dialog at once.
    static inline bool s_bGaveUp = false;
    // The encoded session record.
    static Bytes GetSession();

    // Ends once the request holds a common block: the reply, already merged into the player state, or a failed
    // block when the player gave up. There is no time limit.
    Routine Post(Ref<APIBase> api);

    Ref<ResponseDataCommon> Response() const;
    // Given up on a server that the room server said had closed: its message has asked for the title already.
    bool TitleOnItsWay() const { return m_bTitleOnItsWay; }
    void PostProcess();
    void Notify();

private:
    HttpRequest Send() const;
    Routine PauseBeforeResend(int drops);
    void AskAboutFailure(const HttpRequest& http);
    void OnRetryConfirm(EButtonKind result);
    void Receive(const HttpRequest& http);

    Ref<APIBase> m_sAPI;
    Handle<DialogCommon> m_sConfirm;
    bool m_bGotoTitle = false;
    bool m_bTitleOnItsWay = false;
};
