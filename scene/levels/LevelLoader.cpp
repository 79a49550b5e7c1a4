/*
 * Reads level files from JSON into LevelFile records and reports what is wrong in terms a level's
 * author can act on. LoadAll picks and orders the files, LoadFile reads one, and Parse checks its
 * fields through a Reader and its positions through a Placement. Checking goes on after most
 * mistakes, so one run lists many problems; the Reader's count then decides whether the file is
 * accepted. Parse settles the level end before it reads the content, because the position checks
 * compare against it.
 */
#include "scene/levels/LevelLoader.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "core/EnumParse.h"
#include "level/MovingPlatform.h"
#include "platform/json/JsonParse.h"
#include "scene/levels/LevelGeometry.h"

namespace {

using Json = engine::OrderedJson;
using Geo = LevelGeometry;

// A value past the last member gives an empty name. MemberNames and ParseMember count up from 0
// and stop at that, so the members must stay consecutive from 0 and each needs a case here.
constexpr std::string_view ToString(LevelFile::GateKind kind) {
  switch (kind) {
    case LevelFile::GateKind::Door:
      return "Door";
    case LevelFile::GateKind::Secret:
      return "Secret";
    case LevelFile::GateKind::Sliding:
      return "Sliding";
  }
  return {};
}

// The empty result ends the member loops here too, as for GateKind.
constexpr std::string_view ToString(LevelFile::ObstacleKind kind) {
  switch (kind) {
    case LevelFile::ObstacleKind::Knife:
      return "Knife";
    case LevelFile::ObstacleKind::Saw:
      return "Saw";
    case LevelFile::ObstacleKind::Block:
      return "Block";
  }
  return {};
}

// "Rate, Width, Length, Range" for an enumeration.
template <typename E>
std::string MemberNames() {
  std::string out;
  // For GateKind this visits 0, 1 and 2, stops at the empty name of 3 and gives "Door, Secret,
  // Sliding".
  for (int v = 0;; ++v) {
    const std::string_view name = ToString(static_cast<E>(v));
    if (name.empty()) break;
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

// Tries the members in order and compares exactly, so "Saw" is found and "saw" is not.
template <typename E>
std::optional<E> ParseMember(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (int v = 0;; ++v) {
    const std::string_view member = ToString(static_cast<E>(v));
    if (member.empty()) return std::nullopt;
    if (member == name) return static_cast<E>(v);
  }
}

// A value as the messages quote it, cut short when long.
std::string Got(const Json& v) {
  std::string text = engine::DumpJson(v);
  // A text of 60 characters is kept whole; one of 61 becomes its first 57 and three dots, 60
  // again.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

std::string Num(float v) { return fmt::format("{}", v); }

// Joins "gates[2]" and "position" to "gates[2].position". Fields of the file's root pass an empty
// path and get no leading dot.
std::string Field(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Reads fields of one file and records what is wrong with them.
class Reader {
 public:
  // Keeps a reference to the caller's list, which must outlive the reader.
  Reader(std::string file, std::vector<std::string>& problems) : mFile(std::move(file)), mProblems(problems) {}

  // Counts this reader's own reports. The list's size would not do, since it may already hold the
  // problems of other files.
  std::size_t Count() const { return mCount; }

  void Report(const std::string& field, const std::string& what) {
    ++mCount;
    // Field names and values come from the file and may hold line breaks.
    mProblems.push_back(engine::OneLine(mFile + ": " + field + ": " + what));
  }

  // An object whose members are all known; false (reported) for anything else.
  bool Object(const Json& v, const std::string& field, std::initializer_list<std::string_view> known) {
    if (!v.is_object()) {
      Report(field.empty() ? "(file)" : field, "expected an object {...}, got " + Got(v));
      return false;
    }
    // An unknown field is reported but does not end the reading, so the known fields beside it are
    // checked too. The count still makes the file fail.
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (std::find(known.begin(), known.end(), it.key()) == known.end())
        Report(Field(field, it.key()), "unknown field");
    }
    return true;
  }

  // The list under key, or null when absent (or reported when not a list).
  const Json* List(const Json& obj, const std::string& path, const char* key, bool required) {
    // Tested before obj[key], because obj is const and indexing it cannot add a missing member.
    if (!obj.contains(key)) {
      if (required) Report(Field(path, key), "required field is missing");
      return nullptr;
    }
    const Json& v = obj[key];
    if (!v.is_array()) {
      Report(Field(path, key), "expected a list [...], got " + Got(v));
      return nullptr;
    }
    return &v;
  }

  // The readers from here on share one contract: true means out was written; false means it keeps
  // the value it had, which is how the defaults in LevelFile survive. An absent optional field
  // also gives false, but without a report.
  bool Int(const Json& obj, const std::string& path, const char* key, int& out, bool required, int lo, int hi) {
    if (!Present(obj, path, key, required)) return false;
    const Json& v = obj[key];
    const std::string range = " from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!v.is_number_integer()) {
      Report(Field(path, key), "expected a whole number" + range + ", got " + Got(v));
      return false;
    }
    // An unsigned value too large for int64 is capped at its maximum, which then fails the range
    // test. A plain cast would turn 18446744073709551615 into -1, and that would pass as a gate's
    // value.
    const std::int64_t n = v.is_number_unsigned()
                               ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                     v.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                               : v.get<std::int64_t>();
    if (n < lo || n > hi) {
      Report(Field(path, key), "expected a whole number" + range + ", got " + Got(v));
      return false;
    }
    out = static_cast<int>(n);
    return true;
  }

  bool Float(const Json& obj, const std::string& path, const char* key, float& out, bool required, float lo, float hi) {
    if (!Present(obj, path, key, required)) return false;
    const Json& v = obj[key];
    // The 0.0 only fills in for something that is not a number, so that get is not called on it;
    // the next test refuses it whatever the range.
    const double d = v.is_number() ? v.get<double>() : 0.0;
    // Written as a negated "inside the range" so that a NaN, for which both comparisons are false,
    // is refused too.
    if (!v.is_number() || !(d >= lo && d <= hi)) {
      Report(Field(path, key), "expected a number from " + Num(lo) + " to " + Num(hi) + ", got " + Got(v));
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  // Has no required flag: an absent field is silently left at its default. The numbers 0 and 1 are
  // not taken as booleans.
  bool Bool(const Json& obj, const std::string& path, const char* key, bool& out) {
    if (!Present(obj, path, key, false)) return false;
    const Json& v = obj[key];
    if (!v.is_boolean()) {
      Report(Field(path, key), "expected true or false, got " + Got(v));
      return false;
    }
    out = v.get<bool>();
    return true;
  }

  bool String(const Json& obj, const std::string& path, const char* key, std::string& out, bool required) {
    if (!Present(obj, path, key, required)) return false;
    const Json& v = obj[key];
    // An empty text counts as a mistake rather than as absent. The order matters, since get_ref
    // may only run on a string.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
      Report(Field(path, key), "expected a non-empty text, got " + Got(v));
      return false;
    }
    out = v.get<std::string>();
    return true;
  }

  bool Vec3(const Json& v, const std::string& field, glm::vec3& out) {
    bool ok = v.is_array() && v.size() == 3;
    // Once ok is false the && skips the rest, so get is not called on an element that is not a
    // number.
    if (ok)
      for (const Json& c : v) ok = ok && c.is_number() && std::isfinite(c.get<double>());
    if (!ok) {
      Report(field, "expected [x, y, z] (three numbers), got " + Got(v));
      return false;
    }
    out = glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return true;
  }

  // Looks the field up and leaves the check to the overload above, which list elements use
  // directly because they have an index instead of a key.
  bool Vec3(const Json& obj, const std::string& path, const char* key, glm::vec3& out, bool required) {
    if (!Present(obj, path, key, required)) return false;
    return Vec3(obj[key], Field(path, key), out);
  }

  // A size: three numbers above 0.
  bool Size(const Json& obj, const std::string& path, const char* key, glm::vec3& out) {
    // Read into a local first, so a size that fails the range test leaves the default in out.
    glm::vec3 size;
    if (!Vec3(obj, path, key, size, false)) return false;
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f && size.x <= 20.0f && size.y <= 20.0f && size.z <= 20.0f)) {
      Report(Field(path, key), "expected three sizes from 0 (excluded) to 20, got " + Got(obj[key]));
      return false;
    }
    out = size;
    return true;
  }

  // An enumeration member by name.
  template <typename E, typename Parse>
  bool Member(const Json& obj, const std::string& path, const char* key, E& out, bool required, Parse parse,
              const std::string& names) {
    // Shared by Enum and Kind, which differ only in the parse function they pass. names is used
    // just for the message.
    if (!Present(obj, path, key, required)) return false;
    const Json& v = obj[key];
    // A value that is not a string skips parse and ends in the same report as an unknown name.
    const std::optional<E> parsed = v.is_string() ? parse(v.get_ref<const std::string&>()) : std::nullopt;
    if (!parsed) {
      Report(Field(path, key), "expected one of " + names + ", got " + Got(v));
      return false;
    }
    out = *parsed;
    return true;
  }
  // For enumerations that ParseEnum handles. MemberNames also needs a ToString that gives an empty
  // name past the last member.
  template <typename E>
  bool Enum(const Json& obj, const std::string& path, const char* key, E& out, bool required) {
    return Member(
        obj, path, key, out, required, [](std::string_view n) { return ParseEnum<E>(n); }, MemberNames<E>());
  }
  // For the variants declared inside LevelFile, whose names come from the ToString functions
  // above.
  template <typename E>
  bool Kind(const Json& obj, const std::string& path, const char* key, E& out, bool required) {
    return Member(
        obj, path, key, out, required, [](std::string_view n) { return ParseMember<E>(n); }, MemberNames<E>());
  }

  // A field that only some variants take.
  void OnlyFor(const Json& obj, const std::string& path, const char* key, bool allowed, const std::string& who) {
    if (!allowed && obj.contains(key)) Report(Field(path, key), "only " + who + " takes this field");
  }

 private:
  // A field set to null counts as present, so it goes on to the type check and is reported there
  // instead of passing as left out.
  bool Present(const Json& obj, const std::string& path, const char* key, bool required) {
    if (obj.contains(key)) return true;
    if (required) Report(Field(path, key), "required field is missing");
    return false;
  }

  std::string mFile;
  // A reference, so reports land in the caller's list at once and in the order they are found.
  std::vector<std::string>& mProblems;
  std::size_t mCount = 0;
};

// Checks that a thing stands on the track, between its start and the level end.
class Placement {
 public:
  // Reports through the given reader, so a misplaced thing raises that reader's count and must
  // outlast this object in neither text nor list beyond it.
  Placement(Reader& r, float levelEndZ) : mReader(r), mLevelEndZ(levelEndZ) {}

  float LevelEndZ() const { return mLevelEndZ; }

  // Both edges are tested at once through the absolute value. A gate 4.6 wide at x = 2.3 reaches
  // 2.3 + 2.3 = 4.6 and fits; at x = 2.5 it reaches 4.8 and is reported. The tolerance absorbs
  // float rounding.
  void Across(const std::string& field, float x, float halfWidth) {
    if (std::fabs(x) + halfWidth > Geo::TRACK_HALF_WIDTH + Geo::TOLERANCE) {
      mReader.Report(field, halfWidth > 0.0f ? "x = " + Num(x) + " with a width of " + Num(halfWidth * 2.0f) +
                                                   " reaches off the track (x = -4.6 to 4.6)"
                                             : "x = " + Num(x) + " is off the track (x = -4.6 to 4.6)");
    }
  }
  // The start of the track is allowed, with a little tolerance, while the level end itself is
  // already too far.
  void Along(const std::string& field, float z) {
    if (z < Geo::TRACK_START_Z - Geo::TOLERANCE)
      mReader.Report(field, "z = " + Num(z) + " lies before the start of the track at z = " + Num(Geo::TRACK_START_Z));
    else if (z >= mLevelEndZ)
      mReader.Report(field, "z = " + Num(z) + " lies at or beyond the level end at z = " + Num(mLevelEndZ));
  }
  // Can give two reports, one for each direction. Without a halfWidth the thing is treated as a
  // point.
  void OnTrack(const std::string& field, const glm::vec3& p, float halfWidth = 0.0f) {
    Across(field, p.x, halfWidth);
    Along(field, p.z);
  }

 private:
  Reader& mReader;
  float mLevelEndZ;
};

// Follows the pattern of the readers below: an entry that is not an object is skipped, while one
// with faulty fields is reported and still appended with its defaults. The list is therefore fit
// for use only if Parse returns true.
void ReadGates(Reader& r, Placement& place, const Json& root, LevelFile& out) {
  const Json* list = r.List(root, "", "gates", false);
  if (!list) return;
  // The gates of one group stand side by side: the first one gives the line.
  std::map<std::string, std::pair<float, std::size_t>> groupLines;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string path = Index("gates", i);
    const Json& g = (*list)[i];
    if (!r.Object(
            g, path,
            {"position", "width", "type", "value", "hardness", "name", "kind", "group", "secretParts", "sliding"}))
      continue;
    LevelFile::Gate gate;
    const bool placed = r.Vec3(g, path, "position", gate.Position, true);
    r.Float(g, path, "width", gate.Width, false, 0.5f, 2.0f * Geo::TRACK_HALF_WIDTH);
    r.Enum(g, path, "type", gate.Type, true);
    r.Int(g, path, "value", gate.Value, true, -1000, 1000);
    r.Float(g, path, "hardness", gate.Hardness, true, 0.0f, 1000.0f);
    // The caption falls back to the type's name, so the type has to be read before it. A name that
    // was given but refused ends here too.
    if (!r.String(g, path, "name", gate.Name, false)) gate.Name = std::string(ToString(gate.Type));
    // False only when a kind is given and cannot be read. The Door default then says nothing about
    // what was meant, so the variant checks further down are skipped rather than adding misleading
    // reports.
    const bool kinded = !g.contains("kind") || r.Kind(g, path, "kind", gate.Kind, false);
    r.String(g, path, "group", gate.Group, false);
    if (placed) place.OnTrack(Field(path, "position"), gate.Position, gate.Width * 0.5f);
    if (placed && !gate.Group.empty()) {
      // try_emplace stores z and index for the first gate of a group and leaves them alone
      // afterwards. If gates[0] stands at z = 20 and gates[3] of the same group at 20.5, the
      // report is about gates[3] and names gates[0]. Gates without a valid position take no part.
      auto [it, first] = groupLines.try_emplace(gate.Group, gate.Position.z, i);
      if (!first && std::fabs(it->second.first - gate.Position.z) > Geo::TOLERANCE)
        r.Report(Field(path, "position"),
                 "the gates of group \"" + gate.Group + "\" stand side by side at z = " + Num(it->second.first) +
                     " (gates[" + std::to_string(it->second.second) + "]); this one is at z = " + Num(gate.Position.z));
    }

    const bool secret = gate.Kind == LevelFile::GateKind::Secret;
    const bool sliding = gate.Kind == LevelFile::GateKind::Sliding;
    if (kinded) {
      r.OnlyFor(g, path, "secretParts", secret, "a Secret gate");
      r.OnlyFor(g, path, "sliding", sliding, "a Sliding gate");
    }
    if (secret) {
      // List gives null for an absent field and also for one that is not a list. Both get the
      // default pillars, but the second has been reported by then.
      if (const Json* parts = r.List(g, path, "secretParts", false)) {
        for (std::size_t k = 0; k < parts->size(); ++k) {
          glm::vec3 offset;
          if (r.Vec3((*parts)[k], Index(Field(path, "secretParts"), k), offset)) gate.SecretParts.push_back(offset);
        }
        // An empty list is a mistake, unlike leaving the field out, which asks for the default
        // parts.
        if (parts->empty()) r.Report(Field(path, "secretParts"), "a Secret gate needs at least one hidden part");
      } else {
        // Two pillars just inside the gate's edges.
        const float edge = gate.Width * 0.5f - 0.4f;
        // The default width of 4.6 gives an edge of 2.3 - 0.4 = 1.9, so the pillars stand at x =
        // -1.9 and 1.9 from the gate's centre.
        gate.SecretParts = {{-edge, 0.0f, 0.0f}, {edge, 0.0f, 0.0f}};
      }
    }
    if (sliding) {
      const std::string sp = Field(path, "sliding");
      // Tested by hand because the report says what a Sliding gate needs; it also keeps
      // g["sliding"] from being read when absent.
      if (!g.contains("sliding")) {
        r.Report(sp, "required field is missing (a Sliding gate needs {\"type\": ...})");
      } else if (r.Object(g["sliding"], sp, {"type", "zDifference", "animTime"})) {
        const Json& s = g["sliding"];
        r.Enum(s, sp, "type", gate.Sliding, true);
        r.Float(s, sp, "zDifference", gate.ZDifference, false, 0.0f, 10.0f);
        r.Float(s, sp, "animTime", gate.AnimTime, false, 0.05f, 30.0f);
      }
    }
    out.Gates.push_back(std::move(gate));
  }
}

// Works out the world position of each slot from the floor's centre and its counts, and checks
// that the slots fall on the print grid.
void ReadFloors(Reader& r, Placement& place, const Json& root, LevelFile& out) {
  const Json* list = r.List(root, "", "floors", false);
  if (!list) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string path = Index("floors", i);
    const Json& f = (*list)[i];
    if (!r.Object(f, path, {"position", "type", "effect", "passive", "columns", "rows"})) continue;
    LevelFile::Floor floor;
    const bool placed = r.Vec3(f, path, "position", floor.Position, true);
    r.Enum(f, path, "type", floor.Type, true);
    r.Int(f, path, "effect", floor.Effect, false, -100000, 100000);
    r.Bool(f, path, "passive", floor.Passive);
    // Absent is fine and means 1, so the flag is false only for a bad value.
    const bool columns = !f.contains("columns") || r.Int(f, path, "columns", floor.Columns, false, 1, 8);
    const bool rows = !f.contains("rows") || r.Int(f, path, "rows", floor.Rows, false, 1, 80);
    // Without a trusted centre and both counts the slots would be guesswork and cause follow-on
    // reports, so the floor is kept without slots.
    if (!placed || !columns || !rows) {
      out.Floors.push_back(std::move(floor));
      continue;
    }
    // Slots sit where the machine prints, or no stamp would ever find them.
    const std::string pf = Field(path, "position");
    // Ends both loops at the first slot off the grid, so a shifted floor gives one message instead
    // of one per row and column.
    bool reported = false;
    for (int c = 0; c < floor.Columns && !reported; ++c) {
      // The slots are centred on the position. Two columns at x = 0 lie at -0.575 and 0.575, both
      // on the grid; a single column at x = 0 is off it and needs a centre such as 0.575.
      const float x = floor.Position.x + (static_cast<float>(c) - (floor.Columns - 1) * 0.5f) * Geo::COLUMN_SPACING;
      if (!Geo::OnColumn(x)) {
        r.Report(pf, "slot column at x = " + Num(x) +
                         " is off the print grid (columns at x = ±0.575, ±1.725, ±2.875, ±4.025)");
        reported = true;
      }
    }
    for (int k = 0; k < floor.Rows && !reported; ++k) {
      // Three rows at z = 10 lie at 9.5, 10 and 10.5 and fit. Two rows there would lie at 9.75 and
      // 10.25, so an even count needs a centre such as 10.25.
      const float z = floor.Position.z + (static_cast<float>(k) - (floor.Rows - 1) * 0.5f) * Geo::ROW_SPACING;
      if (!Geo::OnRow(z)) {
        r.Report(pf, "slot row at z = " + Num(z) + " is off the print grid (rows every 0.5 along z)");
        reported = true;
      }
    }
    // Filled row by row with z rising, which makes the first slot the nearest and the last the
    // farthest.
    for (int k = 0; k < floor.Rows; ++k)
      for (int c = 0; c < floor.Columns; ++c)
        floor.Slots.emplace_back(
            floor.Position.x + (static_cast<float>(c) - (floor.Columns - 1) * 0.5f) * Geo::COLUMN_SPACING,
            floor.Position.y, floor.Position.z + (static_cast<float>(k) - (floor.Rows - 1) * 0.5f) * Geo::ROW_SPACING);
    if (!reported) {
      // The two end rows cover those between. Nothing is checked across the track, as OnColumn
      // already limits x to the outer column.
      place.Along(pf, floor.Slots.front().z);
      place.Along(pf, floor.Slots.back().z);
    }
    out.Floors.push_back(std::move(floor));
  }
}

