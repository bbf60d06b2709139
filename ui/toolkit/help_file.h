#pragma once
// Our help file: plain UTF-8 text, one topic per context number.
//
//   ; a comment line
//   #context 44 Description
//   The name of the program you are installing, as the report shows it.
//
// A topic begins with a line "#context NUMBER TITLE" and runs to the next one.
// In its text, lines next to each other form one paragraph; an empty line
// separates paragraphs; a line that begins with "- " is an item of a list and
// starts a line of its own. Lines that begin with ";" are comments.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace toolkit {

struct HelpTopic {
    std::string title;
    // Paragraphs and list items separated by "\n"; an empty line between paragraphs.
    std::string text;
};

using HelpTopics = std::map<unsigned long, HelpTopic>;

// A help file whose text breaks the rules above; the message names the line.
class HelpFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the text of a help file. Raises HelpFormatError.
HelpTopics ParseHelpText(std::string_view text);

// Reads and parses a help file. Raises core::IoError when it cannot be read,
// HelpFormatError when its text is not a help file.
HelpTopics LoadHelpFile(const std::string& path);

}  // namespace toolkit
