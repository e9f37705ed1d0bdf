// manifest.json as the game reads it: formats 1 to 3, comments, every field the importer relies
// on, a refusal that says what is wrong and where, and hostile text refused without a crash.
#include "packs/manifest.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds manifest text to the parser and checks either the fields it returns or the reason and
// detail of its refusal. The valid format 2 manifest below is the base: with() swaps one fragment
// of it to make most of the refused and installed-header inputs, so its exact spacing and line
// breaks matter to those search strings. Table rows carry a name that labels a failure. Two
// accepted manifests are also written out and parsed again, and separate tests cover version
// ordering and the form of UUIDs.
constexpr const char* kGood = R"({
  "format_version": 2,
  "header": {
    "name": "Dragon Mounts",
    "description": "Dragons.",
    "uuid": "392DA85C-8791-4345-89fb-deda75ae267d",
    "version": [1, 2, 3],
    "min_engine_version": [1, 21, 0]
  },
  "modules": [
    {"type": "data", "uuid": "3f24d5cc-9a36-4c61-af8c-1f8332ec89ba", "version": [1, 2, 3]},
    {"type": "script", "uuid": "4f24d5cc-9a36-4c61-af8c-1f8332ec89ba", "version": [1, 2, 3]}
  ],
  "dependencies": [
    {"uuid": "b0495c0f-c107-4257-97d3-b7dca1522bca", "version": [1, 0, 0]},
    {"module_name": "@minecraft/server", "version": "1.8.0-beta"}
  ]
})";

TEST(Manifest, reads_every_field_of_a_format_two_behaviour_pack) {
  const packs::Checked<packs::Manifest> m = packs::parse_manifest(kGood, "bp/manifest.json");
  ASSERT_TRUE(m.ok()) << m.error().message();
  const packs::Manifest& v = m.value();
  EXPECT_EQ(v.format_version, 2);
  EXPECT_EQ(v.name, "Dragon Mounts");
  EXPECT_EQ(v.uuid, "392da85c-8791-4345-89fb-deda75ae267d");  // compared in lower case
  EXPECT_EQ(v.version.to_string(), "1.2.3");
  // min_engine_version is optional, so this also fails when it is empty. The outer parentheses
  // keep the preprocessor from splitting the braced list at its commas.
  EXPECT_EQ(v.min_engine_version, (packs::Version{{1, 21, 0}}));
  // Data and script modules together still make one behaviour pack; the "mixed kinds" row below
  // shows a pairing that is refused.
  EXPECT_EQ(v.kind(), packs::PackKind::Behavior);
  // Stops the test here on a wrong count, since indexing past the end below would be undefined.
  ASSERT_EQ(v.dependencies.size(), 2u);
  // This dependency names a script module instead of a UUID, and its version stays text in
  // module_version, apart from the numeric version a pack dependency has.
  EXPECT_EQ(v.dependencies[1].module_name, "@minecraft/server");
  EXPECT_EQ(v.dependencies[1].module_version, "1.8.0-beta");
  // Written back, it reads as the same manifest.
  const packs::Checked<packs::Manifest> again =
      packs::parse_manifest(packs::manifest_to_json(v), "again");
  ASSERT_TRUE(again.ok());
  // Compares whole manifests, so a field the writer drops or changes fails here even if no line
  // above checks it.
  EXPECT_EQ(again.value(), v);
}

TEST(Manifest, reads_a_format_one_resource_pack_without_an_engine_version) {
  const packs::Checked<packs::Manifest> m = packs::parse_manifest(R"({"format_version": 1,
    "header": {"name": "Old", "uuid": "b0495c0f-c107-4257-97d3-b7dca1522bca", "version": [0, 9, 1]},
    "modules": [{"type": "resources", "uuid": "3aef3a3c-401e-455d-9dfd-7577ccfdbca7",
                 "version": [0, 9, 1]}]})",
                                                                  "m");
  ASSERT_TRUE(m.ok()) << m.error().message();
  EXPECT_EQ(m.value().kind(), packs::PackKind::Resource);
  // A missing engine version must stay empty, not turn into 0.0.0.
  EXPECT_FALSE(m.value().min_engine_version.has_value());
}

// One refused input, shared by the two refusal tables. The detail is matched as a substring, so
// the wording around it may change freely.
struct BadManifest {
  const char* name;
  std::string text;
  packs::Reason reason;
  const char* detail;  // a part of the refusal's detail
};

