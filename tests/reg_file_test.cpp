/*
 * Applies registry editor text to a RegistryStore, through ApplyRegText for strings and
 * ApplyRegFile for files, and compares the store as printed by Dump. Accepted text is added to
 * what the store already holds. Refused text must give an exact message with file name and line,
 * and must leave the store as it was, even if earlier lines were valid. For that reason the tests
 * start from a store with one known key, or compare with the contents from before the failing
 * call.
 */
#include "platform/portable/reg_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace zu::platform {
namespace {

// Every key with its values, in store order: "path\n  name=type:bytes\n".
std::string Dump(const RegistryStore& store) {
  std::ostringstream out;
  for (const RegistryKeyData& key : store.keys()) {
    out << key.path << "\n";
    for (const RegistryValue& value : key.values) {
      // The type is printed in decimal, so hex(b) in a file shows up as 11. The default value has
      // an empty name and prints as "  =".
      out << "  " << value.name << "=" << value.type << ":";
      // Two hex digits and the terminating zero need three bytes.
      char hex[4];
      for (uint8_t b : value.data) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        out << hex;
      }
      out << "\n";
    }
  }
  return out.str();
}

// What a store holds before each file is applied: imports add to it, as the registry editor's do.
RegistryStore Existing() {
  RegistryStore store;
  // The short root given here is stored in its long form, as kOld shows, and the number 9 is held
  // as the little-endian bytes 09 00 00 00.
  store.SetDword("HKLM\\SOFTWARE\\Old", "Kept", 9);
  return store;
}