void ReadObstacles(Reader& r, Placement& place, const Json& root, LevelFile& out) {
  const Json* list = r.List(root, "", "obstacles", false);
  if (!list) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string path = Index("obstacles", i);
    const Json& o = (*list)[i];
    if (!r.Object(o, path, {"kind", "position", "size", "rotateTime", "rotateSpeed"})) continue;
    LevelFile::Obstacle obstacle;
    const bool kinded = r.Kind(o, path, "kind", obstacle.Kind, true);
    // The default size depends on the kind, so this comes after reading the kind and before
    // reading the size, which may replace it. An unreadable kind leaves Block and its size.
    switch (obstacle.Kind) {
      case LevelFile::ObstacleKind::Knife:
        obstacle.Size = {0.4f, 2.4f, 2.4f};
        break;
      case LevelFile::ObstacleKind::Saw:
        obstacle.Size = {0.3f, 2.2f, 2.2f};
        break;
      case LevelFile::ObstacleKind::Block:
        obstacle.Size = {2.3f, 1.0f, 1.0f};
        break;
    }
    const bool placed = r.Vec3(o, path, "position", obstacle.Position, true);
    r.Size(o, path, "size", obstacle.Size);
    if (kinded) {
      r.OnlyFor(o, path, "rotateTime", obstacle.Kind == LevelFile::ObstacleKind::Knife, "a Knife");
      r.OnlyFor(o, path, "rotateSpeed", obstacle.Kind == LevelFile::ObstacleKind::Saw, "a Saw");
    }
    if (obstacle.Kind == LevelFile::ObstacleKind::Knife)
      r.Float(o, path, "rotateTime", obstacle.RotateTime, false, 0.05f, 60.0f);
    if (obstacle.Kind == LevelFile::ObstacleKind::Saw)
      r.Float(o, path, "rotateSpeed", obstacle.RotateSpeed, false, 0.05f, 60.0f);
    // Size.x is final by now, given or default. Depth and height are not part of the check.
    if (placed) place.OnTrack(Field(path, "position"), obstacle.Position, obstacle.Size.x * 0.5f);
    out.Obstacles.push_back(obstacle);
  }
}

