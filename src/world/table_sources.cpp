/*
 * Fetches the five table files as lines from the text archive through one reused list; a failed
 * load becomes nullopt, which the table loader reports as a missing file.
 */
#include "world/table_sources.h"

#include "engine/archives.h"
#include "engine/stg_loaders.h"

namespace {
TableLines Fetch(TStgStringList& list, const char* name) {
    list.Clear();
    if (!list.LoadEntry(name)) return std::nullopt;
    return list.Strings;
}
} // namespace

TableSources LoadTableSources() {
    TStgStringList list;
    list.Archive = TextArchive;
    TableSources s;
    s.Area = Fetch(list, AreaDataFile);
    s.Camp = Fetch(list, CampDataFile);
    s.Inst = Fetch(list, InstDataFile);
    s.Arms = Fetch(list, ArmsDataFile);
    s.Butai = Fetch(list, ButaiDataFile);
    return s;
}
