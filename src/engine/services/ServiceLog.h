#pragma once
// What the local service stand-ins share: each keeps the calls it received in memory, in order, for tests to
// read, and appends each call as one JSON line to a file of its own in the persistent data folder, for a
// person to read. Records are added under a lock, so memory and file keep the same order across threads.
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// A call to a stand-in with text arguments: the attribution, push-notification and social app-events SDKs.
struct ServiceCall {
    std::string call;                                      // the operation, e.g. "Connect"
    std::vector<std::pair<std::string, std::string>> args; // named arguments, in call order
    std::string rejected; // why the SDK dropped the call; empty when it took it
    DateTime time;        // local time of the call

    bool Accepted() const { return rejected.empty(); }
    // The argument's value; empty when the call had no such argument.
    std::string Arg(std::string_view name) const;
    // {"time":"2024-05-01T09:30:00.000","call":"Connect","key":"K"} plus "rejected" when set.
    std::string ToJsonLine() const;
};

// "2024-05-01T09:30:00.000": the time stamp of every JSON line.
std::string ServiceTimeStamp(const DateTime& time);

// The file a stand-in appends to. A failed append is logged once as a warning, then again only after an
// append has worked in between, so an unwritable folder does not flood the log.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& FileName() const { return fileName_; }
    // Returns the warning to log (empty when none); the caller logs it once it holds no lock.
    std::string Append(const std::string& line);

private:
    std::string fileName_;
    bool failing_ = false;
};

// The in-memory record of one stand-in plus its file. Record needs `std::string ToJsonLine() const`
// (one line of JSON text).
template <class Record> class ServiceLog {
public:
    explicit ServiceLog(std::string fileName) : file_(std::move(fileName)) {}

    void Add(Record record) {
        std::string warning;
        {
            std::lock_guard lock(mutex_);
            warning = file_.Append(record.ToJsonLine());
            records_.push_back(std::move(record));
        }
        if (!warning.empty()) Log::Warning(warning);
    }
    std::vector<Record> Records() const {
        std::lock_guard lock(mutex_);
        return records_;
    }
    // Forgets the records in memory; the file keeps its lines.
    void Clear() {
        std::lock_guard lock(mutex_);
        records_.clear();
    }
    const std::string& FileName() const { return file_.FileName(); }

private:
    mutable std::mutex mutex_;
    JsonLinesFile file_;
    std::vector<Record> records_;
};

} // namespace Engine
