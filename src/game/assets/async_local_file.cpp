/*
 * Moves encrypted file access off the main thread. Exec wraps the request into two functions: one
 * does the work on the thread, the other passes the result to the callback from OnUpdate. They
 * share the result through a shared_ptr, and the join before delivery makes it complete when it is
 * read. Regist puts each request on an object of its own that survives scene changes.
 */
#include "game/assets/async_local_file.h"

#include "engine/base/stopwatch.h"
#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"
#include "game/assets/file_manager.h"

namespace {

Handle<SceneObject> CreateKept(std::string name) {
    const Handle<SceneObject> object = SceneObject::Create(std::move(name));
    object->KeepAcrossScenes();
    return object;
}

}  // namespace

void AsyncLocalFileWorker::Run(bool destroy, std::function<void()> work, std::function<void()> deliver) {
    // An earlier run must be over before the flag is reset, or its thread could still set it and
    // make the new work look finished. A result of that run not yet delivered is dropped.
    if (m_Thread.joinable()) m_Thread.join();
    m_bSendCallBack = false;
    m_bDestroyGameObject = destroy;
    m_deliver = std::move(deliver);
    m_Thread = std::jthread([&done = m_bSendCallBack, work = std::move(work)] {
        Log::Guard("file thread", work);
        // Set last, and paired with the acquire in OnUpdate, so the main thread sees the flag only
        // after the work has ended.
        done.store(true, std::memory_order_release);
    });
}

void AsyncLocalFileWorker::OnUpdate() {
    if (!m_Thread.joinable()) return;
    // In lockstep the flag is ignored and the join below waits for the work, so the result arrives
    // in a fixed frame, however long the disk takes.
    if (!m_bSendCallBack.load(std::memory_order_acquire) && !Frame::IsLockstep()) return;
    m_Thread.join();
    const bool destroy = m_bDestroyGameObject;
    // m_deliver is emptied before the call, so a callback may start the next run without having
    // its new function wiped. The destroy flag was copied above for the same reason.
    std::exchange(m_deliver, nullptr)();
    if (destroy) Destroy(Object());
}

void AsyncLocalFileWorker::OnDestroy() {
    // A thread that has been joined was already delivered, so only unfinished business gets past
    // this.
    if (!m_Thread.joinable()) return;
    Log::Warning("Abort!!");
    m_Thread.join();
}

Handle<SceneObject> AsyncLocalFileWriter::Regist(std::string path, std::string content, bool destroy, Result callback) {
    const Handle<SceneObject> object = CreateKept("AsyncWriter");
    object->Add<AsyncLocalFileWriter>()->Exec(std::move(path), std::move(content), destroy, std::move(callback));
    return object;
}

void AsyncLocalFileWriter::Exec(std::string path, std::string content, bool destroy, Result callback) {
    // Starts as false, so the callback reports a failure unless the save itself says otherwise.
    const auto written = std::make_shared<bool>(false);
    const auto work = [written, path, content = std::move(content)] {
        const Stopwatch watch = Stopwatch::StartNew();
        *written = FileManager::SaveLocalEncrypt(path, content);
        Log::Info("Time spent :{}msec", watch.ElapsedMilliseconds());
    };
    Run(destroy, work, [written, path, callback] { callback(*written, path); });
}

Handle<SceneObject> AsyncLocalFileLoader::Regist(std::string path, bool destroy, Result callback) {
    const Handle<SceneObject> object = CreateKept("AsyncLoader");
    object->Add<AsyncLocalFileLoader>()->Exec(std::move(path), destroy, std::move(callback));
    return object;
}

void AsyncLocalFileLoader::Exec(std::string path, bool destroy, Result callback) {
    const auto content = std::make_shared<Text>();
    const auto work = [content, path] {
        const Stopwatch watch = Stopwatch::StartNew();
        *content = FileManager::LoadFromLocal(path);
        Log::Info("OPEN = {}\r\nTime spent :{}msec", path, watch.ElapsedMilliseconds());
    };
    Run(destroy, work, [content, callback] { callback(*content); });
}

COMPONENT(AsyncLocalFileWriter, Component)
COMPONENT(AsyncLocalFileLoader, Component)
