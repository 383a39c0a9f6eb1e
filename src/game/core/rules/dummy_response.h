// The canned replies that the tutorial reads from the built-in content in place of asking the server. Each call gives
// a new record, or null when there is no such resource.
#pragma once

#include <string_view>

#include "engine/scene/resources.h"
#include "game/net/schema/response.h"

namespace GameUtil {

// The bare record.
template <class T>
Ref<T> GetDummyResponse2(std::string_view path) {
    return Resources::Load<T>(path);
}

inline Ref<ResponseDataCommon> GetDummyResponse(std::string_view path) {
    return GetDummyResponse2<ResponseDataCommon>(path);
}

template <class T>
Ref<ResponseData<T>> GetDummyResponse(std::string_view path) {
    return GetDummyResponse2<ResponseData<T>>(path);
}

}  // namespace GameUtil
