// Writing and reading an encrypted text file on a thread of its own. The result comes back in a later frame's update,
// also when the scene has changed meanwhile.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "engine/scene/component.h"

// Runs one piece of work and hands its end over to the main thread.
class AsyncLocalFileWorker : public Component {
protected:
    // `work` runs on the thread and `deliver` afterwards on the main one. Neither may refer to the component.
    void Run(bool destroy, std::function<void()> work, std::function<void()> deliver);

    void OnUpdate() override;
    // The work is left to finish, so that no file is cut short, but nobody is called back.
    void OnDestroy() override;

private:
    std::function<void()> m_deliver;
    bool m_bDestroyGameObject = false;
    std::atomic<bool> m_bSendCallBack = false;
    std::jthread m_Thread;  // last, so that it ends before the flag it sets
};

class AsyncLocalFileWriter : public AsyncLocalFileWorker {
public:
    // Whether the file was written, and its path.
    using Result = Callback<bool, std::string>;

    // With `destroy` the new object removes itself after the callback.
    static Handle<SceneObject> Regist(std::string path, std::string content, bool destroy, Result callback);
    void Exec(std::string path, std::string content, bool destroy, Result callback);
};

class AsyncLocalFileLoader : public AsyncLocalFileWorker {
public:
    // Null when the file is missing or unreadable.
    using Result = Callback<Text>;

    static Handle<SceneObject> Regist(std::string path, bool destroy, Result callback);
    void Exec(std::string path, bool destroy, Result callback);
};
