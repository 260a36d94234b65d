#pragma once
// A tool window without a display: it answers the widgets from what the test queued for the
// next frame and records where the window was moved.
#include "platform/debug_ui.h"
#include "platform/window.h"

#include <algorithm>

#include <map>
#include <optional>
#include <set>

class FakeDebugUi : public platform::DebugUi {
  public:
    std::set<std::string> press;           // buttons and check boxes (by id) acted on
    std::map<std::string, int32_t> typed;  // number fields (by id) given a new value
    std::map<std::string, int32_t> chosen; // radio groups (by id) given an item
    bool freeClick = false;
    std::optional<platform::WindowPoint> movedTo;
    std::vector<std::string> buttons; // every button drawn, by id

    bool BeginFrame(bool) override { return true; }
    void EndFrame() override {
        press.clear();
        typed.clear();
        chosen.clear();
        freeClick = false;
    }
    void Label(const std::string&) override {}
    void SameLine(int32_t) override {}
    bool Button(const std::string&, const std::string& id) override {
        buttons.push_back(id);
        return press.count(id) != 0;
    }
    bool SpinEdit(const std::string& id, int32_t& value, int32_t min, int32_t max) override {
        const auto it = typed.find(id);
        if (it == typed.end()) return false;
        const int32_t v = std::max(min, std::min(max, it->second));
        if (v == value) return false;
        value = v;
        return true;
    }
    bool CheckBox(const std::string&, const std::string& id, bool& checked) override {
        if (press.count(id) == 0) return false;
        checked = !checked;
        return true;
    }
    bool RadioGroup(const std::string& id, const std::vector<std::string>&, int32_t,
                    int32_t& index) override {
        const auto it = chosen.find(id);
        if (it == chosen.end()) return false;
        index = it->second;
        return true;
    }
    void Grid(const std::string&, int32_t, int32_t, const std::vector<std::string>&) override {}
    void Memo(const std::string&, const std::deque<std::string>&, int32_t, int32_t, bool) override {
    }
    void TextEdit(const std::string&, std::string&) override {}
    bool BeginPages(const std::string&) override { return true; }
    bool Page(const std::string&, bool) override { return true; } // every page, every frame
    void EndPage() override {}
    void EndPages() override {}
    bool FreeAreaClicked() override { return freeClick; }
    bool PointerMoved() override { return false; }
    void MoveTo(int32_t left, int32_t top) override { movedTo = platform::WindowPoint{left, top}; }
};
