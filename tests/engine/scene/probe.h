// Probe: a component that writes its hooks into a journal and runs what a test hands it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/fields.h"
#include "engine/base/handler_list.h"
#include "engine/scene/component.h"
#include "support/engine_fixture.h"

NAMED_ENUM(ProbeMood, Calm, Busy = 5)

struct ProbeNote {
    int count = 0;
    Handle<SceneObject> about;
    FIELDS(count, about)
};

class Probe : public Component {
public:
    // "name.hook " for each hook since the last call.
    static std::string TakeJournal();
    static void Write(const std::string& entry);
    // By "name.hook".
    static std::map<std::string, std::function<void(Probe&)>>& Actions();

    Routine WriteAfterFrames(int frames, std::string entry);
    void Ping() { Note("ping"); }

    int number = 0;
    Text text;
    Color color;
    ProbeMood mood{};
    Handle<SceneObject> object;
    List<Handle<Probe>> probes;
    Ref<ProbeNote> note;
    HandlerList<> onEvent;

protected:
    void OnWake() override { Note("wake"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const std::string& hook);
    void Receive(int value, Handle<Probe> sender) { Note(std::to_string(value) + "from" + sender->Name()); }
};

// Each test starts with an empty journal and no actions, and its actions, which hold its locals, go with it, before
// the objects that it leaves are destroyed.
class ProbeTest : public EngineTest {
protected:
    ProbeTest() {
        Probe::TakeJournal();
        Probe::Actions().clear();
    }
    ~ProbeTest() override { Probe::Actions().clear(); }
};
