// The request classes. A server action is one class, whose name gives its path and whose base names its reply:
//
//   struct APIHomeSalonChoose : MsgPackAPICommon<SalonChooseResponse> {    // home/salon/Choose
//       struct Request {                                                   // left out when there is no body
//           int DF = 0;
//           Ref<AppearanceInfo> MAKE;
//           FIELDS(DF, MAKE)
//       } m_sRequest;
//       void PostProcess() override;                                       // optional
//   };
//
// A variant for another place is an empty subclass. A class whose path breaks the rule declares
// `static constexpr const char* kPath`. Make requests with MakeAPI or one of the choosers below it.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>

#include "game/net/api/replies.h"
#include "game/net/schema/formatter.h"
#include "game/net/schema/response.h"

class APIBase {
public:
    APIBase() = default;
    APIBase(const APIBase&) = delete;
    virtual ~APIBase() = default;

    // What is shown after the callback: the queued notices, and quests that were achieved.
    bool m_bAutoDispPop = true;
    bool m_bAutoDispQuestAcheive = true;

    // The body, encoded anew for every attempt.
    virtual Bytes GetAPI();
    const std::string& GetActionName() const { return m_sActionName; }
    // Always leaves a common block: the reply's, or a failed one with a popup. Runs before the reply is merged.
    virtual void Analysis(std::string_view msgpack);
    const Ref<ResponseDataCommon>& GetCommonData() const { return m_sCommon; }
    // Runs when ERR is 0, after the merge and before the callback. The reply's API may be null.
    virtual void PostProcess() {}
    // Runs when ERR is 0 or more.
    void Notify();

    // Both put a failed block in the reply's place.
    void RegistError();
    void RegistError(Text msg);

    // The envelope that asks a development server for a readable reply.
    static std::string GetDebug(Text time, bool ignore_session);

    // For MakeAPI. `body` is a member of this request.
    void Bind(std::string path, const TypeInfo* bodyType = nullptr, const void* body = nullptr);

protected:
    // For a reply that decoded but lacks what the game cannot go on without.
    void RegistUndecodable();

private:
    virtual Ref<ResponseDataCommon> Decode(std::string_view msgpack) = 0;
    virtual void RunCallback() = 0;

    std::string m_sActionName;
    const TypeInfo* m_bodyType = nullptr;
    const void* m_body = nullptr;
    Ref<ResponseDataCommon> m_sCommon;
};

// An action whose reply is a T.
template <class T>
class MsgPackAPICommon : public APIBase {
public:
    using Reply = T;

    MsgPackResponse<T> m_sCallback;
    // Null until a reply has been decoded.
    Ref<T> m_sResponse;

private:
    Ref<ResponseDataCommon> Decode(std::string_view msgpack) final {
        return m_sResponse = GeneratedResolver::GetFormatter<T>().Deserialize(msgpack);
    }
    void RunCallback() final { m_sCallback(m_sResponse); }
};

// An action whose reply is the common block alone.
using APISimple = MsgPackAPICommon<ResponseDataCommon>;

// An action whose body is a record that others send too, such as ResponseBase for a lone DF.
template <class Body, class T = ResponseDataCommon>
struct APISending : MsgPackAPICommon<T> {
    using Request = Body;
    Request m_sRequest;
};

// "APITitleUserLogin" gives "title/user/Login".
std::string ActionPathOfClass(std::string_view className);

template <class API>
std::string ActionPath() {
    if constexpr (requires { API::kPath; })
        return API::kPath;
    else
        return ActionPathOfClass(ReadableTypeName(typeid(API)));
}

template <class API>
concept HasRequestBody = requires { &API::m_sRequest; };

template <class API>
struct RequestBody {
    using Type = std::monostate;
};
template <HasRequestBody API>
struct RequestBody<API> {
    using Type = decltype(API::m_sRequest);
};

template <class API>
using BodyOf = typename RequestBody<API>::Type;
template <class API>
using CallbackOf = MsgPackResponse<typename API::Reply>;

template <class API>
Ref<API> MakeAPI(CallbackOf<API> callback, BodyOf<API> body = {}) {
    const Ref<API> api = MakeRef<API>();
    api->m_sCallback = std::move(callback);
    if constexpr (HasRequestBody<API>) {
        api->m_sRequest = std::move(body);
        api->Bind(ActionPath<API>(), &TypeOf<BodyOf<API>>(), &api->m_sRequest);
    } else {
        api->Bind(ActionPath<API>());
    }
    return api;
}

// Where the player is when a request is made.
namespace APIPlace {
bool IsField();
bool IsVillage();
bool IsDungeon();
}  // namespace APIPlace

template <class First, class Second>
Ref<APIBase> MakeVariant(bool first, CallbackOf<First> callback, BodyOf<First> body = {}) {
    if (first) return MakeAPI<First>(std::move(callback), std::move(body));
    return MakeAPI<Second>(std::move(callback), std::move(body));
}

template <class Field, class Home>
Ref<APIBase> FieldOrHome(CallbackOf<Field> callback, BodyOf<Field> body = {}) {
    return MakeVariant<Field, Home>(APIPlace::IsField(), std::move(callback), std::move(body));
}

template <class Village, class Home>
Ref<APIBase> VillageOrHome(CallbackOf<Village> callback, BodyOf<Village> body = {}) {
    return MakeVariant<Village, Home>(APIPlace::IsVillage(), std::move(callback), std::move(body));
}

template <class Dungeon, class Field>
Ref<APIBase> DungeonOrField(CallbackOf<Dungeon> callback, BodyOf<Dungeon> body = {}) {
    return MakeVariant<Dungeon, Field>(APIPlace::IsDungeon(), std::move(callback), std::move(body));
}
