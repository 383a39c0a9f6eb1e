#include "engine/debug_gui/debug_gui.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <imgui/imgui.h>
#include <imgui/imgui_internal.h>
#include <imgui/imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(DebugGuiBehaviour, Component)

namespace {

constexpr const char* kTypefaceFile = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
constexpr float kFontSize = 16;

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 fragmentUv;
out vec4 fragmentColor;
void main() {
    fragmentUv = uv;
    fragmentColor = color;
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D atlas;
in vec2 fragmentUv;
in vec4 fragmentColor;
out vec4 result;
void main() {
    result = fragmentColor * texture(atlas, fragmentUv);
})";

List<Handle<DebugGuiBehaviour>> g_behaviours;

constexpr float kWindowGap = 8;

// What one frame of widgets keeps: the open windows, the side-by-side groups and the styles pushed, and the windows
// drawn so far.
struct Layout {
    int windows = 0;
    int nextId = 0;
    std::vector<bool> rowStarted;  // one for each open horizontal group
    std::vector<int> colours;      // how many colours each style pushed
    std::vector<float> fontScales;
    std::vector<std::string> titles;  // of the open windows
    List<DebugGui::Drawn> drawn = List<DebugGui::Drawn>::Empty();
    List<DebugGui::Drawn> buttons = List<DebugGui::Drawn>::Empty();
};

// A move of the mouse, or a press or release of one of its buttons, that the GUI took.
struct MouseEvent {
    ImVec2 at;
    int button = -1;  // -1 for a move
    bool down = false;
};

// Of a window with a title: where its tool wants it, or where it was dragged to, and where it was last put.
struct Placement {
    Vec2 wanted;
    Vec2 placed;
};

struct State {
    ImGuiContext* context = nullptr;
    GLuint program = 0, atlas = 0, vertices = 0, indices = 0;
    GLint screen = -1;
    Layout layout;
    List<DebugGui::Drawn> lastDrawn = List<DebugGui::Drawn>::Empty();
    List<DebugGui::Drawn> lastButtons = List<DebugGui::Drawn>::Empty();
    // What the mouse did since the last frame, handed over one press or release a frame: a click whose press and
    // release both come before the next frame would else be seen as no press at all.
    std::deque<MouseEvent> mouse;
    // The GUI took the press of this button, so its release is the GUI's too.
    std::array<bool, 3> held{};
    List<Rect> covered = List<Rect>::Empty();
    std::map<std::string, Placement, std::less<>> placements;
};

State* g_state = nullptr;

ImVec4 ToImGui(const Color& color) {
    return {color.r, color.g, color.b, color.a};
}

State& Gui() {
    if (g_state) return *g_state;
    g_state = new State;
    g_state->context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    if (std::filesystem::exists(kTypefaceFile)) {
        io.Fonts->AddFontFromFileTTF(kTypefaceFile, kFontSize, nullptr, io.Fonts->GetGlyphRangesJapanese());
        // The marks the tools put on their buttons, which the Japanese ranges leave out: daggers, arrows, triangles
        // and stars.
        static constexpr ImWchar kMarks[] = {0x2010, 0x2027, 0x2190, 0x21ff, 0x25a0, 0x25ff, 0x2600, 0x26ff, 0};
        ImFontConfig marks;
        marks.MergeMode = true;
        io.Fonts->AddFontFromFileTTF(kTypefaceFile, kFontSize, &marks, kMarks);
    } else {
        io.Fonts->AddFontDefault();
    }
    const std::array<std::pair<ImGuiKey_, SDL_Scancode>, 19> keys{{
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},
        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
        {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
        {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
        {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},
        {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
        {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},
        {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
        {ImGuiKey_A, SDL_SCANCODE_A},
        {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},
        {ImGuiKey_X, SDL_SCANCODE_X},
    }};
    for (const auto& [key, scancode] : keys) io.KeyMap[key] = scancode;
    return *g_state;
}

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void MakeDeviceObjects(State& state) {
    state.program = glCreateProgram();
    for (const GLuint shader :
         {Compile(GL_VERTEX_SHADER, kVertexShader), Compile(GL_FRAGMENT_SHADER, kFragmentShader)}) {
        glAttachShader(state.program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(state.program);
    state.screen = glGetUniformLocation(state.program, "screen");
    glGenBuffers(1, &state.vertices);
    glGenBuffers(1, &state.indices);

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &state.atlas);
    glBindTexture(GL_TEXTURE_2D, state.atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(state.atlas)));
}

List<Rect> Render(State& state, const ImDrawData& data, int width, int height) {
    List<Rect> covered = List<Rect>::Empty();
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(state.program);
    glUniform2f(state.screen, data.DisplaySize.x, data.DisplaySize.y);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, state.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.indices);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
    const Vec2 scale(width / std::max(data.DisplaySize.x, 1.0f), height / std::max(data.DisplaySize.y, 1.0f));
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, list.VtxBuffer.Size * sizeof(ImDrawVert), list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.IdxBuffer.Size * sizeof(ImDrawIdx), list.IdxBuffer.Data,
                     GL_STREAM_DRAW);
        // What a list draws lies within its vertices and its commands' clips.
        ImVec2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        ImVec2 high(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
        for (const ImDrawVert& vertex : list.VtxBuffer) {
            low = {std::min(low.x, vertex.pos.x), std::min(low.y, vertex.pos.y)};
            high = {std::max(high.x, vertex.pos.x), std::max(high.y, vertex.pos.y)};
        }
        ImVec2 clipLow = high, clipHigh = low;
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback) continue;
            const ImVec4& clip = command.ClipRect;
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            clipLow = {std::min(clipLow.x, clip.x), std::min(clipLow.y, clip.y)};
            clipHigh = {std::max(clipHigh.x, clip.z), std::max(clipHigh.y, clip.w)};
            glScissor(static_cast<int>(clip.x * scale.x), static_cast<int>(height - clip.w * scale.y),
                      static_cast<int>((clip.z - clip.x) * scale.x), static_cast<int>((clip.w - clip.y) * scale.y));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(command.GetTexID())));
            glDrawElements(GL_TRIANGLES, command.ElemCount,
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           at(command.IdxOffset * sizeof(ImDrawIdx)));
        }
        // A pixel more on each side for what smoothing spreads.
        const float left = std::max(low.x, clipLow.x) - 1, top = std::max(low.y, clipLow.y) - 1;
        const float right = std::min(high.x, clipHigh.x) + 1, bottom = std::min(high.y, clipHigh.y) + 1;
        if (right > left && bottom > top)
            covered.Add(
                {left * scale.x, height - bottom * scale.y, (right - left) * scale.x, (bottom - top) * scale.y});
    }
    glDisable(GL_SCISSOR_TEST);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return covered;
}