// Three short lists, each independent of the others: one that is absent or malformed does not stop
// the next from being read.
void ReadSimple(Reader& r, Placement& place, const Json& root, LevelFile& out) {
  if (const Json* list = r.List(root, "", "trampolines", false)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string path = Index("trampolines", i);
      const Json& t = (*list)[i];
      if (!r.Object(t, path, {"position", "type"})) continue;
      LevelFile::Trampoline trampoline;
      // Checked as a point, since a trampoline has no width in the file.
      if (r.Vec3(t, path, "position", trampoline.Position, true))
        place.OnTrack(Field(path, "position"), trampoline.Position);
      r.Enum(t, path, "type", trampoline.Type, true);
      out.Trampolines.push_back(trampoline);
    }
  }
  if (const Json* list = r.List(root, "", "enemyPipes", false)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string path = Index("enemyPipes", i);
      const Json& e = (*list)[i];
      if (!r.Object(e, path, {"position"})) continue;
      LevelFile::EnemyPipe pipe;
      if (r.Vec3(e, path, "position", pipe.Position, true)) place.OnTrack(Field(path, "position"), pipe.Position);
      out.EnemyPipes.push_back(pipe);
    }
  }
  if (const Json* list = r.List(root, "", "movingPlatforms", false)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string path = Index("movingPlatforms", i);
      const Json& m = (*list)[i];
      if (!r.Object(m, path, {"position", "moveType", "size"})) continue;
      LevelFile::MovingPlatform platform;
      const bool placed = r.Vec3(m, path, "position", platform.Position, true);
      const bool typed = r.Enum(m, path, "moveType", platform.MoveType, true);
      r.Size(m, path, "size", platform.Size);
      if (placed) {
        const std::string pf = Field(path, "position");
        const float half = platform.Size.x * 0.5f;
        place.OnTrack(pf, platform.Position, half);
        // The whole shuttle stays on the track.
        if (typed) {
          // The far end of the movement. The start is checked above, and the track is straight, so
          // the two ends cover the way between them.
          glm::vec3 far = platform.Position;
          switch (platform.MoveType) {
            case MoveType::ToForward:
              far.z += ::MovingPlatform::FORWARD_DISTANCE;
              break;
            case MoveType::ToBack:
              far.z -= ::MovingPlatform::FORWARD_DISTANCE;
              break;
            case MoveType::ToLeft:
              far.x -= ::MovingPlatform::SIDE_DISTANCE;
              break;
            case MoveType::ToRight:
              far.x += ::MovingPlatform::SIDE_DISTANCE;
              break;
          }
          // Without a shift the far point equals the start, which has been checked already.
          if (far != platform.Position) {
            std::vector<std::string> local;
            // Collects into a throwaway list, so leaving the track in one or both directions
            // becomes a single message that names the movement and where it ends.
            Reader probe("", local);
            Placement check(probe, place.LevelEndZ());
            check.OnTrack("", far, half);
            if (probe.Count() > 0)
              r.Report(pf, std::string("moving ") + std::string(ToString(platform.MoveType)) +
                               " from here ends at x = " + Num(far.x) + ", z = " + Num(far.z) + ", off the track");
          }
        }
      }
      out.MovingPlatforms.push_back(platform);
    }
  }
}

