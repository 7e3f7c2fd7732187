#pragma once
// Tolerant reading of open records (settings, session, JSON table files,
// event payloads, remote answers). Files and servers may hold any JSON in any
// key, so no accessor here throws: a missing key or a value of another type
// gives the caller's fallback.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace record {

using Json = nlohmann::json;

// The value under `key`, or nullptr when `rec` is not an object or has no such key.
const Json* find(const Json& rec, std::string_view key);

// Exactly the boolean true ("equal to true").
bool is_true(const Json& rec, std::string_view key);
// Present, not null and not false ("present and not false").
bool truthy(const Json& rec, std::string_view key);
bool truthy(const Json* value);

// A JSON number, else the fallback. Numeric text is not a number here.
double number(const Json& rec, std::string_view key, double fallback);
std::optional<double> number(const Json* value);
// A JSON number, or text that reads wholly as a decimal number.
std::optional<double> number_or_numeric_text(const Json* value);

// A JSON string, else the fallback.
std::string text(const Json& rec, std::string_view key, std::string_view fallback = "");

// The object under `key`, or an empty object.
const Json& object_or_empty(const Json& rec, std::string_view key);
// The array under `key`, or an empty array.
const Json& list_or_empty(const Json& rec, std::string_view key);

// The text form of any value: strings as they are, numbers in plain decimal
// form with up to 14 significant digits, booleans as true/false, null as
// "nil", containers as compact JSON.
std::string to_text(const Json& value);
std::string number_text(double value);

// Decimal number with optional sign, fraction and exponent, or a hexadecimal
// whole number ("0x1F"); surrounding spaces allowed. No inf or nan.
std::optional<double> parse_number(std::string_view text);

// Compact JSON that never throws: invalid UTF-8 is replaced.
std::string dump(const Json& value);
// Parses JSON text; nullopt for anything that is not one whole JSON value or
// nests deeper than platform::text::kMaxJsonDepth.
std::optional<Json> parse(std::string_view text);

}  // namespace record
