/*
 * Runs Dear ImGui on top of the game and edits the console model in place. toggle() starts ImGui
 * on the first opening; after that process() feeds it events and draw() builds and renders one
 * frame. open_ becomes true only after start() succeeds, and the ImGui calls outside start() and
 * the destructor rely on that. draw() also has to run while the console is closed, because it
 * collects the log lines.
 */
#include "platform/render/debug_console_overlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/render/debug_console.h"
#include "platform/render/window.h"

namespace cv::render {

DebugConsoleOverlay::DebugConsoleOverlay(DebugConsole& console, Window& window)
    : console_(&console), window_(&window) {}

DebugConsoleOverlay::~DebugConsoleOverlay() {
    // Shutdown runs in the reverse order of start(). The OpenGL backend deletes its GL objects
    // here, so the window's context must still exist.
    if (!started_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugConsoleOverlay::start() {
    if (started_) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    ImGui::StyleColorsDark();
    // Each failure undoes just what was set up before it and leaves started_ false, so the next
    // toggle() can try again.
    if (!ImGui_ImplSDL2_InitForOpenGL(window_->sdl_window(), window_->gl_context())) {
        log::error("debug console: ImGui's SDL backend did not start; the console stays closed");
        ImGui::DestroyContext();
        return false;
    }
#ifdef CV_RENDER_GLES
    const char* glsl = "#version 300 es";
#else
    const char* glsl = "#version 330 core";
#endif
    if (!ImGui_ImplOpenGL3_Init(glsl)) {
        log::error("debug console: ImGui's OpenGL backend did not start; the console stays closed");
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    started_ = true;
    return true;
}

bool DebugConsoleOverlay::toggle() {
    if (open_) {
        open_ = false;
    } else if (!console_->enabled()) {
        log::info("debug console: not enabled on this device");
    } else {
        open_ = start();
    }
    return open_;
}

void DebugConsoleOverlay::process(const SDL_Event& event) {
    if (open_) ImGui_ImplSDL2_ProcessEvent(&event);
}

bool DebugConsoleOverlay::wants_pointer() const {
    // open_ is tested first because ImGui::GetIO() needs a context, and none is made before the
    // first opening.
    return open_ && ImGui::GetIO().WantCaptureMouse;
}
bool DebugConsoleOverlay::wants_keyboard() const {
    return open_ && ImGui::GetIO().WantCaptureKeyboard;
}

void DebugConsoleOverlay::take_log_lines() {
    // The first call after enabling only creates the capture; its lines are collected by later
    // calls.
    if (!capture_) {
        if (console_->enabled()) capture_.emplace();
        return;
    }
    if (capture_->lines().empty()) return;
    for (const log::Line& line : capture_->lines()) {
        lines_.push_back(line);
        if (lines_.size() > LOG_LINES) lines_.pop_front();
    }
    capture_->clear();
}

DrawStats DebugConsoleOverlay::draw(int width, int height) {
    take_log_lines();
    if (open_ && !console_->enabled()) open_ = false;
    if (!open_ || width <= 0 || height <= 0) return {};

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    ImGui::SetNextWindowPos(ImVec2(w * 0.03f, h * 0.03f), ImGuiCond_Once);
    ImGui::SetNextWindowSize(ImVec2(w * 0.94f, h * 0.6f), ImGuiCond_Once);
    bool keep_open = true;
    // Begin() returns false while the window is collapsed, but End() has to follow either way.
    if (ImGui::Begin("Debug console (F1)", &keep_open)) {
        if (ImGui::CollapsingHeader("Actions", ImGuiTreeNodeFlags_DefaultOpen)) {
            const auto& actions = console_->actions();
            if (actions.empty()) ImGui::TextDisabled("No actions registered.");
            for (std::size_t i = 0; i < actions.size(); ++i) {
                // The index keeps two actions with the same name apart, as ImGui otherwise derives
                // a button's identity from its label.
                ImGui::PushID(static_cast<int>(i));
                if (ImGui::Button(actions[i].name.c_str())) {
                    // Popped before the action runs, because break skips the PopID() below.
                    ImGui::PopID();
                    console_->run_action(i);
                    break;  // the list may have changed
                }
                ImGui::PopID();
            }
        }
        if (ImGui::CollapsingHeader("Variables", ImGuiTreeNodeFlags_DefaultOpen)) {
            if (console_->variables().empty()) ImGui::TextDisabled("No variables.");
            for (DebugConsole::Variable& v : console_->variables()) {
                // Edits the stored value directly, so code holding a reference from variable()
                // sees the change.
                ImGui::InputInt(v.name.c_str(), &v.value);
                ImGui::SameLine();
                ImGui::PushID(&v);
                if (ImGui::SmallButton("reset")) v.value = v.default_value;
                ImGui::PopID();
            }
        }
        if (ImGui::CollapsingHeader("Log", ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::BeginChild("log", ImVec2(0, 0), true);
            for (const log::Line& line : lines_) {
                const ImVec4 colour = line.level == log::Level::Error     ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f)
                                      : line.level == log::Level::Warning ? ImVec4(1.0f, 0.85f, 0.4f, 1.0f)
                                                                          : ImVec4(0.85f, 0.85f, 0.85f, 1.0f);
                ImGui::PushStyleColor(ImGuiCol_Text, colour);
                ImGui::TextUnformatted(line.text.c_str());
                ImGui::PopStyleColor();
            }
            // Follows new lines only when the view is already at the bottom, so a reader who
            // scrolled up stays put.
            if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
            ImGui::EndChild();
        }
    }
    ImGui::End();
    // Closing waits until here so that the frame begun above is still rendered.
    if (!keep_open) open_ = false;

    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    ImGui_ImplOpenGL3_RenderDrawData(data);
    DrawStats stats;
    for (int i = 0; i < data->CmdListsCount; ++i) stats.draw_calls += data->CmdLists[i]->CmdBuffer.Size;
    // ImGui draws indexed triangles, so 300 indices make 100.
    stats.triangles = data->TotalIdxCount / 3;
    return stats;
}

}  // namespace cv::render
