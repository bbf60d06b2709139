#pragma once
// The one buffered writer and the one line reader for every text file:
// 8-bit, lines ended by CR LF, lines of any length, every byte kept as data.
// Failures raise IoError; files are closed on every way out.

#include "core/handles.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

class TextWriter {
public:
    // Creates the file, replacing an existing one. Raises IoError.
    explicit TextWriter(const std::string& path);
    // Writes to the process's standard output; the handle stays open. A
    // console gets the text through the wide console call (core/console_text.h).
    static TextWriter StandardOutput();

    TextWriter(TextWriter&&) noexcept = default;
    TextWriter& operator=(TextWriter&&) = delete;
    // Flushes what is buffered and closes, ignoring failures: on the way out
    // of an error the file keeps what was written so far.
    ~TextWriter();

    void Write(std::string_view text);
    void WriteLine(std::string_view line);  // the line, then CR LF
    void Flush();                           // raises IoError
    void Close();                           // flush and close; raises IoError

private:
    TextWriter(HANDLE borrowed, std::string name);

    void FlushToConsole(bool whole);

    std::string path_;
    FileHandle owned_;
    HANDLE handle_;
    bool console_ = false;
    std::vector<char> buffer_;
};

class TextReader {
public:
    enum class LineEnds {
        CrLf,     // a line ends at LF; a CR just before it is dropped
        DosText,  // a line ends at CR, LF or CR LF; Ctrl-Z ends the file
    };

    // Opens the file for reading only. Raises IoError.
    explicit TextReader(const std::string& path, LineEnds ends = LineEnds::CrLf);

    // Reads the next line into `line`; false (line emptied) when none is left.
    bool ReadLine(std::string& line);
    void Close();
    // The name the file was opened by.
    const std::string& Path() const noexcept { return path_; }

private:
    bool Fill();

    std::string path_;
    FileHandle file_;
    LineEnds ends_;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
};

// The whole file's bytes, as they are. Raises IoError.
std::string ReadWholeFile(const std::string& path);

}  // namespace core
