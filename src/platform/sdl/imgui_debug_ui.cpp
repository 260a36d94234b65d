// The tool window over SDL and Dear ImGui. ImGui's draw lists are drawn with SDL's own renderer
// (triangles through SDL_RenderGeometryRaw), so no OpenGL context is needed.
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/font.h"
#include "platform/log.h"
#include "platform/sdl/debug_ui_window.h"
#include "platform/sdl/event_route.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {

// A tool window redraws for texts that change every frame (the frame rate) at most this often.
constexpr uint32_t kContentRedrawMs = 100;
// Frames drawn after an input event, so that ImGui sees the press, the release and the result.
constexpr int kFramesAfterInput = 3;

// Text reaches this class as Shift_JIS, while ImGui and SDL take UTF-8. Captions, labels and cells
// pass through here; ids go to ImGui unconverted.
std::string Utf8(const std::string& sjis) {
    return SjisToUtf8(sjis);
}

// ImGui shows only what stands before "##" but hashes the whole string. Two widgets with the same
// caption therefore stay apart if their ids differ, and a changed caption makes a new widget in
// ImGui's eyes.
std::string Widget(const std::string& sjisCaption, const std::string& id) {
    return Utf8(sjisCaption) + "##" + id;
}

// SDL keeps the window id in a different member for each event type. Zero stands for events tied
// to no window; SDL's ids start at 1, so Claim cannot take such an event for its own.
uint32_t EventWindowId(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return e.key.windowID;
    case SDL_TEXTEDITING:
        return e.edit.windowID;
    case SDL_TEXTINPUT:
        return e.text.windowID;
    case SDL_MOUSEMOTION:
        return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.windowID;
    case SDL_MOUSEWHEEL:
        return e.wheel.windowID;
    default:
        return 0;
    }
}

// Open builds everything and registers Claim, which feeds ImGui between frames. A drawn frame is
// BeginFrame returning true, then the widget calls, then EndFrame. After a false BeginFrame
// neither the widgets nor EndFrame may be called, since no ImGui frame is open.
class ImGuiDebugUi : public DebugUi {
  public:
    ImGuiDebugUi() = default;
    ~ImGuiDebugUi() override;
    // Throws std::runtime_error when the window system refuses; the destructor cleans up.
    void Open(const std::string& caption, int32_t left, int32_t top, int32_t width, int32_t height);

    bool BeginFrame(bool contentChanged) override;
    void EndFrame() override;
    void Label(const std::string& text) override;
    // An offset of 0 places the next widget right after the previous one; other values count from
    // the window's left edge.
    void SameLine(int32_t atX) override { ImGui::SameLine(static_cast<float>(atX)); }
    bool Button(const std::string& caption, const std::string& id) override;
    bool SpinEdit(const std::string& id, int32_t& value, int32_t min, int32_t max) override;
    bool CheckBox(const std::string& caption, const std::string& id, bool& checked) override;
    bool RadioGroup(const std::string& id, const std::vector<std::string>& items, int32_t columns,
                    int32_t& index) override;
    void Grid(const std::string& id, int32_t columns, int32_t rows,
              const std::vector<std::string>& cells) override;
    void Memo(const std::string& id, const std::deque<std::string>& lines, int32_t width,
              int32_t height, bool scrollToEnd) override;
    void TextEdit(const std::string& id, std::string& text) override;
    bool BeginPages(const std::string& id) override;
    bool Page(const std::string& caption, bool shownFirst) override;
    // To be called only after Page returned true, as ImGui requires for its tab items.
    void EndPage() override { ImGui::EndTabItem(); }
    void EndPages() override { ImGui::EndTabBar(); }
    bool FreeAreaClicked() override;
    bool PointerMoved() override;
    void MoveTo(int32_t left, int32_t top) override;

