#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

//! One entry of a conversation script: a text page or a menu of options.
struct ConversationEntry
{
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kText = 0;
    static constexpr int32_t kMenu = 1;
    //! Body lines read at most; the rest of the entry is skipped.
    static constexpr int kMaxLines = 9;
    //! Characters of a script line kept; the rest of a longer line is dropped.
    static constexpr int kLineLength = 511;
    //! A menu option with this target is a heading: highlighted, not clickable.
    static constexpr int32_t kHeading = -2;

    int32_t type = kNone;
    //! Text page: seconds shown, the entry that follows and the optional voice file.
    int32_t seconds = 0;
    int32_t next = -1;
    std::string voice;
    //! Menu: the Previous button's target (-1 hides it).
    int32_t previous = -1;
    //! The display lines of a page or the labels of a menu's options.
    std::vector<std::string> lines;
    //! A menu's option targets, one per label.
    std::vector<int32_t> targets;
};

//! Finds the entry of the id in a script's text: the first header of the id whose type is
//! "text" or "menu" wins; a header of the id with another type is reported through warn
//! ("Warning: conversation id %d, unknown type: [%s]") and the search goes on. False when no
//! such header exists.
bool FindConversationEntry(const std::string& script, int32_t id, ConversationEntry* out,
                           const std::function<void(const std::string&)>& warn);