// Replaces only the first match in kGood. If the fragment is not there, find gives npos and
// replace throws std::out_of_range, so an edit to kGood cannot quietly leave a row testing the
// valid text.
std::string with(const std::string& from, const std::string& to) {
  std::string text = kGood;
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(Manifest, refuses_what_the_game_would_refuse_and_says_where) {
  const BadManifest cases[] = {
      {"syntax error", "{\n  \"format_version\": 2,\n  \"header\" {}\n}",
       packs::Reason::BadManifest, "m.json: line 3, column 12"},
      {"not an object", "[1, 2]", packs::Reason::BadManifest, "not a JSON object"},
      {"format 4", with("\"format_version\": 2", "\"format_version\": 4"),
       packs::Reason::BadManifest, "format version 4 is not 1, 2 or 3"},
      // Read as the 64-bit number it is, not cut to 32 bits (which would make it 2).
      {"format 2 plus 2^32", with("\"format_version\": 2", "\"format_version\": 4294967298"),
       packs::Reason::BadManifest, "format version 4294967298"},
      {"format as a text", with("\"format_version\": 2", "\"format_version\": \"2\""),
       packs::Reason::BadManifest, "format version \"2\""},
      {"version part beyond 32 bits",
       with("[1, 2, 3],\n    \"min", "[1, 4294967298, 3],\n    \"min"), packs::Reason::BadManifest,
       "three whole numbers"},
      {"version text that is not a version", with("[1, 2, 3],\n    \"min", "\"1.2\",\n    \"min"),
       packs::Reason::BadManifest, "not \"1.2\""},
      {"no name", with("\"name\": \"Dragon Mounts\",", ""), packs::Reason::BadManifest,
       "no \"name\""},
      {"no uuid", with("\"uuid\": \"392DA85C-8791-4345-89fb-deda75ae267d\",", ""),
       packs::Reason::BadUuid, "the header has no \"uuid\""},
      {"malformed uuid", with("392DA85C-8791", "392DA85C-879Z"), packs::Reason::BadUuid,
       "not a UUID"},
      {"module reuses the header's uuid",
       with("3f24d5cc-9a36-4c61-af8c-1f8332ec89ba", "392da85c-8791-4345-89fb-deda75ae267d"),
       packs::Reason::BadUuid, "reuses"},
      {"unknown module type", with("\"type\": \"data\"", "\"type\": \"dat\""),
       packs::Reason::UnknownModule, "\"dat\""},
      {"mixed kinds", with("\"type\": \"script\"", "\"type\": \"resources\""),
       packs::Reason::BadManifest, "mixes"},
      {"version of two parts", with("[1, 2, 3],\n    \"min", "[1, 2],\n    \"min"),
       packs::Reason::BadManifest, "three whole numbers"},
      {"negative version", with("[1, 21, 0]", "[1, -21, 0]"), packs::Reason::BadManifest,
       "min_engine_version"},
      {"no modules", with("\"modules\"", "\"mods\""), packs::Reason::BadManifest, "\"modules\""},
      {"dependency without version", with("\"version\": [1, 0, 0]}", "\"v\": 1}"),
       packs::Reason::BadManifest, "dependency 1 has no \"version\""},
  };
  for (const BadManifest& c : cases) {
    SCOPED_TRACE(c.name);
    const packs::Checked<packs::Manifest> m = packs::parse_manifest(c.text, "m.json");
    // Ends the whole test at the first manifest wrongly accepted, so error() below is read only on
    // a refusal.
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.error().reason, c.reason) << m.error().detail;
    EXPECT_NE(m.error().detail.find(c.detail), std::string::npos) << m.error().detail;
  }
}

TEST(Manifest, reads_format_three_with_semantic_versions_and_comments) {
  // Versions come in three shapes here: text in the header, an object in the module and a list in
  // the last dependency. Both comment styles appear too, which plain JSON does not allow.
  const packs::Checked<packs::Manifest> m = packs::parse_manifest(R"({
    // Format 3: every version a text.
    "format_version": 3,
    "header": {
      "name": "Beta Wands", /* shown in the game */
      "uuid": "392da85c-8791-4345-89fb-deda75ae267d",
      "version": "1.2.0-beta.2+build.7",
      "min_engine_version": "1.21.50",
      "pack_scope": "world"
    },
    "modules": [{"type": "data", "uuid": "3f24d5cc-9a36-4c61-af8c-1f8332ec89ba",
                 "version": {"major": 1, "minor": 2, "patch": 0}}],
    "dependencies": [
      {"uuid": "b0495c0f-c107-4257-97d3-b7dca1522bca", "version": "1.0.0"},
      {"module_name": "@minecraft/server", "version": "2.0.0"},
      {"module_name": "@minecraft/server-ui", "version": [1, 2, 0]}
    ],
    "settings": [{"type": "toggle", "name": "glow", "default": true}]
  })",
                                                                  "bp/manifest.json");
  ASSERT_TRUE(m.ok()) << m.error().message();
  const packs::Manifest& v = m.value();
  EXPECT_EQ(v.format_version, 3);
  // The pre-release "beta.2" is kept, but the build part "+build.7" is dropped, so it is missing
  // from to_string() and from the rewritten text as well.
  EXPECT_EQ(v.version, (packs::Version{{1, 2, 0}, "beta.2"}));
  EXPECT_EQ(v.version.to_string(), "1.2.0-beta.2");
  EXPECT_EQ(v.min_engine_version, (packs::Version{{1, 21, 50}}));
  EXPECT_EQ(v.modules[0].version, (packs::Version{{1, 2, 0}}));
  EXPECT_EQ(v.dependencies[0].version, (packs::Version{{1, 0, 0}}));
  EXPECT_EQ(v.dependencies[1].module_version, "2.0.0");
  // Written back (versions as texts in format 3), it reads as the same manifest.
  const std::string written = packs::manifest_to_json(v);
  // A list of three numbers has no place for "beta.2", so the version must be written as quoted
  // text to survive the second parse.
  EXPECT_NE(written.find("\"1.2.0-beta.2\""), std::string::npos) << written;
  const packs::Checked<packs::Manifest> again = packs::parse_manifest(written, "again");
  ASSERT_TRUE(again.ok()) << again.error().message();
  EXPECT_EQ(again.value(), v);
}

