#pragma once
// The script's message commands: dialogue entries typed out in the message window, with the
// speaker's standing picture, voice, paging and the backlog; short texts from the script itself;
// switching the dialogue list.
#include <cstdint>
#include <string>

class TAdvMode;

// The five TAB-separated fields of a dialogue line; Rest is everything after the fourth TAB.
struct SerifLineFields {
    int32_t Id = 0;
    std::string Picture, Voice, Extra, Rest;
};

// Head := the text before the first TAB, Text := the text after it (empty when there is none).
std::string SplitTab(std::string& Text);
SerifLineFields SplitSerifLine(const std::string& Line);
// The decimal number of Text; 0 when it is not one.
int32_t DecimalOrZero(const std::string& Text);

void RegisterMessageCommands(TAdvMode& Adv);
