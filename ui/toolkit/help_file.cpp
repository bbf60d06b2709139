/*
 * Turns help text into a map from context number to title and body. LoadHelpFile gathers the lines
 * of a file and passes them to ParseHelpText, which walks through them once: a topic line finishes
 * the topic before it and opens the next, and other lines go to TopicText to be joined. The first
 * breach of the format ends the parse with an exception, so a caller gets no partial map.
 */
#include "ui/toolkit/help_file.h"

#include "core/text_file.h"

#include <charconv>

namespace toolkit {
namespace {

constexpr std::string_view kTopicTag = "#context";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

[[noreturn]] void Fail(size_t lineNumber, const std::string& what) {
    throw HelpFormatError("line " + std::to_string(lineNumber) + ": " + what);
}

// The tag must end at a blank or the end of the line, so "#contexts" is ordinary text, and so is
// an indented "#context".
bool IsTopicLine(std::string_view line) {
    return line.starts_with(kTopicTag) &&
           (line.size() == kTopicTag.size() || IsBlank(line[kTopicTag.size()]));
}

// "#context NUMBER TITLE"
std::pair<unsigned long, std::string> ParseTopicLine(std::string_view line, size_t lineNumber) {
    std::string_view rest = TrimLeft(line.substr(kTopicTag.size()));
    unsigned long context = 0;
    // from_chars takes no sign or leading blank and reports overflow. For "44 Description" it
    // stops after two digits and the title is read from there; "44x" fails because the character
    // after the digits is not blank.
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), context);
    size_t digits = static_cast<size_t>(end - rest.data());
    if (error != std::errc() || (digits < rest.size() && !IsBlank(rest[digits]))) {
        Fail(lineNumber, "a topic line reads \"#context NUMBER TITLE\"");
    }
    std::string_view title = TrimLeft(rest.substr(digits));
    if (title.empty()) Fail(lineNumber, "topic " + std::to_string(context) + " has no title");
    return {context, std::string(title)};
}

// Joins the source lines of one topic into paragraphs and list items.
class TopicText {
public:
    void Add(std::string_view line) {
        line = TrimLeft(line);
        if (line.empty()) {
            // Several empty lines in a row set the same flag and give one break; those before the
            // first text give none.
            paragraphEnded_ = !text_.empty();
            return;
        }
        if (!text_.empty()) {
            if (paragraphEnded_) {
                text_ += "\n\n";
            } else {
                text_ += line.starts_with("- ") ? '\n' : ' ';
            }
        }
        paragraphEnded_ = false;
        text_ += line;
    }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
    bool paragraphEnded_ = false;
};

}  // namespace

HelpTopics ParseHelpText(std::string_view text) {
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    HelpTopics topics;
    std::map<unsigned long, size_t> topicLines;
    // Stays valid while topics are added, because inserting into a std::map does not move its
    // elements.
    HelpTopic* current = nullptr;
    size_t currentLine = 0;
    TopicText body;
    // Runs at each topic line and once after the last line; its error names the line where the
    // topic began.
    auto finishTopic = [&] {
        if (!current) return;
        current->text = body.Take();
        if (current->text.empty())
            Fail(currentLine, "topic \"" + current->title + "\" has no text");
    };

    size_t lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = TrimRight(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        // Skipped before the body sees it, so a comment inside a paragraph does not split it,
        // though it still counts as a line.
        if (line.starts_with(';')) continue;
        if (IsTopicLine(line)) {
            finishTopic();
            auto [context, title] = ParseTopicLine(line, lineNumber);
            // On a duplicate, emplace keeps the first entry, so `seen` holds the line of the
            // earlier topic for the message.
            auto [seen, added] = topicLines.emplace(context, lineNumber);
            if (!added) {
                Fail(lineNumber, "context number " + std::to_string(context) +
                                     " already has a topic (line " + std::to_string(seen->second) +
                                     ")");
            }
            current = &topics[context];
            current->title = std::move(title);
            currentLine = lineNumber;
        } else if (current) {
            body.Add(line);
        } else if (!line.empty()) {
            Fail(lineNumber, "text before the first \"#context NUMBER TITLE\" line");
        }
    }
    finishTopic();
    if (topics.empty()) throw HelpFormatError("the file holds no topics");
    return topics;
}

HelpTopics LoadHelpFile(const std::string& path) {
    core::TextReader reader(path);
    std::string text;
    for (std::string line; reader.ReadLine(line);) {
        text += line;
        // The parser splits and counts lines at this character.
        text += '\n';
    }
    return ParseHelpText(text);
}

}  // namespace toolkit
