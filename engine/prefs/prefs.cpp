#include "engine/prefs/prefs.h"

#include "engine/io/number_text.h"
#include "engine/io/outside_file.h"
#include "engine/log/log.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kFileName = "prefs.json";
// The store holds a few hundred short values; a file far larger than that is not ours. The
// same bound applies to writing, so nothing is saved that could not be read back.
constexpr std::size_t kMaxPrefsFileBytes = 4u << 20;
// Free names tried beside a temporary file's own when something else sits there.
constexpr int kTempNameTries = 16;

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    // Appending with += adds no separator, so "prefs.json" plus ".bak" gives "prefs.json.bak",
    // where / would name a child path.
    result += suffix;
    return result;
}

std::string UtcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A name beside `file` that is not taken yet, so an earlier damaged copy is never replaced.
std::filesystem::path DamagedName(const std::filesystem::path& file) {
    const std::filesystem::path base = WithSuffix(file, ".damaged-" + UtcTimestamp());
    std::filesystem::path candidate = base;
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(candidate, ignored) && n < 10000; ++n) {
        // Suffixes go on the base name, not on the last candidate, so clashes within one second
        // give "-2", then "-3", rather than "-2-3".
        candidate = WithSuffix(base, "-" + std::to_string(n));
    }
    return candidate;
}

// `<file>.tmp` when nothing or a regular file (ours, left by a cut-off write) is there, else the
// first free or regular `<file>.tmp-N`: a folder or a link at the usual name is never touched.
std::filesystem::path TempPath(const std::filesystem::path& file) {
    const std::filesystem::path usual = WithSuffix(file, ".tmp");
    for (int n = 1; n <= kTempNameTries; ++n) {
        const std::filesystem::path candidate = n == 1 ? usual : WithSuffix(usual, "-" + std::to_string(n));
        std::error_code error;
        const auto status = std::filesystem::symlink_status(candidate, error);
        if (status.type() == std::filesystem::file_type::not_found ||
            status.type() == std::filesystem::file_type::regular) {
            return candidate;
        }
    }
    return usual;  // The write refuses it and reports why.
}

// Values as a reader of the trace would write them: 0.1f appears as 0.1, not 0.100000001490116.
struct TraceValue {
    nlohmann::json operator()(std::int32_t value) const { return value; }
    nlohmann::json operator()(const std::string& value) const { return value; }
    nlohmann::json operator()(float value) const {
        if (!std::isfinite(value)) return nullptr;
        const std::string text = FloatToExactText(value);
        return ParseReal<double>(text).value_or(0);
    }
};

}  // namespace

std::filesystem::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative value is not absolute, so it falls through to HOME just as an unset one
    // does.
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "velkaro";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "velkaro";
    return "velkaro-data";
}

std::string_view PrefsLoadResultName(PrefsLoadResult result) {
    switch (result) {
        case PrefsLoadResult::Fresh:
            return "fresh";
        case PrefsLoadResult::Loaded:
            return "loaded";
        case PrefsLoadResult::RecoveredFromBackup:
            return "recovered-from-backup";
        case PrefsLoadResult::Defaults:
            return "defaults";
        case PrefsLoadResult::Unreadable:
            return "unreadable";
    }
    return "unknown";
}

Prefs::Prefs(std::filesystem::path dataDir, std::shared_ptr<PrefsFileSystem> fileSystem)
    : dataDir_(dataDir.empty() ? DefaultDataDir() : std::move(dataDir)),
      fileSystem_(fileSystem ? std::move(fileSystem) : RealPrefsFileSystem()) {
    Load();
    // Where no thread can be started (a browser page without shared memory), each save is
    // written by the caller at once, which then loses nothing beyond what it has not saved yet.
    try {
        thread_ = std::thread([this] { RunWriter(); });
    } catch (const std::system_error&) {
        // Not worth a line: the behaviour seen from outside is the same.
    }
}