TEST(Version, orders_pre_releases_below_their_release_as_semantic_versions_do) {
  // Each is older than the next.
  const char* ascending[] = {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta",
                             "1.0.0-beta",  "1.0.0-beta.2",  "1.0.0-beta.11",
                             "1.0.0-rc.1",  "1.0.0",         "1.0.1",
                             "1.10.0",      "2.0.0"};
  // Compares neighbours only: 11 entries give 10 pairs. The pairs cover a shorter pre-release
  // below a longer one (alpha, alpha.1), a number below a word (alpha.1, alpha.beta) and numeric
  // rather than text order (beta.2 before beta.11, 1.0.1 before 1.10.0).
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    SCOPED_TRACE(std::string(ascending[i]) + " < " + ascending[i + 1]);
    const auto a = packs::parse_semver(ascending[i]);
    const auto b = packs::parse_semver(ascending[i + 1]);
    // Both must hold a value before they are dereferenced; reading an empty optional is undefined.
    ASSERT_TRUE(a && b);
    EXPECT_LT(*a, *b);
    EXPECT_GT(*b, *a);
  }
  // Build metadata does not count, so this equals plain 1.2.3.
  EXPECT_EQ(*packs::parse_semver("1.2.3+abc"), (packs::Version{{1, 2, 3}}));
  // Among these, "1.2.3-" has an empty pre-release, "be ta" holds a space and 99999999999 exceeds
  // the 32-bit maximum of 4294967295.
  for (const char* bad : {"1.2", "1.2.3.4", "1..3", "a.b.c", "1.2.3-", "1.2.3-be ta", "-1.2.3",
                          "99999999999.0.0", ""}) {
    EXPECT_FALSE(packs::parse_semver(bad).has_value()) << bad;
  }
}