  private:
    bool Claim(const SDL_Event& e);
    void LoadFont();
    void RenderDrawData(ImDrawData* data);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* fontTexture_ = nullptr;
    ImGuiContext* context_ = nullptr;
    // This flag, the null pointers and backendReady_ tell the destructor how far Open came, so
    // that only finished steps are undone.
    bool sdlStarted_ = false;
    bool backendReady_ = false;
    uint32_t windowId_ = 0;
    int claim_ = 0;
    // Starts above zero, so that a new window is drawn without waiting for input.
    int framesToDraw_ = kFramesAfterInput;
    // Remembers a change that came too soon after the last draw, until BeginFrame may show it.
    bool contentPending_ = false;
    uint32_t lastDraw_ = 0;
    bool firstFrameDone_ = false;
    // The last pointer position over the window: the backend's global pointer query can lag
    // behind synthetic pointer moves, and tabs switch on the press.
    int32_t lastMouseX_ = -1, lastMouseY_ = -1;
};

// Each step may throw and leaves its results in the members, so a half-opened object is released
// by its destructor. The window stays hidden until everything is ready.
void ImGuiDebugUi::Open(const std::string& caption, int32_t left, int32_t top, int32_t width,
                        int32_t height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    sdlStarted_ = true;
    window_ = SDL_CreateWindow(Utf8(caption).c_str(), left, top, width, height, SDL_WINDOW_HIDDEN);
    if (!window_) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    windowId_ = SDL_GetWindowID(window_);
    // The size asked for is the outer size: the client area is what the border leaves.
    int bTop = 0, bLeft = 0, bBottom = 0, bRight = 0;
    // With a width of 300 and side borders of 4 each, the client area becomes 292 wide. It is held
    // to at least 1 pixel, and keeps the full size when the borders are unknown.
    if (SDL_GetWindowBordersSize(window_, &bTop, &bLeft, &bBottom, &bRight) == 0) {
        SDL_SetWindowSize(window_, std::max(1, width - bLeft - bRight),
                          std::max(1, height - bTop - bBottom));
    }
    // The position given at creation did not allow for the border; this puts the outer corner at
    // (left, top).
    MoveTo(left, top);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());

    IMGUI_CHECKVERSION();
    // ImGui works on one current context. Another one may be in use, so it is put back once this
    // window's is set up.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini in the game folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsClassic();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(4, 4);
    style.FramePadding = ImVec2(3, 1);
    style.ItemSpacing = ImVec2(3, 3);
    style.WindowRounding = 0;
    // The result is tested only after the previous context is current again, so that a refusal
    // does not leave this one selected.
    backendReady_ = ImGui_ImplSDL2_InitForSDLRenderer(window_);
    LoadFont();
    ImGui::SetCurrentContext(previous ? previous : context_);
    if (!backendReady_) throw std::runtime_error("the SDL backend of the interface refused");

    // Registered after the last step that throws, so Claim finds the window and the context
    // complete. The handler holds this object's address, so the claim must be removed before the
    // object goes.
    claim_ = AddSdlEventClaim([this](const SDL_Event& e) { return Claim(e); });
    SDL_ShowWindow(window_);
}