// The text as the Windows 5.00 registry editor writes it: UTF-16LE with a byte order mark.
std::string Utf16(const std::string& text) {
  std::string out = "\xFF\xFE";
  // Adding a zero high byte is enough because the test texts are plain ASCII; other characters
  // would need a real conversion.
  for (char c : text) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

const char* const kOld = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Old\n  Kept=4:09000000\n";
const std::string kSlot0 = "HKEY_LOCAL_MACHINE\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\0";

struct GoodCase {
  const char* name;
  // A std::string, not a C string: UTF-16 text has a zero byte after each character and would be
  // cut off after the first one.
  std::string text;
  std::string expected;  // Dump() of the store afterwards
};

// Each case starts from a fresh store that holds only the Old key. Expected text therefore begins
// with kOld, except where the case changes or deletes that key.
TEST(RegFileTest, WellFormedTextIsApplied) {
  // Numbers are stored little-endian, so dword:DeadBeef becomes efbeadde. Strings gain a
  // terminating zero, so "" is the single byte 00. In a 5.00 file, hex data of types 1, 2 and 7 is
  // narrowed from UTF-16: 41,00,3a,26,00,00 becomes 41 3f 00, with a question mark for the
  // character that has no 8-bit form. Plain hex data is type 3 and stays as written, and REGEDIT4
  // string data is already 8-bit. When "Z" replaces "z", the position and the first spelling
  // remain while type and data change.
  const GoodCase cases[] = {
      {"REGEDIT4 with CRLF line ends and a short root",
       "REGEDIT4\r\n\r\n[HKLM\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\0]\r\n"
       "\"AnaglyphType\"=dword:00000002\r\n\"RedLeft\"=dword:1\r\n",
       kOld + kSlot0 + "\n  AnaglyphType=4:02000000\n  RedLeft=4:01000000\n"},
      {"5.00 header behind a UTF-8 byte order mark",
       "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n"
       "\"x\"=dword:DeadBeef\n",
       std::string(kOld) + "HKEY_LOCAL_MACHINE\\SOFTWARE\\A\n  x=4:efbeadde\n"},
      {"5.00 file in UTF-16LE, string data given as hex narrowed from UTF-16",
       Utf16("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n"
             "\"s\"=\"12\"\r\n\"e\"=hex(2):31,00,32,00,00,00\r\n"
             "\"m\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n\"w\"=hex(1):41,00,3a,26,00,00\r\n"
             "\"b\"=hex:31,00,32,00\r\n"),
       std::string(kOld) +
           "HKEY_LOCAL_MACHINE\\SOFTWARE\\A\n  s=1:313200\n  e=2:313200\n  m=7:6100620000\n"
           "  w=1:413f00\n  b=3:31003200\n"},
      {"REGEDIT4 string data given as hex is already 8-bit",
       "REGEDIT4\n[HKLM\\SOFTWARE\\A]\n\"e\"=hex(2):31,32,00\n",
       std::string(kOld) + "HKEY_LOCAL_MACHINE\\SOFTWARE\\A\n  e=2:313200\n"},
      {"hex bytes over continued lines, any case, blanks around commas, qword and typed hex",
       "REGEDIT4\n[HKLM\\SOFTWARE\\A]\n\"b\"=hex:01,Ab,\\\n  cD , 0e,\\\n\tf\n"
       "\"q\"=hex(b):01,00,00,00,00,00,00,00\n\"n\"=hex(0):\n\"t\"=hex(4):07,00,00,00\n"
       "\"e\"=hex:\n",
       std::string(kOld) +
           "HKEY_LOCAL_MACHINE\\SOFTWARE\\A\n  b=3:01abcd0e0f\n  q=11:0100000000000000\n  n=0:\n"
           "  t=4:07000000\n  e=3:\n"},
      {"quoted strings with escapes, the default value, blanks around '='",
       "REGEDIT4\n[HKLM\\SOFTWARE\\A]\n\"a \\\"b\\\"\"=\"c:\\\\d;e\"\n@=\"dflt\"\n\"1\" = \"\"\n",
       std::string(kOld) +
           "HKEY_LOCAL_MACHINE\\SOFTWARE\\A\n  a \"b\"=1:633a5c643b6500\n  =1:64666c7400\n"
           "  1=1:00\n"},
      {"comments, blank lines and indentation",
       "REGEDIT4\n; a comment\n\n   ; indented comment\n  [HKLM\\SOFTWARE\\A] ; after\n"
       "\t\"x\"=dword:5 ; after\n\"y\"=hex:01 ; after\n",
       std::string(kOld) + "HKEY_LOCAL_MACHINE\\SOFTWARE\\A\n  x=4:05000000\n  y=3:01\n"},
      {"values keep file order; setting a name again replaces it in place, in any case",
       "REGEDIT4\n[HKLM\\SOFTWARE\\A]\n\"z\"=dword:1\n\"a\"=dword:2\n\"Z\"=hex:03\n",
       std::string(kOld) + "HKEY_LOCAL_MACHINE\\SOFTWARE\\A\n  z=3:03\n  a=4:02000000\n"},
      {"key paths match without regard to case",
       "REGEDIT4\n[HKLM\\software\\old]\n\"New\"=dword:1\n[hkey_local_machine\\SOFTWARE\\OLD\\]\n"
       "\"Kept\"=-\n",
       "HKEY_LOCAL_MACHINE\\SOFTWARE\\Old\n  New=4:01000000\n"},
      {"value deletion, of the default value too, and of a value that is not there",
       "REGEDIT4\n[HKLM\\SOFTWARE\\A]\n@=\"x\"\n\"v\"=dword:1\n\"w\"=dword:2\n@=-\n\"v\"=-\n"
       "\"none\"=-\n",
       std::string(kOld) + "HKEY_LOCAL_MACHINE\\SOFTWARE\\A\n  w=4:02000000\n"},
      {"a key section alone creates an empty key", "REGEDIT4\n[HKCU\\Software\\Empty]\n",
       std::string(kOld) + "HKEY_CURRENT_USER\\Software\\Empty\n"},
      {"key deletion takes the subkeys, not siblings that share a prefix; its values are dropped",
       "REGEDIT4\n[HKLM\\S\\P\\1]\n\"a\"=dword:1\n[HKLM\\S\\P\\1\\sub]\n[HKLM\\S\\P\\10]\n"
       "\"b\"=dword:2\n[-HKLM\\s\\p\\1]\n\"dropped\"=dword:3\n[-HKLM\\S\\Missing]\n",
       std::string(kOld) + "HKEY_LOCAL_MACHINE\\S\\P\\10\n  b=4:02000000\n"},
      {"a deleted key can be made again",
       "REGEDIT4\n[-HKLM\\SOFTWARE\\Old]\n[HKLM\\SOFTWARE\\Old]\n",
       "HKEY_LOCAL_MACHINE\\SOFTWARE\\Old\n"},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    RegistryStore store = Existing();
    // On success the error string must not be written, so the marker has to survive the call.
    std::string error = "untouched";
    ASSERT_TRUE(ApplyRegText(c.text, "t.reg", store, &error)) << error;
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(Dump(store), c.expected);
  }
}

// The message is compared in full, so a change to its wording in the parser has to be repeated in
// these tables.
struct BadCase {
  const char* text;
  const char* error;
};

// Lines 1 to 5 delete the existing key and set values, so a half-applied file would show.
const char* const kPrefix =
    "REGEDIT4\n[-HKLM\\SOFTWARE\\Old]\n[HKLM\\SOFTWARE\\New]\n\"a\"=hex:01,\\\n  02\n";

// A section names its root in either spelling, and the store finds the key under the other one;
// deleting through the other spelling removes it.
TEST(RegFileTest, EveryRootIsOneKeyInBothSpellings) {
  const struct {
    const char* full;
    const char* abbreviation;
  } roots[] = {{"HKEY_LOCAL_MACHINE", "HKLM"},
               {"HKEY_CURRENT_USER", "HKCU"},
               {"HKEY_CLASSES_ROOT", "HKCR"},
               {"HKEY_USERS", "HKU"},
               {"HKEY_CURRENT_CONFIG", "HKCC"}};
  for (const auto& root : roots) {
    // Both directions are tried: the file uses one spelling of the root, and the lookup and the
    // deletion use the other.
    for (const bool shortInFile : {false, true}) {
      const std::string written = shortInFile ? root.abbreviation : root.full;
      const std::string other = shortInFile ? root.full : root.abbreviation;
      SCOPED_TRACE(written + " in the file, " + other + " asked for");
      RegistryStore store;
      std::string error;
      ASSERT_TRUE(ApplyRegText("REGEDIT4\n[" + written + "\\Software\\X]\n\"V\"=dword:00000007\n",
                               "roots.reg", store, &error))
          << error;
      // The rest of the path is also given in lower case, so the lookup has to ignore case and
      // translate the root at the same time.
      const RegistryKeyData* key = store.FindKey(other + "\\software\\x");
      ASSERT_NE(key, nullptr);
      // Whatever the file wrote, the stored path has the long root, while the case of the
      // remaining names is kept.
      EXPECT_EQ(key->path, std::string(root.full) + "\\Software\\X");
      ASSERT_TRUE(
          ApplyRegText("REGEDIT4\n[-" + other + "\\Software]\n", "roots.reg", store, &error))
          << error;
      // The deletion names Software, which was never listed as a key of its own; its subkey
      // Software\X must go nevertheless.
      EXPECT_TRUE(store.keys().empty());
    }
  }
}

TEST(RegFileTest, MalformedTextIsRefusedWithItsLineAndChangesNothing) {
  const BadCase files[] = {
      {"",
       "t.reg:1: expected \"Windows Registry Editor Version 5.00\" or \"REGEDIT4\" as the first "
       "line"},
      {"\n[HKLM\\A]\n",
       "t.reg:1: expected \"Windows Registry Editor Version 5.00\" or \"REGEDIT4\" "
       "as the first line"},
      {"Windows Registry Editor Version 4.00\n",
       "t.reg:1: expected \"Windows Registry Editor Version 5.00\" or \"REGEDIT4\" as the first "
       "line"},
      {"REGEDIT4\n\n\"a\"=dword:1\n", "t.reg:3: expected a [key] section before the first value"},
      {"REGEDIT4\n\"a\"=hex:01,\\\n02\n",
       "t.reg:2: expected a [key] section before the first value"},
  };
  // Each of these is line 6, behind kPrefix.
  const BadCase lines[] = {
      {"x\"a\"=dword:1",
       "t.reg:6: expected a [key] section, a \"name\"= or @= value, or a ; comment"},
      {"[HKLM\\A", "t.reg:6: expected ']' to close the key section"},
      {"[HKLM\\A] x", "t.reg:6: expected the end of the line after ']'"},
      {"[HKEY_NOWHERE\\A]",
       "t.reg:6: expected a key path that starts with a root such as HKEY_LOCAL_MACHINE or HKLM, "
       "found \"HKEY_NOWHERE\""},
      {"[SOFTWARE\\ZRV]",
       "t.reg:6: expected a key path that starts with a root such as HKEY_LOCAL_MACHINE or HKLM, "
       "found \"SOFTWARE\""},
      {"[HKLM]", "t.reg:6: expected a key below the root HKLM"},
      {"[-HKEY_LOCAL_MACHINE\\]", "t.reg:6: expected a key below the root HKEY_LOCAL_MACHINE"},
      {"[HKLM\\A\\\\B]",
       "t.reg:6: expected a key path without an empty name between two backslashes"},
      {"\"b\"", "t.reg:6: expected '=' after the value name"},
      {"\"b\"dword:1", "t.reg:6: expected '=' after the value name"},
      {"\"b=dword:1", "t.reg:6: expected '\"' to close the quoted string"},
      {"\"b\"=\"text", "t.reg:6: expected '\"' to close the quoted string"},
      {"\"b\"=\"text\\\"", "t.reg:6: expected '\"' to close the quoted string"},
      {"\"b\"=\"a\\qb\"",
       "t.reg:6: expected \\\\ or \\\" after a backslash in a quoted string, found \\q"},
      {"\"b\"=\"text\" x", "t.reg:6: expected the end of the line after the quoted string"},
      {"\"b\"=", "t.reg:6: expected a quoted string, dword:, hex:, hex(N): or - after '='"},
      {"\"b\"=qword:1", "t.reg:6: expected a quoted string, dword:, hex:, hex(N): or - after '='"},
      {"\"b\"=- x", "t.reg:6: expected the end of the line after '-'"},
      {"\"b\"=dword:", "t.reg:6: expected 1 to 8 hex digits after dword:"},
      {"\"b\"=dword:123456789", "t.reg:6: expected 1 to 8 hex digits after dword:"},
      {"\"b\"=dword:12g", "t.reg:6: expected the end of the line after the dword value"},
      {"\"b\"=hex", "t.reg:6: expected ':' after hex or hex(N)"},
      {"\"b\"=hex(2)01", "t.reg:6: expected ':' after hex or hex(N)"},
      {"\"b\"=hex():01", "t.reg:6: expected a type of 1 to 8 hex digits and ')' after hex("},
      {"\"b\"=hex(z):01", "t.reg:6: expected a type of 1 to 8 hex digits and ')' after hex("},
      {"\"b\"=hex(123456789):01",
       "t.reg:6: expected a type of 1 to 8 hex digits and ')' after hex("},
      {"\"b\"=hex:01,zz", "t.reg:6: expected a hex byte such as 0f"},
      {"\"b\"=hex:,01", "t.reg:6: expected a hex byte such as 0f"},
      {"\"b\"=hex:01 02", "t.reg:6: expected ',' between hex bytes"},
      {"\"b\"=hex:012", "t.reg:6: expected ',' between hex bytes"},
      {"\"b\"=hex:01,\\ 02", "t.reg:6: expected the end of the line after '\\'"},
      {"\"b\"=hex:01,\\", "t.reg:6: expected a line of hex bytes after the line that ends in '\\'"},
      {"\"b\"=hex:01,\\\n\n\"c\"=dword:1", "t.reg:7: expected hex bytes on the line after a '\\'"},
      {"\"b\"=hex:01,\\\n 02,\\\n 0x", "t.reg:8: expected ',' between hex bytes"},
  };
  // Runs one text against a fresh store, so a case cannot be affected by the one before it.
  auto refused = [](const std::string& text, const char* expected) {
    SCOPED_TRACE(text);
    RegistryStore store = Existing();
    std::string error;
    EXPECT_FALSE(ApplyRegText(text, "t.reg", store, &error));
    EXPECT_EQ(error, expected);
    // kPrefix deletes the Old key and sets a new value before the faulty line is reached. Finding
    // exactly the original contents proves that none of the earlier lines took effect.
    EXPECT_EQ(Dump(store), kOld);
  };
  for (const BadCase& c : files) refused(c.text, c.error);
  for (const BadCase& c : lines) refused(kPrefix + std::string(c.text), c.error);
}

TEST(RegFileTest, Utf16TextReportsItsOwnLinesAndAHalfCharacter) {
  RegistryStore store = Existing();
  std::string error;
  // Lines are counted in the decoded text: header 1, blank 2, section 3, "x" 4 and the faulty "y"
  // 5.
  EXPECT_FALSE(ApplyRegText(Utf16("Windows Registry Editor Version 5.00\r\n\r\n[HKLM\\A]\r\n"
                                  "\"x\"=dword:1\r\n\"y\"=dword\r\n"),
                            "w.reg", store, &error));
  EXPECT_EQ(error, "w.reg:5: expected a quoted string, dword:, hex:, hex(N): or - after '='");
  // The nine characters take 18 bytes and the byte order mark 2; the extra byte makes 21, which
  // leaves half a character at the end. This is found for the text as a whole, so the message has
  // no line number.
  EXPECT_FALSE(ApplyRegText(Utf16("REGEDIT4\n") + "x", "w.reg", store, &error));
  EXPECT_EQ(error, "w.reg: UTF-16 text ends in the middle of a character");
  EXPECT_EQ(Dump(store), kOld);
}

TEST(RegFileTest, FilesAreReadWholeAndUnreadableOnesNamed) {
  const std::string path = ::testing::TempDir() + "reg_file_test_slot.reg";
  // Binary mode keeps the \r\n line ends exactly as written on platforms that translate text
  // files.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // More than one read chunk, so that the file is not cut short.
  std::string text = "REGEDIT4\r\n";
  // Each comment line is 43 bytes long, so the padding alone is 17200 bytes. The key and value
  // come last; a reader that stopped early would lose them.
  for (int i = 0; i < 400; ++i) text += "; padding padding padding padding padding\r\n";
  text += "[HKLM\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\0]\r\n\"AnaglyphType\"=dword:00000001\r\n";
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);

  RegistryStore store;
  std::string error;
  ASSERT_TRUE(ApplyRegFile(path, store, &error)) << error;
  EXPECT_EQ(Dump(store), kSlot0 + "\n  AnaglyphType=4:01000000\n");

  file = std::fopen(path.c_str(), "ab");
  std::fputs("\"RedLeft\"=hex:1,2 3\r\n", file);
  std::fclose(file);
  EXPECT_FALSE(ApplyRegFile(path, store, &error));
  EXPECT_EQ(error, path + ":404: expected ',' between hex bytes");
  std::remove(path.c_str());

  // The file has just been removed, so this reaches the path where opening fails and the system's
  // own error text is added to the message.
  EXPECT_FALSE(ApplyRegFile(path, store, &error));
  EXPECT_EQ(error, path + ": cannot be read: No such file or directory");
  // A directory exists but cannot be read as a file. On some systems opening it succeeds and only
  // the read fails, so both steps need their result checked.
  EXPECT_FALSE(ApplyRegFile(::testing::TempDir(), store, &error));
  // Searching backwards from position 0 tests for a prefix. The system's reason after it varies
  // between platforms and is left out of the comparison.
  EXPECT_EQ(error.rfind(::testing::TempDir() + ": cannot be read: ", 0), 0u) << error;
  // The store still holds what the first, successful call put there: none of the three failures
  // added or removed anything.
  EXPECT_EQ(Dump(store), kSlot0 + "\n  AnaglyphType=4:01000000\n");
}

}  // namespace
}  // namespace zu::platform
