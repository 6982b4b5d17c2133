#pragma once
// The persistent preference store: the player's settings and progress.
//
// Values are 32-bit ints, 32-bit floats and strings under string keys, kept in memory and
// written to `<data folder>/prefs.json` (format in prefs_file.h) when Save() is called.
//
// Safety of the file:
//  - A write never replaces the file in place: the new text goes to `prefs.json.tmp`, is
//    fsynced, and is renamed over `prefs.json`; then the folder is fsynced. Just before, the
//    previous good text is written the same way to `prefs.json.bak`, so at every moment at least
//    one complete, good copy is on disk. Temporary files are opened without following links and
//    must be regular files; when something else sits at `prefs.json.tmp` (a folder, a planted
//    link) it is left alone and a free name beside it (`prefs.json.tmp-2`, ...) is used instead.
//  - A backup step that fails (a folder at `prefs.json.bak`) is reported once and does not stop
//    the main file from being saved.
//  - Nothing larger than the size the store accepts when reading is ever written: such a save
//    fails (reported) and the previous file stays.
//  - On opening, a damaged file (not JSON, wrong shape, checksum mismatch, cut short, a tail of
//    zero bytes, empty, not a regular file, too large) is renamed to `<name>.damaged-<UTC time>`
//    (kept, never deleted), an error naming the moved file is logged, and the backup is used if
//    it is good, else the store starts empty. A damaged backup is moved aside the same way. (If
//    the rename fails, that is logged too, and the damaged file stays where it is until a save
//    replaces it.)
//  - A file that is there but cannot be read (no permission, an I/O error) is not damage: it is
//    reported and left where it is, the values come from the backup when it is good (else the
//    store starts empty), and this run never saves over it: every Save() fails with that reason.
//  - A failed write (disk full, no permission, folder gone) leaves the files as they were. The
//    values stay in memory and the next Save() tries again.
//
// Threads: Save() only copies the values and hands the copy to one background writer thread,
// which does the slow writes and fsyncs. The writer keeps only the latest copy, so many saves in
// a row (even within one frame) cost one write of the newest values. The log is not thread-safe,
// so the writer never logs: its failures are queued and logged on the calling thread by Poll()
// (call it once per frame), Flush() and the destructor. All public methods belong to one thread.
// Where no thread can be started (a browser page), Save() writes the copy itself before it
// returns.

#include "engine/prefs/file_system.h"
#include "engine/prefs/prefs_file.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

/// `$XDG_DATA_HOME/velkaro` when that variable holds an absolute path, else
/// `$HOME/.local/share/velkaro`, else `velkaro-data` in the working folder.
std::filesystem::path DefaultDataDir();

enum class PrefsLoadResult {
    Fresh,                ///< No file and no backup: a first start.
    Loaded,               ///< The file was good.
    RecoveredFromBackup,  ///< The file was missing or damaged; the good backup was used.
    Defaults,             ///< A damaged file was found and no good backup: the store starts empty.
    Unreadable,           ///< The file could not be read; it is kept and this run saves nothing.
};

/// "fresh", "loaded", "recovered-from-backup", "defaults" or "unreadable".
std::string_view PrefsLoadResultName(PrefsLoadResult result);

class Prefs {
public:
    /// Opens the store in `dataDir` (DefaultDataDir() when empty), creating the folder if it is
    /// missing, and loads it at once. `fileSystem` replaces the disk's write steps (tests); null
    /// means the real disk.
    explicit Prefs(std::filesystem::path dataDir = {}, std::shared_ptr<PrefsFileSystem> fileSystem = nullptr);
    /// Waits for handed-over saves to reach the disk and logs any write failure. Values set since
    /// the last Save() are not written.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// The stored value, or `fallback` when the key is missing or holds another type (an int
    /// is not read as a float, nor the other way round).
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;

    /// Stores a value, replacing any value of any type under `key`. A key or string that is not
    /// valid UTF-8 is refused with a logged error and the store is left unchanged.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    /// The value under `key` whatever its type; null when the key is missing. Valid until the
    /// next change of the store.
    const PrefValue* Find(std::string_view key) const;
    /// Removes `key`; unknown keys are ignored.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Every key, in byte order.
    std::vector<std::string> Keys() const;
    /// One compact JSON line for the run trace: {"kind":"prefs","values":{key: value, ...}}, ints
    /// and floats as numbers (non-finite floats as null), strings as strings.
    std::string DumpJson() const;