// The one list a level must have, and it must not be empty.
void ReadMilestones(Reader& r, Placement& place, const Json& root, LevelFile& out) {
  const Json* list = r.List(root, "", "milestones", true);
  if (!list) return;
  if (list->empty()) {
    r.Report("milestones", "a level needs at least one milestone");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string path = Index("milestones", i);
    const Json& m = (*list)[i];
    if (!r.Object(m, path, {"z", "areas"})) continue;
    LevelFile::Milestone milestone;
    const bool placed = r.Float(m, path, "z", milestone.Z, true, -1000.0f, 10000.0f);
    const std::string pa = Field(path, "areas");
    // Set by a single 'o' in an accepted row and never cleared within this milestone.
    bool open = false;
    if (const Json* areas = r.List(m, path, "areas", true)) {
      std::size_t width = 0;
      // A wrong number of rows is reported, but the rows are still read so that their own mistakes
      // show up too.
      if (areas->empty() || areas->size() > static_cast<std::size_t>(Geo::AREA_MAX_ROWS))
        r.Report(pa,
                 "expected 1 to " + std::to_string(Geo::AREA_MAX_ROWS) + " rows, got " + std::to_string(areas->size()));
      for (std::size_t k = 0; k < areas->size(); ++k) {
        const Json& row = (*areas)[k];
        const std::string rowText = row.is_string() ? row.get<std::string>() : std::string();
        // rowText is empty when the row is not a string, so the later tests can run on it in
        // either case.
        const bool shaped = row.is_string() && !rowText.empty() &&
                            rowText.size() <= static_cast<std::size_t>(Geo::AREA_MAX_COLUMNS) &&
                            rowText.find_first_not_of("ox") == std::string::npos;
        if (!shaped) {
          r.Report(Index(pa, k), "expected a row of 1 to " + std::to_string(Geo::AREA_MAX_COLUMNS) +
                                     " cells, 'o' open or 'x' blocked, got " + Got(row));
          continue;
        }
        // The first well-formed row sets the width for the rest. With "oxo" followed by "oo", the
        // second is reported and left out, which keeps the stored area rectangular.
        if (width == 0) width = rowText.size();
        if (rowText.size() != width) {
          r.Report(Index(pa, k),
                   "every row has " + std::to_string(width) + " cells; this one has " + std::to_string(rowText.size()));
          continue;
        }
        std::vector<bool> cells;
        for (char c : rowText) {
          cells.push_back(c == 'o');
          open = open || c == 'o';
        }
        milestone.Areas.push_back(std::move(cells));
      }
      // Silent when no row was accepted, since those rows have their own reports.
      if (!milestone.Areas.empty() && !open) r.Report(pa, "the stacking area needs at least one open cell 'o'");
    }
    if (placed) {
      place.Along(Field(path, "z"), milestone.Z);
      const float end = Geo::AreaEndZ(milestone.Z, static_cast<int>(milestone.Areas.size()));
      // Skipped when the stop itself is at or past the level end, because Along has just reported
      // that. The area's end counts the accepted rows only.
      if (milestone.Z < place.LevelEndZ() && end >= place.LevelEndZ())
        r.Report(pa, "the stacking area reaches z = " + Num(end) +
                         ", at or beyond the level end at z = " + Num(place.LevelEndZ()));
      // Equal positions are refused too: stops at z = 40 and 40 give a report, 40 and 60 do not.
      if (!out.Milestones.empty() && milestone.Z <= out.Milestones.back().Z)
        r.Report(Field(path, "z"),
                 "milestones are visited in list order: z = " + Num(milestone.Z) +
                     " must lie further along than the one before (z = " + Num(out.Milestones.back().Z) + ")");
    }
    out.Milestones.push_back(std::move(milestone));
  }
}

}  // namespace

