#pragma once
// Whether a name read from the data, a script or a save may stand as a file name inside the
// folder it is joined to. The game's names are CP932 bytes, read a character at a time.
#include <cstddef>
#include <string_view>

namespace platform {

// Where the name stands: as the whole file name, or joined to a prefix or an extension the game
// puts beside it ("Thm", "pic", "SSS", ".bmp"), which keeps an empty name, "." and ".." plain.
enum class NamePlace { Whole, Joined };

// Refused: a name over maxBytes (its field); "/" and "\" outside a double-byte character (a
// trail byte "\" is part of its character, a "/" after a lone lead byte still separates), which
// would name another folder; ":", a drive or an alternate stream; the control bytes 0x00-0x1F
// and 0x7F, which no name of the game holds, which end a name early (0) and which Windows
// refuses in names (0x01-0x1F); and as a whole name an empty one, "." and "..", which are no
// file.
bool IsBareFileName(std::string_view name, std::size_t maxBytes,
                    NamePlace place = NamePlace::Whole);

} // namespace platform
