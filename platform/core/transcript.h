// The transcript: one JSON object per line for every effect that leaves the program or that
// a user sees. Written by every layer; the runtime opens and closes the file.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace plat {

// A field of an event: null, a flag, an integer, a text or a list of texts.
using EventValue =
    std::variant<std::nullptr_t, bool, std::int64_t, std::string, std::vector<std::string>>;
struct EventField {
    std::string name;
    EventValue value;
};

// RecordEvent() :
//  Appends {"event":event, <fields in order>} to the transcript when there is one. Texts are
//  written exactly as given (invalid UTF-8 bytes become U+FFFD). Never throws.
void RecordEvent(const std::string& event, const std::vector<EventField>& fields);

// JsonObject() :
//  The fields as one JSON object, {<fields in order>}, on one line without its end, built as
//  RecordEvent() builds its lines (invalid UTF-8 bytes become U+FFFD). Never throws.
std::string JsonObject(const std::vector<EventField>& fields);

// One JSON object (without the line end) appended to the transcript, when there is one.
void TranscriptLine(const std::string& json);
bool TranscriptEnabled();

}  // namespace plat
