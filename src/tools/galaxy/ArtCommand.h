#pragma once
// `vellorum-galaxy art RECORD [--inputs JSON]` and `art rockets`: the keys and draw plans of a
// module's generated pictures (its module frame and its turret frame) and of the rocket pictures,
// computed by the game's own art code without a GPU. The inputs that come from pictures are
// measured from the content through the texture registry, or given with --inputs.
//
// Errors: a malformed record, a level outside 1..MAX_LEVEL, malformed or incomplete --inputs JSON
// and counts below 1 are usage errors (exit 2); an unknown module type prints
// {"error":"Unknown module type"} with exit 1; content that cannot be read or measured prints
// its reason on standard error with exit 1.
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace galaxy {

// A usage error of the art command, with its reason.
class ArtUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ArtAnswer {
    nlohmann::ordered_json json;
    int exitCode = 0;
};

// Reads the texture registry and resolves its pictures, as the game does (pure, no GPU).
void readArtData(const std::string& assetsDir);

// Throws ArtUsageError.
ArtAnswer artCommand(const std::string& record, const std::optional<std::string>& inputsJson);
nlohmann::ordered_json artRockets();

} // namespace galaxy
