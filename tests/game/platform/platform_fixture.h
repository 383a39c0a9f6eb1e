// PlatformTest: the booted game, with a native half that notes what crosses the bridge before the stand-in serves it.
#pragma once

#include <gmock/gmock.h>

#include <map>

#include "engine/base/json.h"
#include "engine/device/settings.h"
#include "game/platform/orv_manager.h"
#include "game/platform/sdk/orv_callback_manager.h"
#include "game/platform/sdk/orv_engine_plugin.h"
#include "sandbox/platform/local_platform.h"
#include "support/game_fixture.h"

using NativePluginUtil::StringBuilder::MakeMessage;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A call reads "orvCoreCall 1 0 14$": the method, an object's index after a '#', and the arguments.
class WatchedPlatform : public sandbox::LocalPlatform {
public:
    std::vector<std::string> calls;
    // A call that starts so gives this value and does not reach the stand-in.
    std::map<std::string, Value> replies;

    std::vector<std::string> Take() { return std::exchange(calls, {}); }

protected:
    Value OnStaticCall(std::string_view className, std::string_view method, const ValueList& arguments) override {
        const Value* reply = Note(std::string(method), arguments);
        return reply ? *reply : LocalPlatform::OnStaticCall(className, method, arguments);
    }
    Value OnObjectCall(std::string_view className, int index, std::string_view method,
                       const ValueList& arguments) override {
        const Value* reply = Note(fmt::format("{}#{}", method, index), arguments);
        return reply ? *reply : LocalPlatform::OnObjectCall(className, index, method, arguments);
    }

private:
    const Value* Note(std::string call, const ValueList& arguments) {
        for (const Value& value : arguments)
            call += ' ' + (value.AsText().IsNull() ? Json::Write(value) : value.AsText());
        calls.push_back(call);
        for (const auto& [start, reply] : replies)
            if (call.starts_with(start)) return &reply;
        return nullptr;
    }
};

class PlatformTest : public GameTest {
protected:
    PlatformTest() { NativeHalf::Install(std::unique_ptr<NativeHalf>(&m_native)); }

    static ORVManager& Manager() { return *ORVManager::GetInstance(); }

    void StartSdk() {
        ASSERT_TRUE(ORVManager::GetInstance());
        m_native.Take();
    }

    static void LogIn() {
        Manager().Login();
        ASSERT_TRUE(StepUntil([] { return !Manager().IsInProcess; }));
    }

    static void Receive(std::string event, std::string message) {
        ORVEnginePluginController::GetHostComponent<ORVCallbackManager>()->Receive(event, message);
    }

    static std::string ResultBlock(int code) { return MakeMessage("ETC", code, 0, ""); }

    // Fits any kind of callback. It notes the result's code, or kNoResult.
    auto Heard() {
        return Unowned([&codes = m_codes](const auto&... values) {
            codes.push_back(kNoResult);
            [[maybe_unused]] const auto note = [&]<class T>(const T& value) {
                if constexpr (std::is_same_v<T, ORVResult>) codes.back() = value.code;
            };
            (note(values), ...);
        });
    }

    static constexpr int kNoResult = -999;

    WatchedPlatform& m_native = *new WatchedPlatform();
    std::vector<int> m_codes;
};