    /// Hands a copy of the values to the writer and returns without waiting. Does nothing when
    /// nothing changed since the last save, unless the last write failed (then it retries).
    /// Inside a PrefsTransaction the save waits for the transaction's end. When the file could
    /// not be read at opening, nothing is written and the save fails with that reason.
    void Save();
    /// Blocks until every handed-over save has been written (or has failed), logs pending write
    /// failures, and returns whether the latest write succeeded (true if none was needed).
    bool Flush();
    /// Logs write failures the writer reported since the last call. Call once per frame.
    void Poll();
    /// Description of the most recent write's failure (step, path, OS error); empty when the most
    /// recent write succeeded or none has finished yet.
    std::string LastError() const;

    /// How opening went, and the damaged files that were renamed aside while opening.
    PrefsLoadResult LoadResult() const { return loadResult_; }
    const std::vector<std::filesystem::path>& MovedAside() const { return movedAside_; }

    const std::filesystem::path& DataDir() const { return dataDir_; }
    /// `<data folder>/prefs.json`.
    std::filesystem::path FilePath() const;
    /// `<data folder>/prefs.json.bak`.
    std::filesystem::path BackupPath() const;

private:
    friend class PrefsTransaction;

    // What the writer thread alone touches, apart from `shared_`.
    struct WriterState {
        std::string lastGoodText;  // Text of the current good file; becomes the next backup.
        std::string backupOnDisk;  // Text known to be in the backup file, to skip rewriting it.
        std::string backupError;   // Why the last backup step failed, reported once per reason.
    };

    // What both threads touch, guarded by `mutex_`.
    struct SharedState {
        std::optional<PrefValues> pending;  // The newest snapshot not yet taken by the writer.
        std::uint64_t submitted = 0;        // Count of snapshots handed over.
        std::uint64_t completed = 0;        // Sequence number of the last finished write.
        bool lastWriteOk = true;
        std::string lastError;
        std::vector<std::string> unreportedErrors;
        std::vector<std::string> unreportedWarnings;
        bool stop = false;
    };

    void Load();
    // Reads and checks one file; a damaged one is moved aside. Returns its values and text.
    std::optional<std::pair<PrefValues, std::string>> LoadFile(const std::filesystem::path& file);
    void MoveAside(const std::filesystem::path& file, std::string_view why);
    void Set(std::string_view key, PrefValue value);
    void RunWriter();
    // Writes the pending snapshot, with `lock` on `mutex_` held but while writing.
    void WritePending(std::unique_lock<std::mutex>& lock);
    // Writes one snapshot; returns an error description, empty on success.
    std::string Write(const PrefValues& values);
    // Writes the backup of the file about to be replaced; an error description, empty on success.
    std::string WriteBackup();
    // Writes `text` to a temporary file beside `target` and renames it over `target`.
    std::string Replace(const std::filesystem::path& target, const std::string& text);
    void ReportErrors();

    std::filesystem::path dataDir_;
    std::shared_ptr<PrefsFileSystem> fileSystem_;
    PrefValues values_;
    bool dirty_ = false;
    int openTransactions_ = 0;
    bool saveHeld_ = false;  // Save() was called inside a transaction.
    PrefsLoadResult loadResult_ = PrefsLoadResult::Fresh;
    bool foundDamage_ = false;
    std::string unreadable_;  // Why the main file could not be read; saving is off when set.
    std::vector<std::filesystem::path> movedAside_;

    WriterState writer_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // The writer waits here for a snapshot or for stop.
    std::condition_variable done_;  // Flush() waits here for the writer to catch up.
    SharedState shared_;
    // Last member: starts after, and is joined before, everything it uses. Not joinable where no
    // thread could be started: saves are then written by Save() itself.
    std::thread thread_;
};

/// Groups changes that only make sense together (coins paid and the item they bought) into one
/// save: while a transaction is open, Save() only notes that a save is wanted; the end of the
/// outermost transaction hands the values to the writer once. The writer only ever sees the
/// values between transactions, so a kill or power cut leaves all of the changes on disk or none.
///
///   engine::PrefsTransaction purchase(prefs);
///   prefs.SetInt("money", ...); prefs.Save();
///   prefs.SetString("SkinList", ...); prefs.Save();   // one write, when `purchase` ends
class PrefsTransaction {
public:
    explicit PrefsTransaction(Prefs& prefs);
    /// Saves when any change was made or a save was asked for while it was open.
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

private:
    Prefs& prefs_;
};

}  // namespace engine
