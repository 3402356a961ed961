/*
 * Turns UTF-8 lines into CP932 script text and stores that text as a plain file, a packed file or
 * packed archive members. ScriptText comes first: the writers take its result as finished bytes
 * and convert only the loose files' names. Both loose writers share one helper for folders and
 * output, while archive members are packed in memory and handed on together.
 */
#include "tests/support/script_writer.h"

#include <filesystem>
#include <fstream>

#include "platform/cp932.h"
#include "tests/support/arc_writer.h"
#include "tests/support/huff_packer.h"

namespace zor_test {

namespace {

std::string LineToCp932(std::u8string_view line) {
  return plat::Utf8ToCp932(std::string_view(reinterpret_cast<const char*>(line.data()), line.size()));
}

bool WriteHostFile(const std::filesystem::path& path, const void* data, size_t size) {
  std::error_code ec;
  // Taking the error code keeps a failure here from throwing; a folder that could not be made
  // shows as the failed open below.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

std::filesystem::path HostName(const std::string& cp932Name) { return plat::Cp932ToUtf8(cp932Name); }

}  // namespace

std::string ScriptText(std::initializer_list<std::u8string_view> utf8Lines) {
  std::string out;
  // The ending follows the last line too: "A" and an empty line give A CR LF CR LF, and an empty
  // list gives an empty string.
  for (std::u8string_view line : utf8Lines) out += LineToCp932(line) + "\r\n";
  return out;
}

std::string ScriptText(const std::vector<std::u8string>& utf8Lines) {
  std::string out;
  for (const std::u8string& line : utf8Lines) out += LineToCp932(line) + "\r\n";
  return out;
}

bool WriteScriptTxt(const std::string& baseDir, const std::string& name, std::string_view cp932Text) {
  std::filesystem::path path = std::filesystem::path(baseDir) / "txt" / HostName(name + ".TXT");
  return WriteHostFile(path, cp932Text.data(), cp932Text.size());
}

bool WriteScriptScr(const std::string& baseDir, const std::string& name, std::string_view cp932Text) {
  std::vector<uint8_t> packed = HuffPack(cp932Text);
  std::filesystem::path path = std::filesystem::path(baseDir) / "SCR" / HostName(name + ".scr");
  return WriteHostFile(path, packed.data(), packed.size());
}

bool WriteScriptArchive(const std::string& hostPath,
                        const std::vector<std::pair<std::string, std::string>>& scripts) {
  std::vector<ArcMember> members;
  for (const auto& [name, text] : scripts) members.push_back({name + ".SCR", HuffPack(text)});
  return WriteArchiveFile(hostPath, members);
}

}  // namespace zor_test
