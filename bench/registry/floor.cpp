// The floor of a registry recording: walks both roots with RegEnumKeyExA and
// RegEnumValueA, reading every value's data, and does nothing else. Prints the
// numbers of keys and values it saw.
//
//   regbench-floor [--threads N]
//
// With N threads the keys are shared out from one stack, in no order, each
// opened by its full path: how fast the registry can be read with that many
// threads at once.

#include <windows.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Totals {
    unsigned long long keys = 0;
    unsigned long long values = 0;
};

// Reads every value of `key` with its data and calls subkey(name) for each subkey.
template <typename Subkey>
void ReadKey(HKEY key, Totals& totals, std::vector<char>& data, Subkey&& subkey) {
    ++totals.keys;
    static thread_local char name[16384 * 3 + 1];
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        DWORD dataLength = static_cast<DWORD>(data.size());
        LSTATUS status = ::RegEnumValueA(key, index, name, &nameLength, nullptr, &type,
                                         reinterpret_cast<BYTE*>(data.data()), &dataLength);
        // Some of Wine's special keys answer every index with an error.
        if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) break;
        ++totals.values;
    }
    for (DWORD index = 0;; ++index) {
        char subkeyName[1024];
        DWORD length = sizeof subkeyName;
        LSTATUS status =
            ::RegEnumKeyExA(key, index, subkeyName, &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) break;
        subkey(subkeyName);
    }
}

void Walk(HKEY key, Totals& totals, std::vector<char>& data) {
    ReadKey(key, totals, data, [&](const char* name) {
        HKEY subkey;
        if (::RegOpenKeyExA(key, name, 0, KEY_READ, &subkey) != ERROR_SUCCESS) return;
        Walk(subkey, totals, data);
        ::RegCloseKey(subkey);
    });
}

// The keys not yet read, shared by every thread; done when it is empty and
// no thread is reading.
class SharedWalk {
public:
    SharedWalk() : pending_{{HKEY_USERS, ""}, {HKEY_LOCAL_MACHINE, ""}} {}

    void Run(Totals& totals) {
        std::vector<char> data(64 * 1024 + 4096);
        std::vector<std::pair<HKEY, std::string>> found;
        std::pair<HKEY, std::string> job;
        bool read = false;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (read) --busy_;
                for (auto& key : found) pending_.push_back(std::move(key));
                if (!found.empty() || busy_ == 0) more_.notify_all();
                found.clear();
                more_.wait(lock, [&] { return !pending_.empty() || busy_ == 0; });
                if (pending_.empty()) return;
                job = std::move(pending_.back());
                pending_.pop_back();
                ++busy_;
                read = true;
            }
            HKEY key = job.first;
            if (!job.second.empty() && ::RegOpenKeyExA(job.first, job.second.c_str(), 0, KEY_READ,
                                                       &key) != ERROR_SUCCESS) {
                continue;
            }
            ReadKey(key, totals, data, [&](const char* name) {
                found.emplace_back(job.first, job.second.empty() ? name : job.second + "\\" + name);
            });
            if (key != job.first) ::RegCloseKey(key);
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable more_;
    std::vector<std::pair<HKEY, std::string>> pending_;
    int busy_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int threads = 1;
    if (argc == 3 && std::strcmp(argv[1], "--threads") == 0) threads = std::atoi(argv[2]);
    Totals totals;
    if (threads <= 1) {
        std::vector<char> data(64 * 1024 + 4096);
        Walk(HKEY_USERS, totals, data);
        Walk(HKEY_LOCAL_MACHINE, totals, data);
    } else {
        SharedWalk walk;
        std::vector<Totals> perThread(threads);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) workers.emplace_back([&, t] { walk.Run(perThread[t]); });
        for (std::thread& worker : workers) worker.join();
        for (const Totals& part : perThread) {
            totals.keys += part.keys;
            totals.values += part.values;
        }
    }
    std::printf("%llu keys, %llu values\n", totals.keys, totals.values);
    return 0;
}