Prefs::~Prefs() {
    Flush();
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        shared_.stop = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::filesystem::path Prefs::FilePath() const {
    return dataDir_ / kFileName;
}

std::filesystem::path Prefs::BackupPath() const {
    return WithSuffix(FilePath(), ".bak");
}

void Prefs::Load() {
    if (const auto error = fileSystem_->CreateDirectories(dataDir_)) {
        LogError("prefs: cannot create data folder {}: {}", dataDir_.string(), error.message());
    }
    if (auto main = LoadFile(FilePath())) {
        values_ = std::move(main->first);
        writer_.lastGoodText = std::move(main->second);
        loadResult_ = PrefsLoadResult::Loaded;
        return;
    }
    if (!unreadable_.empty()) {
        LogError("prefs: {}; it is left as it is and this run saves nothing over it", unreadable_);
        loadResult_ = PrefsLoadResult::Unreadable;
        // The backup's values, when it is good, are the best guess at the progress to play on.
        if (auto backup = LoadFile(BackupPath())) values_ = std::move(backup->first);
        return;
    }
    if (auto backup = LoadFile(BackupPath())) {
        values_ = std::move(backup->first);
        writer_.lastGoodText = backup->second;
        writer_.backupOnDisk = std::move(backup->second);
        loadResult_ = PrefsLoadResult::RecoveredFromBackup;
        // The next save restores a main file beside the backup.
        dirty_ = true;
        return;
    }
    loadResult_ = foundDamage_ ? PrefsLoadResult::Defaults : PrefsLoadResult::Fresh;
    dirty_ = foundDamage_;
}

std::optional<std::pair<PrefValues, std::string>> Prefs::LoadFile(const std::filesystem::path& file) {
    OutsideFile read = ReadOutsideFile(file, kMaxPrefsFileBytes);
    if (read.status == OutsideFileStatus::Missing) return std::nullopt;
    // Not read is not damaged: the file may be fine once the permission or the disk is.
    if (read.status == OutsideFileStatus::Unreadable) {
        if (file == FilePath()) {
            unreadable_ = read.error;
        } else {
            LogError("prefs: {}; the backup is not used and is left as it is", read.error);
        }
        return std::nullopt;
    }
    // Anything but a readable regular file of a sane size (a folder, a FIFO, a link to a device,
    // a huge file) is treated like a damaged one: moved aside, so no later save destroys it and
    // the next start does not meet it again.
    PrefsDecodeResult decoded =
        read.Ok() ? DecodePrefsFile(read.bytes) : PrefsDecodeResult{std::nullopt, read.error};
    if (!decoded.values) {
        foundDamage_ = true;
        MoveAside(file, decoded.error);
        return std::nullopt;
    }
    return std::pair{std::move(*decoded.values), std::move(read.bytes)};
}

void Prefs::MoveAside(const std::filesystem::path& file, std::string_view why) {
    const std::filesystem::path target = DamagedName(file);
    if (const auto error = fileSystem_->Rename(file, target)) {
        LogError("prefs: {} is damaged ({}) and could not be moved to {} ({}); the next save replaces it",
                 file.string(), why, target.string(), error.message());
        return;
    }
    // Only a rename that worked is recorded, so the list names files that were really moved.
    movedAside_.push_back(target);
    LogError("prefs: {} is damaged ({}); kept it as {}", file.string(), why, target.string());
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null when another type is held, which leads to the fallback instead of a
    // conversion.
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

void Prefs::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (!IsStorablePrefText(value)) {
        LogError("prefs: refused the value for key \"{}\": it is not valid UTF-8", key);
        return;
    }
    Set(key, std::string(value));
}

void Prefs::Set(std::string_view key, PrefValue value) {
    if (!IsStorablePrefText(key)) {
        LogError("prefs: refused a key that is not valid UTF-8 ({} bytes)", key.size());
        return;
    }
    values_.insert_or_assign(std::string(key), std::move(value));
    // Storing a value equal to the old one also marks the store dirty, so the next Save() writes
    // again.
    dirty_ = true;
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

const PrefValue* Prefs::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void Prefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::vector<std::string> Prefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

std::string Prefs::DumpJson() const {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : values_) values[key] = std::visit(TraceValue{}, value);
    // Each inner pair starts with a string, so the library builds an object from this list and not
    // an array.
    return nlohmann::json{{"kind", "prefs"}, {"values", std::move(values)}}.dump();
}

void Prefs::Save() {
    if (openTransactions_ > 0) {
        saveHeld_ = true;
        return;
    }
    if (!unreadable_.empty()) {
        // Reported at opening; every save says why it did not happen.
        std::lock_guard lock(mutex_);
        shared_.lastWriteOk = false;
        shared_.lastError = fmt::format("not saved: {}", unreadable_);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (!dirty_ && shared_.lastWriteOk) return;
    }
    // Copied outside the lock so the writer is never held up by a large store.
    PrefValues snapshot = values_;
    {
        std::lock_guard lock(mutex_);
        shared_.pending = std::move(snapshot);
        ++shared_.submitted;
    }
    dirty_ = false;
    if (thread_.joinable()) {
        wake_.notify_one();
    } else {
        std::unique_lock lock(mutex_);
        WritePending(lock);
    }
}

bool Prefs::Flush() {
    bool ok = false;
    {
        std::unique_lock lock(mutex_);
        // With nothing handed over both counts are 0 and the wait ends at once. Save() runs on
        // this same thread, so the target cannot move during the wait.
        done_.wait(lock, [this] { return shared_.completed == shared_.submitted; });
        ok = shared_.lastWriteOk;
    }
    ReportErrors();
    return ok;
}

void Prefs::Poll() {
    ReportErrors();
}

std::string Prefs::LastError() const {
    std::lock_guard lock(mutex_);
    return shared_.lastError;
}

void Prefs::ReportErrors() {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    {
        std::lock_guard lock(mutex_);
        errors.swap(shared_.unreportedErrors);
        warnings.swap(shared_.unreportedWarnings);
    }
    for (const auto& warning : warnings) LogWarning("prefs: {}", warning);
    for (const auto& error : errors) LogError("prefs: save failed, the previous file is kept: {}", error);
}

void Prefs::RunWriter() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return shared_.pending.has_value() || shared_.stop; });
        if (!shared_.pending) return;
        WritePending(lock);
    }
}

