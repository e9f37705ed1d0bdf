// Raw zip archives for tests, made with libzip entry by entry: any name, any mode, stored or
// deflated, so a test can build exactly the bad archive it needs.
#pragma once

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tests::packs {

struct RawEntry {
  std::string name;
  std::string data;
  std::uint32_t mode = 0100644;  // a symbolic link is 0120777
  bool deflate = true;
};

inline void make_zip(const std::filesystem::path& path, const std::vector<RawEntry>& entries) {
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (zip == nullptr) {
    throw std::runtime_error("cannot create " + path.string());
  }
  for (const RawEntry& e : entries) {
    zip_source_t* source = zip_source_buffer(zip, e.data.data(), e.data.size(), 0);
    const zip_int64_t index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      zip_discard(zip);
      throw std::runtime_error("cannot add " + e.name + ": " + zip_strerror(zip));
    }
    const auto i = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(zip, i, e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 1);
    zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, e.mode << 16);
  }
  if (zip_close(zip) != 0) {
    const std::string message = zip_strerror(zip);
    zip_discard(zip);
    throw std::runtime_error("cannot write " + path.string() + ": " + message);
  }
}

}  // namespace tests::packs