// Releases in the reverse order of Open: first the claim, so that no event reaches a dying
// context, then ImGui, then texture, renderer and window, each before what it was made from.
ImGuiDebugUi::~ImGuiDebugUi() {
    if (claim_) RemoveSdlEventClaim(claim_);
    if (context_) {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(context_);
        if (backendReady_) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context_);
        // If this context was the current one it no longer exists, and must not be selected again.
        if (previous != context_) ImGui::SetCurrentContext(previous);
    }
    if (fontTexture_) SDL_DestroyTexture(fontTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Needs this window's context to be current and the renderer to exist. All glyphs are drawn into
// one atlas texture, whose pointer serves as ImGui's texture id; RenderDrawData casts it back.
void ImGuiDebugUi::LoadFont() {
    ImGuiIO& io = ImGui::GetIO();
    const std::string file = FontFileFor(FontDesc{});
    // An empty path skips the load altogether; either failure falls back to the built-in font,
    // which has no Japanese glyphs.
    if (file.empty() || !io.Fonts->AddFontFromFileTTF(file.c_str(), 12.0f, nullptr,
                                                      io.Fonts->GetGlyphRangesJapanese())) {
        Log("Debug window: no Japanese face, the built-in font is used");
        io.Fonts->AddFontDefault();
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    fontTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!fontTexture_) throw std::runtime_error(std::string("SDL texture: ") + SDL_GetError());
    // Rows are packed at four bytes a pixel. The pixel memory belongs to the atlas and is not
    // freed here.
    SDL_UpdateTexture(fontTexture_, nullptr, pixels, w * 4);
    // The glyph shapes are in the alpha channel; without blending each letter would be a solid
    // block.
    SDL_SetTextureBlendMode(fontTexture_, SDL_BLENDMODE_BLEND);
    io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture_));
}

// Returning true claims the event for this window. Focus changes and minimizing are passed to
// ImGui too, but left unclaimed so that others also see them.
bool ImGuiDebugUi::Claim(const SDL_Event& e) {
    if (EventWindowId(e) != windowId_) return false;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&e);
    ImGui::SetCurrentContext(previous);
    // Each event starts the count anew, so drawing goes on during steady input and stops three
    // frames after it ends.
    framesToDraw_ = kFramesAfterInput;
    if (e.type == SDL_MOUSEMOTION) lastMouseX_ = e.motion.x, lastMouseY_ = e.motion.y;
    if (e.type != SDL_WINDOWEVENT) return true;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        return false; // the application's activation counts every one of its windows
    case SDL_WINDOWEVENT_CLOSE:
        SDL_HideWindow(window_); // closing a tool window only hides it
        return true;
    case SDL_WINDOWEVENT_LEAVE:
        // Minus one stops BeginFrame from overriding the backend's position once the pointer has
        // left.
        lastMouseX_ = lastMouseY_ = -1;
        return true;
    default:
        return true;
    }
}

// Decides whether a frame is worth drawing: not while hidden, otherwise after input, or when
// changed content is due. On true, this window's context is left current for the widget calls that
// follow.
bool ImGuiDebugUi::BeginFrame(bool contentChanged) {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) return false;
    contentPending_ = contentChanged || contentPending_;
    const uint32_t now = GetTickCount();
    // With the last draw at 1000, a change at 1060 waits and is drawn from 1100 on. The unsigned
    // difference stays right when the tick counter wraps round to zero.
    const bool contentDue = contentPending_ && now - lastDraw_ >= kContentRedrawMs;
    if (framesToDraw_ <= 0 && !contentDue) return false;
    if (framesToDraw_ > 0) --framesToDraw_;
    contentPending_ = false;
    lastDraw_ = now;

    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Must come after the backend's new frame, which may set its own position, and before
    // ImGui::NewFrame, which derives hovering and MouseDelta from it.
    if (lastMouseX_ >= 0 && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_FOCUS))
        io.MousePos = ImVec2(static_cast<float>(lastMouseX_), static_cast<float>(lastMouseY_));
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // One bare ImGui window fills the whole SDL window and holds all the widgets. EndFrame closes
    // it and takes back the item width pushed below.
    ImGui::Begin("##tool", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::PushItemWidth(84);
    return true;
}

void ImGuiDebugUi::EndFrame() {
    ImGui::PopItemWidth();
    ImGui::End();
    ImGui::Render();
    SDL_SetRenderDrawColor(renderer_, 212, 208, 200, 255);
    // After a present the back buffer's content is not to be relied on, so the whole picture is
    // drawn anew.
    SDL_RenderClear(renderer_);
    RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(renderer_);
    firstFrameDone_ = true;
}

