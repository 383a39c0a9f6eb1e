#include "game/platform/sdk/orv_result.h"

#include "game/platform/sdk/orv_string_res.h"

ORVResult ORVResult::CreateNotSupportPlatformSuccessResult(Text domain) {
    return {std::move(domain), 0, ORVStringRes::NOT_SUPPORTED_PLATFORM_ALWAYS_SUCCESS};
}
