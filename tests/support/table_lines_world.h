/*
 * Builds the rows of five tables as text in memory, so that a world can be loaded without the
 * game's files. Sources fills one list of lines per table, where each section opens with a # tag
 * and closes with #END. The wide rows are made column by column in small helpers and pass through
 * Join. Tables refer to one another by name: areas name an owner and installations, units a
 * weapon, a camp and an area. A renamed row must therefore be renamed wherever it is used.
 */
#pragma once
// A small world in table lines: two seas, a coastal land with a port, an island and an inland
// area; minor factions 0..2, three bloc factions and a neutral one.
#include "platform/cp932.h"
#include "world/slg_world.h"

#include <string>
#include <vector>

namespace fixture {

using platform::operator""_sj;

// Nothing is quoted, so a column that holds a comma would push the later ones along. An empty list
// gives an empty string.
inline std::string Join(const std::vector<std::string>& cols) {
    std::string s;
    for (std::size_t i = 0; i < cols.size(); ++i)
        s += (i ? "," : "") + cols[i];
    return s;
}

// A neighbour row: name, the entries in use (name only, link value 1), then the counts.
inline std::string Connect(const std::string& name, std::vector<std::string> conn, int island,
                           int seaNeighbours) {
    // The counts stand before the pairs: Land with {Inland, SeaA} gives Land,2,0,0,Inland,1,SeaA,1
    // and then -1,0 ten times.
    std::vector<std::string> row = {name, std::to_string(conn.size()), std::to_string(island),
                                    std::to_string(seaNeighbours)};
    // Always twelve pairs, so the row has 28 columns. With more than twelve neighbours the count
    // in the second column would exceed the entries written.
    for (std::size_t k = 0; k < 12; ++k) {
        row.push_back(k < conn.size() ? conn[k] : "-1");
        row.push_back(k < conn.size() ? "1" : "0");
    }
    return Join(row);
}

// After the name come twelve groups of four columns; a group in use ends in 6, any other in 0.
// Callers pass the neighbour count of the Connect row, such as 3 for SeaA.
inline std::string Arrows(const std::string& name, int used) {
    std::vector<std::string> row = {name};
    for (int k = 0; k < 12; ++k)
        row.insert(row.end(),
                   {"0", std::to_string(k * 10), std::to_string(k), k < used ? "6" : "0"});
    return Join(row);
}

inline TableSources Sources() {
    const std::string sea = "海"_sj, isle = "島"_sj, vacant = "空き地"_sj, none = "なし"_sj;
    TableSources s;
    // Links run both ways, and a distance is the number of links on the shortest path: SeaB to
    // Inland is 3, by SeaA and Land. Distance columns follow the order of the area rows, so a new
    // area or link changes several sections.
    s.Area = std::vector<std::string>{
        "#AREAINFO",
        "SeaA,Minor,10,10,1,1,-1,-1,0,0,0," + sea + ",-1,-1,-1,-1",
        "SeaB,Minor,30,10,3,1,-1,-1,20,0,0," + sea + ",-1,-1,-1,-1",
        "Land,Red,10,30,1,3,5,25,0,20,0,City:Town,Port,Field,-1," + vacant,
        "Isle,Blue,30,30,3,3,-1,-1,20,20,1," + isle + ",-1,-1,-1,-1",
        "Inland,Red,10,50,1,5,-1,-1,0,40,1,City,-1,-1,-1,-1",
        "#END",
        "#AREACONNECT",
        Connect("SeaA", {"SeaB", "Land", "Isle"}, 0, 1),
        Connect("SeaB", {"SeaA", "Isle"}, 0, 1),
        Connect("Land", {"Inland", "SeaA"}, 0, 0),
        Connect("Isle", {"SeaB", "SeaA"}, 2, 0),
        Connect("Inland", {"Land"}, 0, 0),
        "#END",
        "#AREADIST",
        "SeaA,0,1,1,1,2",
        "SeaB,1,0,2,1,3",
        "Land,1,2,0,2,1",
        "Isle,1,1,2,0,3",
        "Inland,2,3,1,3,0",
        "#END",
        "#LANDCONNECT",
        "Land,Inland,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1",
        "Inland,Land,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1",
        "#END",
        "#AREAARROW",
        Arrows("SeaA", 3),
        Arrows("SeaB", 2),
        Arrows("Land", 2),
        Arrows("Isle", 2),
        Arrows("Inland", 1),
        "#END",
    };
    // Row order matters, as factions are also reached by index: counted from 0, row 3 is Red. Only
    // Red and Blue have products.
    s.Camp = std::vector<std::string>{
        "#CAMPINFO",
        "Minor,100,100,0,50,100,1,1,1,000000,-1",
        "無所属"_sj + ",0,0,0,50,100,1,1,1,000000,-1",
        "Third,0,0,0,50,100,1,1,1,000000,-1",
        "Red,1000,800,50,30,110,3,3,2,0000FF,Land",
        "Blue,1000,800,50,30,110,3,3,2,FF0000,Isle",
        "Green,1000,800,50,30,110,3,3,2,00FF00,-1",
        "Neutral,500,300,0,60,150,3,2,1,808080,-1",
        "#END",
        "#CAMPNEGO",
        "Minor,0,0",
        "Third,1,0",
        "Red,1,1",
        "Blue,2,2",
        "Green,4,2",
        "Neutral,0,8",
        "#END",
        "#CAMPPRODUCT",
        "Red,Inf,Ship,-1",
        "Blue,Inf,Boat,Plane",
        "#END",
        "#CAMPRELATION",
        "Red,0,0,0,100,20,30,50",
        "#END",
    };
    // The name -1 has a row of its own, since area slots use it too. Field and Factory name the
    // vacant row in a later column.
    s.Inst = std::vector<std::string>{
        "#INSTINFO",
        vacant + ",0,0,0,0,0,0,0,0,0,0,1," + none + ",x,0,0,0,vacant",
        "-1,0,0,0,0,0,0,0,0,0,0,0," + none + ",x,0,0,0,empty",
        sea + ",0,0,0,0,0,0,0,0,0,0,0," + none + ",x,100,0,0,sea",
        isle + ",0,5,5,0,0,10,0,0,0,0,0," + none + ",x,200,0,0,isle",
        "City,0,40,20,0,0,30,0,0,0,0,0," + none + ",x,1000,0,0,city",
        "Port,0,10,5,0,2,20,3,0,300,200,3," + none + ",x,400,0,0,port",
        "Field,0,0,0,0,1,20,4,0,400,300,3," + vacant + ",x,400,0,0,field",
        "Factory,0,10,30,0,0,50,0,1,600,400,2," + vacant + ",x,600,7,0,factory",
        "#END",
    };
    // Domain and kind letters: 陸 兵 infantry, 海 駆 destroyer, 艇 駆 boat, 空 戦 fighter, 海 輸
    // transport ship.
    const auto arms = [](const std::string& name, const std::string& domain,
                         const std::string& kind, const std::string& dev,
                         const std::string& parent) {
        return Join({"1",  "Red",  domain, kind, name, name, name, dev, "100", "50", "2", "9",
                     "20", "10",   "2",    "5",  "3",  "0",  "10", "4", "3",   "0",  "",  "10",
                     "1",  parent, "-1",   "-1", "-1", "-1", "-1", "0", "1",   "1"});
    };
    s.Arms = std::vector<std::string>{
        "#ARMINFO",
        arms("Inf", "陸"_sj, "兵"_sj, "0", "-1"),
        arms("Ship", "海"_sj, "駆"_sj, "0", "-1"),
        arms("Boat", "艇"_sj, "駆"_sj, "0", "-1"),
        arms("Plane", "空"_sj, "戦"_sj, "0", "-1"),
        arms("Trans", "海"_sj, "輸"_sj, "0", "-1"),
        "#END",
    };
    // The name is made from the weapon, so the three units below are all called U-Inf and cannot
    // be told apart by it.
    const auto unit = [](const std::string& weapon, const std::string& count,
                         const std::string& fraction, const std::string& camp,
                         const std::string& area) {
        return Join({"0",   "-1",     "-1",          weapon, "0",  "-1", "-1", "-1",
                     "-1",  "-1",     "-1",          "-1",   "-1", "-1", "-1", "-1",
                     count, fraction, "U-" + weapon, camp,   area, "0",  "0",  "100"});
    };
    s.Butai = std::vector<std::string>{
        "#BUTAIINFO",
        unit("Inf", "-1", "-1", "Red", "Land"),
        unit("Inf", "4", "0.5", "Blue", "Isle"),
        unit("Inf", "-1", "-1", "無所属"_sj, "SeaA"),
        "#END",
    };
    return s;
}

} // namespace fixture
