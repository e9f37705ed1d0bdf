// manifest.json as the game reads it: both formats, every field the importer relies on, and a
// refusal that says what is wrong and where.
#include "packs/manifest.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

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
  ASSERT_TRUE(m.ok()) << m.refusal().message();
  const packs::Manifest& v = m.value();
  EXPECT_EQ(v.format_version, 2);
  EXPECT_EQ(v.name, "Dragon Mounts");
  EXPECT_EQ(v.uuid, "392da85c-8791-4345-89fb-deda75ae267d");  // compared in lower case
  EXPECT_EQ(v.version.to_string(), "1.2.3");
  EXPECT_EQ(v.min_engine_version, (packs::Version{{1, 21, 0}}));
  EXPECT_EQ(v.kind(), packs::PackKind::Behavior);
  ASSERT_EQ(v.dependencies.size(), 2u);
  EXPECT_EQ(v.dependencies[1].module_name, "@minecraft/server");
  EXPECT_EQ(v.dependencies[1].module_version, "1.8.0-beta");
  // Written back, it reads as the same manifest.
  const packs::Checked<packs::Manifest> again =
      packs::parse_manifest(packs::manifest_to_json(v), "again");
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value(), v);
}

TEST(Manifest, reads_a_format_one_resource_pack_without_an_engine_version) {
  const packs::Checked<packs::Manifest> m = packs::parse_manifest(R"({"format_version": 1,
    "header": {"name": "Old", "uuid": "b0495c0f-c107-4257-97d3-b7dca1522bca", "version": [0, 9, 1]},
    "modules": [{"type": "resources", "uuid": "3aef3a3c-401e-455d-9dfd-7577ccfdbca7",
                 "version": [0, 9, 1]}]})",
                                                                  "m");
  ASSERT_TRUE(m.ok()) << m.refusal().message();
  EXPECT_EQ(m.value().kind(), packs::PackKind::Resource);
  EXPECT_FALSE(m.value().min_engine_version.has_value());
}

struct BadManifest {
  const char* name;
  std::string text;
  packs::Reason reason;
  const char* detail;  // a part of the refusal's detail
};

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
      {"format 3", with("\"format_version\": 2", "\"format_version\": 3"),
       packs::Reason::BadManifest, "format version 3"},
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
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.refusal().reason, c.reason) << m.refusal().detail;
    EXPECT_NE(m.refusal().detail.find(c.detail), std::string::npos) << m.refusal().detail;
  }
}

TEST(Uuid, fresh_ones_are_version_four_and_differ) {
  const std::string a = packs::random_uuid();
  const std::string b = packs::random_uuid();
  EXPECT_TRUE(packs::is_uuid(a)) << a;
  EXPECT_EQ(a[14], '4');
  EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos) << a;
  EXPECT_NE(a, b);
  EXPECT_FALSE(packs::is_uuid("392da85c-8791-4345-89fb-deda75ae267"));
  EXPECT_FALSE(packs::is_uuid("392da85c+8791-4345-89fb-deda75ae267d"));
}

}  // namespace
