#pragma once
// The shared utility table: JSON table files and serialisers, analytics,
// error reports, small helpers and the rate dialog. The members that other
// modules add at start-up live in globals().utils.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/fs/fs.hpp"
#include "platform/text/json_file.hpp"

namespace utils {

using Json = nlohmann::json;
using Folder = platform::fs::Folder;

// --- JSON table files ------------------------------------------------------

// Writes the compact JSON of `table` to the documents folder, replacing the
// file whole (a reader sees the old or the new content, never a mix).
bool saveTable(const Json& table, std::string_view name);
// The decoded file, or nullopt when it is missing or not JSON. A file in the
// documents or caches folder that is there but is too large, does not decode
// or is not of `shape` is moved aside (see kept_aside_name) and reported in
// one line, so a later save cannot destroy it.
using Shape = platform::text::JsonShape;
std::optional<Json> loadTable(std::string_view name, Folder folder = Folder::Documents, Shape shape = Shape::Any);
// An empty name is a caller error: it is reported as "fileName is missing".
bool fileExists(std::string_view name, Folder folder = Folder::Documents);
void deleteTable(std::string_view name, Folder folder = Folder::Documents);
// Writes globals().session under the setting `session_data_file`.
void saveSession();
// Where an unreadable `name` found at epoch second `now` is kept.
std::string kept_aside_name(std::string_view name, std::int64_t now);
// Moves the unreadable file `name` (whose bytes are `bytes`) aside and
// reports it as an error. False when it could not be kept.
bool keep_unreadable_aside(std::string_view name, Folder folder, const std::string& bytes);

// --- Serialisers -----------------------------------------------------------

Json copy_table(const Json& value);
// Developer printout on the debug log; prints only with the setting `debug`.
// depth_limit 0: no limit.
void print_r(const Json& value, std::string_view prefix = "", int depth_limit = 0);
// The lines print_r would print, whatever the setting (tests, dumps).
std::vector<std::string> print_r_lines(const Json& value, std::string_view prefix = "", int depth_limit = 0);
// Text of a literal table constructor. Not an object or array: an error line
// and "".
std::string table_2_literal(const Json& table, std::string_view indent = "", bool compact = false);
// A text as table_2_literal writes it: in double quotes, with backslash,
// quote and line breaks escaped.
std::string literal_text(std::string_view text);
std::string base64_encode(std::string_view bytes);
std::string base64_decode(std::string_view text);

// --- Analytics -------------------------------------------------------------

// False when `google_firebase` is not true; otherwise true (started or not).
bool init_firebase_analytics();
bool init_google_analytics();
void init_gameanalytics(std::string_view scene_manager_kind);
// `category` and `params` null mean absent (false, nothing sent or raised).
// Note that `{}` in C++ is null: pass Json::object() for an empty map.
bool logEvent(const Json& category, const Json& params, const Json& extra = nullptr);
bool logScreen(const Json& name);
bool log(const Json& design_event, std::string_view category = "design");
// Line feeds to spaces, then cut at a UTF-8 character boundary at or below
// `max_bytes`.
std::string firebase_prep_string(std::string_view text, std::size_t max_bytes);

// --- Error reports ---------------------------------------------------------

void handleErrors(bool stop = false);
// The error event {errorMessage, stackTrace}; true when it counts as handled.
bool unhandledErrorListener(const Json& event);
void enable_scene_info_in_non_fatals();
// Keeps the last touched object of every touch listener's event in the
// touch record (named through get_item_name) for the report's touch line.
// Start-up does not call it.
void enable_touch_info_in_non_fatals();
// Keeps the name of every event the bus or a display object dispatches.
// Start-up does not call it; the report does not include it.
void enable_dispatch_event_info_in_non_fatals();
// The scene manager's observer calls this for each change it makes
// (phases "goto", "load", "will_show", "did_show", "destroy").
void record_scene(std::string_view scene, std::string_view phase);
// "H:MM:SS.mmm" from one hour on, else "MM:SS.mmm"; default: run time now.
std::string get_timestamp(std::optional<double> ms = std::nullopt);
// The report text for an error event. Clears error_description and turns
// the history's times into the texts it shows.
std::string build_error_report(const Json& event);

// --- Small helpers ---------------------------------------------------------

int get_direction(double n);
int random_sign();
// (low, high, excluded). When the range holds no other value the excluded
// value comes back at once with a debug line.
int different_random(int low, int high, int excluded);
int different_random(int high, int excluded);
int different_random(int high);
// Shuffles a JSON array in place and returns it.
Json& shuffle_array(Json& list);
bool in_array(const Json& value, const Json& list);
std::string formatTime(long long seconds);
// `v` rounded to the nearest whole number, as digits ("-3", "12").
std::string whole_text(double v);
// Local time minus UTC, in seconds, as the zone stands now.
long get_timezone();
std::string get_sfx_suffix();
// A data module by dotted name ("images.cats.animations.anim_idle") exists in
// the resource folder as a JSON file.
bool isModuleAvailable(std::string_view module_name);
bool testNetworkConnection();
// 0-255 colour list (missing channels full) to four unit values.
std::array<double, 4> rgb2unit(const Json& colour);
Json rgb2unit_list(const Json& colour);

// --- Rate dialog -----------------------------------------------------------

bool rateDialog();

// The linear blend that comes with the utility table (a + (b - a) * t, also
// outside 0..1).
double lerp(double a, double b, double t);

}  // namespace utils
