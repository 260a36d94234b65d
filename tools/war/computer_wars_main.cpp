// Plays seeded wars of computer players on the sample world and prints one line for each: the
// seed, the turns played, how often areas changed hands, the factions that surrendered (with
// their turn) and how the war ended. Usage: computer_wars [turns [first seed [wars [game]]]];
// by default ten wars from seed 1 over the calendar's full length on the generated game.
#include "computer_war.h"

#include "engine/records.h"
#include "platform/cp932.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// The limit is compared with the war's turn number, so it caps the calendar turn reached and not
// the count of PlayTurn calls.
constexpr int32_t kCalendarTurns = 9999;

// Falls back to the bare index when the faction or its table row is absent, so a report line can
// still be printed.
std::string CampName(const TSLGWorld& w, int32_t c) {
    const TCamp* camp = w.CampAt(c);
    return camp && camp->Row ? platform::SjisToUtf8(camp->Row->Name.Str()) : std::to_string(c);
}

// Blocs are bits, not ordinals: 1, 2 and 4 have names, while a combined mask such as 3 prints as
// "bloc 3".
std::string BlocName(int32_t bloc) {
    switch (bloc) {
    case 1:
        return "Axis";
    case 2:
        return "Allies";
    case 4:
        return "Soviets";
    default:
        return "bloc " + std::to_string(bloc);
    }
}

// An area counts when its owner's Doumei mask shares a bit with `bloc`; sea areas and areas whose
// owner has no faction record are passed over.
int32_t LandHeldBy(const TSLGWorld& w, const std::vector<int32_t>& owners, int32_t bloc) {
    int32_t n = 0;
    for (std::size_t a = 0; a < owners.size(); ++a) {
        const TCamp* c = w.CampAt(owners[a]);
        const TArea* area = w.AreaAt(static_cast<int32_t>(a));
        if (c && c->Row && (c->Row->Doumei & bloc) && area && area->IsLand()) ++n;
    }
    return n;
}

void PlayWar(const char* game, uint32_t seed, int32_t turns) {
    ComputerWar war(game, seed);
    std::vector<int32_t> owners = AreaOwners(war.World());
    const std::vector<int32_t> start = owners;
    int32_t changes = 0, winner = 0;
    while (war.Turn() < turns && war.PlayTurn()) {
        const std::vector<int32_t> now = AreaOwners(war.World());
        // Compares with the previous turn, not the start: an area that goes from 5 to 7 and back
        // to 5 over two turns adds 2 here and nothing to `differ`.
        for (std::size_t a = 0; a < now.size(); ++a)
            changes += now[a] != owners[a];
        owners = now;
        // Tested after the count, so the winning turn's hand-overs are included.
        if ((winner = WinningBloc(war.World())) != 0) break;
    }
    int32_t differ = 0;
    for (std::size_t a = 0; a < owners.size(); ++a)
        differ += owners[a] != start[a];
    std::string defeated;
    // Surrenders and their turns come from global game state, not from `war`, so they must be read
    // before another war is built.
    for (int32_t c : SurrenderedFactions())
        defeated += (defeated.empty() ? "" : ", ") + CampName(war.World(), c) + " (" +
                    std::to_string(GameProgress.CapitalLostTurn(c)) + ")";
    std::string held;
    for (int32_t bloc : {1, 2, 4})
        held += BlocName(bloc) + " " + std::to_string(LandHeldBy(war.World(), owners, bloc)) + " ";
    // A bloc's victory takes precedence over the game's own end reason.
    std::string end = winner        ? BlocName(winner) + " win"
                      : war.Ended() ? "game over, reason " + std::to_string(war.EndReason())
                                    : "calendar's end";
    std::printf("seed %u | turns %d | battles %d | hand-overs %d, areas now held by another %d | "
                "surrendered: %s | land held: %s| %s\n",
                seed, war.Turn(), war.Battles(), changes, differ,
                defeated.empty() ? "none" : defeated.c_str(), held.c_str(), end.c_str());
    // Shows each result as its war finishes, even when the output goes to a pipe or file.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const int32_t turns = argc > 1 ? std::atoi(argv[1]) : kCalendarTurns;
    // Parsed wider than int so that seeds above 2147483647 survive the conversion.
    const uint32_t first = argc > 2 ? static_cast<uint32_t>(std::atoll(argv[2])) : 1;
    const int32_t wars = argc > 3 ? std::atoi(argv[3]) : 10;
    const char* game = argc > 4 ? argv[4] : GAME_DATA_DIR;
    try {
        for (int32_t k = 0; k < wars; ++k)
            PlayWar(game, first + static_cast<uint32_t>(k), turns);
    } catch (const std::runtime_error& refused) {
        // A refusal ends the whole run with status 1; lines of wars already played stay printed.
        std::fprintf(stderr, "computer_wars: %s\n", platform::SjisToUtf8(refused.what()).c_str());
        return 1;
    }
    return 0;
}
