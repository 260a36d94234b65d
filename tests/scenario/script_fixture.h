#pragma once
// A script interpreter over a scratch game folder, with a few recording commands:
//   MARK x     records "MARK x" and finishes at once
//   HOLD n x   records "HOLD x" on each of n frames, then finishes
#include "engine/app_state.h"
#include "engine/debug_log.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "scenario/adventure_values.h"
#include "scenario/xcript.h"
#include "support/temp_game_folder.h"

#include <memory>
#include <string>
#include <vector>

class ScriptTest : public TempGameFolder {
  protected:
    void SetUp() override {
        TempGameFolder::SetUp();
        DebugMode = 1;
        x = std::make_unique<TXcript>();
        x->OnEnd = [this] {
            trace.push_back("<end>");
            *x->PC = 0;
        };
        x->RegisterOperation("MARK", [this](TXcriptOperation& op, const XcriptFields& f) {
            trace.push_back("MARK " + f[1]);
            op.Done();
        });
        x->RegisterOperation("HOLD", [this](TXcriptOperation& op, const XcriptFields& f) {
            trace.push_back("HOLD " + f[2]);
            if (++op.Phase >= std::stoi(f[1])) op.Done();
        });
    }
    void TearDown() override { TempGameFolder::TearDown(); }

    // Puts the lines in as a loaded script would be, and prepares them.
    void Script(const std::vector<std::string>& lines) {
        x->Lines->Clear();
        for (const auto& l : lines)
            x->Lines->Add(l);
        *x->PC = 0;
        x->PrepareHighSearch();
    }
    // Runs n frames; returns what the commands recorded, one string per frame ("" for a frame
    // in which no command recorded anything).
    std::vector<std::string> Frames(int n) {
        std::vector<std::string> frames;
        for (int i = 0; i < n; ++i) {
            trace.clear();
            x->RunFrame();
            std::string joined;
            for (const auto& t : trace)
                joined += (joined.empty() ? "" : "|") + t;
            frames.push_back(joined);
        }
        return frames;
    }
    // The MARK texts recorded over n frames, in order.
    std::string Marks(int n) {
        std::string all;
        for (const auto& f : Frames(n))
            if (!f.empty()) all += (all.empty() ? "" : ",") + f;
        return all;
    }
    const TXcriptStatement& At(int i) const { return x->Statements[static_cast<size_t>(i)]; }

    std::unique_ptr<TXcript> x;
    std::vector<std::string> trace;
};
