#include "frame_meter.h"

#include <sys/resource.h>

#include <climits>
#include <cstdio>

#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"

namespace {

// Where the frame stood when each of its parts began, in the game thread's processor time.
FrameParts::Marks s_marks;

void MarkInput() {
    s_marks[FrameParts::Input] = FrameMeter::ThreadCpuMs();
}
void MarkAnswers() {
    s_marks[FrameParts::Answers] = FrameMeter::ThreadCpuMs();
}
void MarkLayout() {
    s_marks[FrameParts::Layout] = FrameMeter::ThreadCpuMs();
}
void MarkDraw() {
    s_marks[FrameParts::Draw] = FrameMeter::ThreadCpuMs();
}
void MarkEnd() {
    s_marks[FrameParts::Cleanup] = FrameMeter::ThreadCpuMs();
}

// First in their phases, so that each part holds the phase's own tasks and what ran before the next phase.
const FrameTask s_input(FrameTask::Input, &MarkInput, INT_MIN);
const FrameTask s_answers(FrameTask::Answers, &MarkAnswers, INT_MIN);
const FrameTask s_layout(FrameTask::Layout, &MarkLayout, INT_MIN);
const FrameTask s_draw(FrameTask::Draw, &MarkDraw, INT_MIN);
const FrameTask s_end(FrameTask::Cleanup, &MarkEnd, INT_MIN);

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

const char* const FrameParts::kNames[] = {"before the frame",
                                          "input",
                                          "answers, steps, updates, routines, animation",
                                          "layout",
                                          "drawing, routines at the frame's end, removal",
                                          "cleanup and after"};

void FrameParts::Begin() {
    s_marks.fill(-1);
    s_marks[Before] = FrameMeter::ThreadCpuMs();
    m_monotonic = MonotonicSeconds();
    m_faults = MinorFaults();
    m_objects = SceneObject::LiveCount();
}

void FrameParts::End() {
    m_marks = s_marks;
    m_stop = FrameMeter::ThreadCpuMs();
    m_faults = MinorFaults() - m_faults;
    m_objects = SceneObject::LiveCount() - m_objects;
}

std::string FrameParts::Describe() const {
    std::string text;
    char part[128];
    // A part whose mark is missing (no frame was stepped) counts with the one before it.
    for (int i = Before; i < Count;) {
        int next = i + 1;
        while (next < Count && m_marks[next] < 0) ++next;
        const double to = next < Count ? m_marks[next] : m_stop;
        std::snprintf(part, sizeof part, "%s%s %.2f", text.empty() ? "" : ", ", kNames[i], to - m_marks[i]);
        text += part;
        i = next;
    }
    std::snprintf(part, sizeof part, "; %ld page faults, %+d objects, began at %.6f s monotonic", m_faults, m_objects,
                  m_monotonic);
    return text + part;
}
