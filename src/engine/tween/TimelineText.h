#pragma once
// The timeline text that clips carry in the object library:
//   tracks separated by "|"; a track is  name{loop{type  then, per keyframe,
//   {call}value}time}smooth
// Numbers are written in their shortest round-trip decimal form, so reading and
// writing a timeline gives back the same text.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/TimeLineField.h"

namespace engine::tween {

// Bad timeline or number text; the message says what and where.
class TimelineFormatError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Tracks from the pools. An empty text gives no tracks. Throws
// TimelineFormatError (and keeps nothing from the pools) on malformed text.
std::vector<TimeLineField*> parseTimeline(std::string_view text);
std::string writeTimeline(const std::vector<TimeLineField*>& tracks);

// Shortest decimal text that reads back as the same real, in the usual
// script-number form: "0.1", "100", "1e-7", "1.5e+21", "NaN", "Infinity".
std::string formatNumber(double v);
// Reads a whole decimal real ("NaN" and "Infinity" included); false on anything else.
bool parseNumber(std::string_view text, double& out);

} // namespace engine::tween