void Prefs::WritePending(std::unique_lock<std::mutex>& lock) {
    PrefValues snapshot = std::move(*shared_.pending);
    shared_.pending.reset();
    const std::uint64_t sequence = shared_.submitted;
    lock.unlock();
    std::string error = Write(snapshot);
    lock.lock();
    shared_.completed = sequence;
    shared_.lastWriteOk = error.empty();
    if (!error.empty()) shared_.unreportedErrors.push_back(error);
    shared_.lastError = std::move(error);
    done_.notify_all();
}

std::string Prefs::Write(const PrefValues& values) {
    std::string text;
    try {
        text = EncodePrefsFile(values);
    } catch (const std::exception& e) {
        return fmt::format("cannot encode the values: {}", e.what());
    }
    if (text.size() > kMaxPrefsFileBytes) {
        return fmt::format("the values take {} bytes, more than the {} a start reads back", text.size(),
                           kMaxPrefsFileBytes);
    }
    if (const auto error = fileSystem_->CreateDirectories(dataDir_)) {
        return fmt::format("cannot create folder {}: {}", dataDir_.string(), error.message());
    }

    // The file about to be replaced becomes the backup first, so a good copy exists at every step.
    // A backup that cannot be written does not keep the progress from being saved.
    if (!writer_.lastGoodText.empty() && writer_.backupOnDisk != writer_.lastGoodText) {
        std::string backupError = WriteBackup();
        if (!backupError.empty() && backupError != writer_.backupError) {
            std::lock_guard lock(mutex_);
            shared_.unreportedWarnings.push_back(
                fmt::format("the backup is not updated ({}); the main file is still saved", backupError));
        }
        writer_.backupError = std::move(backupError);
    }

    if (std::string error = Replace(FilePath(), text); !error.empty()) return error;
    writer_.lastGoodText = std::move(text);
    if (const auto error = fileSystem_->SyncDirectory(dataDir_)) {
        return fmt::format("cannot sync folder {}: {}", dataDir_.string(), error.message());
    }
    return {};
}

std::string Prefs::WriteBackup() {
    std::string error = Replace(BackupPath(), writer_.lastGoodText);
    if (error.empty()) writer_.backupOnDisk = writer_.lastGoodText;
    return error;
}

std::string Prefs::Replace(const std::filesystem::path& target, const std::string& text) {
    const std::filesystem::path temp = TempPath(target);
    if (const auto error = fileSystem_->WriteFileSynced(temp, text)) {
        return fmt::format("cannot write {}: {}", temp.string(), error.message());
    }
    if (const auto error = fileSystem_->Rename(temp, target)) {
        return fmt::format("cannot rename {} to {}: {}", temp.string(), target.string(), error.message());
    }
    return {};
}

PrefsTransaction::PrefsTransaction(Prefs& prefs) : prefs_(prefs) {
    ++prefs_.openTransactions_;
}

PrefsTransaction::~PrefsTransaction() {
    if (--prefs_.openTransactions_ > 0) return;
    const bool wanted = prefs_.saveHeld_ || prefs_.dirty_;
    prefs_.saveHeld_ = false;
    if (wanted) prefs_.Save();
}

}  // namespace engine