// Keeps the frame whole after a behaviour that left windows or styles open.
void CloseWhatIsOpen(Layout& layout) {
    while (!layout.rowStarted.empty()) DebugGui::EndHorizontal();
    while (!layout.colours.empty()) DebugGui::PopStyle();
    while (layout.windows > 0) DebugGui::End();
}

// Before each widget: side by side in a horizontal group, and an id of its own.
void Place() {
    Layout& layout = Gui().layout;
    if (!layout.rowStarted.empty()) {
        if (layout.rowStarted.back()) ImGui::SameLine();
        layout.rowStarted.back() = true;
    }
    ImGui::PushID(layout.nextId++);
}

std::string Zero(std::string_view text) {
    return std::string(text);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

// The place nearest to `wanted` where a window of `size` covers none drawn before it in this frame and stays on the
// screen: its own, or beside or below one of those. Where there is none it keeps its own.
Vec2 ClearSpot(Vec2 wanted, Vec2 size, const List<DebugGui::Drawn>& drawn, Vec2 display) {
    const auto fits = [&](Vec2 at) {
        const Rect box{at.x, at.y, size.x, size.y};
        if (at.x < 0 || at.y < 0 || box.Max().x > display.x || box.Max().y > display.y) return false;
        return std::ranges::none_of(drawn, [&](const DebugGui::Drawn& other) { return Overlap(box, other.pixels); });
    };
    if (size.x <= 0 || size.y <= 0 || fits(wanted)) return wanted;
    std::vector<Vec2> spots;
    for (const DebugGui::Drawn& other : drawn) {
        const Vec2 below{other.pixels.x, other.pixels.Max().y + kWindowGap};
        const Vec2 beside{other.pixels.Max().x + kWindowGap, other.pixels.y};
        spots.insert(spots.end(), {{wanted.x, below.y}, {beside.x, wanted.y}, below, beside});
    }
    std::ranges::stable_sort(spots, std::less<>(), [&](Vec2 spot) { return glm::dot(spot - wanted, spot - wanted); });
    for (const Vec2& spot : spots)
        if (fits(spot)) return spot;
    return wanted;
}

// A window with a title keeps clear of those drawn before it, from where its tool wants it or the player dragged it.
// It is measured in the frame it first appears, unseen, and follows its size of the frame before.
void PlaceTitled(const std::string& name, Vec2 wanted) {
    State& state = Gui();
    Placement& placement = state.placements.try_emplace(name, Placement{wanted, wanted}).first->second;
    ImGuiWindow* window = ImGui::FindWindowByName(name.c_str());
    if (!window) {
        ImGui::SetNextWindowPos({wanted.x, wanted.y}, ImGuiCond_Once);
        return;
    }
    const Vec2 now{window->Pos.x, window->Pos.y};
    if (now != placement.placed) placement.wanted = now;
    const ImGuiWindow* moving = ImGui::GetCurrentContext()->MovingWindow;
    if (moving && moving->RootWindow == window) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const Vec2 spot = glm::floor(ClearSpot(placement.wanted, {window->SizeFull.x, window->SizeFull.y},
                                           state.layout.drawn, {display.x, display.y}));
    placement.placed = spot;
    ImGui::SetNextWindowPos({spot.x, spot.y}, ImGuiCond_Always);
}

// The press of a button at this point is the GUI's: it lies on a window of the last frame, or a list is open, which
// closes on a press elsewhere. The point decides rather than what the GUI last hovered, since a press may come in the
// same frame as the move that brought the mouse there.
bool TakesPress(const State& state, ImVec2 at) {
    if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0) return true;
    return std::ranges::any_of(state.lastDrawn,
                               [&](const DebugGui::Drawn& window) { return window.pixels.Contains({at.x, at.y}); });
}