// True means that this text raised no problem. On false, out may be partly filled and should not
// be built from. It is reset first, so nothing is left from an earlier use.
bool LevelLoader::Parse(const std::string& fileName, std::string_view text, LevelFile& out,
                        std::vector<std::string>& problems) {
  out = LevelFile{};
  out.FileName = fileName;
  // level_07.json is level 7.
  if (fileName.size() > 11 && fileName.rfind("level_", 0) == 0 && fileName.ends_with(".json")) {
    // The 11 is "level_" (6) plus ".json" (5). For level_07.json, 13 characters long, this takes 2
    // from position 6 and gives "07".
    const std::string digits = fileName.substr(6, fileName.size() - 11);
    // Six digits at most keep stoi within int. A name that does not fit leaves Number at 0 without
    // a report.
    if (!digits.empty() && digits.size() <= 6 && digits.find_first_not_of("0123456789") == std::string::npos)
      out.Number = std::stoi(digits);
  }

  Reader r(fileName, problems);
  Json root;
  std::string error;
  if (!engine::ParseJson(text, root, error)) {
    r.Report("(file)", "not valid JSON: " + error);
    return false;
  }
  if (!r.Object(root, "",
                {"name", "pathStepCount", "levelEnd", "spawnPoints", "gates", "floors", "obstacles", "trampolines",
                 "enemyPipes", "movingPlatforms", "milestones"}))
    return false;

  r.String(root, "", "name", out.Name, false);
  r.Int(root, "", "pathStepCount", out.PathStepCount, false, 1, 100);
  // Needs the step count, so it comes after it; a refused count means the default of 5, for which
  // this gives 4.5 step lengths less 5. A levelEnd in the file replaces it below.
  out.LevelEndPosition = glm::vec3(0.0f, 0.0f, Geo::DefaultLevelEndZ(out.PathStepCount));
  if (r.Vec3(root, "", "levelEnd", out.LevelEndPosition, false)) {
    // Only the check across the track is used here, so the end given to this Placement does not
    // matter. The real one cannot be made until levelEnd is settled.
    Placement start(r, std::numeric_limits<float>::max());
    start.Across("levelEnd", out.LevelEndPosition.x, 0.0f);
    if (out.LevelEndPosition.z <= Geo::TRACK_START_Z)
      r.Report("levelEnd", "z = " + Num(out.LevelEndPosition.z) +
                               " lies before the start of the track at z = " + Num(Geo::TRACK_START_Z));
    // Far past the path the level lays there is no ground, and a level end
    // there may never be reached; half a step of slack past the usual place.
    const float trackEnd = Geo::DefaultLevelEndZ(out.PathStepCount) + Geo::STEP_LENGTH * 0.5f;
    if (out.LevelEndPosition.z > trackEnd)
      r.Report("levelEnd", "z = " + Num(out.LevelEndPosition.z) + " lies beyond the end of the track at z = " +
                               Num(trackEnd) + " (pathStepCount " + std::to_string(out.PathStepCount) + ")");
  }
  // From here on the level end is fixed, and the content is measured against it.
  Placement place(r, out.LevelEndPosition.z);

  if (root.contains("spawnPoints") &&
      r.Object(root["spawnPoints"], "spawnPoints", {"collectablePipe", "collectableKey", "doublePressGate"})) {
    const Json& s = root["spawnPoints"];
    // Pairs each key with the optional it fills, so a further spawn point needs a row here, its
    // key in the known list above and a field in LevelFile.
    const struct {
      const char* Key;
      std::optional<glm::vec3>* Out;
    } points[] = {{"collectablePipe", &out.CollectablePipeSpawn},
                  {"collectableKey", &out.CollectableKeySpawn},
                  {"doublePressGate", &out.DoublePressGateSpawn}};
    for (const auto& p : points) {
      glm::vec3 at;
      // An absent or malformed point leaves its optional empty, so no spawn node is built for it.
      if (!r.Vec3(s, "spawnPoints", p.Key, at, false)) continue;
      place.OnTrack(Field("spawnPoints", p.Key), at);
      *p.Out = at;
    }
  }

  // Each reader fills its own lists in out and takes nothing from the others, so the order decides
  // only the order of the messages.
  ReadGates(r, place, root, out);
  ReadFloors(r, place, root, out);
  ReadObstacles(r, place, root, out);
  ReadSimple(r, place, root, out);
  ReadMilestones(r, place, root, out);
  // Asks the reader, not the list, which may carry problems from earlier files.
  return r.Count() == 0;
}

