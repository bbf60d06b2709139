/*
 * Buffers text on its way to a file or console and splits files into lines. Write fills buffer_
 * and calls Flush each time it is full; Close sends the rest and is the call that reports a
 * failure there, since the destructor swallows it. ReadLine consumes the bytes from pos_ to end_
 * and calls Fill when they run out, so one line may span several fills. ReadWholeFile works apart
 * from both classes.
 */
#include "core/text_file.h"

#include "core/console_text.h"
#include "core/io_error.h"
#include "core/long_path.h"

#include <algorithm>
#include <cstring>

namespace core {
namespace {

constexpr size_t kBufferSize = 256 * 1024;
constexpr char kCtrlZ = 26;

}  // namespace

TextWriter::TextWriter(const std::string& path) : path_(path), handle_(INVALID_HANDLE_VALUE) {
    // Deleting is shared: a file given up while it is being written (a run
    // closed or its session ended mid-phase) goes when its writer lets go,
    // even when that is the end of the process.
    owned_.Reset(::CreateFileW(LongPath(path).c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!owned_) RaiseLastIoError(path);
    handle_ = owned_.Get();
    buffer_.reserve(kBufferSize);
}

// owned_ stays empty, so closing this writer only gives up its copy of the borrowed handle.
TextWriter::TextWriter(HANDLE borrowed, std::string name)
    : path_(std::move(name)), handle_(borrowed), console_(IsConsole(borrowed)) {
    buffer_.reserve(kBufferSize);
}

TextWriter TextWriter::StandardOutput() {
    return TextWriter(::GetStdHandle(STD_OUTPUT_HANDLE), "standard output");
}

TextWriter::~TextWriter() {
    try {
        if (handle_ != INVALID_HANDLE_VALUE) Flush();
    } catch (...) {
        // Already on an error path, or the caller chose not to Close().
    }
}

void TextWriter::Write(std::string_view text) {
    if (handle_ == INVALID_HANDLE_VALUE) throw IoError(ERROR_INVALID_HANDLE, path_);
    while (!text.empty()) {
        size_t room = kBufferSize - buffer_.size();
        size_t take = std::min(room, text.size());
        buffer_.insert(buffer_.end(), text.data(), text.data() + take);
        text.remove_prefix(take);
        // Flushing as soon as the buffer is full leaves room for the next turn, so the loop always
        // advances and the buffer never outgrows its reserve.
        if (buffer_.size() == kBufferSize) Flush();
    }
}

void TextWriter::WriteLine(std::string_view line) {
    Write(line);
    Write("\r\n");
}

void TextWriter::FlushToConsole(bool whole) {
    // A character cut by the buffer's end waits for its rest.
    const size_t tail = whole ? 0 : UnfinishedUtf8Tail({buffer_.data(), buffer_.size()});
    const std::string_view text(buffer_.data(), buffer_.size() - tail);
    if (!WriteConsoleUtf8(handle_, text)) {
        // Emptied before raising, so that the destructor's Flush does not try the same text again.
        buffer_.clear();
        RaiseLastIoError(path_);
    }
    // Only the unfinished bytes remain, at the front, where the next Write adds their rest.
    buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<std::ptrdiff_t>(tail));
}

void TextWriter::Flush() {
    if (console_) {
        FlushToConsole(false);
        return;
    }
    size_t done = 0;
    while (done < buffer_.size()) {
        DWORD written = 0;
        // The cap keeps the cast to a 32-bit count exact; a partial write goes round again from
        // `done`.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(buffer_.size() - done, 1u << 30));
        if (!::WriteFile(handle_, buffer_.data() + done, chunk, &written, nullptr)) {
            buffer_.clear();
            RaiseLastIoError(path_);
        }
        // Success with no bytes written would loop forever, so it is raised as a full disk.
        if (written == 0) {
            buffer_.clear();
            throw IoError(ERROR_DISK_FULL, path_);
        }
        done += written;
    }
    buffer_.clear();
}

void TextWriter::Close() {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    try {
        if (console_) {
            FlushToConsole(true);
        } else {
            Flush();
        }
    } catch (...) {
        // The handle is given up on failure too: the destructor then skips its flush, and a later
        // Write raises ERROR_INVALID_HANDLE.
        handle_ = INVALID_HANDLE_VALUE;
        owned_.Reset();
        throw;
    }
    handle_ = INVALID_HANDLE_VALUE;
    // Closed by hand rather than by owned_, so that a failure of the close itself reaches the
    // caller.
    if (owned_ && !::CloseHandle(owned_.Release())) RaiseLastIoError(path_);
}

TextReader::TextReader(const std::string& path, LineEnds ends)
    : path_(path), ends_(ends), buffer_(kBufferSize) {
    file_.Reset(::CreateFileW(LongPath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr));
    if (!file_) RaiseLastIoError(path);
}

// Overwrites the buffer from its start, so it may run only once pos_ has reached end_. A read of
// zero bytes sets eof_, and no later call reads again.
bool TextReader::Fill() {
    if (eof_ || !file_) return false;
    DWORD got = 0;
    if (!::ReadFile(file_.Get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), &got,
                    nullptr)) {
        RaiseLastIoError(path_);
    }
    pos_ = 0;
    end_ = got;
    if (got == 0) eof_ = true;
    return got != 0;
}

bool TextReader::ReadLine(std::string& line) {
    line.clear();
    // Tells a last line without an ending from no line at all: "a\nb" gives "a", then "b", then
    // false.
    bool any = false;
    for (;;) {
        if (pos_ == end_ && !Fill()) return any;
        const char* start = buffer_.data() + pos_;
        const char* stop = buffer_.data() + end_;
        if (ends_ == LineEnds::CrLf) {
            const char* lf = static_cast<const char*>(std::memchr(start, '\n', stop - start));
            if (!lf) {
                line.append(start, stop);
                pos_ = end_;
                any = true;
                continue;
            }
            line.append(start, lf);
            pos_ = (lf - buffer_.data()) + 1;
            // The CR is looked for in `line`, not in the buffer, because it may have come with the
            // fill before the LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        // DOS text: CR, LF or CR LF end a line; Ctrl-Z ends the file.
        const char* p = start;
        while (p != stop && *p != '\r' && *p != '\n' && *p != kCtrlZ) ++p;
        line.append(start, p);
        any = any || p != start;
        pos_ = p - buffer_.data();
        if (p == stop) continue;
        if (*p == kCtrlZ) {
            // Pulling end_ back hides the bytes after Ctrl-Z, and eof_ stops further fills. Text
            // before it still counts as a line.
            eof_ = true;
            end_ = pos_;
            return any;
        }
        ++pos_;
        if (*p == '\r') {
            // A CR in the buffer's last place needs the next fill to show whether an LF follows;
            // otherwise that LF would end an extra, empty line.
            if (pos_ == end_) Fill();
            if (pos_ != end_ && buffer_[pos_] == '\n') ++pos_;
        }
        return true;
    }
}

void TextReader::Close() {
    file_.Reset();
}

std::string ReadWholeFile(const std::string& path) {
    FileHandle file(::CreateFileW(LongPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) RaiseLastIoError(path);
    std::string bytes;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                        nullptr)) {
            RaiseLastIoError(path);
        }
        if (got == 0) return bytes;
        bytes.append(buffer.data(), got);
    }
}

}  // namespace core
