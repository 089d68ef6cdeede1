/*
 * Walks the items of a recording in file order, turning each into an engine call, a driver command
 * or a check. Input, clock and size items act at once, so they take effect before the next frame
 * item runs the runtime. Phone answers arrive through the tape listener while frames and commands
 * run, and are held until the next comparison. A mismatch is noted and the replay goes on, so
 * later ones may follow from the first.
 */
#include "apps/parking/RunReplayer.h"

#include "apps/parking/Driver.h"
#include "engine/core/AppFocus.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"

namespace parking {

using engine::Json;

// Counts each divergence but keeps the text of only the first ten, so a replay that has drifted
// far doesn't pile up messages.
void RunReplayer::Diverged(const RunRecordFile& file, int line, const std::string& what) {
  ++result_.divergences;
  if (result_.diverged.size() < 10)
    result_.diverged.push_back(file.path + ":" + std::to_string(line) + ": frame " + std::to_string(rt_.frameCount) +
                               ": " + what);
}

// Compares names and order of the answers gathered since the last call. Both lists are emptied
// even on a mismatch, so one difference isn't reported again at the next frame.
void RunReplayer::ComparePhone(const RunRecordFile& file, int line) {
  if (seenPhone_ != recordedPhone_)
    Diverged(file, line,
             "the phone side answered " + ShownValue(Json(recordedPhone_)) + " in the recorded run, " +
                 ShownValue(Json(seenPhone_)) + " here");
  seenPhone_.clear();
  recordedPhone_.clear();
}

RunReplayResult RunReplayer::Play(const RunRecordFile& file, int64_t until) {
  result_ = RunReplayResult();
  engine::RunTape::SetListener(this);
  auto& events = rt_.Service<engine::ui::EventSystem>();
  int lastLine = 1;
  bool stopped = false;
  for (const RunRecordItem& it : file.items) {
    using K = RunRecordItem::Kind;
    lastLine = it.line;
    if (it.kind == K::Frame) {
      rt_.SetFixedFrameTime(it.seconds);
      for (int64_t k = 0; k < it.count && !stopped; ++k) {
        ComparePhone(file, static_cast<int>(it.line + k));
        if (until >= 0 && it.frame + k > until) {
          stopped = true;
          break;
        }
        rt_.Frame(it.seconds);
        ++result_.frames;
      }
      lastLine = static_cast<int>(it.line + it.count - 1);
      if (stopped) break;
      continue;
    }
    switch (it.kind) {
      case K::Pointer:
        if (it.pointer == 'd') events.PointerDown({it.x, it.y}, it.pointerId);
        if (it.pointer == 'm') events.PointerMove({it.x, it.y}, it.pointerId);
        if (it.pointer == 'u') events.PointerUp({it.x, it.y}, it.pointerId);
        break;
      case K::Text:
        events.TypeText(it.text);
        break;
      case K::Backspace:
        events.Backspace();
        break;
      case K::Focus:
        rt_.Service<engine::AppFocus>().SetFocused(it.focused);
        break;
      case K::Size:
        engine::Screen::SetSize(it.width, it.height);
        break;
      case K::Submit:
        if (engine::GameObject* go = LookupObject(rt_, it.text))
          engine::ui::EventSystem::ExecuteSubmit(go);
        else
          Diverged(file, it.line, "no object " + it.text + " to submit to");
        break;
      case K::Utc:
        engine::UtcClock::SetFixed(engine::DateTime{it.ticks});
        break;
      case K::Command: {
        // Only success is checked; an answer without "ok" counts as a failure.
        Json answer = driver_.Run(it.json);
        if (!answer.value("ok", false))
          Diverged(file, it.line,
                   "the recorded command " + ShownValue(it.json) + " failed here: " + answer.value("error", ""));
        break;
      }
      case K::Phone:
        recordedPhone_.push_back(it.text);
        break;
      case K::Sync: {
        Json here = RunDigest(rt_.frameCount);
        if (here != it.json) {
          std::string what;
          for (auto& [k, v] : here.items())
            if (!it.json.contains(k) || it.json[k] != v)
              what += (what.empty() ? "" : ", ") + k + " " + ShownValue(v) + " (recorded " +
                      (it.json.contains(k) ? ShownValue(it.json[k]) : std::string("none")) + ")";
          Diverged(file, it.line, "the world differs: " + what);
        }
        break;
      }
      default:
        break;
    }
  }
  // Answers after the last frame have no later frame to trigger their check. A stopped replay has
  // just made it in the loop.
  if (!stopped) ComparePhone(file, lastLine);
  engine::RunTape::SetListener(nullptr);
  return result_;
}

}  // namespace parking
