// Sound set: the tool's two jobs over a folder. writeSoundSet renders every catalogue entry
// into the folder (plus its README.md); checkSoundSet loads every expected file back through
// libsndfile and judges it. Both print one line per file (length, peak, RMS) on stdout and log
// each failure with the file's name. Return values are process exit codes (0 ok, 1 failed).
#pragma once

#include <filesystem>
#include <string>

namespace engine::sound_synth {

// `only`: when not empty, write just the entries whose name contains it (and no README).
int writeSoundSet(const std::filesystem::path& folder, const std::string& only = {});
int checkSoundSet(const std::filesystem::path& folder);

}  // namespace engine::sound_synth
