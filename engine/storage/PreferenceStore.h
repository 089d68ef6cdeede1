#pragma once
// The key-value preference store: integers, floats and texts by key, kept in one JSON file in
// the data folder. Every change is written at once, crash-safely (AtomicFile.h), and the file it
// replaces is kept as "prefs.json.bak". A damaged file, or anything that is not a file standing
// where the file should be, is reported, kept aside for a look ("prefs.json.damaged"), and
// replaced by that copy: a damage costs the last write at most.
//
// Game code uses the PlayerPrefs facade (PlayerPrefs.h); the store itself is a Runtime service,
// so every test world has its own file.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/core/Archive.h"
#include "engine/core/Runtime.h"

namespace engine {

/// One stored value; a key holds one kind at a time.
using PrefValue = std::variant<int, float, std::string>;

/// Preferences of one data folder.
class PreferenceStore : public RuntimeService {
 public:
  /// The store of the Runtime's data folder: <persistentDataPath>/prefs.json.
  explicit PreferenceStore(Runtime& rt);
  /// A store on an explicit file (tools and tests).
  explicit PreferenceStore(std::string file);

  /// Stores an integer under `key`, replacing any value of any kind.
  void SetInt(const std::string& key, int value);
  /// The integer under `key`, or `fallback` when there is none or the key holds another kind.
  int GetInt(const std::string& key, int fallback = 0) const;
  /// Stores a float under `key`.
  void SetFloat(const std::string& key, float value);
  /// The float under `key`, or `fallback`.
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  /// Stores a text under `key`.
  void SetString(const std::string& key, const std::string& value);
  /// The text under `key`, or `fallback`.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  /// True when some value is stored under `key`.
  bool HasKey(const std::string& key) const;
  /// Removes `key` and its value.
  void DeleteKey(const std::string& key);
  /// Removes every key.
  void DeleteAll();
  /// Writes the file again if the last write failed; changes are otherwise written at once.
  void Save();

  /// Changes that belong together (the coins paid and the skin they bought) are written as one:
  /// while a batch is open the store keeps its changes in memory, and the end of the outermost
  /// batch writes the file once. A program killed before that keeps none of them, never half.
  ///   { PreferenceStore::Batch purchase(store); store.SetInt("coins", c - p); store.SetString(...); }
  class Batch {
   public:
    explicit Batch(PreferenceStore& store) : store_(store) { store_.BeginBatch(); }
    ~Batch() { store_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PreferenceStore& store_;
  };
  /// What a Batch does when it begins and ends; every BeginBatch needs its EndBatch.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  /// Every key with its value, as {"key": {"int"|"float"|"string": value}}.
  Json ToJson() const;
  /// The preference file.
  const std::string& file() const { return file_; }
  /// False while the last write of the file failed, or a batch holds changes not yet written
  /// (the values are still held in memory).
  bool saved() const { return saved_ && !batchChanged_; }

  /// Called with the file's path after every successful write; the web build uses it to flush
  /// the browser's storage. One hook for the process; an empty function removes it.
  static void SetAfterWriteHook(std::function<void(const std::string& file)> hook);

 private:
  void Load();
  bool ParseInto(const std::string& text, std::map<std::string, PrefValue>& out, std::string& why) const;
  /// The file's text, into `out` (its room is kept, so a warm write allocates nothing).
  void SerializeInto(std::string& out) const;
  void Put(const std::string& key, PrefValue value);
  /// Writes the file now, or at the end of the open batch.
  void Changed();
  void Write();
  bool ReadBackup(std::map<std::string, PrefValue>& out, std::string& text) const;
  bool KeepAsBackup(const std::string& linked, const std::string& good, std::string* error) const;

  // Which file stands at a path, to tell whether the file is still the one last read or written.
  struct FileIdentity {
    bool valid = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modified = 0;
    static FileIdentity Of(const std::string& path);
    bool operator==(const FileIdentity&) const = default;
  };

  std::string file_;
  // Names worked out once: every change is written at once, so a write must cost no more than it
  // has to (the coin total changes with every car that leaves).
  std::string folder_, temp_, backup_, backupTemp_;
  bool folderMade_ = false;
  // The text of the file as last read or written whole; the next write keeps it as the backup.
  std::string lastGood_;
  std::string text_;  // the text being written; swapped with lastGood_ once it is on disk
  FileIdentity written_;
  bool backupSaved_ = true;
  std::map<std::string, PrefValue> values_;
  bool saved_ = true;
  int batchDepth_ = 0;
  bool batchChanged_ = false;
};

}  // namespace engine