// Hands the mouse's events over to the frame that begins: the moves, up to and with one press or release.
void HandOverMouse(State& state, ImGuiIO& io) {
    while (!state.mouse.empty()) {
        const MouseEvent event = state.mouse.front();
        state.mouse.pop_front();
        io.MousePos = event.at;
        if (event.button < 0) continue;
        io.MouseDown[event.button] = event.down;
        return;
    }
}

void Queue(State& state, MouseEvent event) {
    // Of moves in a row only the last counts.
    if (event.button < 0 && !state.mouse.empty() && state.mouse.back().button < 0)
        state.mouse.back() = event;
    else
        state.mouse.push_back(event);
}

// Where the button just made stands, for the tests that press it.
void NoteButton(std::string_view text) {
    const ImVec2 at = ImGui::GetItemRectMin(), size = ImGui::GetItemRectSize();
    Gui().layout.buttons.Add({std::string(text), {at.x, at.y, size.x, size.y}});
}

// Before its end: where the current window stands, for those that come after it.
void NoteWindow(std::string title) {
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    Gui().layout.drawn.Add({std::move(title), {at.x, at.y, size.x, size.y}});
}

}  // namespace

void DebugGuiBehaviour::OnEnable() {
    g_behaviours.Add(this);
}

void DebugGuiBehaviour::OnDisable() {
    g_behaviours.Remove(this);
}