// Each draw command becomes one SDL call with its own clip rectangle and texture. The order of
// lists and commands must be kept, as later ones paint over earlier ones.
void ImGuiDebugUi::RenderDrawData(ImDrawData* data) {
    const ImVec2 origin = data->DisplayPos;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value and not a function, so it must
                // not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(list, &cmd);
                continue;
            }
            // ImGui gives two corners, SDL wants a corner and a size: with the origin at 0, (10,
            // 20, 110, 50) becomes x 10, y 20, width 100, height 30.
            const SDL_Rect clip{static_cast<int>(cmd.ClipRect.x - origin.x),
                                static_cast<int>(cmd.ClipRect.y - origin.y),
                                static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x),
                                static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
            // The command's indices count from VtxOffset, so the vertex pointer and the vertex
            // count both start there: 1000 vertices with an offset of 200 leave 800.
            const ImDrawVert* first = vertices + cmd.VtxOffset;
            const int stride = static_cast<int>(sizeof(ImDrawVert));
            // Position, colour and texture coordinates lie interleaved in ImDrawVert, hence three
            // pointers into the same array with one stride.
            SDL_RenderGeometryRaw(
                renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()),
                reinterpret_cast<const float*>(&first->pos), stride,
                reinterpret_cast<const SDL_Color*>(&first->col), stride,
                reinterpret_cast<const float*>(&first->uv), stride,
                static_cast<int>(list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset)),
                indices + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void ImGuiDebugUi::Label(const std::string& text) {
    // Unformatted, so a percent sign in the text is shown as it is.
    ImGui::TextUnformatted(Utf8(text).c_str());
}

bool ImGuiDebugUi::Button(const std::string& caption, const std::string& id) {
    return ImGui::Button(Widget(caption, id).c_str());
}

// Edits a copy and clamps it before comparing: at a maximum of 10, a step to 11 comes back to 10
// and reports no change. A value that arrives out of range is corrected and reported as changed.
// min must not exceed max.
bool ImGuiDebugUi::SpinEdit(const std::string& id, int32_t& value, int32_t min, int32_t max) {
    int v = value;
    ImGui::InputInt(("##" + id).c_str(), &v);
    v = std::clamp(v, min, max);
    if (v == value) return false;
    value = v;
    return true;
}

bool ImGuiDebugUi::CheckBox(const std::string& caption, const std::string& id, bool& checked) {
    return ImGui::Checkbox(Widget(caption, id).c_str(), &checked);
}

// Returns true on a click, even on the item already chosen. An index outside the list shows no
// item as chosen. The pushed id keeps the numbered buttons of different groups apart.
bool ImGuiDebugUi::RadioGroup(const std::string& id, const std::vector<std::string>& items,
                              int32_t columns, int32_t& index) {
    bool clicked = false;
    ImGui::PushID(id.c_str());
    for (size_t i = 0; i < items.size(); ++i) {
        // With 3 columns, items 0 and 3 start a row and the others join it; with columns at 0 or
        // below each item has its own row.
        if (columns > 0 && i % static_cast<size_t>(columns) != 0) ImGui::SameLine();
        if (ImGui::RadioButton((Utf8(items[i]) + "##" + std::to_string(i)).c_str(),
                               index == static_cast<int32_t>(i))) {
            index = static_cast<int32_t>(i);
            clicked = true;
        }
    }
    ImGui::PopID();
    return clicked;
}

void ImGuiDebugUi::Grid(const std::string& id, int32_t columns, int32_t rows,
                        const std::vector<std::string>& cells) {
    // ImGui needs at least one column, and EndTable may follow only a BeginTable that returned
    // true.
    if (columns <= 0 ||
        !ImGui::BeginTable(("##" + id).c_str(), columns,
                           ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit))
        return;
    for (int32_t r = 0; r < rows; ++r) {
        ImGui::TableNextRow();
        for (int32_t c = 0; c < columns; ++c) {
            ImGui::TableSetColumnIndex(c);
            // Cells are stored row by row: with 3 columns, row 1 and column 2 give cell 5. Cells
            // beyond the end of the list stay blank.
            const size_t i = static_cast<size_t>(r) * static_cast<size_t>(columns) + c;
            if (i < cells.size()) ImGui::TextUnformatted(Utf8(cells[i]).c_str());
        }
    }
    ImGui::EndTable();
}

