#pragma once
// "kestrovane store ...": reads and edits the save store, for support and tests.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kes {

// args are the words after "store":
//   dump                          one JSON object: key -> {"type": "int"|"float"|"text", "value":
//   v} get KEY                       the bare value; exit 1 when the key is missing set KEY VALUE
//   [int|float|text] stores and flushes; without a type word VALUE is an int
//                                 if it is a whole 32-bit integer, else a float if it reads
//                                 fully as a finite float, else text
// Returns the exit code: 0 done, 1 missing key or unusable store, 2 bad arguments (usage
// printed to err). dump and get never create a store that does not exist yet.
int runStoreCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace kes