void DebugGui::Begin(std::string_view title, const Rect& pixels) {
    Layout& layout = Gui().layout;
    const std::string name = title.empty() ? fmt::format("##area{}", layout.nextId++) : Zero(title);
    if (title.empty())
        ImGui::SetNextWindowPos({pixels.x, pixels.y}, ImGuiCond_Always);
    else
        PlaceTitled(name, pixels.Min());
    if (pixels.width > 0 && pixels.height > 0)
        ImGui::SetNextWindowSize({pixels.width, pixels.height}, title.empty() ? ImGuiCond_Always : ImGuiCond_Once);
    else if (pixels.width > 0)
        ImGui::SetNextWindowSizeConstraints({pixels.width, 0}, {pixels.width, FLT_MAX});
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
    if (title.empty()) flags |= ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize;
    if (pixels.width <= 0 || pixels.height <= 0) flags |= ImGuiWindowFlags_AlwaysAutoResize;
    ImGui::Begin(name.c_str(), nullptr, flags);
    ++layout.windows;
    layout.titles.push_back(Zero(title));
}

void DebugGui::End() {
    Layout& layout = Gui().layout;
    if (layout.windows == 0) return;
    NoteWindow(std::move(layout.titles.back()));
    layout.titles.pop_back();
    ImGui::End();
    --layout.windows;
}

void DebugGui::BeginHorizontal() {
    Place();
    ImGui::PopID();
    ImGui::BeginGroup();
    Gui().layout.rowStarted.push_back(false);
}

void DebugGui::EndHorizontal() {
    Layout& layout = Gui().layout;
    if (layout.rowStarted.empty()) return;
    layout.rowStarted.pop_back();
    ImGui::EndGroup();
}

bool DebugGui::Button(std::string_view text, Vec2 size) {
    Place();
    const bool pressed = ImGui::Button(Zero(text).c_str(), {size.x, size.y});
    NoteButton(text);
    ImGui::PopID();
    return pressed;
}

bool DebugGui::Button(const Rect& pixels, std::string_view text) {
    Layout& layout = Gui().layout;
    ImGui::SetNextWindowPos({pixels.x, pixels.y});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, {1, 1});
    const std::string name = fmt::format("##button{}", layout.nextId++);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_AlwaysAutoResize);
    const bool pressed = ImGui::Button(Zero(text).c_str(), {pixels.width, pixels.height});
    NoteButton(text);
    NoteWindow({});
    ImGui::End();
    ImGui::PopStyleVar(3);
    return pressed;
}

void DebugGui::Label(std::string_view text) {
    Place();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopID();
}

bool DebugGui::TextField(std::string_view id, std::string& text, float width) {
    Place();
    if (width > 0) ImGui::SetNextItemWidth(width);
    const bool changed = ImGui::InputText(fmt::format("##{}", id).c_str(), &text);
    ImGui::PopID();
    return changed;
}

