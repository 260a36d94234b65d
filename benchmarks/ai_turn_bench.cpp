// What a whole computer turn costs: the economy and military steps of every computer faction,
// with their assessments and path searches, in a seeded war on the sample world, against one
// 60 Hz frame, in the processor time of the thread. Each figure is the median of five turns from
// the one named, so that one busy turn does not make it.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_registry.h"
#include "computer_war.h"

namespace {

constexpr double kFrameNs = 1e9 / 60.0;

void AiTurn() {
    ComputerWar war(GAME_DATA_DIR, 20261219);
    const int marks[] = {1, 50, 100, 200};
    double last = 0;
    std::vector<double> window;
    for (int turn = 1; turn <= 204 && war.PlayTurn(); ++turn) {
        const bool inWindow = std::any_of(std::begin(marks), std::end(marks),
                                          [&](int m) { return turn >= m && turn < m + 5; });
        if (!inWindow) continue;
        window.push_back(war.LastAiNanoseconds());
        if (window.size() < 5) continue;
        std::sort(window.begin(), window.end());
        last = window[2] / kFrameNs;
        std::printf("ai-turn at turn %d (%d units, %d battles so far): %.2f ms = %.2f frames\n",
                    turn - 4, war.World().ButaiList.Count(), war.Battles(), window[2] / 1e6, last);
        window.clear();
    }
    std::printf("ai-turn/frame = %.2f\n", last);
}

} // namespace

GAME_BENCH("ai-turn", 500, AiTurn);