void ImGuiDebugUi::Memo(const std::string& id, const std::deque<std::string>& lines, int32_t width,
                        int32_t height, bool scrollToEnd) {
    ImGui::BeginChild(
        ("##" + id).c_str(), ImVec2(static_cast<float>(width), static_cast<float>(height)), true,
        ImGuiWindowFlags_AlwaysVerticalScrollbar | ImGuiWindowFlags_HorizontalScrollbar);
    // Only the rows in view are converted and drawn.
    ImGuiListClipper clipper;
    // The clipper takes all rows to be as tall as the first, so each entry should be a single line
    // of text.
    clipper.Begin(static_cast<int>(lines.size()));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
            ImGui::TextUnformatted(Utf8(lines[static_cast<size_t>(i)]).c_str());
    // The clipper has moved the cursor past the last row, so this brings the end of the list to
    // the bottom edge.
    if (scrollToEnd) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

void ImGuiDebugUi::TextEdit(const std::string& id, std::string& text) {
    std::string utf8 = Utf8(text);
    // Written back only after an edit, so untouched text is not altered by the trip through UTF-8.
    if (ImGui::InputText(("##" + id).c_str(), &utf8)) text = Utf8ToSjis(utf8);
}

bool ImGuiDebugUi::BeginPages(const std::string& id) {
    return ImGui::BeginTabBar(("##" + id).c_str());
}

// Selects the page only until the first frame is finished; after that, forcing it would undo the
// user's own choice of tab.
bool ImGuiDebugUi::Page(const std::string& caption, bool shownFirst) {
    const ImGuiTabItemFlags flags =
        shownFirst && !firstFrameDone_ ? ImGuiTabItemFlags_SetSelected : 0;
    return ImGui::BeginTabItem(Utf8(caption).c_str(), nullptr, flags);
}

bool ImGuiDebugUi::FreeAreaClicked() {
    // True only in the frame of the left press, and not over a widget or a child window such as a
    // Memo.
    return ImGui::IsWindowHovered() && ImGui::IsMouseClicked(0) && !ImGui::IsAnyItemHovered();
}

bool ImGuiDebugUi::PointerMoved() {
    const ImVec2 d = ImGui::GetIO().MouseDelta;
    // The flag makes child windows count as well, so moving over a Memo is noticed.
    return ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) && (d.x != 0 || d.y != 0);
}

// Takes the outer corner, while SDL places the client area: with a left border of 4 and a top
// border of 23, (100, 100) becomes (104, 123). Unknown borders count as zero.
void ImGuiDebugUi::MoveTo(int32_t left, int32_t top) {
    int bTop = 0, bLeft = 0;
    if (SDL_GetWindowBordersSize(window_, &bTop, &bLeft, nullptr, nullptr) != 0) bTop = bLeft = 0;
    SDL_SetWindowPosition(window_, left + bLeft, top + bTop);
}

} // namespace

// Failure to open is logged and gives null, so callers must be ready to go on without the window.
// The half-built object is destroyed on return.
std::unique_ptr<DebugUi> OpenDebugUiWindow(const std::string& caption, int32_t left, int32_t top,
                                           int32_t width, int32_t height) {
    auto ui = std::make_unique<ImGuiDebugUi>();
    try {
        ui->Open(caption, left, top, width, height);
        return ui;
    } catch (const std::exception& e) {
        Log(std::string("Debug window: ") + e.what());
        return nullptr;
    }
}

void ShowArrowCursor() {
    // Made on the first call and kept for later ones. If that failed, the pointer stays null and
    // the cursor is left alone.
    static SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (arrow) SDL_SetCursor(arrow);
}

} // namespace platform