// Hostile manifests: each is refused with a short, one-line reason, never a crash or a stack
// overflow (nlohmann's parser keeps its own stack, but its printer and copies recurse).
TEST(Manifest, hostile_text_is_refused_with_a_short_reason_and_no_crash) {
  // The quotes are part of the replaced fragment, so the value becomes a list nested 100,000 deep
  // rather than a string of brackets.
  const std::string deep_uuid = with("\"392DA85C-8791-4345-89fb-deda75ae267d\"",
                                     std::string(100000, '[') + std::string(100000, ']'));
  // Wraps from the inside out: two turns give {"v":{"v":1}}. It is built as text, so the test
  // itself never holds a deeply nested JSON value.
  std::string nested_objects = "1";
  for (int i = 0; i < 10000; ++i) {
    nested_objects = "{\"v\":" + nested_objects + "}";
  }
  const std::string deep_version = with("[1, 2, 3],\n    \"min", nested_objects + ",\n    \"min");
  // 1 << 20 is 1,048,576 characters. The quotes stay in place here, so this is a valid JSON string
  // that fails only as a UUID.
  const std::string long_uuid =
      with("392DA85C-8791-4345-89fb-deda75ae267d", std::string(1 << 20, 'x'));
  const std::string long_type =
      with("\"type\": \"data\"", "\"type\": \"" + std::string(1 << 20, 'y') + "\"");
  // Over a million digits, far beyond the largest double of about 1.8e308.
  const std::string long_token =
      with("\"format_version\": 2", "\"format_version\": " + std::string(1 << 20, '7') + "e9");
  // The 1e999 sits under an extra key "x", yet the whole manifest is refused. The list [1, [2]] is
  // shallow enough to pass the depth limit, so it reaches the UUID check, which names it "a list".
  // The unclosed comment swallows all of kGood.
  const BadManifest cases[] = {
      {"a number beyond a double", with("[1, 0, 0]}", "[1, 0, 0], \"x\": 1e999}"),
       packs::Reason::BadManifest, "the number \"1e999\" is too large"},
      {"a uuid nested 100,000 deep", deep_uuid, packs::Reason::BadManifest,
       "nests more than 64 levels"},
      {"a version nested 10,000 deep", deep_version, packs::Reason::BadManifest,
       "nests more than 64 levels"},
      {"a 1 MB uuid", long_uuid, packs::Reason::BadUuid, "is not a UUID: \"xxxx"},
      {"a 1 MB module type", long_type, packs::Reason::UnknownModule, "module type \"yyyy"},
      {"a 1 MB number", long_token, packs::Reason::BadManifest, "is too large"},
      {"a list for the uuid", with("\"392DA85C-8791-4345-89fb-deda75ae267d\"", "[1, [2]]"),
       packs::Reason::BadUuid, "is not a UUID: a list"},
      {"an unclosed comment", "/* " + std::string(kGood), packs::Reason::BadManifest,
       "missing closing '*/'"},
  };
  for (const BadManifest& c : cases) {
    SCOPED_TRACE(c.name);
    const packs::Checked<packs::Manifest> m = packs::parse_manifest(c.text, "m.json");
    ASSERT_FALSE(m.ok());
    // Cut to 300 characters so that a broken length limit does not flood the test output with a
    // megabyte of text.
    EXPECT_EQ(m.error().reason, c.reason) << m.error().detail.substr(0, 300);
    EXPECT_NE(m.error().detail.find(c.detail), std::string::npos)
        << m.error().detail.substr(0, 300);
    // Holds even for the 1 MB inputs, so a refusal may quote only the start of an offending value.
    EXPECT_LE(m.error().detail.size(), 200u);
    EXPECT_EQ(m.error().detail.find('\n'), std::string::npos);
  }
}

TEST(Manifest, an_installed_header_is_read_whatever_else_the_file_holds) {
  struct Row {
    const char* name;
    std::string text;
    std::string version;  // empty: refused
  };
  // Only the header's UUID and version matter here. The out-of-range number, the unknown format 9
  // and "modules" given as text do not stop the read, and an unreadable version becomes 0.0.0. A
  // missing UUID or broken JSON is still refused.
  const Row rows[] = {
      {"format 3 with comments", R"(// installed by the game
        {"format_version": 3, "header": {"uuid": "392DA85C-8791-4345-89fb-deda75ae267d",
         "version": "2.0.0-rc.1", "name": "W"}, "modules": "unread"})",
       "2.0.0-rc.1"},
      {"a number beyond a double elsewhere", with("[1, 0, 0]}", "[1, 0, 0], \"x\": -1e999}"),
       "1.2.3"},
      {"a format this app does not know", with("\"format_version\": 2", "\"format_version\": 9"),
       "1.2.3"},
      {"a version that does not read", with("[1, 2, 3],\n    \"min", "\"one\",\n    \"min"),
       "0.0.0"},
      {"no uuid", with("\"uuid\": \"392DA85C-8791-4345-89fb-deda75ae267d\",", ""), ""},
      {"not JSON", "{\"header\": {", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const packs::Checked<packs::InstalledHeader> h =
        packs::read_installed_header(row.text, "manifest.json");
    if (row.version.empty()) {
      EXPECT_FALSE(h.ok());
      // A refused row has no header to compare, so value() must not be reached.
      continue;
    }
    ASSERT_TRUE(h.ok()) << h.error().message();
    // One expected UUID serves every accepted row, since each keeps the same header UUID, given
    // partly in capitals.
    EXPECT_EQ(h.value().uuid, "392da85c-8791-4345-89fb-deda75ae267d");
    EXPECT_EQ(h.value().version.to_string(), row.version);
  }
}

TEST(Uuid, fresh_ones_are_version_four_and_differ) {
  const std::string a = packs::random_uuid();
  const std::string b = packs::random_uuid();
  EXPECT_TRUE(packs::is_uuid(a)) << a;
  // Index 14 follows 8 digits, a dash, 4 digits and a dash: the first digit of the third group,
  // which holds the UUID version.
  EXPECT_EQ(a[14], '4');
  // Index 19 opens the fourth group. Its two top bits must be 10, which leaves only 8, 9, a or b.
  EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos) << a;
  EXPECT_NE(a, b);
  // One digit short, at 35 characters; the next one has the full 36 but a plus where the first
  // dash belongs.
  EXPECT_FALSE(packs::is_uuid("392da85c-8791-4345-89fb-deda75ae267"));
  EXPECT_FALSE(packs::is_uuid("392da85c+8791-4345-89fb-deda75ae267d"));
}

}  // namespace