// A file that cannot be opened also resets out, so the caller never sees the previous level's
// content. No Reader exists yet, so the message is put together by hand in the same form.
bool LevelLoader::LoadFile(const std::string& path, LevelFile& out, std::vector<std::string>& problems) {
  const std::string fileName = std::filesystem::path(path).filename().string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out = LevelFile{};
    out.FileName = fileName;
    problems.push_back(fileName + ": (file): cannot be read");
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(fileName, buffer.str(), out, problems);
}

// Gathers the names by number, checks the numbering and then loads in ascending order. A level
// with problems is left out, so an index in the result need not be Number - 1.
std::vector<LevelFile> LevelLoader::LoadAll(const std::string& assetsDir, std::vector<std::string>& problems) {
  // Marks where this call's problems begin, so that those already in the list are not logged at
  // the end.
  const std::size_t before = problems.size();
  std::vector<LevelFile> levels;
  const std::filesystem::path folder = std::filesystem::path(assetsDir) / LEVELS_FOLDER;

  std::error_code ec;
  // With the error code a missing folder becomes a reported problem instead of an exception.
  std::filesystem::directory_iterator it(folder, ec);
  // A directory is listed in no particular order, and the map sorts by number. Several names can
  // share one number, as level_03.json and level_003.json do.
  std::map<int, std::vector<std::string>> byNumber;  // number -> file names
  if (ec) {
    problems.push_back(folder.string() + ": (folder): cannot be read (" + ec.message() + ")");
  } else {
    for (const std::filesystem::directory_entry& entry : it) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("level_", 0) != 0 || !name.ends_with(".json")) continue;  // README and the like
      // Cannot go below zero: a name that passed the test above has at least the 11 characters of
      // prefix and suffix.
      const std::string digits = name.substr(6, name.size() - 11);
      // Two digits are the minimum, so level_3.json is reported; six are the maximum, which keeps
      // stoi in range.
      if (digits.size() < 2 || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
        problems.push_back(name + ": (file): a level file is named level_NN.json (two or more digits)");
        continue;
      }
      byNumber[std::stoi(digits)].push_back(name);
    }
  }

  if (!ec && byNumber.empty()) problems.push_back(folder.string() + ": (folder): holds no level_NN.json files");
  int expected = 1;
  for (auto& [number, names] : byNumber) {
    // Makes the choice among duplicates independent of the directory's order: level_003.json sorts
    // before level_03.json, so it is the one loaded, and the report is filed under the other.
    std::sort(names.begin(), names.end());
    // Only 0 gets here, as the digits hold no sign. It is skipped before expected is touched, so
    // it does not upset the search for gaps.
    if (number < 1) {
      for (const std::string& n : names) problems.push_back(n + ": (file): levels are numbered from 01");
      continue;
    }
    if (names.size() > 1) {
      std::string all;
      for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
      problems.push_back(names[1] + ": (file): level " + std::to_string(number) + " is given twice (" + all + ")");
    }
    // Reports each number skipped: with levels 1, 2 and 5, reaching 5 reports 3 and 4, and the
    // next one expected is 6. The levels after a gap are still loaded.
    for (; expected < number; ++expected)
      problems.push_back(
          fmt::format("level_{:02}.json: (file): missing; levels are numbered from 01 without gaps", expected));
    expected = number + 1;
    LevelFile level;
    if (LoadFile((folder / names.front()).string(), level, problems)) levels.push_back(std::move(level));
  }

  // Logged in one place at the end, since Parse and LoadFile only collect.
  for (std::size_t i = before; i < problems.size(); ++i) spdlog::error("{}", problems[i]);
  return levels;
}
