#pragma once
// Writes script files for tests, fuzz seeds and the sample game. Sources are given as UTF-8
// lines and written as the game reads them: CP932, every line ended by CR LF, no byte-order mark.
// Where a script may live: a loose plain file "txt\NAME.TXT", a loose packed file
// "SCR\NAME.scr", or a packed member "NAME.SCR" of the script archive SCR.QVA.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zor_test {

// The lines converted to CP932, each followed by CR LF. A line that does not convert is a
// fault of the test; its unconvertible characters are dropped.
std::string ScriptText(std::initializer_list<std::u8string_view> utf8Lines);
std::string ScriptText(const std::vector<std::u8string>& utf8Lines);

// baseDir is a host folder; name is the script's CP932 name (ASCII in practice). The writers
// create the sub-folders they need; false when a file cannot be written.
bool WriteScriptTxt(const std::string& baseDir, const std::string& name, std::string_view cp932Text);
bool WriteScriptScr(const std::string& baseDir, const std::string& name, std::string_view cp932Text);
// SCR.QVA at the host path, with each (name, text) as a packed member "NAME.SCR".
bool WriteScriptArchive(const std::string& hostPath,
                        const std::vector<std::pair<std::string, std::string>>& scripts);

}  // namespace zor_test
