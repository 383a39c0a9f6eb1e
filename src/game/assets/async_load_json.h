// Parsing JSON into a record on a background thread. Poll IsComplete before reading the result. The callback runs on
// that thread, so it must not touch the scene.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/scene/resources.h"

template <class T>
class AsyncJsonWorker {
public:
    // The input (a text or a path), the error text and the record.
    using Callback = std::function<void(const std::string&, const std::string&, const Ref<T>&)>;

    const Ref<T>& Data() const { return m_sData; }
    // Empty when all went well.
    const std::string& Error() const { return m_sError; }
    bool IsComplete() const { return m_bComplete.load(std::memory_order_acquire); }

    void Start(std::string input, Callback callback) {
        Release();
        m_sInput = std::move(input);
        m_sCallback = std::move(callback);
        Start();
    }
    void Start() {
        Reset();
        m_Thread = std::jthread([this](std::stop_token stop) {
            Log::Info("Async Load File {}", m_sInput);
            Finish(m_read(m_sInput), stop);
        });
    }
    // Waits for the thread, which no longer calls back if it has not done so yet.
    void Release() {
        if (m_Thread.joinable() && !IsComplete()) Log::Warning("Abort!!");
        m_Thread = {};
    }

protected:
    // Gives the JSON text for an input; nothing when it cannot be read.
    using Reader = std::optional<std::string> (*)(const std::string& input);

    AsyncJsonWorker(Reader read, std::string input, Callback callback)
        : m_sInput(std::move(input)), m_read(read), m_sCallback(std::move(callback)) {}

    void Reset() {
        Release();
        m_bComplete = false;
        m_sError.clear();
        m_sData = nullptr;
    }
    void Finish(const std::optional<std::string>& json, std::stop_token stop = {}) {
        if (!json) {
            m_sError = "Cannot read " + m_sInput;
        } else if (!json->empty()) {
            m_sData = Json::Read<T>(*json);
            if (!m_sData) m_sError = "The text is not the expected JSON record";
        }
        m_bComplete.store(true, std::memory_order_release);
        if (m_sCallback && !stop.stop_requested())
            Log::Guard("JSON callback", [&] { m_sCallback(m_sInput, m_sError, m_sData); });
    }

    std::string m_sInput;

private:
    Reader m_read;
    Callback m_sCallback;
    std::string m_sError;
    Ref<T> m_sData;
    std::atomic<bool> m_bComplete = false;
    std::jthread m_Thread;  // last, so that it ends before what it uses
};

template <class T>
class AsyncLoadJson : public AsyncJsonWorker<T> {
public:
    explicit AsyncLoadJson(std::string json = "", typename AsyncJsonWorker<T>::Callback callback = nullptr)
        : AsyncJsonWorker<T>([](const std::string& text) { return std::optional(text); }, std::move(json),
                             std::move(callback)) {}

    const std::string& Json() const { return this->m_sInput; }
};

template <class T>
class AsyncLoadJsonFromFile : public AsyncJsonWorker<T> {
public:
    explicit AsyncLoadJsonFromFile(std::string filePath = "", typename AsyncJsonWorker<T>::Callback callback = nullptr)
        : AsyncJsonWorker<T>([](const std::string& path) { return Files::Read(path); }, std::move(filePath),
                             std::move(callback)) {}

    const std::string& FilePath() const { return this->m_sInput; }

    // On the caller's thread, and from the built-in file of that name in json/.
    void ThreadWorkSync() {
        this->Reset();
        Log::Info("Sync Load File {}", FilePath());
        this->Finish(Resources::BuiltIn().Read("json/" + Files::Path(FilePath()).stem().string() + ".json"));
    }
};
