#pragma once
// Fetches the five world tables through the text loader (a loose "text\" file first, then
// "Text.nsr").
#include "world/table_loader.h"

TableSources LoadTableSources();
