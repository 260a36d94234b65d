#pragma once
// Before every test each process-wide value goes back to how the program started, so that no
// test sees what an earlier one left. Each library's values are put back by its own file under
// process_values/, compiled into the test programs that link that library.
namespace support {

using ProcessReset = void (*)();

// Adds a library's reset; returns true so that a file can call it at static initialisation.
bool AddProcessReset(ProcessReset reset);
// Runs every reset added (they are independent of each other). The test programs' listener calls it
// before each test; a harness that starts several games in one test calls it before each.
void ResetProcessValues();

} // namespace support
