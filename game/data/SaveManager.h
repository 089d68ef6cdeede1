#pragma once
// Records kept as JSON text files in the streaming-assets folder. A record type is any type with
// nlohmann::json to_json / from_json (NLOHMANN_DEFINE_TYPE_INTRUSIVE names its public fields).
//
// The full path is jsonPath followed directly by the caller's path, so callers pass paths that
// start with a separator ("/progress.json"). Files are created by a read, never by a write.
// A path that does not stay inside the folder once ".." and "." are worked out ("/../x",
// "/sub/../../x", "2/x" next to a folder "json2", "x" joined to the folder's name) is refused
// with an error line naming it, and nothing is read, created or written.

#include <optional>
#include <string>

#include "engine/core/Archive.h"
#include "ui/core/Singleton.h"

namespace game {

/// The single-instance service of JSON record files.
class SaveManager : public ui::Singleton<SaveManager> {
 public:
  SaveManager();
  const char* TypeName() const override { return "SaveManager"; }

  /// The folder of the record files: the streaming-assets folder when the component was made.
  std::string jsonPath;

  /// The record in the file, or nothing: a missing file is created empty and reported; a file
  /// that does not hold a T is reported with its path and the reason. A number that its field
  /// cannot hold (too large, negative for an unsigned field, a fraction for a whole number) makes
  /// the record bad: it is never wrapped, cut or cast out of range.
  template <class T>
  std::optional<T> ReadJson(const std::string& path) {
    std::string text;
    if (!ReadText(path, text)) return std::nullopt;
    engine::Json j;
    if (!ParseRecord(path, text, j)) return std::nullopt;
    try {
      // The library casts any number into any numeric field, so the record is first read from a
      // copy whose fraction-form numbers are all 0.5, which every numeric field holds; written
      // back, it shows which of them land in whole-number fields.
      const engine::Json shape = ProbeNumbers(j).get<T>();
      std::string why = WholeNumbersFor(j, shape);
      if (why.empty()) {
        T record = j.get<T>();
        why = CheckNumbers(j, engine::Json(record));
        if (why.empty()) return record;
      }
      ReportBadRecord(path, why);
      return std::nullopt;
    } catch (const std::exception& e) {
      ReportBadRecord(path, e.what());
      return std::nullopt;
    }
  }

  /// Replaces an existing file with the record's JSON and one line break.
  template <class T>
  void SaveJson(const std::string& path, const T& record) {
    engine::Json j = record;
    WriteText(path, j.dump() + "\n");
  }

  /// Replaces an existing file with exactly this text.
  void SaveJson(const std::string& path, const std::string& text) { WriteText(path, text); }
  void SaveJson(const std::string& path, const char* text) { WriteText(path, text); }

  /// jsonPath followed by `path`, with nothing in between.
  std::string FullPath(const std::string& path) const { return jsonPath + path; }
  /// True when FullPath(path) names a file inside jsonPath (or a folder below it).
  bool StaysInside(const std::string& path) const;

 private:
  void Awake() override;
  /// FullPath(path) when it stays inside the folder; else reports the path and answers "".
  std::string CheckedPath(const std::string& path) const;
  bool ReadText(const std::string& path, std::string& text);
  void WriteText(const std::string& path, const std::string& text);
  void ReportBadRecord(const std::string& path, const std::string& why);
  /// Parses the text of a record file; false (reported) when it is no JSON or nested deeper
  /// than kMaxDepth, which the checks below walk through by recursion.
  bool ParseRecord(const std::string& path, const std::string& text, engine::Json& j);
  static constexpr int kMaxDepth = 128;

  /// A copy of `j` with every fraction-form number replaced by 0.5.
  static engine::Json ProbeNumbers(const engine::Json& j);
  /// Rewrites the fraction-form numbers of `j` that `shape` shows in whole-number fields as
  /// integers; "" when all are whole and within 64 bits, else the first field that is not.
  static std::string WholeNumbersFor(engine::Json& j, const engine::Json& shape, const std::string& where = "");
  /// "" when the record read (`back`, written out again) holds every number of `j` it kept:
  /// whole numbers unchanged, others finite; else the first field that does not.
  static std::string CheckNumbers(const engine::Json& j, const engine::Json& back, const std::string& where = "");
};

}  // namespace game