bool DebugGui::DropDown(std::string_view id, const List<std::string>& entries, int& chosen, float width) {
    Place();
    if (width > 0) ImGui::SetNextItemWidth(width);
    const std::string shown = chosen >= 0 && chosen < entries.Count() ? entries[chosen] : "";
    bool changed = false;
    if (ImGui::BeginCombo(fmt::format("##{}", id).c_str(), shown.c_str())) {
        for (int i = 0; i < entries.Count(); ++i) {
            if (ImGui::Selectable(entries[i].c_str(), i == chosen) && i != chosen) {
                chosen = i;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    return changed;
}

void DebugGui::PushStyle(const Style& style) {
    Layout& layout = Gui().layout;
    int colours = 1;
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(style.text));
    if (style.background.a > 0) {
        for (const ImGuiCol part : {ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_FrameBg}) {
            ImGui::PushStyleColor(part, ToImGui(style.background));
            ++colours;
        }
    }
    layout.colours.push_back(colours);
    layout.fontScales.push_back(ImGui::GetCurrentContext() && layout.windows > 0 ? ImGui::GetFont()->Scale : 1);
    if (style.fontSize > 0 && layout.windows > 0) ImGui::SetWindowFontScale(style.fontSize / kFontSize);
}

void DebugGui::PopStyle() {
    Layout& layout = Gui().layout;
    if (layout.colours.empty()) return;
    ImGui::PopStyleColor(layout.colours.back());
    layout.colours.pop_back();
    if (layout.windows > 0) ImGui::SetWindowFontScale(layout.fontScales.back());
    layout.fontScales.pop_back();
}

bool DebugGui::IsActive() {
    return !g_behaviours.empty();
}

List<DebugGui::Drawn> DebugGui::LastWindows() {
    return g_state ? g_state->lastDrawn : List<Drawn>::Empty();
}

List<DebugGui::Drawn> DebugGui::LastButtons() {
    return g_state ? g_state->lastButtons : List<Drawn>::Empty();
}

List<Rect> DebugGui::LastCovered() {
    return g_state ? g_state->covered : List<Rect>::Empty();
}

bool DebugGui::TakeEvent(const SDL_Event& event) {
    if (!g_state) return false;
    State& state = *g_state;
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
            Queue(state, {{float(event.motion.x), float(event.motion.y)}});
            return io.WantCaptureMouse || std::ranges::any_of(state.held, std::identity());
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button > 3) return false;
            const ImVec2 at{float(event.button.x), float(event.button.y)};
            const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                               : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                         : 2;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A press that the GUI did not take is the game's, and so is its release.
            if (down ? !TakesPress(state, at) : !state.held[button]) return false;
            state.held[button] = down;
            Queue(state, {at, button, down});
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (!io.WantCaptureMouse) return false;
            io.MouseWheel += event.wheel.preciseY;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!io.WantCaptureKeyboard) return false;
            const SDL_Scancode code = event.key.keysym.scancode;
            if (code >= 0 && code < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[code] = event.type == SDL_KEYDOWN;
            const SDL_Keymod modifiers = SDL_GetModState();
            io.KeyCtrl = modifiers & KMOD_CTRL;
            io.KeyShift = modifiers & KMOD_SHIFT;
            io.KeyAlt = modifiers & KMOD_ALT;
            return true;
        }
        case SDL_TEXTINPUT:
            if (!io.WantTextInput) return false;
            io.AddInputCharactersUTF8(event.text.text);
            return true;
        default: return false;
    }
}

void DebugGui::Draw(int width, int height, float seconds) {
    if (g_behaviours.empty() && !g_state) return;
    State& state = Gui();
    if (!state.program) MakeDeviceObjects(state);
    ImGuiIO& io = ImGui::GetIO();
    // The mouse counts in window points, which the drawable may have more pixels than.
    int windowWidth = width, windowHeight = height;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    if (windowWidth < 2 || windowHeight < 2) windowWidth = width, windowHeight = height;
    io.DisplaySize = {float(windowWidth), float(windowHeight)};
    io.DeltaTime = std::max(seconds, 1e-3f);
    HandOverMouse(state, io);
    ImGui::NewFrame();
    state.layout = {};
    const List<Handle<DebugGuiBehaviour>> behaviours = g_behaviours;
    for (const Handle<DebugGuiBehaviour>& behaviour : behaviours) {
        if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
        Log::Guard("OnGui", [&] { behaviour->OnGui(); });
        CloseWhatIsOpen(state.layout);
    }
    state.lastDrawn = std::move(state.layout.drawn);
    state.lastButtons = std::move(state.layout.buttons);
    ImGui::Render();
    state.covered = Render(state, *ImGui::GetDrawData(), width, height);
}
